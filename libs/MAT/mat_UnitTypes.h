#pragma once
// The unit enumerations of the measured quantities. Their numbers are stored in the
// settings: never renumber them.

#include <cstdint>

namespace mat
{
// Distance, scale distance, dimension, pace and speed.
enum DistUnitsTypes_t : std::int32_t
{
    DistUnitsStatute = 0,
    DistUnitsMetric = 1,
    DistUnitsNauticalFeet = 2,
    DistUnitsNauticalMeters = 3
};

enum AreaUnits_t : std::int32_t
{
    AreaUnitsStatute = 0,
    AreaUnitsMetric = 1,
    AreaUnitsAcres = 2,
    AreaUnitsHectares = 3
};

enum DepthUnits_t : std::int32_t
{
    DepthUnitsFeet = 0,
    DepthUnitsMeters = 1,
    DepthUnitsFathoms = 2
};

enum ElevationUnits_t : std::int32_t
{
    ElevationUnitsFeet = 0,
    ElevationUnitsMeters = 1
};

// Liquid volume and liquid flow.
enum LiquidVolumeUnits_t : std::int32_t
{
    LiquidVolumeUnitsGallons = 0,
    LiquidVolumeUnitsLiters = 1,
    LiquidVolumeUnitsImperialGallons = 2
};

enum TemperatureUnits_t : std::int32_t
{
    TemperatureUnitsCelsius = 0,
    TemperatureUnitsFahrenheit = 1
};

enum WeightUnitsTypes_t : std::int32_t
{
    WeightUnitsKilogram = 0,
    WeightUnitsPound = 1
};

enum PressureUnits_t : std::int32_t
{
    PressureUnitsPascal = 0,
    PressureUnitsBar = 1,
    PressureUnitsPSI = 2,
    PressureUnitsATM = 3
};

enum GradeUnits_t : std::int32_t
{
    GradeUnitsPercentage = 0,
    GradeUnitsDegree = 1,
    GradeUnitsPermil = 2
};

enum FrequencyUnits_t : std::int32_t
{
    FrequencyUnitsHertz = 0
};
} // namespace mat
