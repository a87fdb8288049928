#include "app_UnsavedSettings.h"

#include "app_Texts.h"

#include "GLO/glo_String.h"

#include <QMetaObject>

#include <cerrno>
#include <system_error>

namespace app
{
std::wstring UnsavedSettingsText(const std::wstring& folder, int error)
{
    std::wstring saved = TextWith(L"Your settings cannot be saved in %1$@", {folder});
    if (error == EACCES || error == EPERM)
        saved += L" (" + Text(L"you may not write there") + L")";
    else if (error == EROFS)
        saved += L" (" + Text(L"the disk is read-only") + L")";
    else if (error != 0)
        saved += L" (" + glo::FromUtf8(std::generic_category().message(error)) + L")";
    return saved + L".\n\n" +
           Text(L"Kelvane goes on with the settings it has, but what you change now is lost "
                L"when it quits, and the questions you answered are asked again at the next "
                L"start.");
}

UnsavedSettingsBox_t::UnsavedSettingsBox_t(win::LinuxRegistryStore_t& store, DialogsIntf_t& dialogs)
    : mStore(store)
{
    mStore.OnWriteFailed(
        [this, &dialogs](const std::wstring& folder, int error)
        {
            const std::wstring text = UnsavedSettingsText(folder, error);
            // The write may run on any thread, inside a modal loop too: the box waits its turn.
            QMetaObject::invokeMethod(
                &mContext, [&dialogs, text] { dialogs.Tell(text); }, Qt::QueuedConnection);
        });
}

UnsavedSettingsBox_t::~UnsavedSettingsBox_t()
{
    mStore.OnWriteFailed({});
}
} // namespace app
