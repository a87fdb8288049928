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

// The units of a fixed system.
struct FixedUnits_t
{
    MeasurementSystemType_t type;
    DistUnitsTypes_t distance;
    ElevationUnits_t elevation;
    DepthUnits_t depth;
    AreaUnits_t area;
    TemperatureUnits_t temperature;
    WeightUnitsTypes_t weight;
    LiquidVolumeUnits_t liquidVolume;
    PressureUnits_t pressure;
    FrequencyUnits_t frequency;
};

class FixedSystem_t : public NamedSystem_t
{
public:
    MeasurementSystemType_t Type() const override { return mUnits.type; }
    DistUnitsTypes_t DistanceUnitsType() const override { return mUnits.distance; }
    ElevationUnits_t ElevationUnitsType() const override { return mUnits.elevation; }
    DepthUnits_t DepthUnitsType() const override { return mUnits.depth; }
    AreaUnits_t AreaUnitsType() const override { return mUnits.area; }
    TemperatureUnits_t TemperatureUnitsType() const override { return mUnits.temperature; }
    WeightUnitsTypes_t WeightUnitsType() const override { return mUnits.weight; }
    LiquidVolumeUnits_t LiquidVolumeUnitsType() const override { return mUnits.liquidVolume; }
    PressureUnits_t PressureUnitsType() const override { return mUnits.pressure; }
    FrequencyUnits_t FrequencyUnitsType() const override { return mUnits.frequency; }

protected:
    FixedSystem_t(const wchar_t* nameKey, const FixedUnits_t& units)
        : NamedSystem_t(nameKey), mUnits(units)
    {
    }

private:
    FixedUnits_t mUnits;
};

// Feet and miles, Fahrenheit, pounds, US gallons, bar.
class StatuteUnits_t : public FixedSystem_t
{
public:
    StatuteUnits_t();
};

class MetricUnits_t : public FixedSystem_t
{
public:
    MetricUnits_t();
};

// Nautical miles with feet, otherwise statute but for psi.
class NauticalUnits_t : public FixedSystem_t
{
public:
    NauticalUnits_t();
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
