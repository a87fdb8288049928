#pragma once
// A leg: a start, a distance in metres along the great circle (flattening included) and a
// bearing in degrees clockwise from north, kept in [0, 360).

#include "GEO/geo_Position.h"

namespace geo
{
class Line_t;

// Degrees brought into [0, 360); a value less than 0.0001 below a multiple of 360, or less
// than 0.00001 above it, becomes 0. Not-a-number stays not-a-number.
double NormalisedBearing(double bearing);

class Vector_t
{
public:
    Vector_t(const Position_t& start, const double& distance, const double& bearing);
    // The distance and initial bearing of a line.
    explicit Vector_t(const Line_t& line);

    const Position_t& Start() const { return mStart; }
    double Distance() const { return mDistance; }
    double Bearing() const { return mBearing; }
    void Bearing(const double& bearing);

private:
    Position_t mStart;
    double mDistance;
    double mBearing = 0;
};
} // namespace geo
