#pragma once
// A point of the map plane: longitude (x, east positive) and latitude (y, north positive) in
// semicircles, held as doubles so that geometry keeps its fractions until a position is made.

#include "GEO/geo_MapEngineTypes.h"
#include "GEO/geo_Position.h"

namespace map
{
class Point_t
{
public:
    Point_t(const double& x, const double& y) : mX(x), mY(y) {}
    explicit Point_t(const geo::Position_t& position);
    explicit Point_t(const scposn_type& position);

    double X() const { return mX; }
    double Y() const { return mY; }
    Point_t& X(const double& x);
    Point_t& Y(const double& y);

    // Both coordinates equal as doubles; a NaN coordinate is never equal.
    bool Equals(const Point_t& other) const;
    Point_t& Translate(const double& dx, const double& dy);
    // Turns the point clockwise about the centre by the angle whose sine is s and cosine c.
    Point_t& Rotate(const Point_t& centre, const double& s, const double& c);

    // Each coordinate is rounded to the nearest whole semicircle, halves away from zero, then
    // clamped to the 32-bit range (-2^31 to 2^31 - 1); NaN gives 0. The position's latitude is
    // further clamped to -2^30 to 2^30 (90 degrees south to north); its longitude is not
    // wrapped. The engine's position takes the 32-bit values as they are.
    operator geo::Position_t() const;
    operator scposn_type() const;

private:
    double mX;
    double mY;
};
} // namespace map
