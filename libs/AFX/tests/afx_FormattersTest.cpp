#include "AFX/afx_Formatters.h"

#include "MAT/mat_Units.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace afx;

int gFormatterBeeps = 0;

void CountFormatterBeep()
{
    ++gFormatterBeeps;
}

// The user's units in a settings store of the test tree; beeps are counted.
class Formatters : public ::testing::Test
{
protected:
    Formatters()
    {
        win::test::TestTree();
        Metric();
        gFormatterBeeps = 0;
        SetBeepHook(&CountFormatterBeep);
    }
    ~Formatters() override { SetBeepHook(nullptr); }

    static void Metric() { mat::Units().DistUnitsType(mat::DistUnitsMetric); }
    static void Statute() { mat::Units().DistUnitsType(mat::DistUnitsStatute); }

    static double Parse(AFXGenericFormatter& formatter, const std::wstring& text,
                        Value_t value = std::nullopt)
    {
        EXPECT_TRUE(formatter.getObjectValue(value, text));
        return value.value_or(-999);
    }
};

TEST_F(Formatters, WizardAlertDistanceIsWholeMinorUnitsUpTo65000Metres)
{
    AFXDistanceFormatter distance;
    distance.setUnitSizePreference(2);
    distance.setPrintUnits(false);
    distance.setDecimalPlaces(0);
    distance.setMaximum(65000.0);
    EXPECT_EQ(L"1234", distance.stringForObjectValue(1234.4));
    EXPECT_EQ(L"1234", distance.editingStringForObjectValue(1234.4));
    EXPECT_DOUBLE_EQ(250, Parse(distance, L"250"));
    EXPECT_DOUBLE_EQ(65000, Parse(distance, L"70000"));
    EXPECT_DOUBLE_EQ(0, Parse(distance, L"abc"));

    Statute();
    EXPECT_EQ(L"1000", distance.stringForObjectValue(304.8));
    EXPECT_NEAR(30.48, Parse(distance, L"100"), 1e-9);
    EXPECT_DOUBLE_EQ(65000, Parse(distance, L"300000"));
}

TEST_F(Formatters, WizardAlertSpeedUsesTheMajorUnitUpTo55MetresPerSecond)
{
    AFXSpeedFormatter speed;
    speed.setPrintUnits(false);
    speed.setDecimalPlaces(0);
    speed.setMaximum(55.0);
    EXPECT_EQ(L"36", speed.editingStringForObjectValue(10.0));
    EXPECT_NEAR(10.0, Parse(speed, L"36"), 1e-9);
    EXPECT_DOUBLE_EQ(55, Parse(speed, L"500"));
    EXPECT_DOUBLE_EQ(0, Parse(speed, L"fast"));

    Statute();
    EXPECT_NEAR(0.44704 * 60, Parse(speed, L"60"), 1e-9);
    EXPECT_EQ(L"60", speed.editingStringForObjectValue(0.44704 * 60));
}

TEST_F(Formatters, SpeedDisplayWithoutUnitsKeepsTheConvertersDecimals)
{
    AFXSpeedFormatter speed;
    const std::wstring withUnits = speed.stringForObjectValue(10.0);
    EXPECT_EQ(L"36.0 ", withUnits.substr(0, 5));
    speed.setPrintUnits(false);
    for (const std::uint32_t decimals : {0u, 3u})
    {
        speed.setDecimalPlaces(decimals);
        EXPECT_EQ(mat::Units().SpeedConverter().ToMajorString(10.0, true, {}),
                  speed.stringForObjectValue(10.0));
    }
    EXPECT_EQ(L"36.000", speed.editingStringForObjectValue(10.0));
}

