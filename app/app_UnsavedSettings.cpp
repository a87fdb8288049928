#include "app_UnsavedSettings.h"

#include "app_Texts.h"

#include "WIN/win_FileException.h"

#include <QMetaObject>

#include <cerrno>
#include <string>

namespace app
{
std::wstring UnsavedSettingsText(const win::SettingsTrouble_t& trouble)
{
    using Trouble_t = win::SettingsTrouble_t;
    if (trouble.kind == Trouble_t::eSetAside)
        return TextWith(L"Your settings file %1$@ is damaged: it is kept as %2$@, and Kelvane "
                        L"starts with new settings.",
                        {trouble.file, trouble.aside}) +
               L"\n\n" + Text(L"The questions you answered are asked again.");
    const std::wstring why = win::FailureCause(*trouble.cause);
    if (trouble.kind == Trouble_t::eNotSaved)
        return TextWith(L"Your settings cannot be saved. %1$@", {why}) + L"\n\n" +
               Text(L"Kelvane goes on with the settings it has, but what you change now is lost "
                    L"when it quits.");
    std::wstring told;
    std::wstring todo;
    if (trouble.kind == Trouble_t::eNotSetAside)
    {
        // The cause of a taken name is the last name tried.
        told = trouble.cause->Errno() == EEXIST
                   ? TextWith(L"Your settings file %1$@ is damaged and cannot be moved aside: "
                              L"every name it could be kept as, up to %2$@, is taken.",
                              {trouble.file, trouble.cause->Path()})
                   : TextWith(L"Your settings file %1$@ is damaged and cannot be moved aside. %2$@",
                              {trouble.file, why});
        todo = Text(L"Move it away, then start Kelvane again.");
    }
    else
    {
        told = TextWith(L"Your settings cannot be read. %1$@", {why});
        todo = trouble.cause->Errno() == ELOOP
                   ? Text(L"To use the settings it names, replace the link by that file, then "
                          L"start Kelvane again.")
                   : Text(L"Make it a file you may read, or move it away, then start Kelvane "
                          L"again.");
    }
    return told + L"\n\n" +
           Text(L"Kelvane leaves it as it is and goes on without the settings in it: what you "
                L"change now is lost when it quits.") +
           L" " + todo;
}

UnsavedSettingsBox_t::UnsavedSettingsBox_t(win::LinuxRegistryStore_t& store, DialogsIntf_t& dialogs)
    : mStore(store)
{
    mStore.OnTrouble(
        [this, &dialogs](const win::SettingsTrouble_t& trouble)
        {
            const std::wstring text = UnsavedSettingsText(trouble);
            // The store may meet it on any thread, inside a modal loop too: the box waits its
            // turn.
            QMetaObject::invokeMethod(
                &mContext, [&dialogs, text] { dialogs.Tell(text); }, Qt::QueuedConnection);
        });
}

UnsavedSettingsBox_t::~UnsavedSettingsBox_t()
{
    // Waits for a call already running on another thread, which still posts to mContext.
    mStore.OnTrouble({});
}
} // namespace app
