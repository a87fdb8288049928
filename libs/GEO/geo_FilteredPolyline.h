#pragma once
// A polyline that thins the points appended to it: its last vertex is provisional and moves
// forward with each new point until it lies at least the minimum distance (a chord of the
// sphere) from the vertex before it. insert does not thin.

#include "GEO/geo_Polyline.h"

#include "GLO/glo_Vector3.h"

namespace geo
{
class FilteredPolyline_t : public Polyline_t
{
public:
    // The minimum distance in metres.
    explicit FilteredPolyline_t(double minimumDistance) : mMinimumDistance(minimumDistance) {}

    void push_back(const Position_t& position) override;

private:
    double mMinimumDistance;
    // The vertex the last vertex was last measured against, and its unit vector (kept
    // consistent from the start, so a vertex at (0, 0) is measured like any other).
    Position_t mAnchor;
    glo::Point3_t mAnchorVector{1, 0, 0};
};
} // namespace geo
