/*
 * Turns what the settings store reports about its file into a message and shows it through the
 * dialogs. The constructor gives the store a callback. That callback builds the text on the thread
 * that met the trouble and queues only the finished text for the thread of mContext. The
 * destructor takes the callback back while mContext still lives, so the store and the dialogs must
 * outlive the box object.
 */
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
    // This kind returns before trouble.cause is touched: the file was moved, so there is no
    // failure to explain.
    if (trouble.kind == Trouble_t::eSetAside)
        return TextWith(trouble.tooLarge
                            ? L"Your settings file %1$@ is too large to be read (over 16 MiB): it "
                              L"is kept as %2$@, and Kelvane starts with new settings."
                            : L"Your settings file %1$@ is damaged: it is kept as %2$@, and "
                              L"Kelvane starts with new settings.",
                        {trouble.file, trouble.aside}) +
               L"\n\n" + Text(L"The questions you answered are asked again.");
    // Shared by both texts for a failed save, the one for size and the one with a cause.
    const std::wstring lost = Text(L"Kelvane goes on with the settings it has, but what you "
                                   L"change now is lost when it quits.");
    // For a failed save, tooLarge speaks of the size the file would get, not of the file on disk.
    // This case also needs no cause, so it must stay above the dereference below.
    if (trouble.kind == Trouble_t::eNotSaved && trouble.tooLarge)
        return TextWith(L"Your settings cannot be saved: they would make %1$@ larger than the "
                        L"16 MiB Kelvane reads. The file keeps the settings it had.",
                        {trouble.file}) +
               L"\n\n" + lost;
    // From here on the trouble must carry a cause: the pointer is dereferenced without a test.
    const std::wstring why = win::FailureCause(*trouble.cause);
    if (trouble.kind == Trouble_t::eNotSaved)
        return TextWith(L"Your settings cannot be saved. %1$@", {why}) + L"\n\n" + lost;
    std::wstring told;
    std::wstring todo;
    if (trouble.kind == Trouble_t::eNotSetAside)
    {
        // The cause of a taken name is the last name tried.
        const bool taken = trouble.cause->Errno() == EEXIST;
        // With EEXIST the second placeholder is the path of the cause; with any other error it is
        // the worded cause.
        if (trouble.tooLarge)
            told = taken ? TextWith(L"Your settings file %1$@ is too large to be read (over 16 "
                                    L"MiB) and cannot be moved aside: every name it could be "
                                    L"kept as, up to %2$@, is taken.",
                                    {trouble.file, trouble.cause->Path()})
                         : TextWith(L"Your settings file %1$@ is too large to be read (over 16 "
                                    L"MiB) and cannot be moved aside. %2$@",
                                    {trouble.file, why});
        else
            told = taken ? TextWith(L"Your settings file %1$@ is damaged and cannot be moved "
                                    L"aside: every name it could be kept as, up to %2$@, is "
                                    L"taken.",
                                    {trouble.file, trouble.cause->Path()})
                         : TextWith(L"Your settings file %1$@ is damaged and cannot be moved "
                                    L"aside. %2$@",
                                    {trouble.file, why});
        todo = Text(L"Move it away, then start Kelvane again.");
    }
    else
    {
        told = TextWith(L"Your settings cannot be read. %1$@", {why});
        // ELOOP is the error for a symbolic link that was not followed, so the advice is about the
        // link; other errors get the general advice.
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
            // Built before queueing, as the trouble is only a reference and may be gone when the
            // box opens; the queued call holds its own copy of the text.
            const std::wstring text = UnsavedSettingsText(trouble);
            // The store may meet it on any thread, inside a modal loop too: the box waits its
            // turn.
            QMetaObject::invokeMethod(
                &mContext, [&dialogs, text] { dialogs.Tell(text); }, Qt::QueuedConnection);
        });
}

// Members are destroyed after this body, so mContext can still receive a late post while the
// callback is being removed.
UnsavedSettingsBox_t::~UnsavedSettingsBox_t()
{
    // Waits for a call already running on another thread, which still posts to mContext.
    mStore.OnTrouble({});
}
} // namespace app
