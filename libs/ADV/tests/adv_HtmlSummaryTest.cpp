// The page of one search result filled from its summary, the half-star rating, and the block
// of reviewer comments.
#include "ADV/adv_HtmlSummary.h"

#include "ADV/adv_DisplayStrings.h"
#include "ADV/tests/adv_TestSettings.h"

#include "GLO/glo_SmartPtr.h"
#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The arguments for one summary, with a default for each field, so that a test changes just what
// it is about and renders again. The defaults give every optional line of the page a value; a test
// that wants a line gone sets its field to unknown or empty.
struct PageFields_t
{
    std::wstring mDescription = L"A walk.";
    std::wstring mType = L"Hiking";
    std::uint32_t mDifficulty = 3;
    std::uint32_t mLength = 250;
    glo::Optional_t<glo::TimeSpan_t> mDuration = glo::TimeSpan_t(5400);
    std::wstring mAuthorId = L"acct";
    std::wstring mAuthorName = L"Ann";
    glo::Optional_t<float> mRating = 4.0f;
    std::uint32_t mRatings = 12;
    glo::Optional_t<glo::Time_t> mPosted = glo::Time_t(2021, 6, 1);
    std::wstring mWebPreviewUrl = L"https://s.example/view/1";
    std::wstring mBaseUrl = L"https://s.example/files/1";
    std::wstring mCover = L"cover.jpg";
};

// Builds a new summary at each call, so a changed field shows up only in a page made afterwards.
// The id, title, box and position are fixed, as no test here looks at them.
std::wstring PageOf(const PageFields_t& f)
{
    const glo::SmartPtr_t<adv::AdventureSummary_t> summary(new adv::AdventureSummary_t(
        "id-1", L"Title", f.mDescription, f.mType, f.mDifficulty, f.mLength, f.mDuration,
        geo::Box_t(), geo::Position_t(), f.mAuthorId, f.mAuthorName, f.mRating, f.mRatings,
        f.mPosted, f.mWebPreviewUrl, f.mBaseUrl, f.mCover));
    return adv::HtmlSummary(*summary);
}

// The text between the first occurrence of before and the next occurrence of after.
std::wstring PartBetween(const std::wstring& page, const std::wstring& before,
                         const std::wstring& after, std::size_t from = 0)
{
    const std::size_t start = page.find(before, from);
    // A missing start comes back as a text that names it, so the failed comparison tells which
    // piece of markup was not found.
    if (start == std::wstring::npos)
        return L"<missing " + before + L">";
    // If the closing text is missing, end is npos and the computed length exceeds what is left, so
    // substr returns the rest of the page and the comparison fails with it.
    const std::size_t end = page.find(after, start + before.size());
    return page.substr(start + before.size(), end - start - before.size());
}

// Returns the width with its percent sign, such as "80%". The style must follow the class
// directly, as the search text spans both attributes.
std::wstring BarWidth(const std::wstring& page)
{
    return PartBetween(page, L"class=\"fill\" style=\"width: ", L";\"");
}
std::wstring RatingCount(const std::wstring& page)
{
    return PartBetween(page, L"<div id=\"ratingcount\"> ", L" </div>");
}
std::wstring AuthorLine(const std::wstring& page)
{
    return PartBetween(page, L"<div id=\"ellipsisSingleLine\"> ", L" </div>");
}
std::wstring Thumbnail(const std::wstring& page)
{
    return PartBetween(page, L"class=\"thumbnail\" src=\"", L"\" name=\"thumb\"");
}
// The closing text reaches up to the stats block, so a paragraph or block end that slipped through
// from the description would appear in the result instead of cutting it short.
std::wstring DescriptionOf(const std::wstring& page)
{
    return PartBetween(page, L"margin-top:0px;\">", L"</p>  </div>  </div>  <div id=\"stats\">");
}
// Both columns open with the same markup, so the second is found by searching again one character
// after the first. Any n other than 1 means the second.
std::wstring Column(const std::wstring& page, int n)
{
    const std::wstring start = L"<div id=\"singlecolumn\"> ";
    const std::size_t first = page.find(start);
    // With no column at all, first is npos and first + 1 wraps to 0; that search finds nothing
    // either, and PartBetween reports the missing start.
    return PartBetween(page, start, L" </div>", n == 1 ? first : page.find(start, first + 1));
}
// The quoted target after a line break and two spaces tells this link from the author's, whose
// href has no quotes.
std::wstring LinkTarget(const std::wstring& page)
{
    return PartBetween(page, L"<br>  <a href=\"", L"\">");
}

