/*
 * Measures the arc between two points from their unit vectors and corrects it for flattening. Both
 * Distance forms and the Semidiff_t constructor go through CorrectedArc, which adds Perturbation
 * to the arc on the sphere; they differ in the unit they scale it to. NorthEast stands apart and
 * gives local directions at a point.
 */
#include "GEO/geo_GreatCircle.h"

#include "GEO/geo_VectorMath.h"

#include <cmath>

namespace geo
{
namespace
{
constexpr double scFlattening = 0.0033528106647474805;
constexpr double scMinSine = 0.00290435536;

// The flattened arc between two unit vectors, in radians.
double CorrectedArc(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    // atan2 of sine and cosine stays accurate near 0 and pi, where an arc cosine loses digits.
    const double sigma = std::atan2(Length(Cross(a, b)), Dot(a, b));
    return sigma + Perturbation(a.z, b.z, sigma);
}
} // namespace

double Perturbation(double z1, double z2, double sigma)
{
    // The sine is never above the arc: a short arc needs neither.
    if (sigma >= 0 && sigma <= scMinSine)
        return 0;
    const double c = std::cos(sigma);
    const double s = std::sin(sigma);
    // Also catches arcs close to pi, where 1 + c nears zero and p would blow up.
    if (s <= scMinSine)
        return 0;
    // From equator to pole, z1 = 0, z2 = 1 and sigma = pi/2 give p = q = 1 and about -0.00263
    // radians, 16.8 km less than on the sphere.
    const double p = (z1 + z2) * (z1 + z2) / (1 + c);
    const double q = (z1 - z2) * (z1 - z2) / (1 - c);
    return (3 * s * (p - q) - sigma * (p + q)) * 0.25 * scFlattening;
}

double Distance(const Position_t& a, const Position_t& b)
{
    return Distance(a.Cartesian(), b.Cartesian());
}

double Distance(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    return CorrectedArc(a, b) * gcEarthRadius;
}

// p must not be the object passed as north or east: both are cleared before p is read.
void NorthEast(const glo::Vector3_t& p, glo::Vector3_t& north, glo::Vector3_t& east)
{
    north = glo::Vector3_t();
    east = glo::Vector3_t();
    const double h2 = 1 - p.z * p.z;
    const double h = h2 < 0 ? 0 : std::sqrt(h2);
    if (h < gcNearZero)
    {
        east = {1, 0, 0};
        north = {0, p.z, 0};
        return;
    }
    east = {-p.y / h, p.x / h, 0};
    north = {-(p.x / h) * p.z, -(p.y / h) * p.z, h};
}

Semidiff_t::Semidiff_t(const Position_t& a, const Position_t& b)
    : mValue(static_cast<std::uint32_t>(static_cast<std::int64_t>(
          CorrectedArc(a.Cartesian(), b.Cartesian()) * gcEarthRadius / gcMetresPerSemicircle)))
{
}
} // namespace geo
