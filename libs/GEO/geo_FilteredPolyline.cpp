/*
 * Appending tests the last two stored vertices, not the new point: the new point overwrites the
 * last vertex while that lies too near its predecessor, and is added after it otherwise.
 */
#include "GEO/geo_FilteredPolyline.h"

#include "GEO/geo_GreatCircle.h"

namespace geo
{
namespace
{
glo::Point3_t UnitPoint(const Position_t& position)
{
    const glo::Vector3_t v = position.Cartesian();
    return {v.x, v.y, v.z};
}
} // namespace

void FilteredPolyline_t::push_back(const Position_t& position)
{
    std::vector<Position_t>& vertices = MutableVertices();
    if (vertices.size() < 2)
    {
        Polyline_t::push_back(position);
        return;
    }
    const Position_t& beforeLast = vertices[vertices.size() - 2];
    Position_t& last = vertices.back();
    // Recomputes the cached unit vector only when the vertex before the last has changed.
    if (!(beforeLast == mAnchor))
    {
        mAnchor = beforeLast;
        mAnchorVector = UnitPoint(mAnchor);
    }
    const glo::Point3_t lastVector = UnitPoint(last);
    if (mAnchorVector.Distance(lastVector) * gcEarthRadius < mMinimumDistance)
    {
        last = position;
        return;
    }
    // Must come before the append, which may reallocate the vertices and leave last dangling. The
    // fixed vertex is the next call's anchor.
    mAnchor = last;
    mAnchorVector = lastVector;
    Polyline_t::push_back(position);
}
} // namespace geo
