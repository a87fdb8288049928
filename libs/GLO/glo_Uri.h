#pragma once
// Percent-encoding of URIs over UTF-8.

#include <string>

namespace glo
{
// Decodes the "%" escapes on the UTF-8 bytes of the text. An escape is "%" and two
// hexadecimal digits; any other "%" is kept as it is, and "+" stays "+". The decoded text
// ends at an escaped NUL. A leading "file://" is removed; other schemes stay. Bytes that
// are no valid UTF-8 give an empty text. Never throws on bad input.
std::wstring DecodeUri(const std::wstring& text);

// Percent-encodes the UTF-8 bytes of the text with upper-case digits, except letters,
// digits and "#-./:?@[]_~". Everything up to and including the first "://" is kept as it is.
std::wstring EncodeUri(const std::wstring& text);
} // namespace glo
