#pragma once
// Merging one database (the source) into another (the target), and copying the records of a
// box into a new database.
//
// A record whose key is free in the target is copied; one whose key holds a fuzzy-equal
// record is not copied again; one whose key holds a different record goes in under a
// numbered key, or replaces or displaces the target's record. MergeDatabase leaves the
// source as it was (the merge works on a copy of it); MergeDatabaseRekeyingSource re-keys
// the source itself. The target records its changes in its open
// transaction. Copied waypoints and tracks get side files of their own (OwnCopy): erasing
// them in the target never deletes the source's files.

#include "ODB/database/odb_Database.h"

#include <memory>

namespace odb
{
// A copy whose thumbnail, geocache logs or track points go to side files of its own
// (Duplicate); the original's files stay the original's.
Waypoint_t OwnCopy(const Waypoint_t& wpt);
Track_t OwnCopy(const Track_t& track);

// Tracks, waypoints (with the vias of the source's routes), routes, then KML and JNX
// overlays; maps only through Database_t::merge_maps. Whether any table of the target
// changed, read before its transaction is completed (with complete). An empty source returns
// false and completes nothing. A KML overlay whose ground overlay the source lacks throws
// odb::KeyNotFound_t; exceptions of the table operations leave the target changed as far as
// the merge got.
bool MergeDatabase(const Database_t& source, Database_t& target, bool complete);
// The same merge, re-keying the source itself instead of a copy (a track that went in under a
// numbered key too): afterwards every record of the source stands in the target under the key
// it has in the source, and the source's observers have heard of each re-keying as of any
// change of the source. The source's transaction is left to its owner.
bool MergeDatabaseRekeyingSource(Database_t& source, Database_t& target, bool complete);

// A new database with the waypoint settings' name and length, holding the database's
// waypoints inside the box, the routes meeting it with their via waypoints, and the tracks
// meeting it. A via whose waypoint the database lacks throws odb::KeyNotFound_t.
std::unique_ptr<Database_t> DatabaseForBox(const Database_t& database, const geo::Box_t& box);
} // namespace odb
