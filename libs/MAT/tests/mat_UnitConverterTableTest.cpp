/*
 * Pins down what the shared converter table hands out for its quantities and units. One half works
 * with numbers: Rows lists the linear converters with their expected factors, and a single test
 * runs the same checks over that whole list. The other tests look at the shown text, at units that
 * share one converter, at the temperature and grade formulas, and at units that have no converter.
 * Values go in and out in base units such as metres, square metres, litres, kilograms and pascals.
 * The tests only read the table, so their order does not matter.
 */
#include "MAT/mat_UnitConverterTable.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using mat::UnitConverterIntf_t;
using mat::UnitConverterTable;

// Factors derived here from the unit definitions, not copied from the tables.
constexpr double scFoot = 12 * 0.0254;
// 1609.344 metres; a tenth of it, 160.9344, is where the statute distance row goes over from feet
// to miles.
constexpr double scMile = 5280 * scFoot;
// In metres by definition, which puts the switch of the nautical rows at 185.2 m.
constexpr double scNauticalMile = 1852;
// Flow and speed values are per second, so one litre per hour is 1 / 3600 and one km/h is 1000 /
// 3600.
constexpr double scHour = 60 * 60;
// 231 cubic inches: the cubed inch gives cubic metres and the 1000 turns them into litres, about
// 3.785.
constexpr double scUsGallon = 231 * 0.0254 * 0.0254 * 0.0254 * 1000;
constexpr double scImperialGallon = 4.54609;
constexpr double scPound = 0.45359237;
// As a transition, a value no real height reaches, so elevations stay on the minor side: 10000 m
// reads 32808 ft.
constexpr double scMax = std::numeric_limits<double>::max();

// What one linear converter must report. Where a quantity has a single unit, both factors are the
// same.
struct Row_t
{
    // Goes into SCOPED_TRACE: the rows share one set of assertions, so a failure would otherwise
    // not tell which row it came from.
    const char* name;
    std::function<const UnitConverterIntf_t&()> converter;
    // The base value of one minor unit, as majorFactor is of one major unit: 0.3048 and 1609.344
    // for statute distance.
    double minorFactor;
    double majorFactor;
    // The base value at which the text goes over to the major unit, not a count of minor units.
    // With 0, zero and everything above it is on the major side.
    double transition;
    std::wstring minorSuffix;
    std::wstring majorSuffix;
    std::string enuMajorSuffix;
};

