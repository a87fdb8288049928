/*
 * Derives the sphere constants once from the spheroid and origin, using the two logarithmic
 * helpers for the latitude terms.
 */
#include "GEO/geo_RSOFactors.h"

#include "GEO/geo_Semicircle.h"

#include <cmath>

namespace geo
{
// Finite only for x strictly between -1 and 1, so IsometricLatitude has no finite value at a pole.
double HalfLogRatio(double x)
{
    return 0.5 * std::log((1.0 + x) / (1.0 - x));
}

double IsometricLatitude(double latitude, double e)
{
    return HalfLogRatio(std::sin(latitude)) - e * HalfLogRatio(e * std::sin(latitude));
}

RSOFactors_t::RSOFactors_t(const Spheroid_t& spheroid, double latitudeOfOrigin, double scaleFactor)
    : phi0(latitudeOfOrigin / gcDegreesPerRadian), k0(scaleFactor)
{
    const double e2 = spheroid.SquaredEccentricity();
    const double cos0 = std::cos(phi0);
    const double sin0 = std::sin(phi0);
    alpha = std::sqrt(1.0 + cos0 * cos0 * cos0 * cos0 * e2 / (1.0 - e2));
    const double w = std::sqrt(1.0 - e2 * sin0 * sin0);
    // The geometric mean of the two principal radii.
    const double R = std::sqrt((1.0 - e2) * spheroid.a / (w * w * w) * spheroid.a / w);
    // The ratio c is at least 1 in exact arithmetic, and the last logarithm below is its inverse
    // hyperbolic cosine.
    const double c = R * alpha / (spheroid.a / w * cos0);
    K = -alpha * IsometricLatitude(phi0, std::sqrt(e2)) + std::log(std::sqrt(c * c - 1.0) + c);
    const double s = sin0 / alpha;
    // This is the arcsine of s; with e2 = 0, alpha is 1 and b0 equals phi0.
    b0 = std::atan(s / std::sqrt(1.0 - s * s));
    Rk = R * k0;
}
} // namespace geo
