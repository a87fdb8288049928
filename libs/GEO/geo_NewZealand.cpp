/*
 * Converts between latitude and longitude and New Zealand grid metres with four polynomial series
 * about a fixed origin. FromLatLon turns the latitude difference into psi with mcA, joins it to
 * the longitude difference as a complex number and maps that to the plane with mcB. ToLatLon goes
 * back with mcC, refines the result against mcB and recovers the latitude with mcD. In the plane
 * the real part is north and the imaginary part east.
 */
#include "GEO/geo_NewZealand.h"

#include "GEO/geo_GridText.h"
#include "GEO/geo_UtmBase.h"

#include <cmath>
#include <iterator>

namespace geo
{
namespace
{
using Complex_t = std::complex<double>;

// The origin in radians.
constexpr double scNewZealandLat0 = -0.7155849933176744;
constexpr double scNewZealandLon0 = 3.019419605950187;
constexpr double scNewZealandMaxMetres = 10000000.0;

// mcA and mcD are a pair, latitude to psi and back, as are mcB and mcC for the plane; changing one
// alone breaks the round trip.
constexpr double mcA[]{0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                       -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
const Complex_t mcB[]{{0.7557853228, 0.0},        {0.249204646, 0.003371507},
                      {-0.001541739, 0.04105856}, {-0.10162907, 0.01727609},
                      {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
const Complex_t mcC[]{{1.3231270439, 0.0},         {-0.577245789, -0.007809598},
                      {0.508307513, -0.112208952}, {-0.15094762, 0.18200602},
                      {1.01418179, 1.64497696},    {1.9660549, 2.5127645}};
constexpr double mcD[]{1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                       0.007317,     0.0122,       0.00394,     -0.0013};
// The array sizes come from the initialisers, so a lost or added coefficient would otherwise
// compile and quietly change the results.
static_assert(std::size(mcA) == 10 && std::size(mcB) == 6 && std::size(mcC) == 6 &&
              std::size(mcD) == 9);

// The sum of coefficient n times x^n, n from 1.
template <class Value_t, class Coefficient_t, std::size_t N>
Value_t Power(const Coefficient_t (&coefficients)[N], Value_t x)
{
    // There is no constant term, so 0 maps to 0 and the origin lands exactly on the false easting
    // and northing.
    Value_t sum{};
    Value_t power = x;
    for (const Coefficient_t& c : coefficients)
    {
        sum += c * power;
        power *= x;
    }
    return sum;
}
} // namespace

double NewZealand_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    // Unlike the two conversions, this does use the datum's spheroid.
    return UtmBase_t::PositionConvergence(position, scNewZealandLon0, datum.Spheroid());
}

FloatPosition_t NewZealand_t::ToLatLon(const Spheroid_t&, double easting, double northing) const
{
    const Complex_t z((northing - mcFalseNorthing) / mcSemiMajorAxis,
                      (easting - mcFalseEasting) / mcSemiMajorAxis);
    // A first estimate only; the step below corrects it so that mcB maps it back to z more
    // closely.
    const Complex_t theta0 = Power(mcC, z);
    // One Newton step.
    Complex_t numerator = z;
    // Newton's step for B(theta) = z, rearranged as (z + sum of (n - 1) b t^n) / (sum of n b t^(n
    // - 1)), with t for theta0 and b for coefficient n. The denominator must therefore be added
    // before power is raised, and the numerator after.
    Complex_t denominator{};
    Complex_t power(1.0, 0.0);
    for (std::size_t n = 1; n <= std::size(mcB); ++n)
    {
        denominator += static_cast<double>(n) * mcB[n - 1] * power;
        power *= theta0;
        numerator += static_cast<double>(n - 1) * mcB[n - 1] * power;
    }
    const Complex_t theta = numerator / denominator;
    // Only the latitude was scaled and passed through a series of its own; the longitude
    // difference is plain radians.
    return {Finite(Power(mcD, theta.real()) / mcLatScale + scNewZealandLat0),
            Finite(theta.imag() + scNewZealandLon0)};
}

void NewZealand_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t&,
                              unsigned int& easting, unsigned int& northing) const
{
    const double psi = Power(mcA, (position.lat - scNewZealandLat0) * mcLatScale);
    const Complex_t zeta = Power(mcB, Complex_t(psi, position.lon - scNewZealandLon0));
    northing = WholeMetres(zeta.real() * mcSemiMajorAxis + mcFalseNorthing, scNewZealandMaxMetres);
    easting = WholeMetres(zeta.imag() * mcSemiMajorAxis + mcFalseEasting, scNewZealandMaxMetres);
}
} // namespace geo
