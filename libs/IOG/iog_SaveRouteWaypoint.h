#pragma once
// How a waypoint received as part of a route enters the database.

#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

namespace iog
{
// Stores the waypoint unless an equal one is stored under the key's name; on return the key
// is the one the route refers to. With the uniqueness flag set (the record's
// IsUniquenessGuaranteed) and a key that is no map point or POI, a stored, different waypoint
// of that name is used as it is, unless it is a map point, map area, map intersection, map
// address or map line, which moves to a new unique name. Otherwise the waypoint is stored
// under a new unique name, which the key takes.
void SaveRouteWaypoint(odb::Database_t& database, odb::WaypointId_t& key,
                       const odb::Waypoint_t& waypoint, bool uniquenessGuaranteed);
} // namespace iog
