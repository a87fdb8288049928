/*
 * Checks the conversions between the UTF-16 strings of the parser library and wide strings, in
 * both directions, and how optional text tells absent from empty.
 */
#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

TEST(XercesString, ConvertsBothWaysAndCombinesSurrogatePairs)
{
    // Characters beyond U+FFFF take two UTF-16 units: U+1F6B2 is the pair D83D DEB2.
    const struct
    {
        std::u16string utf16;
        std::wstring wide;
    } cases[] = {
        {u"", L""},
        {u"Stra\u00dfe", L"Stra\u00dfe"},
        {u"\U0001F6B2", L"\U0001F6B2"},
        {u"a\U0001D11Eb\uFFFF", L"a\U0001D11Eb\uFFFF"},
        {u"\U0010FFFF", L"\U0010FFFF"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wide);
        EXPECT_EQ(xml::XercesToWide(c.utf16), c.wide);
        EXPECT_EQ(xml::WideToXerces(c.wide), c.utf16);
    }
}

TEST(XercesString, KeepsLoneSurrogatesSoThatTheRoundTripIsExact)
{
    for (const std::u16string& text :
         {std::u16string(u"a\xD800"), std::u16string(u"\xDC00x"), std::u16string(u"\xDC00\xD800")})
    {
        const std::wstring wide = xml::XercesToWide(text);
        // Equal lengths show that no two units were merged, even for a low surrogate followed by a
        // high one.
        EXPECT_EQ(wide.size(), text.size());
        EXPECT_EQ(xml::WideToXerces(wide), text);
    }
}

TEST(XercesString, StopsAtTheFirstZeroAndTakesNullAsEmpty)
{
    EXPECT_EQ(xml::XercesToWide(static_cast<const XMLCh*>(nullptr)), L"");
    EXPECT_EQ(xml::WideToXerces(static_cast<const wchar_t*>(nullptr)), u"");
    // The explicit length 5 keeps the zero inside the string, so the conversion itself has to cut
    // it to two characters.
    EXPECT_EQ(xml::XercesToWide(std::u16string(u"ab\0cd", 5)), L"ab");
    EXPECT_EQ(xml::WideToXerces(std::wstring(L"ab\0cd", 5)), u"ab");
}

TEST(XercesString, OptionalTextIsAbsentOnlyForNull)
{
    EXPECT_FALSE(xml::OptXercesString_t().IsKnown());
    EXPECT_FALSE(xml::OptXercesString_t(static_cast<const XMLCh*>(nullptr)).IsKnown());
    EXPECT_EQ(xml::OptXercesString_t(static_cast<const XMLCh*>(nullptr)).Get(), nullptr);
    const xml::OptXercesString_t empty(u"");
    ASSERT_TRUE(empty.IsKnown());
    EXPECT_EQ(empty.Value(), u"");
    EXPECT_NE(empty.Get(), nullptr);
}