// Each lambda looks up its converter only when called, so building the list cannot fail on a unit
// without a converter.
std::vector<Row_t> Rows()
{
    // The lambdas use the table after Rows has returned, so it must be an object that outlives
    // this call.
    const auto& t = UnitConverterTable();
    using namespace mat;
    // The return type auto& matters: a lambda without it would return by value, and the address
    // check in the test would have no lasting object to compare. Fahrenheit and grade in degrees
    // are absent because an offset or an angle cannot be stated as one factor.
    return {{"area metric", [&]() -> auto& {return t.AreaConverter(AreaUnitsMetric);
}
, 1, 1e6, 1e5, L"sq m", L"sq km", "sq km"
} // namespace
, {"area statute", [&]() -> auto& {return t.AreaConverter(AreaUnitsStatute);
}
, scFoot *scFoot, scMile *scMile, 1e6 * scFoot *scFoot, L"sq ft", L"sq mi", "sq mi"
}
, {"area acres", [&]() -> auto& {return t.AreaConverter(AreaUnitsAcres);
}
, 43560 * scFoot *scFoot, 43560 * scFoot *scFoot, 0, L"ac", L"ac", "ac"
}
, {"area hectares", [&]() -> auto& {return t.AreaConverter(AreaUnitsHectares);
}
, 1e4, 1e4, 0, L"ha", L"ha", "ha"
}
, {"depth fathoms", [&]() -> auto& {return t.DepthConverter(DepthUnitsFathoms);
}
, 6 * scFoot, 6 * scFoot, 0, L"fa", L"fa", "fa"
}
, {"depth feet", [&]() -> auto& {return t.DepthConverter(DepthUnitsFeet);
}
, scFoot, scFoot, 0, L"ft", L"ft", "ft"
}
, {"depth metres", [&]() -> auto& {return t.DepthConverter(DepthUnitsMeters);
}
, 1, 1, 0, L"m", L"m", "m"
}
, {"distance metric", [&]() -> auto& {return t.DistanceConverter(DistUnitsMetric);
}
, 1, 1000, 1000, L"m", L"km", "km"
}
, {"distance nautical feet", [&]() -> auto& {return t.DistanceConverter(DistUnitsNauticalFeet);
}
, scFoot, scNauticalMile, scNauticalMile / 10, L"ft", L"nm", "nm"
}
, {"distance nautical metres", [&]() -> auto& {return t.DistanceConverter(DistUnitsNauticalMeters);
}
, 1, scNauticalMile, scNauticalMile / 10, L"m", L"nm", "nm"
}
, {"distance statute", [&]() -> auto& {return t.DistanceConverter(DistUnitsStatute);
}
, scFoot, scMile, scMile / 10, L"ft", L"mi", "mi"
}
, {"scale metric", [&]() -> auto& {return t.ScaleDistanceConverter(DistUnitsMetric);
}
, 1, 1000, 1000, L"m", L"km", "km"
}
, {"scale nautical feet", [&]() -> auto& {return t.ScaleDistanceConverter(DistUnitsNauticalFeet);
}
, scFoot, scNauticalMile, scNauticalMile / 10, L"ft", L"nm", "nm"
}
, {"scale nautical metres",
   [&]() -> auto& {return t.ScaleDistanceConverter(DistUnitsNauticalMeters);
}
, 1, scNauticalMile, scNauticalMile / 10, L"m", L"nm", "nm"
}
, {"scale statute", [&]() -> auto& {return t.ScaleDistanceConverter(DistUnitsStatute);
}
, scFoot, scMile, 1000 * scFoot, L"ft", L"mi", "mi"
}
, {"elevation feet", [&]() -> auto& {return t.ElevationConverter(ElevationUnitsFeet);
}
, scFoot, scFoot, scMax, L"ft", L"ft", "ft"
}
, {"elevation metres", [&]() -> auto& {return t.ElevationConverter(ElevationUnitsMeters);
}
, 1, 1, scMax, L"m", L"m", "m"
}
, {"flow litres", [&]() -> auto& {return t.LiquidFlowConverter(LiquidVolumeUnitsLiters);
}
, 1 / scHour, 1 / scHour, 0, L"lph", L"lph", "lph"
}
, {"flow gallons", [&]() -> auto& {return t.LiquidFlowConverter(LiquidVolumeUnitsGallons);
}
, scUsGallon / scHour, scUsGallon / scHour, 0, L"gph", L"gph", "gph"
}
, {"flow imperial gallons",
   [&]() -> auto& {return t.LiquidFlowConverter(LiquidVolumeUnitsImperialGallons);
}
, scImperialGallon / scHour, scImperialGallon / scHour, 0, L"gph", L"gph", "gph"
}
, {"volume gallons", [&]() -> auto& {return t.LiquidVolumeConverter(LiquidVolumeUnitsGallons);
}
, scUsGallon, scUsGallon, 0, L"gal", L"gal", "gal"
}
, {"volume litres", [&]() -> auto& {return t.LiquidVolumeConverter(LiquidVolumeUnitsLiters);
}
, 1, 1, 0, L"L", L"L", "L"
}
, {"volume imperial gallons",
   [&]() -> auto& {return t.LiquidVolumeConverter(LiquidVolumeUnitsImperialGallons);
}
, scImperialGallon, scImperialGallon, 0, L"gal", L"gal", "gal"
}
, {"pace metric", [&]() -> auto& {return t.PaceConverter(DistUnitsMetric);
}
, 1.0 / 1000, 1.0 / 1000, 0, L"/km", L"/km", "/km"
}
, {"pace statute", [&]() -> auto& {return t.PaceConverter(DistUnitsStatute);
}
, 1 / scMile, 1 / scMile, 0, L"/mi", L"/mi", "/mi"
}
, {"speed metric", [&]() -> auto& {return t.SpeedConverter(DistUnitsMetric);
}
, 1000 / scHour, 1000 / scHour, 0, L"km/h", L"km/h", "kph"
}
, {"speed nautical", [&]() -> auto& {return t.SpeedConverter(DistUnitsNauticalFeet);
}
, scNauticalMile / scHour, scNauticalMile / scHour, 0, L"kt", L"kt", "kt"
}
, {"speed statute", [&]() -> auto& {return t.SpeedConverter(DistUnitsStatute);
}
, scMile / scHour, scMile / scHour, 0, L"mph", L"mph", "mph"
}
, {"weight kilogram", [&]() -> auto& {return t.WeightConverter(WeightUnitsKilogram);
}
, 1, 1, 0, L"kg", L"kg", "kg"
}
, {"weight pound", [&]() -> auto& {return t.WeightConverter(WeightUnitsPound);
}
, scPound, scPound, 0, L"lb", L"lb", "lb"
}
, {"pressure pascal", [&]() -> auto& {return t.PressureConverter(PressureUnitsPascal);
}
, 1, 1000, 1000, L"Pa", L"kPa", "kPa"
}
, {"pressure bar", [&]() -> auto& {return t.PressureConverter(PressureUnitsBar);
}
, 100, 1e5, 1000, L"mbar", L"bar", "bar"
}
, {"pressure atmosphere", [&]() -> auto& {return t.PressureConverter(PressureUnitsATM);
}
, 101325.335386, 101325.335386, 0, L"atm", L"atm", "atm"
}
, {"pressure psi", [&]() -> auto& {return t.PressureConverter(PressureUnitsPSI);
}
, 6894.649752, 6894.649752, 0, L"psi", L"psi", "psi"
}
, {"dimension metric", [&]() -> auto& {return t.DimensionConverter(DistUnitsMetric);
}
, 1, 1, 0, L"m", L"m", "m"
}
, {"dimension statute", [&]() -> auto& {return t.DimensionConverter(DistUnitsStatute);
}
, scFoot, scFoot, 0, L"ft", L"ft", "ft"
}
, {"grade percentage", [&]() -> auto& {return t.GradeConverter(GradeUnitsPercentage);
}
, 0.01, 0.01, 0, L"", L"%", "%"
}
, {"grade permil", [&]() -> auto& {return t.GradeConverter(GradeUnitsPermil);
}
, 0.001, 0.001, 0, L"", L"‰", "‰"
}
, {"frequency hertz", [&]() -> auto& {return t.FrequencyConverter(FrequencyUnitsHertz);
}
, 1, 1000, 1000, L"Hz", L"kHz", "kHz"
}
,
}
;
}

