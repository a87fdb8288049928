#pragma once
// A great-circle segment from a start to an end position.

#include "GEO/geo_Position.h"

namespace geo
{
class Polyline_t;
class Vector_t;

class Line_t
{
public:
    // Where a projected point falls along the line.
    enum Relation_t
    {
        Before = 0,
        Within = 1,
        After = 2
    };

    Line_t(const Position_t& start, const Position_t& end) : mStart(start), mEnd(end) {}
    // From the vector's start to the point at its distance and bearing.
    explicit Line_t(const Vector_t& vector);

    const Position_t& Start() const { return mStart; }
    const Position_t& End() const { return mEnd; }

    // Projects p onto the line's great circle: distance is the signed distance in metres from
    // the circle (positive to the left travelling from start to end, without the flattening
    // correction); projected is the foot of the perpendicular.
    void Project(const Position_t& p, double& distance, Position_t& projected,
                 Relation_t& relation) const;

    // Points about every 18 km along the great circle from start to end, both included; a
    // single point when they are equal, and none between them when the end lies within about
    // 18 km of the start's antipode.
    Polyline_t GreatCircle() const;

private:
    Position_t mStart;
    Position_t mEnd;
};
} // namespace geo
