#pragma once
// Elevation values of the engine's DEM reader as the map hands them out.

#include "GLO/glo_Optional.h"

#include <cstdint>

namespace mpl
{
// An elevation of the DEM reader (1/256 m) in metres; unknown for the engine's two no-value
// codes (-2147483648 and -2147483647).
glo::Optional_t<double> DemElevationMeters(std::int32_t elevation);
// A level limit of the DEM (in the DEM's unit) in 1/256 m. Feet are converted by the engine's
// fixed-point factor 19975 / 65536 (0.3048 cut to 16 bits), rounded half away from zero.
std::int32_t DemLimitToQ8(std::int32_t value, bool metres);
} // namespace mpl
