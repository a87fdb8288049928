#pragma once
// Wide text (UTF-32) to and from the UTF-16 text that SQLite takes and gives. Characters
// beyond the Basic Multilingual Plane travel as surrogate pairs both ways.

#include <string>

namespace sql
{
// The UTF-16 form of the text up to its first NUL; a null pointer gives an empty text. A
// value that is no Unicode scalar value (a lone surrogate, above U+10FFFF) becomes U+FFFD.
std::u16string WideToSql(const std::wstring& text);
std::u16string WideToSql(const wchar_t* text);

// The wide form of the UTF-16 text up to its first zero unit; a null pointer gives an empty
// text. A surrogate without its partner becomes U+FFFD.
std::wstring SqlToWide(const std::u16string& units);
std::wstring SqlToWide(const char16_t* units);
} // namespace sql
