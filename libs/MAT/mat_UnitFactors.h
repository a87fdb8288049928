#pragma once
// The lengths of the statute and nautical units in metres, for every conversion of the
// program (the unit converters, the map library's heights and depths).

namespace mat
{
inline constexpr double gcMetresPerFoot = 0.3048;
inline constexpr double gcMetresPerMile = 1609.344;
inline constexpr double gcMetresPerNauticalMile = 1852;
} // namespace mat
