/*
 * Keeps the box of a stack in step with its members by rebuilding it after each addition or
 * removal.
 */
#include "ODB/waypoints/odb_WaypointStack.h"

#include "ODB/waypoints/odb_Waypoint.h"

namespace odb
{
void WaypointStack_t::AddWaypoint(const WaypointId_t& key, const Waypoint_t& wpt)
{
    mMembers.insert({key, wpt.Position()});
    RebuildBoundingBox();
}

void WaypointStack_t::RemoveWaypoint(const WaypointId_t& key)
{
    mMembers.erase(key);
    RebuildBoundingBox();
}

void WaypointStack_t::RebuildBoundingBox()
{
    // Starts from an empty box, because a union only grows: without this, removing an outlying
    // member would not shrink the box.
    mBox = geo::Box_t();
    for (const auto& [key, position] : mMembers)
        mBox = mBox.Union(geo::Box_t(position, position));
}

geo::BoundingBox_t WaypointStackBoxFunctor_t::operator()(const WaypointStack_t& stack) const
{
    if (stack.Box().IsEmpty())
        return geo::BoundingBox_t(0, 0, 0, 0);
    return geo::BoundingBox_t(stack.Box());
}
} // namespace odb