TEST_F(Formatters, TypingKeepsOnlyTheCharactersOfTheValue)
{
    AFXDistanceFormatter distance;
    AFXSpeedFormatter speed;
    AFXDistanceFormatterGeo geo;
    AFXIntegerFormatter integer;
    AFXLongitudeFormatter longitude;
    std::wstring edited;
    for (AFXGenericFormatter* f :
         {static_cast<AFXGenericFormatter*>(&distance), static_cast<AFXGenericFormatter*>(&speed)})
    {
        gFormatterBeeps = 0;
        EXPECT_FALSE(f->isPartialStringValid(L"12a.5", edited));
        EXPECT_EQ(L"12.5", edited);
        EXPECT_EQ(1, gFormatterBeeps);
        EXPECT_FALSE(f->isPartialStringValid(L"-5", edited));
        EXPECT_EQ(L"5", edited);
        EXPECT_TRUE(f->isPartialStringValid(L"", edited));
    }
    gFormatterBeeps = 0;
    for (AFXGenericFormatter* f :
         {static_cast<AFXGenericFormatter*>(&geo), static_cast<AFXGenericFormatter*>(&integer),
          static_cast<AFXGenericFormatter*>(&longitude)})
    {
        EXPECT_TRUE(f->isPartialStringValid(L"-5.2", edited));
        EXPECT_EQ(L"-5.2", edited);
    }
    EXPECT_TRUE(longitude.isPartialStringValid(L"W12.5", edited));
    EXPECT_TRUE(longitude.isPartialStringValid(L"e1", edited));
    EXPECT_EQ(0, gFormatterBeeps);
    EXPECT_FALSE(longitude.isPartialStringValid(L"N1", edited));
    EXPECT_EQ(L"1", edited);
}

TEST_F(Formatters, LettersParseAsZeroThenClipped)
{
    AFXDistanceFormatter distance;
    AFXSpeedFormatter speed;
    AFXDistanceFormatterGeo geo;
    AFXIntegerFormatter integer;
    for (AFXGenericFormatter* f :
         {static_cast<AFXGenericFormatter*>(&distance), static_cast<AFXGenericFormatter*>(&speed),
          static_cast<AFXGenericFormatter*>(&geo), static_cast<AFXGenericFormatter*>(&integer)})
    {
        EXPECT_DOUBLE_EQ(0, Parse(*f, L"abc"));
        f->setMinimum(5.0);
        EXPECT_DOUBLE_EQ(5, Parse(*f, L"abc"));
    }
}

TEST_F(Formatters, WithoutLimitsTheParsedValueStands)
{
    AFXDistanceFormatterGeo geo;
    EXPECT_DOUBLE_EQ(-1e9, Parse(geo, L"-1e9"));
    EXPECT_DOUBLE_EQ(12.75, Parse(geo, L"12.75m"));
    EXPECT_EQ(L"12.75", geo.stringForObjectValue(12.75));
    EXPECT_EQ(L"0.00", geo.stringForObjectValue(std::nullopt));
    geo.setMinimum(-1.0);
    geo.setMaximum(1.0);
    EXPECT_DOUBLE_EQ(-1, Parse(geo, L"-3"));
    EXPECT_DOUBLE_EQ(1, Parse(geo, L"3"));
    Value_t none;
    geo.clipToLimits(&none);
    EXPECT_DOUBLE_EQ(0, *none) << "an absent value counts as 0";
    geo.clipToLimits(nullptr);
}

