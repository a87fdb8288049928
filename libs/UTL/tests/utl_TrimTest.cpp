/*
 * Runs each text through the end, begin and two-sided trims, which change the string in place, so
 * each gets its own copy.
 */
#include "UTL/utl_Trim.h"

#include <gtest/gtest.h>

namespace
{
TEST(Trim, RemovesEveryKindOfUnicodeSpace)
{
    struct Case_t
    {
        std::wstring text;
        std::wstring end;
        std::wstring begin;
        std::wstring both;
    };
    // Spaces between letters must survive, and so must the character beyond U+FFFF, which takes
    // two units where wchar_t has 16 bits. A text of spaces alone becomes empty.
    const Case_t cases[] = {
        {L"\u00a0 a b\u0085\u2028", L"\u00a0 a b", L"a b\u0085\u2028", L"a b"},
        {L"\u3000\t\u00e9\U0001F600\u2003", L"\u3000\t\u00e9\U0001F600", L"\u00e9\U0001F600\u2003",
         L"\u00e9\U0001F600"},
        {L" \r\n\u00a0", L"", L"", L""},
        {L"", L"", L"", L""},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::wstring end = c.text;
        std::wstring begin = c.text;
        std::wstring both = c.text;
        utl::TrimEndSpace(end, win::gcEncodingUtf8);
        utl::TrimBeginSpace(begin, win::gcEncodingUtf8);
        utl::TrimBeginEndSpace(both, win::gcEncodingUtf8);
        EXPECT_EQ(end, c.end);
        EXPECT_EQ(begin, c.begin);
        EXPECT_EQ(both, c.both);
    }
}
} // namespace
