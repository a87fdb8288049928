#pragma once
// Text from the sharing service on its way into the pages of an embedded web view whose host
// offers a scripting object: plain text written as HTML text, addresses limited to the web,
// and markup reduced to an allow-list of text formatting (docs/adventure-html.md).

#include <string>

namespace adv
{
// "&", "<", ">" and the double quotation mark written as "&amp;", "&lt;", "&gt;" and
// "&quot;"; every other character as it is.
std::wstring HtmlEscaped(const std::wstring& text);

// The address begins with "http://" or "https://", the scheme in any case.
bool IsWebAddress(const std::wstring& url);

// The markup with only the tags b, i, em, strong, p, br, ul, ol, li, span and a, rewritten
// without attributes, except the href of an a that is a web address. Every other "<", and
// every ">" outside a kept tag, is written as text; an "&" that begins no character reference
// becomes "&amp;". A closing tag without its opening one is left out, and the tags still open
// at the end are closed, so the markup cannot close or open elements of the page around it.
std::wstring SanitizedHtml(const std::wstring& markup);
} // namespace adv
