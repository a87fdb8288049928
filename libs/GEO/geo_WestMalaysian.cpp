/*
 * Converts between positions and metres on the skew grid. Writing goes from radians to the sphere
 * of the projection, on to metres along the skew axes, and then by a rotation through the skew
 * angle to the grid axes. Reading runs these steps backwards and finds the latitude by iteration.
 * The projection factors are built from the datum's spheroid in each conversion, so nothing is
 * kept between calls.
 */
#include "GEO/geo_WestMalaysian.h"

#include "GEO/geo_GridText.h"

#include <cmath>
#include <sstream>

namespace geo
{
namespace
{
// The central meridian in radians.
constexpr double scWestMalaysianLon0 = 1.8367224212556754;
// The skew angle, radians.
constexpr double scGamma = 0.6435011087932844;
constexpr double scWestMalaysianMaxMetres = 1000000.0;
constexpr unsigned int scMajorSquare = 500000;
constexpr unsigned int scMinorSquare = 100000;
constexpr unsigned int scSquaresPerRow = 5;
constexpr int scWestMalaysianMaxEvaluations = 10;

RSOFactors_t WestMalaysianFactors(const Spheroid_t& spheroid)
{
    return RSOFactors_t(spheroid, WestMalaysian_t::mcLat0, WestMalaysian_t::mcK0);
}

// The upper limit is exclusive: 1000000 is refused. The caller supplies the three texts, so that a
// message names the coordinate at fault.
double ReadBelowMillion(std::wistream& in, const wchar_t* missing, const wchar_t* negative,
                        const wchar_t* tooLarge)
{
    const double metres = ReadMetres(in, missing, negative);
    if (metres >= scWestMalaysianMaxMetres)
        TextError(tooLarge, __FILE__, __LINE__);
    return metres;
}
} // namespace

double WestMalaysian_t::LatComponent(double latitude, const RSOFactors_t& factors,
                                     const Spheroid_t& spheroid)
{
    return factors.alpha * IsometricLatitude(latitude, std::sqrt(spheroid.SquaredEccentricity())) +
           factors.K;
}

double WestMalaysian_t::LonComponent(double longitude, const RSOFactors_t& factors)
{
    // Positive to the west: a longitude east of the central meridian gives a negative value.
    // ToLatLon matches this by subtracting its angle from the meridian.
    return factors.alpha * (scWestMalaysianLon0 - longitude);
}

DescriptorWithAlt_t WestMalaysian_t::PosToDesc(const Position_t& position,
                                               const glo::Optional_t<double>& altitude,
                                               const Datum_t& datum) const
{
    return SquareText(*this, position, altitude, datum, PlainDigits);
}

PositionWithAlt_t WestMalaysian_t::DescToPos(const PosDescriptor_t& text,
                                             const glo::Optional_t<double>& altitude,
                                             const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    ReadZoneWord(in, 2, L"The zone must be 2 characters.");
    const double easting =
        ReadBelowMillion(in, L"Invalid or missing easting.", L"The easting must be positive.",
                         L"The easting must be less than 1000000.");
    const double northing =
        ReadBelowMillion(in, L"Invalid or missing northing.", L"The northing must be positive.",
                         L"The northing must be less than 1000000.");
    return PositionFromDatum(ToLatLon(datum.Spheroid(), easting, northing), altitude, datum);
}

double WestMalaysian_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    const RSOFactors_t factors = WestMalaysianFactors(datum.Spheroid());
    const double q =
        LatComponent(position.Lat().Value() / gcSemicirclesPerRadian, factors, datum.Spheroid());
    const double l = LonComponent(position.Lon().Value() / gcSemicirclesPerRadian, factors);
    // The arctangent is measured from the skew axis, and adding scGamma refers it to the grid
    // axes. Where q and l are both 0 it is atan(-0.75) = -0.6435, and the sum is 0.
    return (std::atan(mcTanGamma / (std::cosh(q) * std::cos(l)) - std::tanh(q) * std::tan(l)) +
            scGamma) *
           gcDegreesPerRadian;
}