// Converting 1 to a base value yields the factor itself, and converting seven factors back must
// give 7, so both directions have to use the same factor. EXPECT_DOUBLE_EQ allows a few units in
// the last place, since the constants above are multiplied up in their own order and may round
// differently.
TEST(UnitConverterTable, EveryLinearRowConvertsWithItsUnitsFactors)
{
    for (const Row_t& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const UnitConverterIntf_t& converter = row.converter();
        EXPECT_DOUBLE_EQ(converter.MinorToValue(1), row.minorFactor);
        EXPECT_DOUBLE_EQ(converter.MajorToValue(1), row.majorFactor);
        EXPECT_DOUBLE_EQ(converter.ValueToMinor(row.minorFactor * 7), 7);
        EXPECT_DOUBLE_EQ(converter.ValueToMajor(row.majorFactor * 7), 7);
        EXPECT_DOUBLE_EQ(converter.MajorMinorTransition(), row.transition);
        EXPECT_EQ(converter.MinorSuffix(), row.minorSuffix);
        EXPECT_EQ(converter.MajorSuffix(), row.majorSuffix);
        // The English suffix is kept apart from the shown one: metric speed is km/h in the wide
        // text and kph here.
        EXPECT_EQ(converter.EnuMajorSuffix(), row.enuMajorSuffix);
        // Asking twice must give the very same object, because the tests of the units compare
        // converters by address.
        EXPECT_EQ(&converter, &row.converter());
    }
}
} // namespace

