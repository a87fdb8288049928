#pragma once
// Measurement systems: a unit per quantity (grade belongs to none). Statute, metric and
// nautical are fixed sets; the custom system answers with the user's current units.

#include "MAT/mat_UnitTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace mat
{
// Stored in the settings: never renumber.
enum MeasurementSystemType_t : std::int32_t
{
    MeasurementSystemStatute = 0,
    MeasurementSystemMetric = 1,
    MeasurementSystemNautical = 2,
    MeasurementSystemCustom = 3
};

class MeasurementSystemIntf_t
{
public:
    virtual ~MeasurementSystemIntf_t() = default;

    // The localized display name.
    virtual const std::wstring& Name() const = 0;
    // Makes this system the user's.
    virtual void Select() const = 0;
    virtual MeasurementSystemType_t Type() const = 0;
    virtual DistUnitsTypes_t DistanceUnitsType() const = 0;
    virtual ElevationUnits_t ElevationUnitsType() const = 0;
    virtual DepthUnits_t DepthUnitsType() const = 0;
    virtual AreaUnits_t AreaUnitsType() const = 0;
    virtual TemperatureUnits_t TemperatureUnitsType() const = 0;
    virtual WeightUnitsTypes_t WeightUnitsType() const = 0;
    virtual LiquidVolumeUnits_t LiquidVolumeUnitsType() const = 0;
    virtual PressureUnits_t PressureUnitsType() const = 0;
    virtual FrequencyUnits_t FrequencyUnitsType() const = 0;
};

using MeasurementSystemTable_t = std::map<MeasurementSystemType_t, const MeasurementSystemIntf_t*>;

// The four systems by type, made on the first call.
const MeasurementSystemTable_t& MeasurementSystemTable();
} // namespace mat
