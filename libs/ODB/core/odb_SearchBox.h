#pragma once
// Boxes around circles on the earth, for asking a spatial index for candidates.

#include "GEO/geo_Box.h"

namespace odb
{
// The smallest box holding every position within the given arc (semicircles) of the centre
// on the sphere: the whole circle of longitudes once the arc reaches a pole.
geo::Box_t BoxAround(const geo::Position_t& centre, double radius);

// The candidates' box of a search for positions less than the radius (semicircles, turned
// into metres with geo::gcMetresPerSemicircle) from the centre in geo::Vector_t's metres: the arc
// is widened by 1 %, since the ellipsoid's distances run up to 0.7 % below the sphere's.
geo::Box_t MetricSearchBox(const geo::Position_t& centre, double radius);

// Latitudes -2^30 to 2^30, longitudes -2^31 to 2^31 - 1: every position.
geo::Box_t WorldBox();
} // namespace odb
