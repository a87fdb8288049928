#pragma once
// Copies of the waypoints of a calculation's vias, one per waypoint id, as the position source
// of the route copy's points. Made on the owner's thread, it travels to the routing worker,
// where map matching updates the copies, and comes back with the finished route.

#include "ODB/routes/odb_RoutePointPositionIntf.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <map>

namespace art
{
class RouteWaypoints_t : public odb::RoutePointPositionIntf_t,
                         public std::map<odb::WaypointId_t, odb::Waypoint_t>
{
public:
    // Throws odb::KeyNotFound_t (the id's text) for an id it does not hold.
    const geo::Position_t& Position(const odb::WaypointId_t& id) const override;
};
} // namespace art
