#include "app_TempFolder.h"

#include "app_Texts.h"

#include "GLO/glo_ReportError.h"

namespace app
{
std::wstring TempFolderRefusedText(const win::PrivateFolderRefused_t& refused)
{
    using Refused_t = win::PrivateFolderRefused_t;
    const bool standsInTheWay = refused.Fault() == Refused_t::eLink ||
                                refused.Fault() == Refused_t::eNotFolder ||
                                refused.Fault() == Refused_t::eOtherOwner;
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
