#pragma once
// Recording the drives a user repeats into a learned-routes database (class 6): each route by
// its start and end points, day of the week and time of day with a drive count, and the road
// segments it used with their own counts, keyed by segment id or by map, node and link ids (the
// two forms of the database, docs/map-engine.md). The database is a borrowed connection
// (mdb_SqlLookup.h); no transaction is opened, so a partly failed recording leaves what the
// last successful statement wrote. Nothing in this program calls these yet: they are the
// engine's interface for whoever records drives. Nothing here throws.

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

struct SQL_dbhndl_struct;
struct date_type;
struct time_type;

// A segment id: its low word, then its high word whose top bit is the direction of travel.
struct MDB_ssid_direction_type
{
    std::uint32_t low_ssid;
    std::uint32_t high_ssid_dir;
};

// Records one drive; the route's _id, or -1 when it could not be recorded.
[[nodiscard]] std::int32_t MDB_add_preferred_route(SQL_dbhndl_struct** database,
                                                   const scposn_type* start, const scposn_type* end,
                                                   const date_type* start_date,
                                                   const time_type* start_time,
                                                   std::uint32_t minutes);
// Records that the route used the segment: 0, or 1 when nothing could be recorded.
[[nodiscard]] int MDB_add_preferred_ssid_segment(SQL_dbhndl_struct** database,
                                                 MDB_ssid_direction_type key,
                                                 const scposn_type* position,
                                                 std::int32_t route_id);
[[nodiscard]] int MDB_add_preferred_node_link_segment(SQL_dbhndl_struct** database,
                                                      std::uint32_t map_id, std::uint32_t node_id,
                                                      std::uint32_t from_node_id,
                                                      std::uint32_t link_id,
                                                      const scposn_type* position,
                                                      std::int32_t route_id);
