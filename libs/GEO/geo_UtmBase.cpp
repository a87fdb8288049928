/*
 * Projects latitude and longitude onto a transverse Mercator plane and back with truncated power
 * series. Both directions rest on the same meridian arc: the forward series adds to it, and the
 * inverse searches for the latitude whose arc matches the northing. Longitudes are differences
 * from a central meridian, and false eastings and northings are left to the callers. The grid
 * convergence and the lookup of grid letters stand apart from that path.
 */
#include "GEO/geo_UtmBase.h"

#include "GEO/geo_Grid.h"
#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <cmath>

namespace geo
{
namespace
{
// These four are 1/3!, 1/4!, 1/5! and 1/6!, the divisors of the series terms.
constexpr double scSixth = 0.16666666666666666;
constexpr double scTwentyFourth = 0.041666666666666664;
constexpr double scHundredTwentieth = 0.008333333333333333;
constexpr double scSevenHundredTwentieth = 0.001388888888888889;
// The footpoint search stops below half a metre or after this many arc evaluations.
constexpr int scMaxArcEvaluations = 10;
constexpr double scArcTolerance = 0.5;
} // namespace

double UtmBase_t::MeridionalDistance(const Spheroid_t& spheroid, double latitude) const
{
    // The third flattening, (a - b) / (a + b), in which the arc series converges quickly; a
    // flattening of 1/298.257 gives about 0.00168.
    const double n = spheroid.f / (2.0 - spheroid.f);
    const double n2 = n * n;
    const double c = std::cos(latitude);
    const double s = std::sin(latitude);
    // Double-angle identities give the sines of 2 and 4 times the latitude without further
    // trigonometric calls.
    const double sin2 = 2.0 * c * s;
    const double sin4 = 2.0 * (c * c - s * s) * sin2;
    return spheroid.a / (1.0 + n) *
           ((1.0 + n2 / 4.0 + n2 * n2 / 64.0) * latitude - 1.5 * n * (1.0 - n2 / 8.0) * sin2 +
            0.9375 * n2 * (1.0 - n2 / 4.0) * sin4);
}

void UtmBase_t::TrueCoords(const Spheroid_t& spheroid, double k0, const FloatPosition_t& position,
                           double& x, double& y) const
{
    const double e2 = spheroid.SquaredEccentricity();
    const double s = std::sin(position.lat);
    const double c = std::cos(position.lat);
    const double t = s / c;
    const double t2 = t * t;
    // The second eccentricity squared times the squared cosine. The n below is the radius of
    // curvature in the prime vertical, in metres, not the flattening n of MeridionalDistance.
    const double eta2 = e2 / (1.0 - e2) * c * c;
    const double n = spheroid.a / std::sqrt(1.0 - e2 * s * s);
    // The series runs in powers of this product, so position.lon must already be a small, wrapped
    // difference from the central meridian. Odd powers make x, even powers make y.
    const double a = position.lon * c;
    const double a2 = a * a;
    x = k0 * n *
        (a + (1.0 - t2 + eta2) * a2 * a * scSixth +
         (5.0 - 18.0 * t2 + t2 * t2 + 14.0 * eta2 - 58.0 * t2 * eta2) * a2 * a2 * a *
             scHundredTwentieth);
    y = k0 *
        (MeridionalDistance(spheroid, position.lat) +
         n * t *
             (a2 / 2.0 + (5.0 - t2 + 9.0 * eta2 + 4.0 * eta2 * eta2) * a2 * a2 * scTwentyFourth +
              (61.0 - 58.0 * t2 + t2 * t2 + 270.0 * eta2 - 330.0 * t2 * eta2) * a2 * a2 * a2 *
                  scSevenHundredTwentieth));
}

void UtmBase_t::TrueCoords(const Spheroid_t& spheroid, double k0, const FloatPosition_t& position,
                           int& x, int& y) const
{
    double fx = 0.0;
    double fy = 0.0;
    TrueCoords(spheroid, k0, position, fx, fy);
    x = static_cast<int>(std::lround(fx));
    y = static_cast<int>(std::lround(fy));
}

FloatPosition_t UtmBase_t::LatDeltaLon(const Spheroid_t& spheroid, double k0, double x,
                                       double y) const
{
    const double e2 = spheroid.SquaredEccentricity();
    const double b = spheroid.a * (1.0 - spheroid.f);
    // Dividing by k0 turns the grid distance back into true metres along the meridian.
    const double mt = y / k0;
    double p = mt / b;
    for (int evaluations = 0; evaluations < scMaxArcEvaluations; ++evaluations)
    {
        const double d = mt - MeridionalDistance(spheroid, p);
        // The correction is applied before the test, so the error left is far below the tolerance.
        // For an earth-like flattening a pass shrinks the residual more than a hundredfold, and
        // half a metre becomes a few millimetres.
        p += d / b;
        if (std::fabs(d) < scArcTolerance)
            break;
    }

    const double s = std::sin(p);
    const double c = std::cos(p);
    const double t = s / c;
    const double t2 = t * t;
    const double eta2 = e2 / (1.0 - e2) * c * c;
    const double n1 = spheroid.a / std::sqrt(1.0 - e2 * s * s);
    const double d = x / (k0 * n1);
    const double d2 = d * d;
    FloatPosition_t result;
    // The factor 1 + eta2 equals the prime vertical radius over the meridian radius, which is why
    // the latter is not computed.
    result.lat = p - (1.0 + eta2) * t *
                         (d2 / 2.0 -
                          (5.0 + 3.0 * t2 + eta2 - 4.0 * eta2 * eta2 - 9.0 * t2 * eta2) * d2 * d2 *
                              scTwentyFourth +
                          (61.0 + 90.0 * t2 + 46.0 * eta2 + 45.0 * t2 * t2 - 252.0 * t2 * eta2 -
                           3.0 * eta2 * eta2) *
                              d2 * d2 * d2 * scSevenHundredTwentieth);
    // Dividing by the cosine turns an arc along the parallel into a longitude difference, and
    // grows without bound towards the poles.
    result.lon = (d - (1.0 + 2.0 * t2 + eta2) * d2 * d * scSixth +
                  (5.0 + 28.0 * t2 + 24.0 * t2 * t2 + 6.0 * eta2 + 8.0 * t2 * eta2) * d2 * d2 * d *
                      scHundredTwentieth) /
                 c;
    return result;
}

double UtmBase_t::UtmConvergence(double deltaLon, double latitude, const Spheroid_t&)
{
    const double dl = WrapLongitude(deltaLon);
    const double c = std::cos(latitude);
    const double s = std::sin(latitude);
    const double t2 = s * s / (c * c);
    const double b = dl * dl * c * c;
    // Positive east of the central meridian in the north, with the sign reversed west of it or in
    // the south. One degree east at latitude 45 gives about 0.707 degrees.
    return dl * s * (1.0 + b / 3.0 + b * b * (2.0 - t2) / 15.0) * gcDegreesPerRadian;
}

double UtmBase_t::PositionConvergence(const Position_t& position, double centralMeridian,
                                      const Spheroid_t& spheroid)
{
    return UtmConvergence(position.Lon().Value() / gcSemicirclesPerRadian - centralMeridian,
                          position.Lat().Value() / gcSemicirclesPerRadian, spheroid);
}

wchar_t UtmBase_t::GridLetter(unsigned int index) const
{
    // The index is 1-based here but 0-based in GridIndex, so N is 13 here and 12 there. Zero, and
    // negative values cast to unsigned, are refused.
    if (index < 1 || index > mcZoneLetters.size())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return mcZoneLetters[index - 1];
}

unsigned int UtmBase_t::GridIndex(wchar_t letter) const
{
    const auto index = mcZoneLetters.find(letter);
    // TextError throws, so npos does not reach the cast.
    if (index == std::wstring::npos)
        TextError(L"%1$@ is not a valid grid letter.", std::wstring(1, letter), __FILE__, __LINE__);
    return static_cast<unsigned int>(index);
}
} // namespace geo
