#pragma once
// The texts of the library's windows: resource strings of the string table "OFI_mac", keyed
// by their English text.

#include <QString>

namespace ofi
{
QString ScreenText(const wchar_t* key);
} // namespace ofi
