#pragma once
// How well a track of a database, with the waypoints the database holds, would make an
// adventure: a track part and a waypoint part of 0 to 50 each.
//
// Track part (0 when the track is not in the database), capped at 50: 10 for a length over
// 1700 m in a box of over 10000 m2 (both strict; a track without points has the area 0); 10
// when any point has an altitude; 30, 20 or 5 for an elapsed time over 60, 30 or 15 minutes;
// 5 for any link; 5 for notes.
// Waypoint part, over every waypoint of the database in key order by the type of its key: the
// first photo 10 and each later one 3, a video 11, a geocache 5, an annotation 2, any other 1;
// the walk stops as soon as the sum passes 50, which it is then cut to.

#include <cstdint>

namespace odb
{
class Database_t;
class TrackId_t;
} // namespace odb

namespace adv
{
// The score, 0 to 100.
std::uint32_t DatabaseScore(const odb::Database_t& database, const odb::TrackId_t& trackId);
} // namespace adv