// The author's link exactly as the page writes it, with the unquoted href and the space before the
// bracket. It holds neither name nor id, so the same text serves for every author.
const std::wstring gcAuthorLink = L"<a href=javascript:app.urlClicked_(\"authorUrlClicked:\") >";

TEST(RatingStars, RoundToTheNearestHalfStarAndFillTheBar)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A rating is doubled, rounded with ties going up, and halved; each half star fills 10% of the
    // bar. So 3.74 gives 7.48, 7 halves, 3.5 stars and 70%, while 3.75 gives 7.5, 8 halves and
    // 80%. Values outside 0 to 5 are held at the nearer end, and unknown or NaN counts as no
    // stars.
    const struct
    {
        glo::Optional_t<float> rating;
        float stars;
        const wchar_t* width;
    } cases[] = {{{}, 0.0f, L"0%"},     {0.0f, 0.0f, L"0%"},   {0.24f, 0.0f, L"0%"},
                 {0.25f, 0.5f, L"10%"}, {3.74f, 3.5f, L"70%"}, {3.75f, 4.0f, L"80%"},
                 {4.9f, 5.0f, L"100%"}, {5.0f, 5.0f, L"100%"}, {7.5f, 5.0f, L"100%"},
                 {-1.0f, 0.0f, L"0%"},  {-0.2f, 0.0f, L"0%"},  {nan, 0.0f, L"0%"}};
    for (const auto& c : cases)
    {
        // Only for the failure message: -99 stands for the unknown rating and equals no rating in
        // the table.
        const float rating = c.rating.IsKnown() ? c.rating.Value() : -99.0f;
        // Comparing floats exactly is fine here, since half steps have an exact binary form.
        EXPECT_EQ(adv::RatingStars(c.rating), c.stars) << rating;
        PageFields_t fields;
        fields.mRating = c.rating;
        EXPECT_EQ(BarWidth(PageOf(fields)), c.width) << rating;
    }
    // Ratings already on a half step must pass unchanged: halves = 7 is the rating 3.5 and the
    // width "70%".
    for (int halves = 0; halves <= 10; ++halves)
    {
        PageFields_t fields;
        fields.mRating = static_cast<float>(halves) / 2.0f;
        EXPECT_EQ(BarWidth(PageOf(fields)), std::to_wstring(halves * 10) + L"%") << halves;
    }
}

TEST(HtmlSummary, RatingCountAuthorLinkAndLinkText)
{
    PageFields_t fields;
    std::wstring page = PageOf(fields);
    EXPECT_EQ(RatingCount(page), L"(12)");
    EXPECT_EQ(AuthorLine(page), L"by " + gcAuthorLink + L"Ann</a>");
    EXPECT_NE(page.find(L"\">View Online</a>"), std::wstring::npos);

    // A count of zero is still written, as "(0)", and not left out like an unknown value.
    fields.mRatings = 0;
    fields.mAuthorName = L"";
    // With no name the id takes its place as the link's text. It is escaped as plain text, so the
    // bracket, quotes and ampersand cannot become markup.
    fields.mAuthorId = L"A<B \"&\"";
    page = PageOf(fields);
    EXPECT_EQ(RatingCount(page), L"(0)");
    EXPECT_EQ(AuthorLine(page), L"by " + gcAuthorLink + L"A&lt;B &quot;&amp;&quot;</a>");

    // With neither name nor id the link remains, with nothing between its tags.
    fields.mAuthorId = L"";
    EXPECT_EQ(AuthorLine(PageOf(fields)), L"by " + gcAuthorLink + L"</a>") << "made when empty";
}

TEST(HtmlSummary, ColumnsLeaveOutTheLinesOfUnknownValues)
{
    PageFields_t fields;
    // The expected date and distance come from the library's own formatters, so this test checks
    // where they stand and not how they are written. The duration is spelled out: 5400 seconds are
    // 1 h, 30 min.
    const std::wstring date = adv::DatePostedString(fields.mPosted);
    const std::wstring length = adv::LengthString(250);
    std::wstring page = PageOf(fields);
    EXPECT_EQ(Column(page, 1),
              L"Activity: Hiking<br>Difficulty: Intermediate<br>Publish Date: " + date + L"<br>");
    EXPECT_EQ(Column(page, 2), L"Distance: " + length + L"<br>Duration: 1 h, 30 min<br>");

    // An empty type and an unknown date or duration take their label and line break with them, so
    // no bare "Activity:" remains.
    fields.mType = L"";
    fields.mPosted = glo::Optional_t<glo::Time_t>();
    fields.mDuration = glo::Optional_t<glo::TimeSpan_t>();
    // Zero is a real difficulty, not an unknown one, and reads "Beginner".
    fields.mDifficulty = 0;
    page = PageOf(fields);
    EXPECT_EQ(Column(page, 1), L"Difficulty: Beginner<br>");
    EXPECT_EQ(Column(page, 2), L"Distance: " + length + L"<br>");

    fields.mType = L"<i>Kayak</i>";
    EXPECT_EQ(Column(PageOf(fields), 1), L"Activity: &lt;i&gt;Kayak&lt;/i&gt;<br>Difficulty: "
                                         L"Beginner<br>")
        << "a type of the service is plain text";
}

