#pragma once
// Text utilities of the windows that are no window code: a UUID text, trimmed line breaks,
// stripped HTML tags and a URL from whatever the user typed.

#include <string>

namespace glo
{
// A new UUID as 36 upper-case hexadecimal digits and hyphens.
std::wstring stringWithUUID();

// The text without its leading and trailing U+000A, U+000B, U+000C, U+000D and U+0085;
// inner line breaks, blanks and tabs stay.
std::wstring stringByTrimmingNewlineCharactersFromString(const std::wstring& text);

// Every tag ("<", at least one character that is not ">", then ">") removed, except that
// "</p>", "<br>" and "<br/>" in any letter case become a line break. Entities are not
// decoded; a "<" without a closing ">" stays.
std::wstring stringByStrippingHtml(const std::wstring& text);

// A URL from free-form text: a "file://" URL when a file or folder exists at the text taken
// as a path, else the text with "http://" put before it unless it holds "://". Empty when the
// result is no valid URL text (a blank, a character beyond ASCII, a stray "%").
std::wstring urlWithFreeformString(const std::wstring& text);
} // namespace glo
