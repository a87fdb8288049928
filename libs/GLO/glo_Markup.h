#pragma once
// Text placed into HTML or XML mark-up that we write ourselves.

#include <string>

namespace glo
{
// The text with "&", "<", ">", '"' and "'" as character references ("&amp;", "&lt;", "&gt;",
// "&quot;", "&#39;"): fit for element content and for attribute values in either quote.
// Every other character stays as it is.
std::wstring EscapeMarkup(const std::wstring& text);
} // namespace glo
