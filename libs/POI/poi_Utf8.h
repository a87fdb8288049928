#pragma once
// UTF-8 text of the sources, checked where it lies.

#include <string_view>

namespace poi
{
// True when every byte is below 0x80.
bool IsAscii(std::string_view text);
// True for well-formed UTF-8 as the platform's converter takes it: no overlong form, no
// surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view text);
} // namespace poi
