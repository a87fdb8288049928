// A position from latitude and longitude in degrees, for the GEO tests.
#pragma once

#include "GEO/geo_Position.h"

namespace geo::test
{
inline Position_t At(double lat, double lon)
{
    Position_t p;
    p.LatDegrees(lat);
    p.LonDegrees(lon);
    return p;
}
} // namespace geo::test