FloatPosition_t WestMalaysian_t::ToLatLon(const Spheroid_t& spheroid, double easting,
                                          double northing) const
{
    const RSOFactors_t factors = WestMalaysianFactors(spheroid);
    const double e2 = spheroid.SquaredEccentricity();
    const double e = std::sqrt(e2);
    // The skew offsets are the easting offset already rotated: 0.8 * 804671.3 = 643737.04 and 0.6
    // * 804671.3 = 482802.78. These two lines therefore subtract mcERectOffset from the easting
    // and turn the result back onto the skew axes.
    const double v = (mcCosGamma * easting - mcSinGamma * northing - mcYSkewOffset) / factors.Rk;
    const double u = (mcSinGamma * easting + mcCosGamma * northing + mcXSkewOffset) / factors.Rk;
    // The metres arrive unchecked, and sinh overflows once v passes about 710, so the result goes
    // through Finite before use.
    const double s = Finite(std::sinh(v));
    const double h = (mcCosGamma * std::sin(u) - mcSinGamma * s) / std::sqrt(s * s + 1.0);
    const double psi = (HalfLogRatio(h) - factors.K) / factors.alpha;
    // In radians, about half a metre along the meridian.
    const double tolerance = 0.5 / spheroid.a;
    double latitude = Finite(psi);
    // Newton's method on the isometric latitude, starting from its value on a sphere. The loop
    // makes at most nine steps, and the last value is used even if the tolerance was not reached.
    for (int i = 1; i < scWestMalaysianMaxEvaluations; ++i)
    {
        const double sin = std::sin(latitude);
        const double next = latitude + (psi - IsometricLatitude(latitude, e)) *
                                           (1.0 - e2 * sin * sin) * std::cos(latitude) / (1.0 - e2);
        const bool done = std::fabs(next - latitude) < tolerance;
        latitude = next;
        if (done)
            break;
    }
    return {latitude, scWestMalaysianLon0 -
                          std::atan((-mcSinGamma * std::sin(u) - mcCosGamma * s) / std::cos(u)) /
                              factors.alpha};
}

void WestMalaysian_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                 std::wstring& zone, unsigned int& easting,
                                 unsigned int& northing) const
{
    const RSOFactors_t factors = WestMalaysianFactors(spheroid);
    const double q = LatComponent(position.lat, factors, spheroid);
    const double l = LonComponent(position.lon, factors);
    const double u = factors.Rk * std::atan((mcCosGamma * std::sinh(q) - mcSinGamma * std::sin(l)) /
                                            std::cos(l));
    const double h = (-mcSinGamma * std::sinh(q) - mcCosGamma * std::sin(l)) / std::cosh(q);
    const double v = factors.Rk * HalfLogRatio(h);
    // Rounded first: a value just below 0 is written 0.
    easting = WholeMetres(std::round(mcCosGamma * v + mcSinGamma * u + mcERectOffset),
                          scWestMalaysianMaxMetres);
    // When this northing is out of range, easting has already been overwritten but zone has not.
    northing = WholeMetres(std::round(mcCosGamma * u - mcSinGamma * v), scWestMalaysianMaxMetres);
    // The first letter picks the 500 km square, the second the 100 km square inside it, both in
    // rows of five from the south-west. Easting 612345 and northing 234567 give index 0 * 5 + 1 =
    // 1, W, then 2 * 5 + 1 = 11, M.
    zone = {mcGridLetters[((northing / scMajorSquare) % scSquaresPerRow) * scSquaresPerRow +
                          (easting / scMajorSquare) % scSquaresPerRow],
            mcGridLetters[((northing % scMajorSquare) / scMinorSquare) * scSquaresPerRow +
                          (easting % scMajorSquare) / scMinorSquare]};
}
} // namespace geo
