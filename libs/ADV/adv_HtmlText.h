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

// The markup with only the tags b, i, em, strong, span and a, rewritten without attributes
// (except the href of an a that is a web address), and br; the blocks p, ul, ol and li, which
// in a browser close the paragraph the text stands in, each become a line break where text
// has come since the last one. Every other "<", and every ">" outside a kept tag, is written
// as text; an "&" that begins no character reference becomes "&amp;". A closing tag without
// its opening one is left out, and the tags still open at the end are closed, so the markup
// cannot close or open elements of the page around it. Linear in the length of the markup.
std::wstring SanitizedHtml(const std::wstring& markup);
} // namespace adv
