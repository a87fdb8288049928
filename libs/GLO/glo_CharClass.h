#pragma once
// Unicode character classes. A narrow character is decoded on its own in the encoding; a
// byte that is no character there belongs to no class. The encoding of the wide forms is
// not used.

#include "WIN/win_Encoding.h"

namespace glo
{
// A letter, digit or punctuation: blanks and symbols such as "$" and "+" are not printable.
bool IsPrintable(char c, const win::StringEncoding_t& encoding);
bool IsPrintable(wchar_t c, const win::StringEncoding_t& encoding);

// White space or a line break: the Unicode separators, tab to carriage return and U+0085.
bool IsWhitespace(char c, const win::StringEncoding_t& encoding);
bool IsWhitespace(wchar_t c, const win::StringEncoding_t& encoding);

// A letter or combining mark.
bool IsAlpha(char c, const win::StringEncoding_t& encoding);
bool IsAlpha(wchar_t c, const win::StringEncoding_t& encoding);

// A decimal digit of any script.
bool IsNumeric(char c, const win::StringEncoding_t& encoding);
bool IsNumeric(wchar_t c, const win::StringEncoding_t& encoding);

// A letter, combining mark or number.
bool IsAlphaNumeric(char c, const win::StringEncoding_t& encoding);
bool IsAlphaNumeric(wchar_t c, const win::StringEncoding_t& encoding);
} // namespace glo
