#include "app_TempFolder.h"

#include "app_Texts.h"

#include "GLO/glo_ReportError.h"
#include "WIN/win_FileException.h"

#include <cerrno>

namespace app
{
std::wstring TempFolderRefusedText(const win::PrivateFolderRefused_t& refused)
{
    // A link, something other than a folder, or another user's folder at the name itself, not
    // on the way to it: what making the folder met lies above it.
    const win::FileRefusal_t& refusal = refused.Refusal();
    const bool atTheName = refusal.mAction != win::FileAction_t::eMakeFolder;
    const bool standsInTheWay =
        atTheName && (refusal.mWhy == win::RefusalWhy_t::eOtherOwner || refused.Errno() == ELOOP ||
                      refused.Errno() == ENOTDIR);
    return TextWith(L"Kelvane cannot start: its temporary folder %1$@ cannot be used. "
                    L"%2$@\n\nKelvane builds the POI file there. %3$@",
                    {refused.Path(), refused.Why(),
                     standsInTheWay ? Text(L"Remove or rename what stands at that name, or set "
                                           L"TMPDIR to a folder you may write, then start "
                                           L"Kelvane again.")
                                    : Text(L"Set TMPDIR to a folder you may write, then start "
                                           L"Kelvane again.")});
}

std::optional<std::wstring> UsableTempFolder(DialogsIntf_t& dialogs)
{
    try
    {
        return win::AppTempPath();
    }
    catch (const win::PrivateFolderRefused_t& refused)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        dialogs.Tell(TempFolderRefusedText(refused));
        return std::nullopt;
    }
}
} // namespace app