TEST(HtmlSummary, DescriptionIsMarkupThroughTheAllowList)
{
    // Tags that arrive escaped act as markup, so they must meet the same allow-list as plain ones:
    // the b survives and the script is shown as text. The last row is escaped twice and stays
    // text, as it is not unescaped a second time. Text that looks like a placeholder, such as
    // %6$@, must not be filled with another value of the page.
    const struct
    {
        const wchar_t* description;
        const wchar_t* shown;
    } cases[] = {
        {L"&lt;b&gt;x&lt;/b&gt;", L"<b>x</b>"},
        {L"Fish &amp; chips", L"Fish &amp; chips"},
        {L"keeps %6$@ and %1$@ as text", L"keeps %6$@ and %1$@ as text"},
        {L"&lt;script&gt;alert(1)&lt;/script&gt;", L"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {L"<img src=x onerror=alert(1)>", L"&lt;img src=x onerror=alert(1)&gt;"},
        {L"<a href=\"javascript:app.urlClicked_('x')\">x</a>", L"<a>x</a>"},
        {L"a</p><p>b", L"a<br>b"},
        {L"&amp;lt;b&amp;gt;", L"&amp;lt;b&amp;gt;"},
    };
    for (const auto& c : cases)
    {
        PageFields_t fields;
        fields.mDescription = c.description;
        EXPECT_EQ(DescriptionOf(PageOf(fields)), c.shown) << c.description;
    }
}

TEST(HtmlSummary, AnOverlongDescriptionIsCutBeforeItsMarkupIsRead)
{
    PageFields_t fields;
    // The limit counts the characters of the raw description. The y and the b tag lie beyond it,
    // so neither they nor a closing tag for the b may appear, and nothing marks the cut.
    fields.mDescription = std::wstring(adv::gcMaxDescriptionCharacters, L'x') + L"y<b>z";
    EXPECT_EQ(DescriptionOf(PageOf(fields)), std::wstring(adv::gcMaxDescriptionCharacters, L'x'));
}

TEST(HtmlSummary, AddressesOtherThanWebAddressesAreNotUsed)
{
    PageFields_t fields;
    EXPECT_EQ(Thumbnail(PageOf(fields)), L"https://s.example/files/1/WebPreview/cover.jpg");
    EXPECT_EQ(LinkTarget(PageOf(fields)), L"https://s.example/view/1");

    // The quote in this file name would end the src attribute. The cover is percent-encoded as
    // part of a path, while the base and the link keep their address characters and are only
    // escaped for HTML.
    fields.mCover = L"x\" onerror=\"alert(1).jpg";
    fields.mBaseUrl = L"https://s.example/a?b=\"c\"&d";
    fields.mWebPreviewUrl = L"https://s.example/v?a=1&b=\"2\"";
    std::wstring page = PageOf(fields);
    EXPECT_EQ(Thumbnail(page), L"https://s.example/a?b=&quot;c&quot;&amp;d/WebPreview/"
                               L"x%22%20onerror%3D%22alert%281%29.jpg");
    EXPECT_EQ(LinkTarget(page), L"https://s.example/v?a=1&amp;b=&quot;2&quot;");

    // Each value serves as base and as link at once: the thumbnail falls back to the picture of
    // the activity type, and the link is left with an empty target.
    for (const wchar_t* bad : {L"javascript:alert(1)//", L"file:///etc", L"data:text/html,x", L""})
    {
        fields.mBaseUrl = bad;
        fields.mWebPreviewUrl = bad;
        page = PageOf(fields);
        EXPECT_EQ(Thumbnail(page), L"Adv Activity Hiking.png") << bad;
        EXPECT_EQ(LinkTarget(page), L"") << bad;
    }
    // A good base is of no use without a cover, so the activity picture is taken here too. Hiking
    // has one of its own above; Kayaking gets the default.
    fields.mBaseUrl = L"https://s.example/files/1";
    fields.mCover = L"";
    fields.mType = L"Kayaking";
    EXPECT_EQ(Thumbnail(PageOf(fields)), L"Adv Activity Default.png") << "no cover art";
}

TEST(HtmlSummary, TranslationsFillTheLabelsAndABrokenAuthorLineFallsBack)
{
    const win::test::TestResources_t german("de_DE.UTF-8");
    // A line holds the English text, a tab and the translation. The author line and labels are
    // looked up in ADV.txt, the link text in CRL_Common.txt.
    german.Write("strings/de/ADV.txt", "by %1$@\tvon %1$@\nDistance:\tStrecke:\n");
    german.Write("strings/de/CRL_Common.txt", "View Online\tOnline ansehen\n");
    PageFields_t fields;
    std::wstring page = PageOf(fields);
    EXPECT_EQ(AuthorLine(page), L"von " + gcAuthorLink + L"Ann</a>");
    // The label and the space after it make nine characters; the distance that follows is left out
    // of the comparison.
    EXPECT_EQ(Column(page, 2).substr(0, 9), L"Strecke: ");
    EXPECT_NE(page.find(L"\">Online ansehen</a>"), std::wstring::npos);

    // The three faults are a missing placeholder, one with the wrong number and a stray "$@" after
    // a good one. In each case the English sentence is used, so the author is never lost from the
    // page.
    for (const char* broken : {"by %1$@\tvon\n", "by %1$@\tvon %2$@\n", "by %1$@\tvon %1$@ $@\n"})
    {
        // Takes the place of the resources above for one pass; their sound translation would
        // otherwise give "von" here.
        const win::test::TestResources_t other("de_DE.UTF-8");
        other.Write("strings/de/ADV.txt", broken);
        EXPECT_EQ(AuthorLine(PageOf(fields)), L"by " + gcAuthorLink + L"Ann</a>") << broken;
    }
}

// Without a time argument the time stamp is unknown, and the block then has no date span.
adv::Comment_t CommentBy(const std::wstring& reviewer, const std::wstring& text,
                         const glo::Optional_t<glo::Time_t>& time = {})
{
    adv::Comment_t comment;
    comment.Reviewer(reviewer);
    comment.Text(text);
    comment.TimeStamp(time);
    return comment;
}

TEST(HtmlForComments, NewestFirstWithSeparatorsBetween)
{
    const glo::Time_t time(2022, 2, 3, 14, 5, 0);
    // The expected date is formatted from the same time value, so the result does not depend on
    // the time zone of the machine. A lone comment has no separator.
    EXPECT_EQ(adv::HtmlForComments({CommentBy(L"Ann", L"Nice", time)}),
              L"<span class=\"comment-reviewer\">Ann</span><span "
              L"class=\"comment-datetime\">&nbsp;&nbsp;&nbsp;" +
                  time.ToStringLocal(2, 1) + L"</span><div class=\"comment-text\">Nice</div>");

    // The list runs from oldest to newest. With no time stamps to go by, the reversal can only
    // come from the position in the list.
    const std::wstring three = adv::HtmlForComments(
        {CommentBy(L"first", L"1"), CommentBy(L"second", L"2"), CommentBy(L"third", L"3")});
    const std::wstring separator = L"<div class=\"hr\"></div>";
    auto written = [](const wchar_t* reviewer, const wchar_t* text)
    {
        return std::wstring(L"<span class=\"comment-reviewer\">") + reviewer +
               L"</span><div class=\"comment-text\">" + text + L"</div>";
    };
    EXPECT_EQ(three, written(L"third", L"3") + separator + written(L"second", L"2") + separator +
                         written(L"first", L"1"))
        << "no time stamps: no date spans";
}

TEST(HtmlForComments, ReviewerAndTextArePlainTextWithLineBreaks)
{
    // Each line feed becomes a break, and a carriage return before it stays in the text. Unlike a
    // description, a comment has no markup at all: even the b tag is shown as text.
    EXPECT_EQ(adv::HtmlForComments({CommentBy(L"<b>R&D</b>", L"one\ntwo\r\n\"<script>\"")}),
              L"<span class=\"comment-reviewer\">&lt;b&gt;R&amp;D&lt;/b&gt;</span>"
              L"<div class=\"comment-text\">one<br/>two\r<br/>&quot;&lt;script&gt;&quot;</div>");
}

TEST(HtmlForComments, NoCommentsGiveTheLocalizedSentenceAlone)
{
    // Must run before the German resources are made, as it expects the untranslated sentence. No
    // span or block surrounds the sentence in either language.
    EXPECT_EQ(adv::HtmlForComments({}), L"There are currently no comments.");
    const win::test::TestResources_t german("de_DE.UTF-8");
    german.Write("strings/de/ADV.txt",
                 "There are currently no comments.\tNoch keine Kommentare.\n");
    EXPECT_EQ(adv::HtmlForComments({}), L"Noch keine Kommentare.");
}
} // namespace
