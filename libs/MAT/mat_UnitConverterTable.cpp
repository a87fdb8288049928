/*
 * Maps the unit numbers of a quantity to shared converters and hands them out by reference. A
 * table function keeps its parts in local statics built in dependency order: functors with the
 * factors, converters made by the Row helpers, then a map of pointers to those converters; the two
 * distance tables keep the same order inside a struct. A look-up runs from a member function
 * through the table function to Find, which throws when the map lacks the unit. For the linear
 * quantities the factors are the size of one minor and one major unit in the stored unit, and
 * transitions are in the stored unit as well.
 */
#include "MAT/mat_UnitConverterTable.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MAT/mat_UnitConverter.h"
#include "MAT/mat_UnitFactors.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <limits>
#include <map>

namespace mat
{
namespace
{
// Holds pointers and owns nothing: the converters are statics or struct members that live as long
// as the map. Pointers also let two units share one converter, as the nautical rows of speed and
// dimension do.
template <class Unit> using ConverterMap_t = std::map<Unit, const UnitConverterIntf_t*>;

// As a transition, a magnitude that ordinary values do not reach, so AsString stays with the minor
// unit. By the rule of the interface, fixed numbers then carry no decimals unless the caller gives
// some.
constexpr double scMax = std::numeric_limits<double>::max();
// Litres in one gallon of either kind. The volume table uses them as they stand, the flow table
// divides them by 3600 because stored flows are per second.
constexpr double scGallon = 3.785411784;
constexpr double scImperialGallon = 4.54609;

// The key is the suffix text itself, looked up among the MAT resources. It is read while a table
// is being built and not again, so the converters keep the suffixes of the language in force at
// that moment.
std::wstring Localized(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"MAT"), __FILE__, __LINE__).Str();
}

// Fits only keys made of ASCII characters; suffixes with a degree or per-mille sign take their
// English text from the caller or from the system encoding instead.
std::string Ascii(const wchar_t* text)
{
    return glo::string(text, win::AsciiEncoding());
}

// A row whose English suffixes are given apart from the localized keys.
UnitConverter_t Row(const wchar_t* minorKey, const wchar_t* majorKey, const char* enuMinor,
                    const char* enuMajor, const ConversionFunctor_t& functor, double transition,
                    int limit)
{
    const std::wstring minor = Localized(minorKey);
    const std::wstring major = Localized(majorKey);
    return UnitConverter_t(minor, major, enuMinor, enuMajor, functor, transition, limit);
}

// A row whose English suffixes are its keys.
UnitConverter_t Row(const wchar_t* minorKey, const wchar_t* majorKey,
                    const ConversionFunctor_t& functor, double transition, int limit)
{
    // The temporary ASCII strings live until the inner Row has returned, so the pointers hold
    // while it builds the converter.
    return Row(minorKey, majorKey, Ascii(minorKey).c_str(), Ascii(majorKey).c_str(), functor,
               transition, limit);
}

// A grade row: no minor suffix, a plain or localized major suffix.
UnitConverter_t GradeRow(const std::wstring& majorSuffix, const std::string& enuMajor,
                         const ConversionFunctor_t& functor, int limit)
{
    // The transition 0 matters here because the minor suffix is empty: AsString compares the
    // magnitude, so a flat grade and a descent also reach the major unit and get their sign.
    return UnitConverter_t(L"", majorSuffix, "", enuMajor, functor, 0, limit);
}

// The degree and per-mille signs are localized; their English text is the localized one
// in the system encoding.
UnitConverter_t LocalizedGradeRow(const wchar_t* majorKey, const ConversionFunctor_t& functor,
                                  int limit)
{
    // Neither sign exists in ASCII, which is why this does not go through Ascii as the Row
    // overload without English suffixes does.
    return GradeRow(Localized(majorKey), glo::string(Localized(majorKey), win::SystemEncoding()),
                    functor, limit);
}

// Unit is deduced from both arguments, which must agree, so looking up a unit in the table of a
// quantity with another enumeration does not compile.
template <class Unit> const UnitConverterIntf_t& Find(const ConverterMap_t<Unit>& table, Unit unit)
{
    const auto found = table.find(unit);
    // Reached by a unit the quantity has no row for, and by a number outside the enumeration that
    // was cast to it.
    if (found == table.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"");
    return *found->second;
}

