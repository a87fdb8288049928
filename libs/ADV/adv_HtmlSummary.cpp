/*
 * Builds the HTML of a search result and of a comment list. HtmlSummary has one helper prepare
 * each of the larger values, then fills a copy of the template in a single replacement. Text from
 * the service is escaped, or sanitized in the case of the description, before it is joined to
 * markup, while words from the string tables go in as they are. RatingStars supplies the rounded
 * rating from which the width of the bar is worked out.
 */
#include "ADV/adv_HtmlSummary.h"

#include "ADV/adv_ActivityTypes.h"
#include "ADV/adv_DisplayStrings.h"
#include "ADV/adv_FindResultTemplate.h"
#include "ADV/adv_HtmlText.h"
#include "GLO/glo_Number.h"
#include "GLO/glo_StringReplace.h"
#include "GLO/glo_Text.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <cstddef>

namespace adv
{
namespace
{
// Both the lookup key and the English text that ByAuthorText falls back to.
constexpr wchar_t gcByAuthorKey[] = L"by %1$@";
// The href value has no quotation marks around it, so the first blank ends it; the script call
// must therefore contain none.
constexpr wchar_t gcAuthorLinkStart[] =
    L"<a href=javascript:app.urlClicked_(\"authorUrlClicked:\") >";

std::wstring Localized(const wchar_t* key, const wchar_t* table)
{
    return win::WResourceString_t(win::ResourceId_t(key, table), __FILE__, __LINE__).Str();
}

std::size_t Occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A translation of "by %1$@" that lacks its placeholder, or holds another one, would stop
// the program in the replacement: the English text stands in for it.
std::wstring ByAuthorText()
{
    const std::wstring text = Localized(gcByAuthorKey, L"ADV");
    const std::size_t placeholders = Occurrences(text, L"$@");
    // Equal counts mean that each placeholder is number 1. "by %1$@ %2$@" has two "$@" but one
    // "%1$@" and is refused; a text with none would pass as 0 equals 0, hence the first test.
    if (placeholders > 0 && placeholders == Occurrences(text, L"%1$@"))
        return text;
    return gcByAuthorKey;
}

// The label, a blank, the value and "<br>".
void AppendLine(std::wstring& column, const wchar_t* label, const std::wstring& value)
{
    // The value is inserted as HTML, so callers must escape outside text beforehand.
    column += Localized(label, L"ADV") + L" " + value + L"<br>";
}

std::wstring RatingBarWidth(const glo::Optional_t<float>& rating)
{
    const float stars = RatingStars(rating);
    // A rating of 2.6 is rounded to 2.5 stars and gives "50%". Half stars are steps of ten
    // percent, so the bar ends at the middle or edge of a star.
    const float percent = stars / 5.0f * 100.0f;
    return std::to_wstring(static_cast<unsigned int>(percent)) + L"%";
}

std::wstring AuthorLine(const AdventureSummary_t& summary)
{
    // Only the name is escaped; escaping the finished link would show its markup as text.
    const std::wstring link = gcAuthorLinkStart + HtmlEscaped(summary.Author()) + L"</a>";
    return glo::StringReplaceCopy(ByAuthorText(), link, __FILE__, __LINE__);
}

// The cover art on the service when it has one there, else the picture of the type.
std::wstring Thumbnail(const AdventureSummary_t& summary)
{
    // Both conditions are needed: cover art under a base that is not a web address also falls back
    // to the type's picture.
    if (summary.HasCoverArtImage() && IsWebAddress(summary.BaseUrl()))
        return HtmlEscaped(summary.CoverArtImageUrl());
    return HtmlEscaped(summary.TypeImageName());
}

std::wstring Description(const AdventureSummary_t& summary)
{
    // The brackets are decoded before the allow-list runs, so "&lt;b&gt;" becomes a kept tag,
    // while a decoded script tag is written back as text. Decoding afterwards would bring refused
    // tags back to life. The length is cut first to bound the work, and a tag split by the cut
    // ends up as text.
    const std::wstring markup = glo::StrReplaceOccurrences(
        glo::StrReplaceOccurrences(summary.Description().substr(0, gcMaxDescriptionCharacters),
                                   L"&lt;", L"<"),
        L"&gt;", L">");
    return SanitizedHtml(markup);
}

std::wstring FirstColumn(const AdventureSummary_t& summary)
{
    std::wstring column;
    if (!summary.Type().empty())
        AppendLine(column, L"Activity:", HtmlEscaped(LocalizeType(summary.Type())));
    const std::wstring difficulty = StringForDifficulty(summary.Difficulty());
    if (!difficulty.empty())
        AppendLine(column, L"Difficulty:", difficulty);
    if (summary.DatePosted().IsKnown())
        AppendLine(column, L"Publish Date:", DatePostedString(summary.DatePosted()));
    return column;
}

std::wstring SecondColumn(const AdventureSummary_t& summary)
{
    std::wstring column;
    const std::wstring length = LengthString(summary.Length());
    if (!length.empty())
        AppendLine(column, L"Distance:", length);
    // An unknown duration arrives as empty text and gets no line.
    const std::wstring duration = DurationString(summary.Duration());
    if (!duration.empty())
        AppendLine(column, L"Duration:", duration);
    return column;
}

// Any other scheme, such as "javascript:", leaves the target empty; the link text still appears.
std::wstring LinkTarget(const AdventureSummary_t& summary)
{
    return IsWebAddress(summary.WebPreviewUrl()) ? HtmlEscaped(summary.WebPreviewUrl())
                                                 : std::wstring();
}
} // namespace

float RatingStars(const glo::Optional_t<float>& rating)
{
    // Written so that not-a-number fails the test too.
    if (!rating.IsKnown() || !(rating.Value() >= 0.0f))
        return 0.0f;
    // Capping before the rounding keeps huge or infinite ratings within what the unsigned count
    // can take.
    const float clamped = rating.Value() > 5.0f ? 5.0f : rating.Value();
    unsigned int halves = 0;
    // Rounding the doubled value gives half steps: 3.7 becomes 7.4, then 7 halves, then 3.5.
    glo::Round(clamped * 2.0f, halves);
    return static_cast<float>(halves) / 2.0f;
}

std::wstring HtmlSummary(const AdventureSummary_t& summary)
{
    // A copy, since the template is shared by all calls.
    std::wstring page = HtmlFindResultTemplate();
    // Position decides the placeholder: the first value fills "%1$@", the ninth "%9$@". A value
    // added, removed or moved here needs the same change in the template.
    const std::vector<std::wstring> values = {RatingBarWidth(summary.OverallRating()),
                                              L"(" + std::to_wstring(summary.RatingsCount()) + L")",
                                              AuthorLine(summary),
                                              Thumbnail(summary),
                                              Description(summary),
                                              FirstColumn(summary),
                                              SecondColumn(summary),
                                              LinkTarget(summary),
                                              Localized(L"View Online", L"CRL_Common")};
    glo::StringReplace(page, values, __FILE__, __LINE__);
    return page;
}

std::wstring HtmlForComments(const std::vector<Comment_t>& comments)
{
    if (comments.empty())
        return Localized(L"There are currently no comments.", L"ADV");
    std::wstring block;
    for (auto comment = comments.rbegin(); comment != comments.rend(); ++comment)
    {
        // The separator goes before each comment but the first one written, so none trails at the
        // end.
        if (comment != comments.rbegin())
            block += L"<div class=\"hr\"></div>";
        block +=
            L"<span class=\"comment-reviewer\">" + HtmlEscaped(comment->Reviewer()) + L"</span>";
        if (comment->TimeStamp().IsKnown())
            block += L"<span class=\"comment-datetime\">&nbsp;&nbsp;&nbsp;" +
                     comment->TimeStamp().Value().ToStringLocal(2, 1) + L"</span>";
        // Escaping has to come before the line breaks are inserted, or the break tags would be
        // escaped too and show as text.
        block += L"<div class=\"comment-text\">" +
                 glo::StrReplaceOccurrences(HtmlEscaped(comment->Text()), L"\n", L"<br/>") +
                 L"</div>";
    }
    return block;
}
} // namespace adv
