#include "NET/net_CommonUtilities.h"
#include "NET/net_Exception.h"

#include <gtest/gtest.h>

namespace
{
using Map_t = std::map<std::wstring, std::wstring>;

TEST(ParseQuery, KeepsTextAsWrittenAndTheFirstOfEqualNames)
{
    const std::pair<const wchar_t*, Map_t> cases[] = {
        {L"", {}},
        {L"a=1&b=&c", {{L"a", L"1"}, {L"b", L""}, {L"c", L""}}},
        {L"a=1&a=2", {{L"a", L"1"}}},
        {L"a=1&", {{L"a", L"1"}}},
        {L"a=1&&b=2\n", {{L"", L""}, {L"a", L"1"}, {L"b", L"2"}}},
        {L"v=x%20y+z&w=a=b", {{L"v", L"x%20y+z"}, {L"w", L"a=b"}}},
    };
    for (const auto& [query, pairs] : cases)
    {
        EXPECT_EQ(net::ParseQuery(query), pairs) << query;
    }
    EXPECT_THROW(net::ParseQuery(L"=1&a=2"), net::Exception_t);
    EXPECT_THROW(net::ParseQuery(L"a=1&=2"), net::Exception_t);
}

TEST(UriEncodeParam, KeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(net::UriEncodeParam(std::string("a b/c~-._+\xff")), "a%20b%2Fc~-._%2B%FF");
    EXPECT_EQ(net::UriEncodeParam(std::wstring(L"\u00e9")), L"%C3%A9");
}

TEST(UriDecodeParam, DecodesPlusAndEscapesAndEndsAtNul)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%2Bc", "a b+c"}, {"50%", "50%"}, {"%4", "%4"},           {"ab%00cd", "ab"},
        {"x%4G", "x\x04"},    {"x%G4y", "x"}, {"%C3%A9", "\xc3\xa9"}, {"%", "%"},
    };
    for (const auto& [in, out] : cases)
    {
        EXPECT_EQ(net::UriDecodeParam(std::string(in)), out) << in;
    }
    EXPECT_EQ(net::UriDecodeParam(std::wstring(L"%C3%A9")), L"\u00e9");
    EXPECT_EQ(net::UriDecodeParam(std::wstring(L"%FF")), L"");
}

TEST(UriDecodeData, SkipsWhiteSpaceAndKeepsPlus)
{
    std::vector<std::uint8_t> bytes{1, 2};
    net::UriDecodeData("%41%42", bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{65, 66}));
    net::UriDecodeData("a b+", bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{'a', 'b', '+'}));
}

std::size_t Count(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(SocialSharingWidget, FourLinksWithTheEncodedLinkAndIconSize)
{
    const net::SharingSettings_t settings{L"https://s.example", L"https://i.example/",
                                          L"https://g.example/", L"p", L"u"};
    const std::wstring small =
        net::SocialSharingWidgetHtmlString(L"http://x.example/a b", false, settings);
    EXPECT_EQ(Count(small, L"<img "), 4U);
    EXPECT_EQ(Count(small, L"width=\"16\" height=\"16\""), 4U);
    EXPECT_EQ(Count(small, L"&url=http://x.example/a%20b&pubid=u"), 4U);
    EXPECT_EQ(Count(small, L"%1$@"), 0U);
    EXPECT_NE(small.find(L"https://s.example/oexchange/0.8/forward/google_plusone_share/offer"),
              std::wstring::npos);
    EXPECT_NE(small.find(L"https://g.example/gplus-16.png"), std::wstring::npos);
    EXPECT_NE(small.find(L"https://i.example/email-16.gif"), std::wstring::npos);
    const std::wstring large = net::SocialSharingWidgetHtmlString(L"l", true, settings);
    EXPECT_EQ(Count(large, L"width=\"32\" height=\"32\""), 4U);
    EXPECT_NE(large.find(L"https://i.example/facebook-32.png"), std::wstring::npos);
}

TEST(SocialSharingWidget, TheLinkCannotLeaveItsAttribute)
{
    const std::wstring html =
        net::SocialSharingWidgetHtmlString(L"x\"onmouseover=\"a()://\"<b>", false);
    EXPECT_EQ(html.find(L"\"onmouseover"), std::wstring::npos);
    EXPECT_EQ(html.find(L"<b>"), std::wstring::npos);
    EXPECT_EQ(Count(html, L"x&quot;onmouseover=&quot;a()://"), 4U);
}
} // namespace
