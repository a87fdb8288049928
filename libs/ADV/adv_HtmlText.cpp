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
    L"b", L"i", L"em", L"strong", L"span", L"a", L"br", L"p", L"ul", L"ol", L"li"};
// The allowed tags from here on are blocks: in a browser they would close the paragraph of the
// page that holds the text, so each becomes a line break.
constexpr std::size_t gcFirstBlockTag = 7;
constexpr std::size_t gcBreakTag = 6;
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

// The index of the allowed tag of the name; gcAllowedTags.size() for any other.
std::size_t AllowedIndex(const std::wstring& name)
{
    return static_cast<std::size_t>(std::find(gcAllowedTags.begin(), gcAllowedTags.end(), name) -
                                    gcAllowedTags.begin());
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

// The elements open in the text written so far, innermost last, and how many of each allowed
// name are open: a closing tag of a name that is not open is left out at once, and one that is
// closes what it closes, so each tag costs no more than the elements it opens or closes.
struct OpenElements_t
{
    std::vector<std::size_t> mStack;
    std::array<std::size_t, gcAllowedTags.size()> mCounts{};
};

// Writes the allowed tag in its plain form and keeps the open elements. A block tag, opening
// or closing, becomes a line break where text has come since the last one.
void AppendTag(std::wstring& out, const Tag_t& tag, std::size_t index, OpenElements_t& open,
               bool& textSinceBreak)
{
    if (index >= gcFirstBlockTag)
    {
        if (textSinceBreak)
            out += L"<br>";
        textSinceBreak = false;
        return;
    }
    if (index == gcBreakTag)
    {
        if (!tag.mClosing)
        {
            out += L"<br>";
            textSinceBreak = false;
        }
        return;
    }
    if (tag.mClosing)
    {
        if (open.mCounts[index] == 0)
            return;
        // Elements opened inside the one closed here close with it.
        for (bool closed = false; !closed;)
        {
            const std::size_t inner = open.mStack.back();
            open.mStack.pop_back();
            --open.mCounts[inner];
            out += L"</" + std::wstring(gcAllowedTags[inner]) + L">";
            closed = inner == index;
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
    open.mStack.push_back(index);
    ++open.mCounts[index];
}

// Whether the text holds more than the blanks that separate tags.
bool HasText(const std::wstring& text, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (!IsTagSpace(text[i]))
            return true;
    return false;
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
    OpenElements_t open;
    bool textSinceBreak = false;
    std::size_t text = 0;
    std::size_t i = 0;
    while (i < markup.size())
    {
        Tag_t tag;
        if (markup[i] != L'<' || !ReadTag(markup, i, tag))
        {
            ++i;
            continue;
        }
        const std::size_t index = AllowedIndex(tag.mName);
        if (index == gcAllowedTags.size())
        {
            ++i;
            continue;
        }
        textSinceBreak = textSinceBreak || HasText(markup, text, i);
        AppendText(out, markup, text, i, false);
        AppendTag(out, tag, index, open, textSinceBreak);
        i = tag.mEnd;
        text = i;
    }
    AppendText(out, markup, text, markup.size(), false);
    while (!open.mStack.empty())
    {
        out += L"</" + std::wstring(gcAllowedTags[open.mStack.back()]) + L">";
        open.mStack.pop_back();
    }
    return out;
}
} // namespace adv
