/*
 * Converts between decimal degrees and three unsigned rationals, which hold no sign: whoever
 * writes them keeps the hemisphere apart.
 */
#include "XIF/xif_Dms.h"

#include <cmath>

namespace xif
{
namespace
{
double Quotient(const URational_t& value)
{
    return value.second == 0 ? 0.0 : double(value.first) / double(value.second);
}
} // namespace

Dms_t DegreesToDms(double degrees)
{
    const double d = std::fabs(degrees);
    const double deg = std::floor(d);
    const double m = (d - deg) * 60.0;
    const double min = std::floor(m);
    // Hundredths of a second: 10.5078125 degrees leave 30.46875 minutes, and 0.46875 * 6000 rounds
    // down to 2812, read as 28.12 seconds.
    const double s = std::floor((m - min) * 60.0 * 100.0);
    return Dms_t{{static_cast<std::uint32_t>(deg), 1},
                 {static_cast<std::uint32_t>(min), 1},
                 {static_cast<std::uint32_t>(s), 100}};
}

double DmsToDegrees(const Dms_t& dms)
{
    return Quotient(dms.mDegrees) + Quotient(dms.mMinutes) / 60.0 + Quotient(dms.mSeconds) / 3600.0;
}
} // namespace xif
