#pragma once
// A position on WGS 84: latitude then longitude in semicircles. The latitude always lies
// within -2^30 to 2^30; any longitude is valid, -2^31 standing for 180 degrees east and west.

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Vector3.h"

#include <string>

namespace geo
{
class PositionWithAlt_t;
class PosDescriptor_t;
class Datum_t;
class Grid_t;

class Position_t
{
public:
    Position_t() = default;
    // Throws glo::OutOfRange_t when the latitude lies outside -2^30 to 2^30.
    Position_t(const Semicircle_t& lat, const Semicircle_t& lon);
    // Drops the altitude.
    Position_t(const PositionWithAlt_t& position);
    // The position in the direction of any vector on the axes of the unit sphere (x to latitude
    // 0 and longitude 0, y to longitude 90 degrees east, z to the north pole); the zero vector
    // gives (0, 0).
    explicit Position_t(const glo::Vector3_t& direction);
    // The position of a grid's text in the datum; whatever the grid throws passes on.
    Position_t(const PosDescriptor_t& descriptor, const Datum_t& datum, const Grid_t& grid);

    const Semicircle_t& Lat() const { return mLat; }
    const Semicircle_t& Lon() const { return mLon; }
    // The latitude setters throw glo::OutOfRange_t and leave the position unchanged when the
    // result lies outside -2^30 to 2^30. Every setter from a double reduces the input modulo
    // a full turn (so 270 degrees of latitude is -90) and throws glo::OutOfRange_t for a value
    // that is not finite or beyond a million turns.
    void Lat(const Semicircle_t& lat);
    void LatDegrees(double degrees);
    void LonDegrees(double degrees);
    void LatRadians(double radians);
    void LonRadians(double radians);

    double LatDegrees() const { return mLat.Value() / gcSemicirclesPerDegree; }
    double LonDegrees() const { return mLon.Value() / gcSemicirclesPerDegree; }

    // The unit vector of the position.
    glo::Vector3_t Cartesian() const;
    // The grid's text of the position in the datum.
    std::wstring Descriptor(const Datum_t& datum, const Grid_t& grid) const;

    bool Equal(const Position_t& other) const { return mLat == other.mLat && mLon == other.mLon; }
    bool operator==(const Position_t& other) const { return Equal(other); }

private:
    Semicircle_t mLat{0};
    Semicircle_t mLon{0};
};
} // namespace geo
