#include "app_TempFolder.h"

#include "app_Texts.h"

#include "GLO/glo_ReportError.h"

namespace app
{
std::wstring TempFolderRefusedText(const win::PrivateFolderRefused_t& refused)
{
    // Whatever stands at the usual name is worked around (win::AppTempPath): what is left is a
    // temporary folder that takes no folder of Kelvane's at all.
    return TextWith(L"Kelvane cannot start: its temporary folder %1$@ cannot be used. "
                    L"%2$@\n\nKelvane builds the POI file there. Set TMPDIR to a folder you "
                    L"may write, then start Kelvane again.",
                    {refused.Path(), refused.Why()});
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
