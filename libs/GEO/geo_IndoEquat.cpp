/*
 * Converts between latitude/longitude in radians and metres on an equatorial Mercator grid,
 * borrowing the isometric latitude Q and its inverse from LambertConical_t.
 */
#include "GEO/geo_IndoEquat.h"

#include "GEO/geo_GridText.h"
#include "GEO/geo_LambertConical.h"

#include <cmath>

namespace geo
{
namespace
{
// The central meridian in radians.
constexpr double scIndoEquatLon0 = 1.9198621771937605;
} // namespace

FloatPosition_t IndoEquat_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                      double northing) const
{
    // t stands for exp(-Q). At northing 900000 the exponent is 0, so t is 1 and the latitude comes
    // out as 0, the equator.
    const double t = std::exp((northing - mcFalseNorthing) / (-mcK0 * spheroid.a));
    return {LambertConical_t::LatitudeOfT(t, spheroid),
            (easting - mcFalseEasting) / mcK0 / spheroid.a + scIndoEquatLon0};
}

void IndoEquat_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                             unsigned int& easting, unsigned int& northing) const
{
    easting = WholeMetres((position.lon - scIndoEquatLon0) * spheroid.a * mcK0 + mcFalseEasting);
    northing = WholeMetres(
        spheroid.a * LambertConical_t::Q(position.lat, std::sqrt(spheroid.SquaredEccentricity())) *
            mcK0 +
        mcFalseNorthing);
}
} // namespace geo
