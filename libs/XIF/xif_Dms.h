#pragma once
// Degrees, minutes and seconds as EXIF keeps a latitude or longitude: three unsigned
// rationals.
#include "GEO/geo_Semicircle.h"

#include <cstdint>
#include <utility>

namespace xif
{
using URational_t = std::pair<std::uint32_t, std::uint32_t>;

struct Dms_t
{
    URational_t mDegrees;
    URational_t mMinutes;
    URational_t mSeconds;

    bool operator==(const Dms_t&) const = default;
};

// Degrees to semicircles, truncated toward zero.
inline std::int32_t DegreesToSemicircles(double degrees)
{
    return static_cast<std::int32_t>(degrees * geo::gcSemicirclesPerDegree);
}

// The absolute value as (degrees, 1), (minutes, 1), (seconds x 100 rounded down, 100).
Dms_t DegreesToDms(double degrees);
// Degrees from the three rationals; an entry with denominator 0 counts 0.
double DmsToDegrees(const Dms_t& dms);
} // namespace xif
