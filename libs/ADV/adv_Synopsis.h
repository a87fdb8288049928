#pragma once
// The one-line summary of a candidate or an adventure: its track's length and elapsed time,
// and how many photos, videos, annotations, geocaches and plain waypoints come with it, e.g.
// "Distance: 12.4 km, Duration: 3:05:10, 3 Photos, 1 Video".

#include <string>

namespace odb
{
class Database_t;
class TrackId_t;
} // namespace odb

namespace adv
{
// "Distance:" and the track's length in the user's distance unit; ", Duration:" and the
// elapsed time when it is known; then, for each kind in the order photos (type 14), videos
// (16), annotations (15), geocaches (17), plain waypoints (0) with a count above 0 in the
// whole database, ", " the count and the word, singular for 1. Words come from the string
// table "ADV"; other waypoint types are not counted. A track that the database does not
// hold leaves out the distance and duration: the counts alone, joined by ", " (an empty text
// without any).
std::wstring DatabaseSynopsis(const odb::Database_t& database, const odb::TrackId_t& trackId);
} // namespace adv
