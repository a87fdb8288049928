#pragma once
// Trims with the full Unicode white-space-and-line-break set of glo::IsWhitespace, which
// also holds the no-break space and U+0085. The encoding is not used.

#include "WIN/win_Encoding.h"

#include <string>

namespace utl
{
void TrimEndSpace(std::wstring& text, const win::StringEncoding_t& encoding);
void TrimBeginSpace(std::wstring& text, const win::StringEncoding_t& encoding);
void TrimBeginEndSpace(std::wstring& text, const win::StringEncoding_t& encoding);
} // namespace utl