// Stored areas are in square metres. Acres and hectares use one unit for both sizes, so their
// transition of 0 changes the choice of unit but not the number shown.
const ConverterMap_t<AreaUnits_t>& AreaConverterTable()
{
    static const ConversionFunctor_t theSqMetersKilometersFunctor(1, 1000000);
    // Switches at 100000 square metres, which is 0.1 sq km: 50000 stays 50000 sq m, 250000 becomes
    // 0.25 sq km.
    static const UnitConverter_t mcAreaSqMetersKilometers =
        Row(L"sq m", L"sq km", theSqMetersKilometersFunctor, 100000, 100);
    // The factors are the squares of the metres per foot and per mile, since an area scales with
    // the square of the length.
    static const ConversionFunctor_t theSqFeetMilesFunctor(0.09290304, 2589988.110336);
    // The transition is a million square feet turned into the stored unit, 92903.04 square metres
    // or about 0.036 sq mi.
    static const UnitConverter_t mcAreaSqFeetMiles =
        Row(L"sq ft", L"sq mi", theSqFeetMilesFunctor, 1000000 * 0.09290304, 100);
    static const ConversionFunctor_t theAcresFunctor(4046.8564224, 4046.8564224);
    static const UnitConverter_t mcAreaAcres = Row(L"ac", L"ac", theAcresFunctor, 0, 100);
    static const ConversionFunctor_t theHectaresFunctor(10000, 10000);
    static const UnitConverter_t mcAreaHectares = Row(L"ha", L"ha", theHectaresFunctor, 0, 100);
    static const ConverterMap_t<AreaUnits_t> table{{AreaUnitsMetric, &mcAreaSqMetersKilometers},
                                                   {AreaUnitsStatute, &mcAreaSqFeetMiles},
                                                   {AreaUnitsAcres, &mcAreaAcres},
                                                   {AreaUnitsHectares, &mcAreaHectares}};
    return table;
}

const ConverterMap_t<DepthUnits_t>& DepthConverterTable()
{
    static const ConversionFunctor_t theFathomsFunctor(6 * gcMetresPerFoot, 6 * gcMetresPerFoot);
    static const UnitConverter_t mcDepthFathoms = Row(L"fa", L"fa", theFathomsFunctor, 0, 10);
    static const ConversionFunctor_t theFeetFunctor(gcMetresPerFoot, gcMetresPerFoot);
    static const UnitConverter_t mcDepthFeet = Row(L"ft", L"ft", theFeetFunctor, 0, 10);
    static const ConversionFunctor_t theMetersFunctor(1, 1);
    static const UnitConverter_t mcDepthMeters = Row(L"m", L"m", theMetersFunctor, 0, 100);
    static const ConverterMap_t<DepthUnits_t> table{{DepthUnitsFathoms, &mcDepthFathoms},
                                                    {DepthUnitsFeet, &mcDepthFeet},
                                                    {DepthUnitsMeters, &mcDepthMeters}};
    return table;
}

// The distance rows; the scale table switches from feet to miles at another distance.
struct DistanceRows_t
{
    // Members are initialized in the order of their declaration, not of this list. The functors
    // must therefore stay declared before the rows that take them, and the rows before the table
    // that holds their addresses.
    explicit DistanceRows_t(double statuteTransition)
        : mMetric(Row(L"m", L"km", mMetricFunctor, 1000, 100)),
          mNauticalFeet(Row(L"ft", L"nm", mNauticalFeetFunctor, 185.2, 100)),
          mNauticalMeters(Row(L"m", L"nm", mNauticalMetersFunctor, 185.2, 100)),
          mStatute(Row(L"ft", L"mi", mStatuteFunctor, statuteTransition, 100)),
          mTable{{DistUnitsMetric, &mMetric},
                 {DistUnitsNauticalFeet, &mNauticalFeet},
                 {DistUnitsNauticalMeters, &mNauticalMeters},
                 {DistUnitsStatute, &mStatute}}
    {
    }

    // The functors are members so that they last as long as the converters built from them, as the
    // static functors do in the other tables.
    const ConversionFunctor_t mMetricFunctor{1, 1000};
    const ConversionFunctor_t mNauticalFeetFunctor{gcMetresPerFoot, gcMetresPerNauticalMile};
    const ConversionFunctor_t mNauticalMetersFunctor{1, gcMetresPerNauticalMile};
    const ConversionFunctor_t mStatuteFunctor{gcMetresPerFoot, gcMetresPerMile};
    const UnitConverter_t mMetric;
    const UnitConverter_t mNauticalFeet;
    const UnitConverter_t mNauticalMeters;
    const UnitConverter_t mStatute;
    // Points into this very object. A copy would keep pointing at the rows of its source, so the
    // struct is meant to stay in place, as it does in the two statics below.
    const ConverterMap_t<DistUnitsTypes_t> mTable;
};

