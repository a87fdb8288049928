#pragma once
// The application's temporary folder, checked at start: every build and download goes
// through it, so a folder that cannot be used is told in a box before the wizard opens,
// rather than on the build's last page.

#include "app_Dialogs.h"

#include "WIN/win_SpecialFolders.h"

#include <optional>
#include <string>

namespace app
{
// The box's text: which folder, why it cannot be used and what the user may do.
std::wstring TempFolderRefusedText(const win::PrivateFolderRefused_t& refused);

// win::AppTempPath(); nothing when it cannot be used, once the box has said why.
std::optional<std::wstring> UsableTempFolder(DialogsIntf_t& dialogs);
} // namespace app
