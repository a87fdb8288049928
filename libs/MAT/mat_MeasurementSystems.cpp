/*
 * Defines the unit sets behind the measurement system table. The fixed systems carry their units
 * as constants, while the custom one forwards each question to the shared Units() object.
 * Selecting a system passes it to that same object, which can then ask it for its units.
 */
#include "MAT/mat_MeasurementSystems.h"

#include "MAT/mat_Units.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

namespace mat
{
// The text is looked up once and stored, so the name stays as it was when the system was
// constructed.
NamedSystem_t::NamedSystem_t(const wchar_t* nameKey)
    : mName(win::WResourceString_t(win::ResourceId_t(nameKey, L"MAT"), __FILE__, __LINE__).Str())
{
}

void NamedSystem_t::Select() const
{
    Units().UpdateAll(*this);
}

// The braces fill FixedUnits_t by position, so they must follow its member order. The distinct
// enum types make a swap fail to compile, but a missing last entry would compile and leave that
// unit at zero.
StatuteUnits_t::StatuteUnits_t()
    : FixedSystem_t(L"Statute",
                    {MeasurementSystemStatute, DistUnitsStatute, ElevationUnitsFeet, DepthUnitsFeet,
                     AreaUnitsStatute, TemperatureUnitsFahrenheit, WeightUnitsPound,
                     LiquidVolumeUnitsGallons, PressureUnitsBar, FrequencyUnitsHertz})
{
}

MetricUnits_t::MetricUnits_t()
    : FixedSystem_t(L"Metric", {MeasurementSystemMetric, DistUnitsMetric, ElevationUnitsMeters,
                                DepthUnitsMeters, AreaUnitsMetric, TemperatureUnitsCelsius,
                                WeightUnitsKilogram, LiquidVolumeUnitsLiters, PressureUnitsPascal,
                                FrequencyUnitsHertz})
{
}

NauticalUnits_t::NauticalUnits_t()
    : FixedSystem_t(L"Nautical",
                    {MeasurementSystemNautical, DistUnitsNauticalFeet, ElevationUnitsFeet,
                     DepthUnitsFeet, AreaUnitsStatute, TemperatureUnitsFahrenheit, WeightUnitsPound,
                     LiquidVolumeUnitsGallons, PressureUnitsPSI, FrequencyUnitsHertz})
{
}
// Only the name is set here; the constructor does not ask Units() for anything.
CustomUnits_t::CustomUnits_t() : NamedSystem_t(L"Custom") {}

// Nothing is cached in this and the following getters, so two calls can differ if the user changes
// a unit in between. Code that needs a consistent set should not assume the answers stay fixed.
DistUnitsTypes_t CustomUnits_t::DistanceUnitsType() const
{
    return Units().mDistance->Get();
}
ElevationUnits_t CustomUnits_t::ElevationUnitsType() const
{
    return Units().mElevation->Get();
}
DepthUnits_t CustomUnits_t::DepthUnitsType() const
{
    return Units().mDepth->Get();
}
AreaUnits_t CustomUnits_t::AreaUnitsType() const
{
    return Units().mArea->Get();
}
TemperatureUnits_t CustomUnits_t::TemperatureUnitsType() const
{
    return Units().mTemperature->Get();
}
WeightUnitsTypes_t CustomUnits_t::WeightUnitsType() const
{
    return Units().mWeight->Get();
}
LiquidVolumeUnits_t CustomUnits_t::LiquidVolumeUnitsType() const
{
    return Units().mLiquidVolume->Get();
}
PressureUnits_t CustomUnits_t::PressureUnitsType() const
{
    return Units().mPressure->Get();
}
FrequencyUnits_t CustomUnits_t::FrequencyUnitsType() const
{
    return Units().mFrequency->Get();
}

// Function-local statics are constructed once, even when threads race for the first call. That
// call also loads the four names.
const MeasurementSystemTable_t& MeasurementSystemTable()
{
    static const StatuteUnits_t statute;
    static const MetricUnits_t metric;
    static const NauticalUnits_t nautical;
    static const CustomUnits_t custom;
    // The table holds addresses, so it is declared after the systems; statics are destroyed in
    // reverse order, and the table therefore goes before what it points to.
    static const MeasurementSystemTable_t table{{MeasurementSystemStatute, &statute},
                                                {MeasurementSystemMetric, &metric},
                                                {MeasurementSystemNautical, &nautical},
                                                {MeasurementSystemCustom, &custom}};
    return table;
}
} // namespace mat