namespace
{
// One base value and the exact text expected for it.
struct Shown_t
{
    const char* name;
    std::function<const UnitConverterIntf_t&()> converter;
    double value;
    std::wstring text;
};

// Checks unit choice, rounding and suffix together through the text. 200 m is past the 160.9344 m
// switch of statute distance and gives 200 / 1609.344 = 0.124, so 0.1 mi; the scale row switches
// only at 1000 ft, 304.8 m, and still reads 656 ft.
TEST(UnitConverterTable, RowsPickTheirUnitAndDecimals)
{
    const auto& t = UnitConverterTable();
    using namespace mat;
    // Decimals depend on size: 10 m is 5.47 fathoms and gets one, 20 m is 10.94 and gets none, and
    // 9940 Hz reads 10 kHz, not 9.9 kHz. The two statute areas sit on the switch itself, where the
    // last bit of the double decides: the literal 92903.04 is expected in square feet, the product
    // 1000000 * 0.09290304 in square miles.
    const std::vector<Shown_t> cases{
        {"statute distance", [&]() -> auto& {return t.DistanceConverter(DistUnitsStatute);
}
, 200, L"0.1 mi"
} // namespace
, {"statute scale", [&]() -> auto& {return t.ScaleDistanceConverter(DistUnitsStatute);
}
, 200, L"656 ft"
}
, {"nautical feet at switch", [&]() -> auto& {return t.DistanceConverter(DistUnitsNauticalFeet);
}
, 185.2, L"0.1 nm"
}
, {"nautical feet below", [&]() -> auto& {return t.DistanceConverter(DistUnitsNauticalFeet);
}
, 185, L"607 ft"
}
, {"nautical metres below", [&]() -> auto& {return t.DistanceConverter(DistUnitsNauticalMeters);
}
, 185, L"185 m"
}
, {"elevation never major", [&]() -> auto& {return t.ElevationConverter(ElevationUnitsFeet);
}
, 10000, L"32808 ft"
}
, {"fathoms", [&]() -> auto& {return t.DepthConverter(DepthUnitsFathoms);
}
, 10, L"5.5 fa"
}
, {"fathoms at limit", [&]() -> auto& {return t.DepthConverter(DepthUnitsFathoms);
}
, 20, L"11 fa"
}
, {"depth metres", [&]() -> auto& {return t.DepthConverter(DepthUnitsMeters);
}
, 20, L"20.0 m"
}
, {"depth metres large", [&]() -> auto& {return t.DepthConverter(DepthUnitsMeters);
}
, 150, L"150 m"
}
, {"square kilometres", [&]() -> auto& {return t.AreaConverter(AreaUnitsMetric);
}
, 100000, L"0.1 sq km"
}
, {"square feet", [&]() -> auto& {return t.AreaConverter(AreaUnitsStatute);
}
, 92903.04, L"1000000 sq ft"
}
, {"square miles", [&]() -> auto& {return t.AreaConverter(AreaUnitsStatute);
}
, 1000000 * 0.09290304, L"0.0 sq mi"
}
, {"millibar", [&]() -> auto& {return t.PressureConverter(PressureUnitsBar);
}
, 999, L"10 mbar"
}
, {"bar", [&]() -> auto& {return t.PressureConverter(PressureUnitsBar);
}
, 1000, L"0.0 bar"
}
, {"bar standard", [&]() -> auto& {return t.PressureConverter(PressureUnitsBar);
}
, 101325, L"1.0 bar"
}
, {"atmosphere", [&]() -> auto& {return t.PressureConverter(PressureUnitsATM);
}
, 101325, L"1.0 atm"
}
, {"hertz", [&]() -> auto& {return t.FrequencyConverter(FrequencyUnitsHertz);
}
, 999, L"999 Hz"
}
, {"kilohertz", [&]() -> auto& {return t.FrequencyConverter(FrequencyUnitsHertz);
}
, 1500, L"1.5 kHz"
}
, {"kilohertz rounded", [&]() -> auto& {return t.FrequencyConverter(FrequencyUnitsHertz);
}
, 9940, L"10 kHz"
}
, {"litres per hour", [&]() -> auto& {return t.LiquidFlowConverter(LiquidVolumeUnitsLiters);
}
, 1, L"3600 lph"
}
, {"pace", [&]() -> auto& {return t.PaceConverter(DistUnitsMetric);
}
, 0.3, L"300 /km"
}
, {"celsius", [&]() -> auto& {return t.TemperatureConverter(TemperatureUnitsCelsius);
}
, 21.5, L"22 °C"
}
, {"fahrenheit", [&]() -> auto& {return t.TemperatureConverter(TemperatureUnitsFahrenheit);
}
, 37, L"99 °F"
}
, {"degrees", [&]() -> auto& {return t.GradeConverter(GradeUnitsDegree);
}
, 1, L"45.0 °"
}
, {"percent", [&]() -> auto& {return t.GradeConverter(GradeUnitsPercentage);
}
, 0.05, L"5.0 %"
}
,
}
;
for (const Shown_t& shown : cases)
{
    SCOPED_TRACE(shown.name);
    // The empty last argument leaves the number of decimals to the converter.
    EXPECT_EQ(shown.converter().AsString(shown.value, true, {}), shown.text);
}
}

// Units that differ only in their short length share a converter where that length plays no part:
// both nautical units give knots. Dimensions have no nautical form, so they come down to plain
// feet or metres.
TEST(UnitConverterTable, SharedRowsAndEnglishSuffixes)
{
    const auto& t = UnitConverterTable();
    using namespace mat;
    EXPECT_EQ(&t.SpeedConverter(DistUnitsNauticalFeet), &t.SpeedConverter(DistUnitsNauticalMeters));
    EXPECT_EQ(&t.DimensionConverter(DistUnitsNauticalFeet),
              &t.DimensionConverter(DistUnitsStatute));
    EXPECT_EQ(&t.DimensionConverter(DistUnitsNauticalMeters),
              &t.DimensionConverter(DistUnitsMetric));
    EXPECT_EQ(t.SpeedConverter(DistUnitsMetric).AsEnuString(1, true, {}), "3.6 kph");
    // The English text drops the degree sign that the wide text carries.
    EXPECT_EQ(t.TemperatureConverter(TemperatureUnitsFahrenheit).AsEnuString(100, false, {}),
              "212 F");
    // Grade keeps its sign in English too, written as the two UTF-8 bytes of U+00B0.
    EXPECT_EQ(t.GradeConverter(GradeUnitsDegree).EnuMajorSuffix(), "\xC2\xB0");
}

// Covers the two conversions a single factor cannot express: Fahrenheit with its offset of 32, and
// degrees as the arctangent of the slope.
TEST(UnitConverterTable, TemperatureAndGradeConvertByTheirFormulas)
{
    const auto& t = UnitConverterTable();
    using namespace mat;
    const UnitConverterIntf_t& fahrenheit = t.TemperatureConverter(TemperatureUnitsFahrenheit);
    EXPECT_DOUBLE_EQ(fahrenheit.ValueToMajor(100), 212);
    // -40 reads the same on both scales, which it would not if the offset were added before
    // scaling: (-40 + 32) * 1.8 is -14.4.
    EXPECT_DOUBLE_EQ(fahrenheit.ValueToMinor(-40), -40);
    EXPECT_DOUBLE_EQ(fahrenheit.MinorToValue(32), 0);
    // Without fixed notation the decimal survives; the fixed text for the same 37 is 99 °F.
    EXPECT_EQ(fahrenheit.AsString(37, false, {}), L"98.6 °F");
    const UnitConverterIntf_t& degrees = t.GradeConverter(GradeUnitsDegree);
    // Tangent and arctangent are inexact in doubles, hence the tolerance. A slope of 1 is 45
    // degrees, and a falling slope keeps its minus sign.
    EXPECT_NEAR(degrees.MajorToValue(45), 1, 1e-14);
    EXPECT_NEAR(degrees.ValueToMinor(1), 45, 1e-12);
    EXPECT_NEAR(degrees.ValueToMajor(-1), -45, 1e-12);
}

// Pace has no nautical rows: they fall back on the unit of the same length.
TEST(UnitConverterTable, PaceOfNauticalUnitsFallsBackOnItsLengthUnit)
{
    const auto& t = UnitConverterTable();
    using namespace mat;
    // Feet lead to the mile and metres to the kilometre.
    EXPECT_EQ(&t.PaceConverter(DistUnitsNauticalFeet), &t.PaceConverter(DistUnitsStatute));
    EXPECT_EQ(&t.PaceConverter(DistUnitsNauticalMeters), &t.PaceConverter(DistUnitsMetric));
}

// The casts make values no converter covers, above the units as well as below them; each lookup
// must throw rather than return some neighbouring row.
TEST(UnitConverterTable, UnitsWithoutARowAreOutOfRange)
{
    const auto& t = UnitConverterTable();
    using namespace mat;
    EXPECT_THROW(t.DistanceConverter(static_cast<DistUnitsTypes_t>(4)), glo::OutOfRange_t);
    // The fallback for nautical pace must not catch a number that is no unit at all.
    EXPECT_THROW(t.PaceConverter(static_cast<DistUnitsTypes_t>(-1)), glo::OutOfRange_t);
    EXPECT_THROW(t.AreaConverter(static_cast<AreaUnits_t>(9)), glo::OutOfRange_t);
    EXPECT_THROW(t.GradeConverter(static_cast<GradeUnits_t>(3)), glo::OutOfRange_t);
    EXPECT_THROW(t.FrequencyConverter(static_cast<FrequencyUnits_t>(1)), glo::OutOfRange_t);
    EXPECT_THROW(t.TemperatureConverter(static_cast<TemperatureUnits_t>(2)), glo::OutOfRange_t);
}
} // namespace
