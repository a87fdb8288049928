/*
 * Tests a single converter on two hand-made examples, statute and metric, without the shared
 * table. The cases follow a value both ways: to text, where the unit is chosen first and the
 * decimals after it, and from text back to a base value. Limits get most attention: the switch
 * itself, negative values, NaN and numbers too large for an int.
 */
#include "MAT/mat_UnitConverter.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using mat::ConversionFunctor_t;
using mat::UnitConverter_t;

// Feet and miles, switching at a tenth of a mile; one decimal below 100 miles.
const UnitConverter_t& Statute()
{
    // Static, so the reference stays valid after the call and Text_t can hold it.
    static const UnitConverter_t converter(L"ft", L"mi", "ft", "mi",
                                           ConversionFunctor_t(0.3048, 1609.344), 160.9344, 100);
    return converter;
}

// Metres and kilometres, switching at 1 km.
const UnitConverter_t& Metric()
{
    static const UnitConverter_t converter(L"m", L"km", "m", "km", ConversionFunctor_t(1, 1000),
                                           1000, 100);
    return converter;
}

struct Text_t
{
    const UnitConverter_t& converter;
    double value;
    bool fixed;
    // Left empty, the converter's own precision rule applies.
    glo::Optional_t<int> decimals;
    std::wstring text;
};

// The switch itself counts as major here and the sign is ignored, so -2000 reads -2.0 km. The unit
// is chosen before rounding: 999.6 stays in metres and reads 1000 m. Without fixed notation six
// significant digits remain.
TEST(UnitConverter, AsStringPicksUnitAndDecimals)
{
    const std::vector<Text_t> cases{
        {Statute(), 1609.344, true, {}, L"1.0 mi"},
        {Statute(), 1609.344, false, {}, L"1 mi"},
        {Statute(), 1609.344, true, 3, L"1.000 mi"},
        {Statute(), 100, true, {}, L"328 ft"},
        {Metric(), 1000, true, {}, L"1.0 km"},
        {Metric(), 999.6, true, {}, L"1000 m"},
        {Metric(), 12340, true, {}, L"12.3 km"},
        {Metric(), 150000, true, {}, L"150 km"},
        {Metric(), -2000, true, {}, L"-2.0 km"},
        {Metric(), 123456789, false, {}, L"123457 km"},
        {Metric(), 1.5e9, false, {}, L"1.5e+06 km"},
        {Metric(), 3e12, true, {}, L"3000000000 km"},
        {Metric(), std::numeric_limits<double>::quiet_NaN(), true, 0, L"nan m"},
    };
    for (const Text_t& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(c.converter.AsString(c.value, c.fixed, c.decimals), c.text);
    }
    EXPECT_EQ(Metric().AsEnuString(12340, true, {}), "12.3 km");
    EXPECT_EQ(Metric().AsEnuString(12, true, 2), "12.00 m");
}

// Unlike the text, this leaves out the switch itself and heeds the sign: -2000 is minor.
TEST(UnitConverter, IsMajorComparesTheSignedValueStrictly)
{
    EXPECT_FALSE(Metric().IsMajor(1000));
    EXPECT_TRUE(Metric().IsMajor(1000.5));
    EXPECT_FALSE(Metric().IsMajor(-2000));
}

// The number is rounded before it meets the limit of 100: 99.4 becomes 99 and gets one decimal,
// 99.5 becomes 100 and gets none. Zero gets none either.
TEST(UnitConverter, PrecisionRoundsHalfAwayFromZero)
{
    EXPECT_EQ(Metric().Precision(0), 0);
    EXPECT_EQ(Metric().Precision(99.4), 1);
    EXPECT_EQ(Metric().Precision(99.5), 0);
    EXPECT_EQ(Metric().Precision(-99.4), 1);
    EXPECT_EQ(Metric().Precision(-99.5), 0);
    EXPECT_EQ(Metric().Precision(3e12), 0);
    EXPECT_EQ(Metric().Precision(-3e12), 0);
    EXPECT_EQ(Metric().Precision(std::numeric_limits<double>::quiet_NaN()), 0);
}

// Leading spaces and exponents pass, but anything after the number is refused, even a space. Text
// with no number at all has its own message.
TEST(UnitConverter, ParsesBareNumbersOnly)
{
    EXPECT_DOUBLE_EQ(UnitConverter_t::StringToDouble(L"12.5"), 12.5);
    EXPECT_DOUBLE_EQ(UnitConverter_t::StringToDouble(L"  -1e3"), -1000);
    EXPECT_DOUBLE_EQ(Statute().FromMajorString(L"2"), 3218.688);
    EXPECT_DOUBLE_EQ(Statute().FromMinorString(L"2"), 0.6096);
    for (const wchar_t* text : {L"12.5 ", L"12.5 km", L"12,5", L"1.5mi"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        try
        {
            Statute().FromMajorString(text);
            ADD_FAILURE();
        }
        catch (const glo::InvalidInput_t& e)
        {
            EXPECT_EQ(e.Message(), L"Extra characters follow number.");
        }
    }
    for (const wchar_t* text : {L"", L"   ", L"km", L"-"})
    {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        try
        {
            UnitConverter_t::StringToDouble(text);
            ADD_FAILURE();
        }
        catch (const glo::InvalidInput_t& e)
        {
            EXPECT_EQ(e.Message(), L"Not a number.");
        }
    }
}

// The largest value decides for all: 1500 puts 200 at 0.2 km, while exactly 1000 stays in metres.
// Old contents of the output are replaced.
TEST(UnitConverter, ValueRangeToUnitsPicksOneUnitByTheLargest)
{
    std::vector<double> units{42, 43};
    EXPECT_TRUE(Metric().ValueRangeToUnits({200, 1500, 800}, units));
    EXPECT_EQ(units, (std::vector<double>{0.2, 1.5, 0.8}));
    EXPECT_FALSE(Metric().ValueRangeToUnits({200, 1000}, units));
    EXPECT_EQ(units, (std::vector<double>{200, 1000}));
}

TEST(UnitConverter, KeepsItsOwnFunctor)
{
    auto functor = std::make_unique<ConversionFunctor_t>(2, 4);
    const UnitConverter_t converter(L"a", L"b", "a", "b", *functor, 10, 1);
    // Destroyed before use, so the converter must hold a copy: 3 * 4 = 12.
    functor.reset();
    EXPECT_DOUBLE_EQ(converter.MajorToValue(3), 12);
}
} // namespace
