/*
 * Projects latitude/longitude onto a cone touching the spheroid's surface at one latitude of
 * origin, and back. The object holds only the grid's own parameters, with angles in radians; each
 * conversion derives the cone constant n and the origin radius from the spheroid passed in, so one
 * grid serves any datum. Q and LatitudeOfT are the shared pair behind both directions, and
 * IndoEquat_t uses them too.
 */
#include "GEO/geo_LambertConical.h"

#include "GEO/geo_GridText.h"

#include <cmath>

namespace geo
{
namespace
{
constexpr double scLambertConicalQuarterPi = 0.7853981633974475;
constexpr double scLambertConicalHalfPi = 1.570796326794895;
constexpr int scLambertConicalMaxEvaluations = 10;

// The radius of the cone at the latitude of origin.
double OriginRadius(const Spheroid_t& spheroid, double latitudeOfOrigin, double scaleFactor)
{
    // The latitude of origin must not be 0, because the radius divides by its sine. A southern
    // origin gives a negative radius, which the conversions rely on.
    const double s = std::sin(latitudeOfOrigin);
    return spheroid.a / std::sqrt(1.0 - spheroid.SquaredEccentricity() * s * s) * scaleFactor *
           std::cos(latitudeOfOrigin) / s;
}
} // namespace

LambertConical_t::LambertConical_t(const Grids_t& id, const double& latitudeOfOrigin,
                                   const double& centralMeridian, const double& falseEasting,
                                   const double& falseNorthing, const double& scaleFactor)
    : mLatitudeOfOrigin(latitudeOfOrigin / gcDegreesPerRadian),
      mCentralMeridian(centralMeridian / gcDegreesPerRadian), mFalseEasting(falseEasting),
      mFalseNorthing(falseNorthing), mScaleFactor(scaleFactor), mId(id)
{
}

double LambertConical_t::Q(double latitude, double e)
{
    const double es = e * std::sin(latitude);
    // Q is 0 at the equator, positive to the north and negative to the south. With e = 0 the power
    // is 1 and the spherical formula remains.
    return std::log(std::tan(scLambertConicalQuarterPi + latitude / 2.0) *
                    std::pow((1.0 - es) / (1.0 + es), e / 2.0));
}

double LambertConical_t::LatitudeOfT(double t, const Spheroid_t& spheroid)
{
    const double e = std::sqrt(spheroid.SquaredEccentricity());
    // In radians, this is about half a metre along the ground.
    const double tolerance = 0.5 / spheroid.a;
    // The starting value is the exact answer for a sphere; the loop adds the effect of the
    // eccentricity.
    double latitude = scLambertConicalHalfPi - 2.0 * std::atan(t);
    // The start counts as the first evaluation, so at most nine passes follow. If they do not
    // settle, the last value is returned without an error.
    for (int i = 1; i < scLambertConicalMaxEvaluations; ++i)
    {
        const double es = e * std::sin(latitude);
        const double next = scLambertConicalHalfPi -
                            2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
        const bool done = std::fabs(next - latitude) <= tolerance;
        latitude = next;
        if (done)
            break;
    }
    return latitude;
}

double LambertConical_t::Convergence(const Position_t& position, const Datum_t&) const
{
    return WrapLongitude(position.Lon().Value() / gcSemicirclesPerRadian - mCentralMeridian) *
           std::sin(mLatitudeOfOrigin) * gcDegreesPerRadian;
}

FloatPosition_t LambertConical_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                           double northing) const
{
    const double e = std::sqrt(spheroid.SquaredEccentricity());
    const double n = std::sin(mLatitudeOfOrigin);
    const double rho0 = OriginRadius(spheroid, mLatitudeOfOrigin, mScaleFactor);
    // The signed distance from the cone's apex. For a southern origin y and rho0 are both
    // negative, so their ratio stays positive and the logarithm below is defined.
    const double y = rho0 - (northing - mFalseNorthing);
    const double theta = std::atan((easting - mFalseEasting) / y);
    // exp(Q) of the point; beyond the cone's apex or far away it is not finite.
    const double v =
        Finite(std::exp(Q(mLatitudeOfOrigin, e) - std::log(y / (rho0 * std::cos(theta))) / n));
    return {LatitudeOfT(1.0 / v, spheroid), theta / n + mCentralMeridian};
}

void LambertConical_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                  unsigned int& easting, unsigned int& northing) const
{
    const double e = std::sqrt(spheroid.SquaredEccentricity());
    const double n = std::sin(mLatitudeOfOrigin);
    const double rho0 = OriginRadius(spheroid, mLatitudeOfOrigin, mScaleFactor);
    // The cone radius at this latitude relative to the origin's. At the origin it is 1 and theta
    // is 0, which yields exactly the false easting and northing.
    const double r = std::exp(-n * (Q(position.lat, e) - Q(mLatitudeOfOrigin, e)));
    const double theta = n * (position.lon - mCentralMeridian);
    easting = WholeMetres(rho0 * r * std::sin(theta) + mFalseEasting);
    northing = WholeMetres(rho0 * (1.0 - r * std::cos(theta)) + mFalseNorthing);
}
} // namespace geo
