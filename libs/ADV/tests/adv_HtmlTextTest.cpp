// Plain text as HTML text, web addresses, and the allow-list that the service's markup passes.
#include "ADV/adv_HtmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(HtmlText, PlainTextEscapesTheFourSpecialCharacters)
{
    // The input counts as plain text, so an ampersand that already begins a reference is escaped
    // again: "&amp;" becomes "&amp;amp;". Single quotes stay, so the result belongs in text or in
    // double-quoted attributes.
    EXPECT_EQ(adv::HtmlEscaped(L"A<B & \"C\">'d' &amp;"),
              L"A&lt;B &amp; &quot;C&quot;&gt;'d' &amp;amp;");
    EXPECT_EQ(adv::HtmlEscaped(L""), L"");
}

TEST(HtmlText, OnlyHttpAndHttpsAreWebAddresses)
{
    for (const wchar_t* url :
         {L"http://e.example", L"https://e.example/x?y", L"HTTPS://E.EXAMPLE", L"hTtP://"})
        EXPECT_TRUE(adv::IsWebAddress(url)) << url;
    // The scheme must start at the first character, so a leading space is enough to refuse an
    // address, as is a single slash.
    for (const wchar_t* url : {L"", L"javascript:alert(1)", L"JavaScript://%0aalert(1)",
                               L" http://e.example", L"file:///etc/passwd", L"data:text/html,x",
                               L"http:/e.example", L"https:", L"//e.example", L"Adv Activity.png"})
        EXPECT_FALSE(adv::IsWebAddress(url)) << url;
}

