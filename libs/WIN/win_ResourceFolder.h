#pragma once
// The folder of the application's resources (schemas, style sheets, string tables, scripts).

#include <filesystem>

namespace win
{
// $KELVANE_RESOURCES when set (tests, the build tree); otherwise share/kelvane beside the
// folder of the executable (<prefix>/bin/kelvane reads <prefix>/share/kelvane). Empty when
// neither can be found.
std::filesystem::path ResourceFolder();
} // namespace win
