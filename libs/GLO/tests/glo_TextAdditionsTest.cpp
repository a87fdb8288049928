/*
 * Checks four text helpers: new UUID texts, trimming of line breaks, removal of HTML tags, and
 * making a URL from what a user may type. The URL test also writes a real file, because text that
 * names an existing file becomes a file URL.
 */
#include "GLO/glo_TextAdditions.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Uri.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
TEST(TextAdditions, AUuidTextIsNewEachTime)
{
    std::set<std::wstring> seen;
    for (int i = 0; i < 3; ++i)
    {
        const std::wstring uuid = glo::stringWithUUID();
        ASSERT_EQ(uuid.size(), 36u);
        // Hyphens split the 36 characters into groups of 8, 4, 4, 4 and 12.
        for (const std::size_t hyphen : {8u, 13u, 18u, 23u})
            EXPECT_EQ(uuid[hyphen], L'-') << uuid;
        EXPECT_EQ(uuid.find_first_not_of(L"0123456789ABCDEF-"), std::wstring::npos) << uuid;
        seen.insert(uuid);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(TextAdditions, TrimsOnlyTheFiveLineBreaksAtEitherEnd)
{
    // Trimming stops at the space in front and at U+2028 behind, which also keeps the tab and
    // newline before it.
    EXPECT_EQ(glo::stringByTrimmingNewlineCharactersFromString(L"\r\n\v\f\u0085 a\nb\t\n\u2028"),
              L" a\nb\t\n\u2028");
    EXPECT_EQ(glo::stringByTrimmingNewlineCharactersFromString(L"\n\r"), L"");
}

TEST(TextAdditions, StripsTagsAndTurnsParagraphEndsAndLineBreaksIntoNewlines)
{
    // A "<" opens a tag that runs to the next ">", so "1 < 2 <b>x" loses "< 2 <b>" as a whole.
    // "<br />" with a space is removed without a newline, and entities stay encoded.
    const struct
    {
        const wchar_t* html;
        const wchar_t* text;
    } cases[] = {
        {L"<p>one</P><b>two</b><BR>three<br/>four", L"one\ntwo\nthree\nfour"},
        {L"a<br />b", L"ab"},
        {L"1 &lt; 2 &amp; <>x", L"1 &lt; 2 &amp; <>x"},
        {L"1 < 2 <b>x", L"1 x"},
        {L"<<b>x>", L"x>"},
        {L"<a href=\"u\">link</a> <", L"link <"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(glo::stringByStrippingHtml(c.html), c.text) << c.html;
}

TEST(TextAdditions, AUrlFromFreeFormText)
{
    EXPECT_EQ(glo::urlWithFreeformString(L"example.org/a?b=1"), L"http://example.org/a?b=1");
    EXPECT_EQ(glo::urlWithFreeformString(L"ftp://example.org/x"), L"ftp://example.org/x");
    // A space in the host or a broken percent escape makes the text unusable, and the result is
    // empty.
    EXPECT_EQ(glo::urlWithFreeformString(L"a b.org"), L"");
    EXPECT_EQ(glo::urlWithFreeformString(L"example.org/%zz"), L"");

    // An existing file is a file URL, even with "://" in its path.
    const std::string folder = std::string(std::getenv("XDG_CACHE_HOME")) + "/url:";
    std::filesystem::create_directories(folder + "/x");
    // The folder name ends in a colon, so the double slash puts "://" in the path while still
    // naming the folder x created above.
    const std::string file = folder + "//x/a b.txt";
    std::ofstream(file) << "x";
    const std::wstring path = glo::FromUtf8(file);
    const std::wstring url = glo::urlWithFreeformString(path);
    EXPECT_TRUE(url.starts_with(L"file:///")) << url;
    EXPECT_NE(url.find(L"a%20b.txt"), std::wstring::npos) << url;
    EXPECT_EQ(glo::DecodeUri(url), path);
}
} // namespace
