#pragma once
// Merging one database (the source) into another (the target), and copying the records of a
// box into a new database.
//
// A record whose key is free in the target is copied; one whose key holds a fuzzy-equal
// record is not copied again; one whose key holds a different record goes in under a
// numbered key, or replaces or displaces the target's record. Where a source record ends up
// under another key in the target, the source record is re-keyed to it too, so that after
// the merge the same key names the same record in both. Both databases record their changes
// in their own open transactions. Copied waypoints and tracks get side files of their own
// (OwnCopy): erasing them in the target never deletes the source's files.

#include "ODB/odb_Database.h"

#include <memory>

namespace odb
{
// A copy whose thumbnail, geocache logs or track points go to side files of its own
// (Duplicate); the original's files stay the original's.
Waypoint_t OwnCopy(const Waypoint_t& wpt);
Track_t OwnCopy(const Track_t& track);

// Tracks, waypoints (with the vias of the source's routes), routes, then KML and JNX
// overlays. Whether any table of the target changed, read before its transaction is
// completed (with complete). An empty source returns false and completes nothing. A KML
// overlay whose ground overlay the source lacks throws odb::KeyNotFound_t; exceptions of the
// table operations leave both databases changed as far as the merge got.
bool MergeDatabase(Database_t& source, Database_t& target, bool complete);

// The key under which the waypoint stands in the target: the key when free, else the first
// numbered key that holds a fuzzy-equal waypoint (and is free or fuzzy-equal in the source)
// or is free in both, where it is inserted. A numbered answer goes into the map.
WaypointId_t MergeWaypointUniqueKey(const WaypointId_t& key, const Waypoint_t& wpt,
                                    const Database_t& source, Database_t& target,
                                    Database_t::WaypointMap_t& map);
// The route's vias are re-pointed into the target first; then as for waypoints, with
// numbered route keys (Route 1) and without automatic naming.
RouteId_t MergeRouteUniqueKey(const RouteId_t& key, Route_t route, const Database_t& source,
                              Database_t& target, Database_t::WaypointMap_t& map);

// A new database with the waypoint settings' name and length, holding the database's
// waypoints inside the box, the routes meeting it with their via waypoints, and the tracks
// meeting it. A via whose waypoint the database lacks throws odb::KeyNotFound_t.
std::unique_ptr<Database_t> DatabaseForBox(const Database_t& database, const geo::Box_t& box);
} // namespace odb
