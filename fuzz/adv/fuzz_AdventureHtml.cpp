// Reads arbitrary bytes as the texts a search result and its comments bring from the sharing
// service: fields separated by NUL bytes (description, author name, author id, base address,
// cover-art name, web page address, activity type, reviewer, comment text), each UTF-8 or,
// when it is not, one character per byte. The page of the search result and the comment block
// are built, and then checked: every "<" begins a tag of the page's own or of the allow-list,
// no tag is a script, no attribute is an event handler, every link target and picture source
// is a web address (or a type picture), and no address is a script address but the page's own
// author link. A failed check aborts.
#include "fuzz_Target.h"

#include "ADV/adv_AdventureSummary.h"
#include "ADV/adv_Comment.h"
#include "ADV/adv_HtmlSummary.h"
#include "GLO/glo_SmartPtr.h"
#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr wchar_t gcFuzzAuthorLink[] =
    L"<a href=javascript:app.urlClicked_(\"authorUrlClicked:\") >";

// The settings the page reads (the user's units) live in a private folder, removed at exit.
void UseHtmlFuzzSettings()
{
    static const tst::ScratchFolder_t folder;
    static const bool set = []
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            setenv(name, folder.Path().c_str(), 1);
        return true;
    }();
    (void)set;
}

std::vector<std::wstring> SearchResultFields(const std::uint8_t* data, std::size_t size,
                                             std::size_t count)
{
    std::vector<std::wstring> fields;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size && fields.size() < count; ++i)
    {
        if (i < size && data[i] != 0)
            continue;
        const std::string bytes(reinterpret_cast<const char*>(data) + start, i - start);
        std::wstring text = glo::FromUtf8(bytes);
        if (text.empty())
            text.assign(bytes.begin(), bytes.end());
        fields.push_back(text);
        start = i + 1;
    }
    fields.resize(count);
    return fields;
}

[[noreturn]] void RejectHtml(const char* why, const std::wstring& html)
{
    std::fprintf(stderr, "%s\n%s\n", why, glo::Utf8(html).c_str());
    std::abort();
}

wchar_t HtmlLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

std::wstring HtmlLower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return HtmlLower(c); });
    return text;
}

bool IsHtmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// Reads the HTML as a browser's tokenizer would, outside the style sheet, and checks each tag.
void CheckHtmlTags(const std::wstring& html, const std::set<std::wstring>& allowed)
{
    std::size_t i = 0;
    while ((i = html.find(L'<', i)) != std::wstring::npos)
    {
        std::size_t j = i + 1;
        const bool closing = j < html.size() && html[j] == L'/';
        if (closing)
            ++j;
        const std::size_t nameStart = j;
        while (j < html.size() && !IsHtmlSpace(html[j]) && html[j] != L'>' && html[j] != L'/')
            ++j;
        const std::wstring name = HtmlLower(html.substr(nameStart, j - nameStart));
        if (name.empty() || !allowed.count(name))
            RejectHtml("a \"<\" that begins no allowed tag", html);
        while (true)
        {
            while (j < html.size() && (IsHtmlSpace(html[j]) || html[j] == L'/'))
                ++j;
            if (j >= html.size())
                RejectHtml("a tag without its end", html);
            if (html[j] == L'>')
                break;
            const std::size_t attributeStart = j++;
            while (j < html.size() && !IsHtmlSpace(html[j]) && html[j] != L'>' && html[j] != L'=' &&
                   html[j] != L'/')
                ++j;
            const std::wstring attribute =
                HtmlLower(html.substr(attributeStart, j - attributeStart));
            if (attribute.rfind(L"on", 0) == 0)
                RejectHtml("an event-handler attribute", html);
            std::wstring value;
            if (j < html.size() && html[j] == L'=')
            {
                ++j;
                if (j < html.size() && (html[j] == L'"' || html[j] == L'\''))
                {
                    const std::size_t close = html.find(html[j], j + 1);
                    if (close == std::wstring::npos)
                        RejectHtml("an unclosed attribute value", html);
                    value = html.substr(j + 1, close - j - 1);
                    j = close + 1;
                }
                else
                {
                    const std::size_t valueStart = j;
                    while (j < html.size() && !IsHtmlSpace(html[j]) && html[j] != L'>')
                        ++j;
                    value = html.substr(valueStart, j - valueStart);
                }
            }
            if (HtmlLower(value).rfind(L"javascript:", 0) == 0)
                RejectHtml("a script address", html);
            const std::wstring address = HtmlLower(value);
            const bool web =
                address.rfind(L"http://", 0) == 0 || address.rfind(L"https://", 0) == 0;
            if (attribute == L"href" && !value.empty() && !web)
                RejectHtml("a link target that is no web address", html);
            if (attribute == L"src" && !web && value.rfind(L"Adv Activity ", 0) != 0)
                RejectHtml("a picture that is neither on the web nor a type picture", html);
        }
        i = j + 1;
        if (name == L"style" && !closing)
        {
            i = html.find(L"</style>", i);
            if (i == std::wstring::npos)
                RejectHtml("an unclosed style sheet", html);
        }
    }
    if (HtmlLower(html).find(L"<script") != std::wstring::npos)
        RejectHtml("a script element", html);
}
} // namespace

KELVANE_FUZZ_TARGET(AdventureHtml, data, size)
{
    UseHtmlFuzzSettings();
    const std::vector<std::wstring> f = SearchResultFields(data, size, 9);
    const glo::SmartPtr_t<adv::AdventureSummary_t> summary(new adv::AdventureSummary_t(
        "fuzz", L"Title", f[0], f[6], static_cast<std::uint32_t>(size),
        static_cast<std::uint32_t>(size * 97), glo::TimeSpan_t(static_cast<double>(size)),
        geo::Box_t(), geo::Position_t(), f[2], f[1], static_cast<float>(size % 13) / 2.0f - 0.5f,
        static_cast<std::uint32_t>(size), {}, f[5], f[3], f[4]));

    std::wstring page = adv::HtmlSummary(*summary);
    const std::size_t link = page.find(gcFuzzAuthorLink);
    if (link == std::wstring::npos || page.find(gcFuzzAuthorLink, link + 1) != std::wstring::npos)
        RejectHtml("the author link is not there exactly once", page);
    page.replace(link, std::char_traits<wchar_t>::length(gcFuzzAuthorLink), L"<a>");
    CheckHtmlTags(page, {L"html", L"head", L"style", L"body", L"div", L"img", L"p", L"br", L"a",
                         L"b", L"i", L"em", L"strong", L"ul", L"ol", L"li", L"span"});

    adv::Comment_t comment;
    comment.Reviewer(f[7]);
    comment.Text(f[8]);
    comment.TimeStamp(glo::Time_t(static_cast<long>(size)));
    CheckHtmlTags(adv::HtmlForComments({comment, adv::Comment_t()}), {L"div", L"span", L"br"});
    return 0;
}