const ConverterMap_t<DistUnitsTypes_t>& DistanceConverterTable()
{
    // A tenth of a mile, in line with the nautical rows, which switch at 185.2 m, a tenth of a
    // nautical mile. A stored 200 m is above it and reads about 0.12 mi.
    static const DistanceRows_t theRows(160.9344);
    return theRows.mTable;
}

// Has a full set of rows of its own, but differs from the distance table in the statute row only.
// The 200 m that read as miles there are below 304.8 here and come out as about 656 ft.
const ConverterMap_t<DistUnitsTypes_t>& ScaleDistanceConverterTable()
{
    // 1000 feet.
    static const DistanceRows_t theRows(304.8);
    return theRows.mTable;
}

// Both rows stay in the minor unit through scMax, so default fixed heights are whole feet or
// metres. With a transition of 0, as the depths have, the major unit and its Precision would apply
// and could add a decimal.
const ConverterMap_t<ElevationUnits_t>& ElevationConverterTable()
{
    static const ConversionFunctor_t theFeetFunctor(gcMetresPerFoot, gcMetresPerFoot);
    static const UnitConverter_t mcElevationFeet = Row(L"ft", L"ft", theFeetFunctor, scMax, 0);
    static const ConversionFunctor_t theMetersFunctor(1, 1);
    static const UnitConverter_t mcElevationMeters = Row(L"m", L"m", theMetersFunctor, scMax, 0);
    static const ConverterMap_t<ElevationUnits_t> table{{ElevationUnitsFeet, &mcElevationFeet},
                                                        {ElevationUnitsMeters, &mcElevationMeters}};
    return table;
}

const ConverterMap_t<LiquidVolumeUnits_t>& LiquidFlowConverterTable()
{
    // The stored flow is in litres per second, so one litre per hour is 1/3600 of it. The 3600.0
    // is needed: in integers the quotient would be 0.
    static const ConversionFunctor_t theLitersFunctor(1 / 3600.0, 1 / 3600.0);
    static const UnitConverter_t theFlowLiters = Row(L"lph", L"lph", theLitersFunctor, 0, 100);
    static const ConversionFunctor_t theGallonsFunctor(scGallon / 3600, scGallon / 3600);
    static const UnitConverter_t theFlowGallons = Row(L"gph", L"gph", theGallonsFunctor, 0, 100);
    // Shares the suffix key with the other gallon, so only the factor separates the two: 0.01
    // litres per second is about 9.5 gph in the former and 7.9 gph here.
    static const ConversionFunctor_t theImperialGallonsFunctor(scImperialGallon / 3600,
                                                               scImperialGallon / 3600);
    static const UnitConverter_t theFlowImperialGallons =
        Row(L"gph", L"gph", theImperialGallonsFunctor, 0, 100);
    static const ConverterMap_t<LiquidVolumeUnits_t> table{
        {LiquidVolumeUnitsLiters, &theFlowLiters},
        {LiquidVolumeUnitsGallons, &theFlowGallons},
        {LiquidVolumeUnitsImperialGallons, &theFlowImperialGallons}};
    return table;
}

// Stored volumes are in litres, hence the factor 1 for litres. As with flow, the two gallon rows
// carry the same suffix and differ in the factor alone: 10 litres read about 2.64 gal or 2.20 gal.
const ConverterMap_t<LiquidVolumeUnits_t>& LiquidVolumeConverterTable()
{
    static const ConversionFunctor_t theGallonsFunctor(scGallon, scGallon);
    static const UnitConverter_t theVolumeGallons = Row(L"gal", L"gal", theGallonsFunctor, 0, 100);
    static const ConversionFunctor_t theLitersFunctor(1, 1);
    static const UnitConverter_t theVolumeLiters = Row(L"L", L"L", theLitersFunctor, 0, 100);
    static const ConversionFunctor_t theImperialGallonsFunctor(scImperialGallon, scImperialGallon);
    static const UnitConverter_t theVolumeImperialGallons =
        Row(L"gal", L"gal", theImperialGallonsFunctor, 0, 100);
    static const ConverterMap_t<LiquidVolumeUnits_t> table{
        {LiquidVolumeUnitsGallons, &theVolumeGallons},
        {LiquidVolumeUnitsLiters, &theVolumeLiters},
        {LiquidVolumeUnitsImperialGallons, &theVolumeImperialGallons}};
    return table;
}

