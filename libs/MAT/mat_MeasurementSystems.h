#pragma once
// The four measurement systems of the table.

#include "MAT/mat_MeasurementSystem.h"

namespace mat
{
// A system whose units are given by its class; Select makes it the user's.
class NamedSystem_t : public MeasurementSystemIntf_t
{
public:
    const std::wstring& Name() const override { return mName; }
    void Select() const override;

protected:
    // The name is the localized text of the key in the table "MAT".
    explicit NamedSystem_t(const wchar_t* nameKey);

private:
    std::wstring mName;
};

// Feet and miles, Fahrenheit, pounds, US gallons, bar.
class StatuteUnits_t : public NamedSystem_t
{
public:
    StatuteUnits_t();
    MeasurementSystemType_t Type() const override { return MeasurementSystemStatute; }
    DistUnitsTypes_t DistanceUnitsType() const override { return DistUnitsStatute; }
    ElevationUnits_t ElevationUnitsType() const override { return ElevationUnitsFeet; }
    DepthUnits_t DepthUnitsType() const override { return DepthUnitsFeet; }
    AreaUnits_t AreaUnitsType() const override { return AreaUnitsStatute; }
    TemperatureUnits_t TemperatureUnitsType() const override { return TemperatureUnitsFahrenheit; }
    WeightUnitsTypes_t WeightUnitsType() const override { return WeightUnitsPound; }
    LiquidVolumeUnits_t LiquidVolumeUnitsType() const override { return LiquidVolumeUnitsGallons; }
    PressureUnits_t PressureUnitsType() const override { return PressureUnitsBar; }
    FrequencyUnits_t FrequencyUnitsType() const override { return FrequencyUnitsHertz; }
};

class MetricUnits_t : public NamedSystem_t
{
public:
    MetricUnits_t();
    MeasurementSystemType_t Type() const override { return MeasurementSystemMetric; }
    DistUnitsTypes_t DistanceUnitsType() const override { return DistUnitsMetric; }
    ElevationUnits_t ElevationUnitsType() const override { return ElevationUnitsMeters; }
    DepthUnits_t DepthUnitsType() const override { return DepthUnitsMeters; }
    AreaUnits_t AreaUnitsType() const override { return AreaUnitsMetric; }
    TemperatureUnits_t TemperatureUnitsType() const override { return TemperatureUnitsCelsius; }
    WeightUnitsTypes_t WeightUnitsType() const override { return WeightUnitsKilogram; }
    LiquidVolumeUnits_t LiquidVolumeUnitsType() const override { return LiquidVolumeUnitsLiters; }
    PressureUnits_t PressureUnitsType() const override { return PressureUnitsPascal; }
    FrequencyUnits_t FrequencyUnitsType() const override { return FrequencyUnitsHertz; }
};

// Nautical miles with feet, otherwise statute but for psi.
class NauticalUnits_t : public NamedSystem_t
{
public:
    NauticalUnits_t();
    MeasurementSystemType_t Type() const override { return MeasurementSystemNautical; }
    DistUnitsTypes_t DistanceUnitsType() const override { return DistUnitsNauticalFeet; }
    ElevationUnits_t ElevationUnitsType() const override { return ElevationUnitsFeet; }
    DepthUnits_t DepthUnitsType() const override { return DepthUnitsFeet; }
    AreaUnits_t AreaUnitsType() const override { return AreaUnitsStatute; }
    TemperatureUnits_t TemperatureUnitsType() const override { return TemperatureUnitsFahrenheit; }
    WeightUnitsTypes_t WeightUnitsType() const override { return WeightUnitsPound; }
    LiquidVolumeUnits_t LiquidVolumeUnitsType() const override { return LiquidVolumeUnitsGallons; }
    PressureUnits_t PressureUnitsType() const override { return PressureUnitsPSI; }
    FrequencyUnits_t FrequencyUnitsType() const override { return FrequencyUnitsHertz; }
};

// The units the user holds at the moment of each call (mat::Units()).
class CustomUnits_t : public NamedSystem_t
{
public:
    CustomUnits_t();
    MeasurementSystemType_t Type() const override { return MeasurementSystemCustom; }
    DistUnitsTypes_t DistanceUnitsType() const override;
    ElevationUnits_t ElevationUnitsType() const override;
    DepthUnits_t DepthUnitsType() const override;
    AreaUnits_t AreaUnitsType() const override;
    TemperatureUnits_t TemperatureUnitsType() const override;
    WeightUnitsTypes_t WeightUnitsType() const override;
    LiquidVolumeUnits_t LiquidVolumeUnitsType() const override;
    PressureUnits_t PressureUnitsType() const override;
    FrequencyUnits_t FrequencyUnitsType() const override;
};
} // namespace mat
