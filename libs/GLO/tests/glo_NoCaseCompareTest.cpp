#include "GLO/glo_NoCaseCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
TEST(NoCaseCompare, FullFormsIgnoreCaseButNotAccents)
{
    const glo::WNoCaseEqualTo_t equal(win::gcEncodingUtf8);
    EXPECT_TRUE(equal(L"Stra\u00dfe", L"STRA\u00dfE"));
    EXPECT_TRUE(equal(L"\u00e9t\u00e9", L"\u00c9T\u00c9"));
    EXPECT_TRUE(equal(L"\U00010400x", L"\U00010428X"));
    EXPECT_FALSE(equal(L"\u00e9", L"e"));
    EXPECT_FALSE(equal(L"abc", L"abcd"));
    EXPECT_TRUE(glo::NoCaseEqual(L"Abc", L"aBC", win::gcEncodingUtf8));
}

TEST(NoCaseCompare, OrderIsCollatedNotByCodePoint)
{
    std::vector<std::wstring> names = {L"zulu", L"\u00c9cole", L"Alpha", L"beta", L"ecole2"};
    std::sort(names.begin(), names.end(), glo::WNoCaseLessThan_t());
    const std::vector<std::wstring> expected = {L"Alpha", L"beta", L"\u00c9cole", L"ecole2",
                                                L"zulu"};
    EXPECT_EQ(names, expected);
    const glo::WNoCaseLessThan_t less;
    EXPECT_FALSE(less(L"ABC", L"abc"));
    EXPECT_FALSE(less(L"abc", L"ABC"));
}

TEST(NoCaseCompare, NarrowFormsReadTheirEncoding)
{
    const glo::NoCaseEqualTo_t equal(win::gcEncodingWindowsLatin1);
    EXPECT_TRUE(equal("caf\xe9", "CAF\xc9"));
    const glo::NoCaseLessThan_t less(win::gcEncodingUtf8);
    EXPECT_TRUE(less("\xc3\xa9t\xc3\xa9", "zoo"));
    EXPECT_FALSE(less("zoo", "\xc3\x89T\xc3\x89"));
    const glo::NoCasePartialEqualTo_t partial(win::gcEncodingUtf8);
    EXPECT_TRUE(partial("\xc3\x89t\xc3\xa9 2024", "\xc3\xa9T\xc3\x89"));
}

TEST(NoCaseCompare, PartialFormsCompareTheBeginningOfTheFirstText)
{
    struct Case_t
    {
        std::wstring a;
        std::wstring b;
        bool equal;
        bool less;
    };
    const Case_t cases[] = {
        {L"Abcdef", L"aBC", true, false},
        {L"abc", L"abcdef", false, true},
        {L"abd", L"ABC", false, false},
        {L"abb", L"ABC", false, true},
        {L"\u00c9cole", L"\u00e9C", true, false},
        {L"\U00010400\U00010401", L"\U00010428", true, false},
        {L"", L"", true, false},
        {L"x", L"", true, false},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(glo::WNoCasePartialEqualTo_t()(c.a, c.b), c.equal) << c.a << L" / " << c.b;
        EXPECT_EQ(glo::WNoCasePartialLessThan_t()(c.a, c.b), c.less) << c.a << L" / " << c.b;
    }
}
} // namespace