// Holds no nautical rows, so callers must pass the unit through PaceUnit first; a nautical unit
// given straight to Find would throw.
const ConverterMap_t<DistUnitsTypes_t>& PaceConverterTable()
{
    // A stored pace is time per metre, the inverse of a speed, so the factors are inverse lengths.
    // A pace of 0.3 per metre gives 0.3 / 0.001 = 300 per km and 0.3 * 1609.344, about 483, per
    // mile.
    static const ConversionFunctor_t theMetricFunctor(0.001, 0.001);
    static const UnitConverter_t mcPaceMetric = Row(L"/km", L"/km", theMetricFunctor, 0, 2);
    static const ConversionFunctor_t theStatuteFunctor(1 / gcMetresPerMile, 1 / gcMetresPerMile);
    static const UnitConverter_t mcPaceStatute = Row(L"/mi", L"/mi", theStatuteFunctor, 0, 2);
    static const ConverterMap_t<DistUnitsTypes_t> table{{DistUnitsMetric, &mcPaceMetric},
                                                        {DistUnitsStatute, &mcPaceStatute}};
    return table;
}

// Stored speeds are in metres per second: 10 reads as 36 km/h, about 19.4 kt or 22.4 mph.
const ConverterMap_t<DistUnitsTypes_t>& SpeedConverterTable()
{
    static const ConversionFunctor_t theMetricFunctor(1 / 3.6, 1 / 3.6);
    // The English suffix differs from the key here, so this row has to name it; the shorter Row
    // would use the key for both.
    static const UnitConverter_t mcSpeedMetric =
        Row(L"km/h", L"km/h", "kph", "kph", theMetricFunctor, 0, 5);
    static const ConversionFunctor_t theNauticalFunctor(gcMetresPerNauticalMile / 3600,
                                                        gcMetresPerNauticalMile / 3600);
    static const UnitConverter_t mcSpeedNautical = Row(L"kt", L"kt", theNauticalFunctor, 0, 5);
    static const ConversionFunctor_t theStatuteFunctor(0.44704, 0.44704);
    static const UnitConverter_t mcSpeedStatute = Row(L"mph", L"mph", theStatuteFunctor, 0, 5);
    // Feet or metres for short lengths make no difference to a speed, so both nautical units point
    // at the one knot converter.
    static const ConverterMap_t<DistUnitsTypes_t> table{{DistUnitsMetric, &mcSpeedMetric},
                                                        {DistUnitsNauticalFeet, &mcSpeedNautical},
                                                        {DistUnitsNauticalMeters, &mcSpeedNautical},
                                                        {DistUnitsStatute, &mcSpeedStatute}};
    return table;
}

// Stored temperatures are in degrees Celsius. Through scMax both rows stay in the minor unit, so
// default fixed temperatures are whole degrees.
const ConverterMap_t<TemperatureUnits_t>& TemperatureConverterTable()
{
    static const TemperatureConversionFunctor_t theCelsiusFunctor(1, 0);
    // The degree sign has no ASCII form, so the English suffix is given as the bare letter.
    static const UnitConverter_t mcTemperatureCelsius =
        Row(L"°C", L"°C", "C", "C", theCelsiusFunctor, scMax, 0);
    // The scale and the offset of Fahrenheit: 20 degrees stored are 20 / (5/9) + 32 = 68. The 5.0
    // keeps the division from being done in integers, where it would give 0.
    static const TemperatureConversionFunctor_t theFahrenheitFunctor(5.0 / 9, 32);
    static const UnitConverter_t mcTemperatureFahrenheit =
        Row(L"°F", L"°F", "F", "F", theFahrenheitFunctor, scMax, 0);
    static const ConverterMap_t<TemperatureUnits_t> table{
        {TemperatureUnitsCelsius, &mcTemperatureCelsius},
        {TemperatureUnitsFahrenheit, &mcTemperatureFahrenheit}};
    return table;
}

