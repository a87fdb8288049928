#pragma once
// Opens a page of the account or marine community service in the user's web browser
// (QDesktopServices::openUrl). Only https addresses with a host are opened (IsWebPageAddress);
// any other is refused and written to the application log.
#include <string>

namespace ocs
{
// True when the address was handed to the desktop.
bool OpenWebPage(const std::wstring& url);
} // namespace ocs
