#pragma once
// A waypoint taken from a map feature made to fit another map before a leg is routed on it:
// its map ids rewritten to the nearest feature of the same kind on that map (or cleared), and
// a map point's entry position.

#include "GEO/geo_Position.h"
#include "MPL/map/mpl_Map.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

namespace art
{
// For waypoint types 8-12 (map point, area, intersection, address, line) whose valid ids
// belong to another map: the nearest feature of the kind within 1607 semicircles of the
// waypoint on `map` gives the new ids (and, but for an area, the position); nothing suitable
// clears both ids. Then, for a map point with a feature, `entry` becomes the point's first
// entry position on `map` when it has one. Every change stamps the waypoint.
void UpdateWaypointMapMatching(const mpl::Map_t& map, const odb::WaypointId_t& id,
                               odb::Waypoint_t& waypoint, geo::Position_t& entry);
} // namespace art