// Stored weights are in kilograms; one unit per row, so 10 reads as 10 kg or about 22 lb.
const ConverterMap_t<WeightUnitsTypes_t>& WeightConverterTable()
{
    static const ConversionFunctor_t theKilogramFunctor(1, 1);
    static const UnitConverter_t mcWeightKilogram = Row(L"kg", L"kg", theKilogramFunctor, 0, 2);
    static const ConversionFunctor_t thePoundFunctor(0.45359237, 0.45359237);
    static const UnitConverter_t mcWeightPound = Row(L"lb", L"lb", thePoundFunctor, 0, 2);
    static const ConverterMap_t<WeightUnitsTypes_t> table{{WeightUnitsKilogram, &mcWeightKilogram},
                                                          {WeightUnitsPound, &mcWeightPound}};
    return table;
}

// Stored pressures are in pascals, and so are the transitions, whatever unit the row shows.
const ConverterMap_t<PressureUnits_t>& PressureConverterTable()
{
    static const ConversionFunctor_t thePascalFunctor(1, 1000);
    static const UnitConverter_t mcPressurePascal = Row(L"Pa", L"kPa", thePascalFunctor, 1000, 100);
    static const ConversionFunctor_t theBarFunctor(100, 100000);
    // The 1000 pascals at which bars take over are 10 mbar: a stored 500 reads as 5 mbar, a stored
    // 5000 as 0.05 bar.
    static const UnitConverter_t mcPressureBar = Row(L"mbar", L"bar", theBarFunctor, 1000, 100);
    static const ConversionFunctor_t theATMFunctor(101325.335386, 101325.335386);
    static const UnitConverter_t mcPressureATM = Row(L"atm", L"atm", theATMFunctor, 0, 2);
    static const ConversionFunctor_t thePSIFunctor(6894.649752, 6894.649752);
    static const UnitConverter_t mcPressurePSI = Row(L"psi", L"psi", thePSIFunctor, 0, 2);
    static const ConverterMap_t<PressureUnits_t> table{{PressureUnitsPascal, &mcPressurePascal},
                                                       {PressureUnitsBar, &mcPressureBar},
                                                       {PressureUnitsPSI, &mcPressurePSI},
                                                       {PressureUnitsATM, &mcPressureATM}};
    return table;
}

// One unit per system, no major unit.
const ConverterMap_t<DistUnitsTypes_t>& DimensionConverterTable()
{
    static const ConversionFunctor_t theMetricFunctor(1, 1);
    static const UnitConverter_t mcDistanceMetric = Row(L"m", L"m", theMetricFunctor, 0, 50);
    static const ConversionFunctor_t theStatuteFunctor(gcMetresPerFoot, gcMetresPerFoot);
    static const UnitConverter_t mcDistanceStatute = Row(L"ft", L"ft", theStatuteFunctor, 0, 50);
    // The nautical units are resolved by the table itself, nautical feet to the statute converter
    // and nautical metres to the metric one, so no mapping step is needed before Find as it is for
    // pace.
    static const ConverterMap_t<DistUnitsTypes_t> table{
        {DistUnitsMetric, &mcDistanceMetric},
        {DistUnitsNauticalFeet, &mcDistanceStatute},
        {DistUnitsNauticalMeters, &mcDistanceMetric},
        {DistUnitsStatute, &mcDistanceStatute}};
    return table;
}

// Not built by the constructor of UnitConverterTable_t, so its localized signs are loaded when the
// first grade converter is asked for.
const ConverterMap_t<GradeUnits_t>& GradeConverterTable()
{
    static const GradeConversionFunctor_t thePercentageFunctor(0.01, 0);
    // The percent sign is the same in both texts and is passed as it is, without a resource
    // look-up.
    static const UnitConverter_t thePercentageConverter =
        GradeRow(L"%", "%", thePercentageFunctor, 50);
    static const GradeConversionFunctor_t theDegreeFunctor(1, 1);
    static const UnitConverter_t theDegreeConverter = LocalizedGradeRow(L"°", theDegreeFunctor, 90);
    static const GradeConversionFunctor_t thePermilFunctor(0.001, 0);
    static const UnitConverter_t thePermilConverter = LocalizedGradeRow(L"‰", thePermilFunctor, 50);
    static const ConverterMap_t<GradeUnits_t> table{{GradeUnitsPercentage, &thePercentageConverter},
                                                    {GradeUnitsDegree, &theDegreeConverter},
                                                    {GradeUnitsPermil, &thePermilConverter}};
    return table;
}

