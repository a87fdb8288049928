#pragma once
// The learned-routes schema of the tests, in one place: the route table, route_segment in the
// segment-id or node-link form (traveled_tod and traveled_time are its third and fourth
// columns) and the integer R*Tree route_segment_rtree (_id, lat_min, lat_max, lon_min, lon_max), as
// docs/map-engine.md describes them, with an index on the segment key for the position
// look-ups of the caches.

#include "mdb_SqlTestDb.h"

#include <string>

namespace mdbt
{
inline std::string LearnedTestSchema(bool nodeLinkForm)
{
    std::string s = SqlTestMetadata(6, "PN-LEARNED") +
                    "CREATE TABLE route (_id INTEGER PRIMARY KEY, start_tod INTEGER,"
                    " end_tod INTEGER, start_lat INTEGER, start_lon INTEGER, end_lat INTEGER,"
                    " end_lon INTEGER, day_of_week INTEGER, last_time INTEGER,"
                    " driven_count INTEGER);"
                    "CREATE TABLE route_segment (_id INTEGER PRIMARY KEY, route_id INTEGER,"
                    " traveled_tod INTEGER, traveled_time INTEGER, travel_count INTEGER,"
                    " posn_lat INTEGER, posn_lon INTEGER, ";
    s += nodeLinkForm ? "map_id INTEGER, node_id INTEGER, from_node_id INTEGER, link_id INTEGER);"
                        "CREATE INDEX route_segment_key ON route_segment (map_id, node_id,"
                        " from_node_id, link_id);"
                      : "low_ssid INTEGER, high_ssid_dir INTEGER);"
                        "CREATE INDEX route_segment_key ON route_segment (low_ssid,"
                        " high_ssid_dir);";
    s += "CREATE VIRTUAL TABLE route_segment_rtree USING rtree_i32(_id, lat_min, lat_max, lon_min,"
         " lon_max);";
    return s;
}
} // namespace mdbt
