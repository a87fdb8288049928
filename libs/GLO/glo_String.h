#pragma once
// Conversions between wide text (UTF-32) and narrow text in a named encoding.

#include "WIN/win_Encoding.h"

#include <string>

namespace glo
{
// Narrow text of the wide text up to its first NUL. Characters the encoding cannot hold
// are replaced lossily (accents dropped where the base letter fits, '?' otherwise); a text
// with an invalid code point gives an empty result, as does an unknown encoding.
std::string string(const wchar_t* text, const win::StringEncoding_t& encoding);
std::string string(const std::wstring& text, const win::StringEncoding_t& encoding);

// Wide text of the narrow text up to its first NUL; bytes that are invalid in the encoding
// give an empty result. The flag has no effect.
std::wstring wstring(const char* text, const win::StringEncoding_t& encoding, bool flag);
std::wstring wstring(const std::string& text, const win::StringEncoding_t& encoding);

// The same in UTF-8, the encoding of paths, settings and the system's texts: every character
// up to the first NUL is kept; an invalid code point or invalid bytes give an empty result.
std::string Utf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// Appends the UTF-8 bytes of one Unicode scalar value (no surrogate, at most U+10FFFF).
void AppendUtf8(char32_t c, std::string& bytes);

// The two halves of a UTF-16 surrogate pair.
constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
// The code point of a high half followed by a low half.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
} // namespace glo