// The one unit covers both sizes: 440 stays 440 Hz, and from 1000 on the major unit applies, so
// 2500 becomes 2.5 kHz.
const ConverterMap_t<FrequencyUnits_t>& FrequencyConverterTable()
{
    static const ConversionFunctor_t theHertzFunctor(1, 1000);
    static const UnitConverter_t mcFrequencyHertz = Row(L"Hz", L"kHz", theHertzFunctor, 1000, 10);
    static const ConverterMap_t<FrequencyUnits_t> table{{FrequencyUnitsHertz, &mcFrequencyHertz}};
    return table;
}

// Pace has no nautical rows: nautical feet count as statute, nautical metres as metric.
DistUnitsTypes_t PaceUnit(DistUnitsTypes_t unit)
{
    // Follows the unit of short lengths, so someone who reads feet gets the pace per mile and
    // someone who reads metres the pace per kilometre.
    if (unit == DistUnitsNauticalFeet)
        return DistUnitsStatute;
    if (unit == DistUnitsNauticalMeters)
        return DistUnitsMetric;
    // Other numbers pass through unchanged, including invalid ones, which are then left for Find
    // to reject.
    return unit;
}
} // namespace

// The calls are made for their side effect: the first one builds the statics of the table and
// loads its suffixes. Dropping a line would only move that work, and a failure in it, to the first
// look-up of the quantity.
UnitConverterTable_t::UnitConverterTable_t()
{
    AreaConverterTable();
    DepthConverterTable();
    DistanceConverterTable();
    ScaleDistanceConverterTable();
    ElevationConverterTable();
    LiquidFlowConverterTable();
    LiquidVolumeConverterTable();
    PaceConverterTable();
    SpeedConverterTable();
    TemperatureConverterTable();
    WeightConverterTable();
    PressureConverterTable();
}

// Like the look-ups below, returns a reference into static storage, so callers may keep it without
// owning it; it stays bound to the unit asked for.
const UnitConverterIntf_t& UnitConverterTable_t::AreaConverter(AreaUnits_t unit) const
{
    return Find(AreaConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::DepthConverter(DepthUnits_t unit) const
{
    return Find(DepthConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::DimensionConverter(DistUnitsTypes_t unit) const
{
    return Find(DimensionConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::DistanceConverter(DistUnitsTypes_t unit) const
{
    return Find(DistanceConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::ScaleDistanceConverter(DistUnitsTypes_t unit) const
{
    return Find(ScaleDistanceConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::ElevationConverter(ElevationUnits_t unit) const
{
    return Find(ElevationConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::LiquidFlowConverter(LiquidVolumeUnits_t unit) const
{
    return Find(LiquidFlowConverterTable(), unit);
}

const UnitConverterIntf_t&
UnitConverterTable_t::LiquidVolumeConverter(LiquidVolumeUnits_t unit) const
{
    return Find(LiquidVolumeConverterTable(), unit);
}

// Can throw only for a number outside the enumeration, as PaceUnit turns the four distance units
// into the two that have rows.
const UnitConverterIntf_t& UnitConverterTable_t::PaceConverter(DistUnitsTypes_t unit) const
{
    return Find(PaceConverterTable(), PaceUnit(unit));
}

const UnitConverterIntf_t& UnitConverterTable_t::GradeConverter(GradeUnits_t unit) const
{
    return Find(GradeConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::SpeedConverter(DistUnitsTypes_t unit) const
{
    return Find(SpeedConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::TemperatureConverter(TemperatureUnits_t unit) const
{
    return Find(TemperatureConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::WeightConverter(WeightUnitsTypes_t unit) const
{
    return Find(WeightConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::PressureConverter(PressureUnits_t unit) const
{
    return Find(PressureConverterTable(), unit);
}

const UnitConverterIntf_t& UnitConverterTable_t::FrequencyConverter(FrequencyUnits_t unit) const
{
    return Find(FrequencyConverterTable(), unit);
}

const UnitConverterTable_t& UnitConverterTable()
{
    // The object has no data members; the tables are statics of the functions above. Its
    // construction on the first call serves to build them early, and the language runs it once
    // even if several threads arrive together.
    static const UnitConverterTable_t table;
    return table;
}
} // namespace mat
