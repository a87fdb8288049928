#include "NET/net_CommonUtilities.h"
#include "NET/net_Exception.h"

#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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

TEST(UriDecodeParam, DecodesPlusAndEscapesAndRefusesWhatItWouldCut)
{
    // A refusal is the empty text: nothing of the text is cut off or taken as another byte.
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%2Bc", "a b+c"}, {"%C3%A9", "\xc3\xa9"},
        {"%7e%7E", "~~"},     {"%0A", "\n"},
        {"ab%00cd", ""},      {"50%", ""},
        {"%4", ""},           {"%", ""},
        {"x%4G", ""},         {"x%G4y", ""},
        {"a%zzb", ""},        {"a%Azb", ""},
        {"a%0Gb", ""},        {"a% b", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(net::UriDecodeParam(std::string(in)), out) << in;
}

TEST(UriDecodeParam, TheWideFormRefusesTextsThatAreNotUtf8AndControlsNotKept)
{
    using net::Controls_t;
    const struct
    {
        const wchar_t* mIn;
        const wchar_t* mName;
        const wchar_t* mLines;
    } cases[] = {
        {L"caf%C3%A9.txt", L"caf\u00e9.txt", L"caf\u00e9.txt"},
        {L"%E2%80%AE", L"\u202E", L"\u202E"},
        {L"one%0Atwo%0D%0A%09three", L"", L"one\ntwo\r\n\tthree"},
        {L"a%01b", L"", L""},
        {L"a%1Fb", L"", L""},
        {L"a%7Fb", L"", L""},
        {L"a%C2%85b", L"", L""},
        {L"a%C2%9Fb", L"", L""},
        {L"a%C2%A0b", L"a\u00a0b", L"a\u00a0b"},
        {L"caf%E9.txt", L"", L""},
        {L"a%ED%A0%80b", L"", L""},
        {L"a%00b.txt", L"", L""},
        {L"a%zzb.txt", L"", L""},
        {L"a%Azb.txt", L"", L""},
        {L"a%0Gb.txt", L"", L""},
        {L"a.txt%", L"", L""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(net::UriDecodeParam(std::wstring(c.mIn), Controls_t::eRefused), c.mName)
            << glo::Utf8(c.mIn);
        EXPECT_EQ(net::UriDecodeParam(std::wstring(c.mIn), Controls_t::eLineBreaksKept), c.mLines)
            << glo::Utf8(c.mIn);
    }
}

// A NUL inside a wide text is a character of it, never its end: it is encoded, and refused
// whole when decoded, never cutting the text short.
TEST(UriDecodeParam, TheWideFormsTakeANulInTheTextAsACharacterNeverAsItsEnd)
{
    using net::Controls_t;
    const std::wstring withNul(L"a\0b", 3);
    EXPECT_EQ(net::UriEncodeParam(withNul), L"a%00b");
    EXPECT_EQ(net::UriEncodeParam(std::wstring(L"\0\u00e9\0", 3)), L"%00%C3%A9%00");
    // A text that cannot be converted gives nothing, with a NUL in it as without.
    const std::wstring invalid(1, static_cast<wchar_t>(0xD800));
    EXPECT_EQ(net::UriEncodeParam(L"a" + invalid), L"");
    EXPECT_EQ(net::UriEncodeParam(std::wstring(L"a\0", 2) + invalid), L"");
    for (const Controls_t controls : {Controls_t::eRefused, Controls_t::eLineBreaksKept})
        for (const std::wstring& text : {withNul, std::wstring(L"x.txt\0.exe", 10),
                                         std::wstring(L"%41\0", 4), net::UriEncodeParam(withNul)})
            EXPECT_EQ(net::UriDecodeParam(text, controls), L"") << glo::Utf8(text);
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
