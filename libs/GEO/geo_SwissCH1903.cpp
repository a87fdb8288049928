/*
 * Converts between latitude and longitude on a spheroid and Swiss grid metres in stages. Forward,
 * the latitude goes to a conformal sphere, the sphere is turned so that the origin lies on its
 * equator, and a Mercator projection gives metres; ToLatLon undoes these steps in reverse order.
 * The factors are worked out anew for each conversion because they depend on the spheroid.
 */
#include "GEO/geo_SwissCH1903.h"

#include "GEO/geo_GridText.h"

#include <cmath>

namespace geo
{
namespace
{
constexpr double scSwissCH1903QuarterPi = 0.7853981633974475;
// The central meridian in radians.
constexpr double scSwissCH1903Lon0 = 0.1298452240849837;
// The loop in ToLatLon counts from 1, so this allows nine passes.
constexpr int scSwissCH1903MaxEvaluations = 10;

RSOFactors_t SwissCH1903Factors(const Spheroid_t& spheroid)
{
    return RSOFactors_t(spheroid, SwissCH1903_t::mcLat0, SwissCH1903_t::mcK0);
}
} // namespace

// Scales the spheroid's isometric latitude by alpha, adds K and turns the result back into an
// angle. The HalfLogRatio term is the part due to the eccentricity; on a sphere it vanishes.
double SwissCH1903_t::LatAposphere(double latitude, const RSOFactors_t& factors,
                                   const Spheroid_t& spheroid)
{
    const double e = std::sqrt(spheroid.SquaredEccentricity());
    return 2.0 * (std::atan(std::exp(
                      factors.alpha * std::log(std::tan(scSwissCH1903QuarterPi + latitude / 2.0)) +
                      factors.K - factors.alpha * e * HalfLogRatio(e * std::sin(latitude)))) -
                  scSwissCH1903QuarterPi);
}

double SwissCH1903_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    const RSOFactors_t factors = SwissCH1903Factors(datum.Spheroid());
    const double lat = position.Lat().Value() / gcSemicirclesPerRadian;
    // On the central meridian l is 0, and so is the convergence.
    const double l =
        factors.alpha * (position.Lon().Value() / gcSemicirclesPerRadian - scSwissCH1903Lon0);
    return std::atan(std::sin(l) / (std::sin(lat) * std::cos(l) +
                                    std::cos(factors.b0) / std::sin(factors.b0) * std::cos(lat))) *
           gcDegreesPerRadian;
}

FloatPosition_t SwissCH1903_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                        double northing) const
{
    const RSOFactors_t factors = SwissCH1903Factors(spheroid);
    const double e = std::sqrt(spheroid.SquaredEccentricity());
    // At the false origin (600000, 200000) c is 1, so d, bo and lo are 0, b comes out as b0 and
    // the longitude as the central meridian. A huge northing overflows the exponential, and d
    // would then be infinity over infinity, hence the call of Finite.
    const double c = Finite(std::exp(2.0 * (northing - mcFalseNorthing) / factors.Rk));
    const double d = (c - 1.0) / (c + 1.0);
    const double bo = std::atan(d / std::sqrt(1.0 - d * d));
    const double lo = (easting - mcFalseEasting) / factors.Rk;
    const double x = std::cos(bo) * std::sin(lo);
    // Together with x, the point's coordinates in the equatorial plane once the sphere is turned
    // back by b0.
    const double o =
        std::cos(factors.b0) * std::cos(bo) * std::cos(lo) - std::sin(bo) * std::sin(factors.b0);
    const double b = std::atan(
        (std::cos(bo) * std::sin(factors.b0) * std::cos(lo) + std::sin(bo) * std::cos(factors.b0)) /
        std::sqrt(x * x + o * o));
    const double u = std::log(std::tan(scSwissCH1903QuarterPi + b / 2.0));
    // Half a metre on the ground, as an angle in radians.
    const double tolerance = 0.5 / spheroid.a;
    double latitude = b;
    // The eccentricity term needs the very latitude being sought, so each pass puts in the last
    // estimate, starting from the sphere's. The new value is stored before the loop ends, so the
    // final correction is kept; running out of passes is not an error.
    for (int i = 1; i < scSwissCH1903MaxEvaluations; ++i)
    {
        const double next = 2.0 * (std::atan(std::exp(e * HalfLogRatio(e * std::sin(latitude)) +
                                                      (u - factors.K) / factors.alpha)) -
                                   scSwissCH1903QuarterPi);
        const bool done = std::fabs(next - latitude) < tolerance;
        latitude = next;
        if (done)
            break;
    }
    return {Finite(latitude), std::atan(x / o) / factors.alpha + scSwissCH1903Lon0};
}

void SwissCH1903_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                               unsigned int& easting, unsigned int& northing) const
{
    const RSOFactors_t factors = SwissCH1903Factors(spheroid);
    const double b = LatAposphere(position.lat, factors, spheroid);
    const double l = factors.alpha * (position.lon - scSwissCH1903Lon0);
    const double h = std::cos(b) * std::sin(l);
    const double g =
        std::cos(factors.b0) * std::cos(b) * std::cos(l) + std::sin(factors.b0) * std::sin(b);
    // Points on the central meridian have l = 0, hence h = 0, lo = 0 and an easting of 600000.
    const double lo = std::atan(h / g);
    const double bo = std::atan(
        (std::cos(factors.b0) * std::sin(b) - std::sin(factors.b0) * std::cos(b) * std::cos(l)) /
        std::sqrt(h * h + g * g));
    easting = WholeMetres(factors.Rk * lo + mcFalseEasting);
    northing = WholeMetres(factors.Rk * HalfLogRatio(std::sin(bo)) + mcFalseNorthing);
}
} // namespace geo
