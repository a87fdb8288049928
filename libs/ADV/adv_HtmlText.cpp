#include "ADV/adv_HtmlText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace adv
{
namespace
{
constexpr std::array<const wchar_t*, 11> gcAllowedTags = {
    L"b", L"i", L"em", L"strong", L"p", L"br", L"ul", L"ol", L"li", L"span", L"a"};
// Longest name of a named character reference that is kept.
constexpr std::size_t gcMaxEntityName = 32;
// A longer tag is taken as text: it keeps the scan for the end of each "<" bounded.
constexpr std::size_t gcMaxTagLength = 2048;

bool IsAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsHexDigit(wchar_t c)
{
    return IsDigit(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

// The blanks that separate the parts of a tag.
bool IsTagSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

wchar_t AsciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring AsciiLower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return AsciiLower(c); });
    return text;
}

// The length of the character reference at the position ("&amp;", "&#38;", "&#x26;"), 0
// when none begins there.
std::size_t ReferenceLength(const std::wstring& text, std::size_t at)
{
    std::size_t i = at + 1;
    std::size_t digits = 0;
    if (i < text.size() && text[i] == L'#')
    {
        ++i;
        const bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
        if (hex)
            ++i;
        const std::size_t most = hex ? 6 : 7;
        while (i < text.size() && digits < most && (hex ? IsHexDigit(text[i]) : IsDigit(text[i])))
            ++i, ++digits;
    }
    else
    {
        while (i < text.size() && digits < gcMaxEntityName &&
               (IsAsciiLetter(text[i]) || (digits > 0 && IsDigit(text[i]))))
            ++i, ++digits;
    }
    if (digits == 0 || i >= text.size() || text[i] != L';')
        return 0;
    return i + 1 - at;
}

// Text kept as HTML text: references stay, every other "&" and all angle brackets (and, in
// an attribute value, the double quotation mark) are escaped.
void AppendText(std::wstring& out, const std::wstring& text, std::size_t from, std::size_t to,
                bool attribute)
{
    for (std::size_t i = from; i < to; ++i)
    {
        const wchar_t c = text[i];
        if (c == L'&')
        {
            const std::size_t length = ReferenceLength(text, i);
            if (length > 0 && i + length <= to)
            {
                out.append(text, i, length);
                i += length - 1;
            }
            else
                out += L"&amp;";
        }
        else if (c == L'<')
            out += L"&lt;";
        else if (c == L'>')
            out += L"&gt;";
        else if (c == L'"' && attribute)
            out += L"&quot;";
        else
            out += c;
    }
}

struct Tag_t
{
    bool mClosing = false;
    // In lower case.
    std::wstring mName;
    // The raw value of the first href, when the tag has one.
    bool mHasHref = false;
    std::wstring mHref;
    // Just after the ">".
    std::size_t mEnd = 0;
};

// Reads the tag that begins with the "<" at the position. False when no tag begins there
// (no letter after "<" or "</") or when it has no end within gcMaxTagLength characters (no
// ">", an unclosed quotation).
bool ReadTag(const std::wstring& text, std::size_t at, Tag_t& tag)
{
    const std::size_t end = std::min(text.size(), at + gcMaxTagLength);
    std::size_t i = at + 1;
    if (i < end && text[i] == L'/')
    {
        tag.mClosing = true;
        ++i;
    }
    if (i >= end || !IsAsciiLetter(text[i]))
        return false;
    const std::size_t nameStart = i;
    while (i < end && !IsTagSpace(text[i]) && text[i] != L'/' && text[i] != L'>')
        ++i;
    tag.mName = AsciiLower(text.substr(nameStart, i - nameStart));
    while (true)
    {
        while (i < end && (IsTagSpace(text[i]) || text[i] == L'/'))
            ++i;
        if (i >= end)
            return false;
        if (text[i] == L'>')
        {
            tag.mEnd = i + 1;
            return true;
        }
        // An attribute name runs to a blank, "/", ">" or "="; a leading "=" belongs to it.
        const std::size_t attributeStart = i++;
        while (i < end && !IsTagSpace(text[i]) && text[i] != L'/' && text[i] != L'>' &&
               text[i] != L'=')
            ++i;
        const std::wstring name = AsciiLower(text.substr(attributeStart, i - attributeStart));
        std::size_t j = i;
        while (j < end && IsTagSpace(text[j]))
            ++j;
        if (j >= end || text[j] != L'=')
            continue;
        i = j + 1;
        while (i < end && IsTagSpace(text[i]))
            ++i;
        if (i >= end)
            return false;
        std::size_t valueStart = i;
        std::size_t valueEnd = i;
        if (text[i] == L'"' || text[i] == L'\'')
        {
            const auto quote = std::find(text.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                         text.begin() + static_cast<std::ptrdiff_t>(end), text[i]);
            const std::size_t close = static_cast<std::size_t>(quote - text.begin());
            if (close >= end)
                return false;
            valueStart = i + 1;
            valueEnd = close;
            i = close + 1;
        }
        else
        {
            while (i < end && !IsTagSpace(text[i]) && text[i] != L'>')
                ++i;
            valueEnd = i;
        }
        // As in a browser, the first of two attributes of one name counts.
        if (name == L"href" && !tag.mHasHref)
        {
            tag.mHasHref = true;
            tag.mHref = text.substr(valueStart, valueEnd - valueStart);
        }
    }
}

bool IsAllowed(const std::wstring& name)
{
    return std::find(gcAllowedTags.begin(), gcAllowedTags.end(), name) != gcAllowedTags.end();
}

std::wstring TrimmedTagSpace(const std::wstring& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsTagSpace(text[first]))
        ++first;
    while (last > first && IsTagSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Writes the allowed tag in its plain form and keeps the open elements.
void AppendTag(std::wstring& out, const Tag_t& tag, std::vector<std::wstring>& open)
{
    const bool isVoid = tag.mName == L"br";
    if (tag.mClosing)
    {
        const auto match = std::find(open.rbegin(), open.rend(), tag.mName);
        if (isVoid || match == open.rend())
            return;
        // Elements opened inside the one closed here close with it.
        const std::size_t keep = static_cast<std::size_t>(open.rend() - match) - 1;
        while (open.size() > keep)
        {
            out += L"</" + open.back() + L">";
            open.pop_back();
        }
        return;
    }
    if (tag.mName == L"a" && tag.mHasHref && IsWebAddress(TrimmedTagSpace(tag.mHref)))
    {
        const std::wstring href = TrimmedTagSpace(tag.mHref);
        out += L"<a href=\"";
        AppendText(out, href, 0, href.size(), true);
        out += L"\">";
    }
    else
        out += L"<" + tag.mName + L">";
    if (!isVoid)
        open.push_back(tag.mName);
}
} // namespace

std::wstring HtmlEscaped(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t c : text)
    {
        switch (c)
        {
        case L'&':
            out += L"&amp;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool IsWebAddress(const std::wstring& url)
{
    for (const std::wstring scheme : {L"http://", L"https://"})
        if (url.size() >= scheme.size() && AsciiLower(url.substr(0, scheme.size())) == scheme)
            return true;
    return false;
}

std::wstring SanitizedHtml(const std::wstring& markup)
{
    std::wstring out;
    out.reserve(markup.size());
    std::vector<std::wstring> open;
    std::size_t text = 0;
    std::size_t i = 0;
    while (i < markup.size())
    {
        Tag_t tag;
        if (markup[i] != L'<' || !ReadTag(markup, i, tag) || !IsAllowed(tag.mName))
        {
            ++i;
            continue;
        }
        AppendText(out, markup, text, i, false);
        AppendTag(out, tag, open);
        i = tag.mEnd;
        text = i;
    }
    AppendText(out, markup, text, markup.size(), false);
    while (!open.empty())
    {
        out += L"</" + open.back() + L">";
        open.pop_back();
    }
    return out;
}
} // namespace adv