TEST_F(Formatters, LongitudeShowsEastAndWest)
{
    AFXLongitudeFormatter longitude;
    EXPECT_EQ(L"E12.5000", longitude.stringForObjectValue(12.5));
    EXPECT_EQ(L"W12.5000", longitude.stringForObjectValue(-12.5));
    EXPECT_EQ(L"E0.0000", longitude.stringForObjectValue(0.0));
    EXPECT_EQ(L"W12.5000", longitude.editingStringForObjectValue(-12.5));

    const struct
    {
        const wchar_t* text;
        double value;
    } cases[] = {{L"w12.5", -12.5}, {L"W12.5", -12.5}, {L"e12.5", 12.5}, {L"-12.5", -12.5},
                 {L"12.5", 12.5},   {L".5", 0.5},      {L"-.5", -0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.value, Parse(longitude, c.text, 99.0)) << c.text;
    EXPECT_DOUBLE_EQ(99, Parse(longitude, L"x12", 99.0)) << "left as it was";
    longitude.setMinimum(5.0);
    EXPECT_DOUBLE_EQ(0, Parse(longitude, L"", 99.0)) << "empty is 0, not clipped";
    EXPECT_DOUBLE_EQ(5, Parse(longitude, L"w12.5"));
}

TEST_F(Formatters, IntegersArePaddedToTheirDigits)
{
    AFXIntegerFormatter integer;
    EXPECT_EQ(L"05", integer.stringForObjectValue(5.0));
    EXPECT_EQ(L"123", integer.stringForObjectValue(123.0));
    EXPECT_EQ(L"-5", integer.stringForObjectValue(-5.0));
    integer.setDigits(4);
    EXPECT_EQ(L"0007", integer.editingStringForObjectValue(7.9));
    EXPECT_DOUBLE_EQ(12, Parse(integer, L"12.7"));
    EXPECT_DOUBLE_EQ(-3, Parse(integer, L"-3x"));
    EXPECT_DOUBLE_EQ(2147483647, Parse(integer, L"99999999999"));
}

TEST_F(Formatters, AutomaticDistanceRemembersTheUnitLastShown)
{
    AFXDistanceFormatter distance;
    const mat::UnitConverterIntf_t& converter = mat::Units().DistanceConverter();
    EXPECT_EQ(converter.AsString(5000, true, 2), distance.stringForObjectValue(5000.0));
    EXPECT_DOUBLE_EQ(2000, Parse(distance, L"2"));
    EXPECT_EQ(L"5.00", distance.editingStringForObjectValue(5000.0));
    distance.stringForObjectValue(50.0);
    EXPECT_DOUBLE_EQ(2, Parse(distance, L"2"));
    EXPECT_EQ(L"50.00", distance.editingStringForObjectValue(50.0));

    distance.setPrintUnits(false);
    EXPECT_EQ(L"5.00", distance.stringForObjectValue(5000.0));
    distance.setUnitSizePreference(0);
    EXPECT_EQ(L"0.05 " + converter.MajorSuffix(),
              (distance.setPrintUnits(true), distance.stringForObjectValue(50.0)));
    EXPECT_DOUBLE_EQ(3000, Parse(distance, L"3"));
    distance.setUnitSizePreference(7);
    EXPECT_EQ(L"", distance.stringForObjectValue(50.0));
}

TEST_F(Formatters, ElevationAlwaysShowsItsUnit)
{
    AFXElevationFormatter elevation;
    elevation.setPrintUnits(false);
    EXPECT_EQ(mat::Units().ElevationConverter().AsString(1234.0, true, {}),
              elevation.stringForObjectValue(1234.0));
    EXPECT_EQ(L"1234.5", elevation.editingStringForObjectValue(1234.5));
    EXPECT_DOUBLE_EQ(-12, Parse(elevation, L"-12"));
    std::wstring edited;
    EXPECT_TRUE(elevation.isPartialStringValid(L"1,5", edited));
}

TEST(NumberText, ReadsTheLeadingNumberWithAPoint)
{
    const struct
    {
        const wchar_t* text;
        double value;
        int integer;
    } cases[] = {{L"12.5", 12.5, 12}, {L"  -3.25xyz", -3.25, -3},
                 {L"+7", 7, 7},       {L".5", 0.5, 0},
                 {L"1e3", 1000, 1},   {L"abc", 0, 0},
                 {L"", 0, 0},         {L"-", 0, 0},
                 {L"12,5", 12, 12},   {L"inf", 0, 0},
                 {L"nan", 0, 0},      {L"--1", 0, 0}};
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(c.value, DoubleValue(c.text)) << c.text;
        EXPECT_EQ(c.integer, IntValue(c.text)) << c.text;
    }
}
} // namespace
