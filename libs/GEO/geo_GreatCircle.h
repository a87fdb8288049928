#pragma once
// Great-circle measures on the sphere of the WGS 84 equatorial radius, with a first-order
// correction for the flattening of the ellipsoid.

#include "GEO/geo_Position.h"
#include "GLO/glo_Vector3.h"

namespace geo
{
inline constexpr double gcEarthRadius = 6378137.0;
// The length of one semicircle of arc on that sphere.
inline constexpr double gcMetresPerSemicircle = 0.009330691929342794;
// One millimetre of arc on that sphere: below it a cross product or a horizontal component
// counts as zero.
inline constexpr double gcNearZero = 1.567855942887398e-10;

// The distance in metres, flattening included.
double Distance(const Position_t& a, const Position_t& b);
// The same between the points' unit vectors (Position_t::Cartesian), for callers that measure
// from one point to many.
double Distance(const glo::Vector3_t& a, const glo::Vector3_t& b);

// The unit north and east directions at the point p of the unit sphere; at a pole, fixed
// directions (east along x).
void NorthEast(const glo::Vector3_t& p, glo::Vector3_t& north, glo::Vector3_t& east);

// The flattening correction in radians (Andoyer) of an arc of sigma radians between points
// whose unit vectors have the z components z1 and z2; 0 for arcs within about 18.5 km of
// nothing or of a half circle.
double Perturbation(double z1, double z2, double sigma);
} // namespace geo
