#include "GLO/glo_Number.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST(Number, RoundGoesHalfAwayFromZero)
{
    struct Case_t
    {
        double x;
        std::int32_t expected;
    };
    const Case_t cases[] = {{2.5, 3}, {2.4999, 2}, {-2.5, -3}, {-2.4999, -2},
                            {0.0, 0}, {-0.0, 0},   {-0.5, -1}};
    for (const Case_t& c : cases)
    {
        std::int32_t out = 99;
        glo::Round(c.x, out);
        EXPECT_EQ(out, c.expected) << c.x;
    }
    std::uint32_t fromFloat = 0;
    glo::Round(1.5f, fromFloat);
    EXPECT_EQ(fromFloat, 2u);
}

TEST(Number, RoundIntoUnsignedWrapsNegativeResults)
{
    std::uint32_t out = 0;
    glo::Round(-1.2, out);
    EXPECT_EQ(out, 4294967295u);
}

TEST(Number, RoundOfNaNOrHugeValuesIsDefined)
{
    std::int64_t out = 1;
    glo::Round(std::numeric_limits<double>::quiet_NaN(), out);
    EXPECT_EQ(out, 0);
    glo::Round(1e300, out);
    EXPECT_EQ(out, std::numeric_limits<std::int64_t>::max());
    glo::Round(-1e300, out);
    EXPECT_EQ(out, std::numeric_limits<std::int64_t>::min());
}

TEST(Number, StringToNumReadsTheLeadingNumber)
{
    struct Case_t
    {
        std::wstring text;
        std::uint16_t expected;
    };
    const Case_t cases[] = {{L"0x1F", 31},  {L"0X1f", 31},     {L"12abc", 12},
                            {L"  42 ", 42}, {L"65535", 65535}, {L"-0", 0}};
    for (const Case_t& c : cases)
    {
        std::uint16_t out = 0;
        glo::StringToNum(out, c.text, __FILE__, __LINE__);
        EXPECT_EQ(out, c.expected) << c.text;
    }
    double d = 0;
    glo::StringToNum(d, L"-1.25e2 m", __FILE__, __LINE__);
    EXPECT_DOUBLE_EQ(d, -125.0);
}

TEST(Number, StringToNumThrowsWhenNoNumberOfTheTypeIsThere)
{
    for (const std::wstring text : {L"abc", L"", L"65536", L"-1", L"\u0663", L"0xZZ"})
    {
        std::uint16_t out = 7;
        EXPECT_THROW(glo::StringToNum(out, text, __FILE__, __LINE__), glo::BadNumberFormat_t)
            << text;
        EXPECT_EQ(out, 7) << text;
    }
    double d = 0;
    EXPECT_THROW(glo::StringToNum(d, L"1e999", __FILE__, __LINE__), glo::BadNumberFormat_t);
    try
    {
        glo::StringToNum(d, L"x1", "reader.cpp", 12);
        FAIL();
    }
    catch (const glo::BadNumberFormat_t& e)
    {
        EXPECT_EQ(e.Reason(), L"x1");
        EXPECT_EQ(e.File(), "reader.cpp");
        EXPECT_EQ(e.Line(), 12);
    }
}

TEST(Number, StringToNumIgnoresTheGlobalLocale)
{
    struct Grouping_t : std::numpunct<wchar_t>
    {
        wchar_t do_decimal_point() const override { return L','; }
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new Grouping_t));
    double d = 0;
    glo::StringToNum(d, L"1.5", __FILE__, __LINE__);
    std::locale::global(previous);
    EXPECT_DOUBLE_EQ(d, 1.5);
}
} // namespace