TEST(HtmlText, MarkupKeepsOnlyTheAllowedTagsWithoutAttributes)
{
    // Allowed tags lose their attributes and are written in lower case, and p and li turn into
    // line breaks. A refused tag is not dropped but shown as text, so its content stays visible. A
    // bracket within a quoted attribute does not end the tag; if the quote never closes, the
    // opening bracket is plain text. A self-closed i counts as opened and is closed at the end.
    const struct
    {
        const wchar_t* markup;
        const wchar_t* kept;
    } cases[] = {
        {L"<b>x</b> <I>y</I> <Strong>z</STRONG>", L"<b>x</b> <i>y</i> <strong>z</strong>"},
        {L"<p>a</p><ul><li>b</li></ul><ol><li>c</li></ol><em>d</em>", L"a<br>b<br>c<br><em>d</em>"},
        {L"<script>alert(1)</script>", L"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {L"<img src=x onerror=alert(1)>", L"&lt;img src=x onerror=alert(1)&gt;"},
        {L"<svg/onload=alert(1)>", L"&lt;svg/onload=alert(1)&gt;"},
        {L"<style>p{}</style><iframe src=x></iframe>",
         L"&lt;style&gt;p{}&lt;/style&gt;&lt;iframe src=x&gt;&lt;/iframe&gt;"},
        {L"<p onclick=\"x()\" style='color:red'>t</p>", L"t<br>"},
        {L"<span title=\"a>b\" class=c>t</span>", L"<span>t</span>"},
        {L"<!-- c --><?x?><!DOCTYPE html>", L"&lt;!-- c --&gt;&lt;?x?&gt;&lt;!DOCTYPE html&gt;"},
        {L"1 < 2 > 0 <", L"1 &lt; 2 &gt; 0 &lt;"},
        {L"<b title=\"never closed>x", L"&lt;b title=\"never closed&gt;x"},
        {L"<br><br/><BR />x</br>", L"<br><br><br>x"},
        {L"<i/>x", L"<i>x</i>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::SanitizedHtml(c.markup), c.kept) << c.markup;
}

TEST(HtmlText, LinksKeepOnlyAWebAddressAsTarget)
{
    // An anchor with a refused target keeps its tags and text but gets no href. Spaces around the
    // address are trimmed, and a colon written as a reference does not count as one. The first
    // href decides: if it is refused, a good second one is not used instead.
    const struct
    {
        const wchar_t* markup;
        const wchar_t* kept;
    } cases[] = {
        {L"<a href=\"javascript:alert(1)\">x</a>", L"<a>x</a>"},
        {L"<a href=\"JaVaScRiPt:alert(1)\" onmouseover=alert(1)>x</a>", L"<a>x</a>"},
        {L"<a href=\"data:text/html,<script>\">x</a>", L"<a>x</a>"},
        {L"<a href=\"http&#58;//e.example\">x</a>", L"<a>x</a>"},
        {L"<a>x</a>", L"<a>x</a>"},
        {L"<A HREF=' https://e.example/?a=1&amp;b=2 ' target=_blank onclick=x>y</A>",
         L"<a href=\"https://e.example/?a=1&amp;b=2\">y</a>"},
        {L"<a href=http://e.example/p>y</a>", L"<a href=\"http://e.example/p\">y</a>"},
        {L"<a href='http://e.example/\"q<&'>y</a>",
         L"<a href=\"http://e.example/&quot;q&lt;&amp;\">y</a>"},
        {L"<a title=x href=\"https://first.example\" href=\"javascript:x\">y</a>",
         L"<a href=\"https://first.example\">y</a>"},
        {L"<a href=\"javascript:x\" href=\"https://second.example\">y</a>", L"<a>y</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::SanitizedHtml(c.markup), c.kept) << c.markup;
}

TEST(HtmlText, ReferencesStayAndEveryOtherAmpersandIsEscaped)
{
    EXPECT_EQ(adv::SanitizedHtml(L"Fish &amp; chips &#38; &#x26; &copy; &lt;b&gt;"),
              L"Fish &amp; chips &#38; &#x26; &copy; &lt;b&gt;");
    // Only the ampersand is escaped and the rest stays readable. A reference needs its semicolon
    // and at least one valid digit, and the eight-digit number is refused as well.
    EXPECT_EQ(adv::SanitizedHtml(L"a & b &bogus &#; &#x; &#xZZ; &#12345678; &"),
              L"a &amp; b &amp;bogus &amp;#; &amp;#x; &amp;#xZZ; &amp;#12345678; &amp;");
}

TEST(HtmlText, MarkupCannotCloseOrLeaveOpenTheElementsAroundIt)
{
    // A closing tag with no open partner is dropped, though that of a p still makes its line
    // break. Closing an outer element first closes those within it: in the fourth row the closing
    // b also ends the i, and the later closing i then finds nothing open. Whatever is open at the
    // end is closed there.
    const struct
    {
        const wchar_t* markup;
        const wchar_t* kept;
    } cases[] = {
        {L"x</p></span>y", L"x<br>y"},
        {L"<b>open", L"<b>open</b>"},
        {L"<a href=\"https://e.example\">rest of the page",
         L"<a href=\"https://e.example\">rest of "
         L"the page</a>"},
        {L"<b><i>x</b>y</i>", L"<b><i>x</i></b>y"},
        {L"<span>a<b>b</span>c", L"<span>a<b>b</b></span>c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::SanitizedHtml(c.markup), c.kept) << c.markup;
}

TEST(HtmlText, BlocksBecomeOneLineBreakWhereTextCameSinceTheLast)
{
    // White space is not text, so in the list the line feed between two items calls for no second
    // break. A br in the markup counts as the last break, so the paragraph after it adds none, and
    // block tags with no text before them give nothing.
    const struct
    {
        const wchar_t* markup;
        const wchar_t* kept;
    } cases[] = {
        {L"<P>one</P><p>two</p>", L"one<br>two<br>"},
        {L"<ul>\n<li>a</li>\n<li>b</li>\n</ul>", L"\na<br>\nb<br>\n"},
        {L"a<br><p>b</p>", L"a<br>b<br>"},
        {L"<b><p>x</p></b>y", L"<b>x<br></b>y"},
        {L"</li></ol>", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adv::SanitizedHtml(c.markup), c.kept) << c.markup;
}

// No time is asserted. Searching all open elements for each closing tag would take 20000 times
// 20000, or 400 million, steps and show as a very slow run.
TEST(HtmlText, ClosingTagsOfElementsNeverOpenCostNoScanOfTheOpenOnes)
{
    // Twenty thousand open elements, then as many closing tags of a name none of them has.
    std::wstring markup;
    std::wstring kept;
    for (int i = 0; i < 20000; ++i)
        markup += L"<b>";
    // The opening tags come out unchanged. Each closing i is dropped, and the closing b tags added
    // to the expected text are those written at the end for what is still open.
    kept = markup;
    for (int i = 0; i < 20000; ++i)
    {
        markup += L"</i>";
        kept += L"</b>";
    }
    EXPECT_EQ(adv::SanitizedHtml(markup), kept);
}

TEST(HtmlText, AnOverlongTagIsText)
{
    const std::wstring title(3000, L'x');
    EXPECT_EQ(adv::SanitizedHtml(L"<b title=\"" + title + L"\">y"),
              L"&lt;b title=\"" + title + L"\"&gt;y");
    // The limit on a tag's length lies between the two cases: with 2000 characters in the
    // attribute it is still read as a tag, with 3000 it is text and opens nothing that would need
    // closing.
    EXPECT_EQ(adv::SanitizedHtml(L"<b title=\"" + std::wstring(2000, L'x') + L"\">y"), L"<b>y</b>");
}
} // namespace
