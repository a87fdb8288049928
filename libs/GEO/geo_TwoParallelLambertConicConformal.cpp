/*
 * Projects between a spheroid and a cone defined by two standard parallels. Cone derives the
 * exponent n, the scaled radius aF and the origin's radius rho0 from the spheroid; ToLatLon and
 * FromLatLon both start from it, which keeps them inverse to each other. Points are handled as a
 * radius from the cone's apex and an angle from the central meridian.
 */
#include "GEO/geo_TwoParallelLambertConicConformal.h"

#include "GEO/geo_GridText.h"
#include "GEO/geo_LambertConical.h"

namespace geo
{
namespace
{
// A value of 999999.5 would round to 1000000, one past the largest coordinate.
constexpr double scLambertMaxMetres = 999999.5;

// The radius of a parallel as a share of the equatorial radius: 1 at the equator, falling towards
// 0 at the poles.
double M(double latitude, double e2)
{
    const double s = std::sin(latitude);
    return std::cos(latitude) / std::sqrt(1.0 - e2 * s * s);
}

double T(double latitude, double e)
{
    return std::exp(-LambertConical_t::Q(latitude, e));
}

// A value just below 0 is written 0.
unsigned int Metres(double metres)
{
    // For example, -0.3 becomes 0, while -0.5 goes on unchanged and is refused.
    return WholeMetres(metres > -0.5 && metres < 0.0 ? 0.0 : metres, scLambertMaxMetres);
}
} // namespace

TwoParallelLambertConicConformal_t::TwoParallelLambertConicConformal_t(
    const Grids_t& id, double latitudeOfOrigin, double centralMeridian, double firstParallel,
    double secondParallel, double falseEasting, double falseNorthing)
    : mId(id), mLatitudeOfOrigin(latitudeOfOrigin / gcDegreesPerRadian),
      mCentralMeridian(centralMeridian / gcDegreesPerRadian),
      mFirstParallel(firstParallel / gcDegreesPerRadian),
      mSecondParallel(secondParallel / gcDegreesPerRadian), mFalseEasting(falseEasting),
      mFalseNorthing(falseNorthing)
{
}

TwoParallelLambertConicConformal_t::Cone_t
TwoParallelLambertConicConformal_t::Cone(const Spheroid_t& spheroid) const
{
    const double e2 = spheroid.SquaredEccentricity();
    const double e = std::sqrt(e2);
    const double m1 = M(mFirstParallel, e2);
    const double t1 = T(mFirstParallel, e);
    // The two parallels must differ: equal ones would give 0 / 0 here.
    const double n = (std::log(m1) - std::log(M(mSecondParallel, e2))) /
                     (std::log(t1) - std::log(T(mSecondParallel, e)));
    // Chosen so that the radius at the first parallel, aF * t1^n, equals a * m1 / n.
    const double aF = spheroid.a * m1 / (n * std::pow(t1, n));
    return {n, aF, aF * std::pow(T(mLatitudeOfOrigin, e), n)};
}

double TwoParallelLambertConicConformal_t::Convergence(const Position_t& position,
                                                       const Datum_t&) const
{
    // The sine of the latitude of origin stands in for n, so neither a cone nor the spheroid is
    // needed.
    return WrapLongitude(position.Lon().Value() / gcSemicirclesPerRadian - mCentralMeridian) *
           sin_lato() * gcDegreesPerRadian;
}

FloatPosition_t TwoParallelLambertConicConformal_t::ToLatLon(const Spheroid_t& spheroid,
                                                             double easting, double northing) const
{
    const Cone_t cone = Cone(spheroid);
    const double x = easting - mFalseEasting;
    // Measured from the apex, so it shrinks northwards. At the false origin x is 0 and y is rho0;
    // t is then that of the latitude of origin, and the longitude is the central meridian.
    const double y = cone.rho0 - (northing - mFalseNorthing);
    const double t = Finite(std::pow(std::sqrt(x * x + y * y) / cone.aF, 1.0 / cone.n));
    return {LambertConical_t::LatitudeOfT(t, spheroid),
            std::atan(x / y) / cone.n + mCentralMeridian};
}

void TwoParallelLambertConicConformal_t::FromLatLon(const FloatPosition_t& position,
                                                    const Spheroid_t& spheroid,
                                                    unsigned int& easting,
                                                    unsigned int& northing) const
{
    const Cone_t cone = Cone(spheroid);
    const double rho =
        cone.aF * std::pow(T(position.lat, std::sqrt(spheroid.SquaredEccentricity())), cone.n);
    const double theta = cone.n * (position.lon - mCentralMeridian);
    easting = Metres(rho * std::sin(theta) + mFalseEasting);
    northing = Metres(cone.rho0 - rho * std::cos(theta) + mFalseNorthing);
}
} // namespace geo
