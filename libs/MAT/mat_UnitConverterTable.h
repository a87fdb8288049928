#pragma once
// Every unit converter of the process: per quantity, one converter for each unit of its
// enumeration, built once and kept until the process ends. The returned converters are
// never null and stay valid. A unit without a converter throws glo::OutOfRange_t, except
// the nautical units of pace, which take the statute (feet) or metric (metres) pace.

#include "MAT/mat_UnitConverterIntf.h"
#include "MAT/mat_UnitTypes.h"

namespace mat
{
class UnitConverterTable_t
{
public:
    // Builds the tables of every quantity but dimension, grade and frequency, which are
    // built by their first look-up.
    UnitConverterTable_t();
    UnitConverterTable_t(const UnitConverterTable_t&) = delete;
    UnitConverterTable_t& operator=(const UnitConverterTable_t&) = delete;

    const UnitConverterIntf_t& AreaConverter(AreaUnits_t unit) const;
    const UnitConverterIntf_t& DepthConverter(DepthUnits_t unit) const;
    const UnitConverterIntf_t& DimensionConverter(DistUnitsTypes_t unit) const;
    const UnitConverterIntf_t& DistanceConverter(DistUnitsTypes_t unit) const;
    const UnitConverterIntf_t& ScaleDistanceConverter(DistUnitsTypes_t unit) const;
    const UnitConverterIntf_t& ElevationConverter(ElevationUnits_t unit) const;
    const UnitConverterIntf_t& LiquidFlowConverter(LiquidVolumeUnits_t unit) const;
    const UnitConverterIntf_t& LiquidVolumeConverter(LiquidVolumeUnits_t unit) const;
    const UnitConverterIntf_t& PaceConverter(DistUnitsTypes_t unit) const;
    const UnitConverterIntf_t& GradeConverter(GradeUnits_t unit) const;
    const UnitConverterIntf_t& SpeedConverter(DistUnitsTypes_t unit) const;
    const UnitConverterIntf_t& TemperatureConverter(TemperatureUnits_t unit) const;
    const UnitConverterIntf_t& WeightConverter(WeightUnitsTypes_t unit) const;
    const UnitConverterIntf_t& PressureConverter(PressureUnits_t unit) const;
    const UnitConverterIntf_t& FrequencyConverter(FrequencyUnits_t unit) const;
};

// The process-wide tables, made on the first call.
const UnitConverterTable_t& UnitConverterTable();
} // namespace mat
