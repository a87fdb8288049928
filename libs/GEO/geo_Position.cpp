/*
 * Keeps a latitude and longitude in semicircles and converts them from and to degrees, radians and
 * direction vectors. Latitudes pass through CheckLat before they are stored, while longitudes need
 * no check because a whole turn fits the integer range.
 */
#include "GEO/geo_Position.h"

#include "GEO/geo_PositionWithAlt.h"

#include "GLO/glo_Exception.h"

#include <cmath>

namespace geo
{
namespace
{
void CheckLat(const Semicircle_t& lat)
{
    if (lat < gcMinLat || lat > gcMaxLat)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace

Position_t::Position_t(const Semicircle_t& lat, const Semicircle_t& lon) : mLat(lat), mLon(lon)
{
    CheckLat(lat);
}

Position_t::Position_t(const PositionWithAlt_t& position) : Position_t(position.Position()) {}

// Both atan2 calls depend only on ratios, so the vector needs no unit length: (0, 0, 5) gives
// latitude 90 degrees. The root is never negative, which keeps the latitude within a quarter turn
// of the equator.
Position_t::Position_t(const glo::Vector3_t& direction)
{
    LonRadians(std::atan2(direction.y, direction.x));
    LatRadians(
        std::atan2(direction.z, std::sqrt(direction.x * direction.x + direction.y * direction.y)));
}

void Position_t::Lat(const Semicircle_t& lat)
{
    // Checking before assigning keeps the old latitude when this throws.
    CheckLat(lat);
    mLat = lat;
}

void Position_t::LatDegrees(double degrees)
{
    Lat(ToSemicircle(degrees, 360.0, gcSemicirclesPerDegree));
}

void Position_t::LonDegrees(double degrees)
{
    mLon = ToSemicircle(degrees, 360.0, gcSemicirclesPerDegree);
}

void Position_t::LatRadians(double radians)
{
    Lat(ToSemicircle(radians, gcTwoPi, gcSemicirclesPerRadian));
}

void Position_t::LonRadians(double radians)
{
    mLon = ToSemicircle(radians, gcTwoPi, gcSemicirclesPerRadian);
}

glo::Vector3_t Position_t::Cartesian() const
{
    const double lat = mLat.Value() / gcSemicirclesPerRadian;
    const double lon = mLon.Value() / gcSemicirclesPerRadian;
    return {std::cos(lon) * std::cos(lat), std::cos(lat) * std::sin(lon), std::sin(lat)};
}
} // namespace geo
