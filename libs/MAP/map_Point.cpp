/*
 * Converts map-plane points between doubles and the two integer position types, and compares,
 * moves and turns them in between. Arithmetic stays in doubles; fractions are dropped when a
 * position is made, where both conversions go through one helper that rounds and clamps each
 * coordinate.
 */
#include "MAP/map_Point.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace map
{
namespace
{
// Converting a double outside the 32-bit range to an integer is undefined, so the value is
// clamped while it is still a double.
std::int32_t RoundedSemicircles(double value, double lowest, double highest)
{
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded <= lowest)
        return static_cast<std::int32_t>(lowest);
    if (rounded >= highest)
        return static_cast<std::int32_t>(highest);
    return static_cast<std::int32_t>(rounded);
}

constexpr double gcLowestSemicircle = std::numeric_limits<std::int32_t>::min();
constexpr double gcHighestSemicircle = std::numeric_limits<std::int32_t>::max();
constexpr double gcSouthPole = -0x40000000;
constexpr double gcNorthPole = 0x40000000;
} // namespace

Point_t::Point_t(const geo::Position_t& position)
    : mX(position.Lon().Value()), mY(position.Lat().Value())
{
}

Point_t::Point_t(const scposn_type& position) : mX(position.lon), mY(position.lat) {}

Point_t& Point_t::X(const double& x)
{
    mX = x;
    return *this;
}

Point_t& Point_t::Y(const double& y)
{
    mY = y;
    return *this;
}

bool Point_t::Equals(const Point_t& other) const
{
    return mX == other.mX && mY == other.mY;
}

Point_t& Point_t::Translate(const double& dx, const double& dy)
{
    mX += dx;
    mY += dy;
    return *this;
}

// Both offsets are taken before mX changes, since the new mY needs the old x. With s = 1 and c =
// 0, a quarter turn, (1, 0) about (0, 0) becomes (0, -1).
Point_t& Point_t::Rotate(const Point_t& centre, const double& s, const double& c)
{
    const double dx = mX - centre.mX;
    const double dy = mY - centre.mY;
    mX = centre.mX + c * dx + s * dy;
    mY = centre.mY + c * dy - s * dx;
    return *this;
}

Point_t::operator geo::Position_t() const
{
    return geo::Position_t(
        geo::Semicircle_t(RoundedSemicircles(mY, gcSouthPole, gcNorthPole)),
        geo::Semicircle_t(RoundedSemicircles(mX, gcLowestSemicircle, gcHighestSemicircle)));
}

Point_t::operator scposn_type() const
{
    return scposn_type{RoundedSemicircles(mY, gcLowestSemicircle, gcHighestSemicircle),
                       RoundedSemicircles(mX, gcLowestSemicircle, gcHighestSemicircle)};
}
} // namespace map
