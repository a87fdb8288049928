#pragma once
// Transit questions about map points: the stop of a point (its map's stops are sorted by POI
// key), the departures of a stop kept one per next stop and strand (the latest), and the
// lines of those departures. Statuses: 0 success; 1 a read failure; 2 an output array full
// (what fits is kept); 3 not listed, not a stop, nothing found. Nothing here throws.

#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"
#include "UNT/MDB/transit/mdb_TransitAdj.h"

#include <cstdint>

// One departure from a stop.
struct MDB_multi_stop_poi_adj_type
{
    // The stop reached by the ride, its map and position.
    std::uint32_t stop_id;
    std::uint32_t map_id;
    std::int32_t lat, lon;
    // The strand ridden.
    std::uint32_t strand_ofs;
    date_type dep_date;
    time_type dep_time;
};

// The stop of a map point.
struct MDB_multi_stop_poi_type
{
    std::uint32_t stop_id;
    std::int32_t lat, lon;
    std::uint16_t reserved;
    // The point's label, or its alias in the user's language; -1 none.
    std::uint32_t lbl;
    std::uint32_t point_ref;
};

// A stop or an access point with its map point's label.
struct MDB_multi_node_info_type
{
    std::uint32_t id;
    std::int32_t lat, lon;
    // The low 9 bits of an access point's flags; 0 for a stop.
    std::uint16_t access_flags;
    std::uint32_t lbl;
    std::uint32_t point_ref;
};

// The first stop of the map with the key (binary search over the map's stops). 3 when the
// map is not listed or no stop has the key.
[[nodiscard]] int RTE_get_stop_info_by_poi(const _MDB_multi_nod_wa_type* wa, std::uint32_t poi_key,
                                           std::uint32_t map_id, _MDB_multi_stop_node_type* stop);

// stop_id, then strand_ofs ascending; then date, then minute of day (a second rounding up)
// descending: <0, 0, >0.
int compare_poi_adjs(const MDB_multi_stop_poi_adj_type* a, const MDB_multi_stop_poi_adj_type* b);
// Sorts the departures and keeps the latest of each next stop and strand; the new count.
std::uint32_t mdb_multi_keep_latest_departures(MDB_multi_stop_poi_adj_type* adjs,
                                               std::uint32_t count);
// The lines of the departures' strands (read with their lines), ordered by line_ref without
// repeats, each with its company and system. A capacity of 0, or a new line that does not
// fit, gives 2 (the lines found so far stay).
[[nodiscard]] int mdb_multi_lines_of_departures(const _MDB_multi_nod_wa_type* wa,
                                                const MDB_multi_stop_poi_adj_type* adjs,
                                                std::uint32_t adj_count,
                                                MDB_multi_line_info_type* lines,
                                                std::uint32_t capacity, std::uint32_t* count);

// The stop of a map point (reference as the map engine numbers points) of the map open in
// map_wa, with the point's label. 3 when the point is not a stop.
[[nodiscard]] int MDB_get_multi_stop_for_poi(MDB_work_area_tag_type* map_wa,
                                             std::uint32_t point_ref,
                                             const _MDB_multi_nod_wa_type* wa,
                                             MDB_multi_stop_poi_type* stop);
// A stop (access 0) or an access point of map_id with its map point's label; id, position
// and point_ref are filled even when the point cannot be read (its status is returned).
[[nodiscard]] int MDB_get_multi_node_info(MDB_work_area_tag_type* map_wa, std::uint32_t id,
                                          std::uint32_t map_id, const _MDB_multi_nod_wa_type* wa,
                                          MDB_multi_node_info_type* info, std::uint8_t access);

// The traveller of the departure questions: on no line, no transfer times, and the modes'
// standard speeds (cm/s), walking at 1.34 m/s.
void mdb_multi_stop_transfer_ctx(RTE_multimodal_transfer_ctx* ctx);

// The rides leaving a stop of the map open in map_wa, in reading order. With a date and a
// time, each takes its next departure from then (dep_date and dep_time, carried into the
// following days); without them, the dates and times are not written. 2 when more rides than
// capacity leave (the first capacity are kept); 3 when none leaves.
[[nodiscard]] int MDB_get_multi_stop_adj(const _MDB_multi_nod_wa_type* wa,
                                         MDB_work_area_tag_type* map_wa, std::uint32_t stop_id,
                                         MDB_multi_stop_poi_adj_type* adjs, std::uint32_t capacity,
                                         std::uint32_t* count, const date_type* date,
                                         const time_type* time);
// The rides leaving the stop of a map point, one per next stop and strand: the latest.
[[nodiscard]] int MDB_get_multi_stop_poi_adj(const _MDB_multi_nod_wa_type* wa,
                                             MDB_work_area_tag_type* map_wa,
                                             std::uint32_t point_ref,
                                             MDB_multi_stop_poi_adj_type* adjs,
                                             std::uint32_t capacity, std::uint32_t* count,
                                             const date_type* date, const time_type* time);
// The lines leaving the stop of a map point, ordered by line_ref, each with its company and
// system. 2 when a capacity of 0, or a new line that does not fit; 1 when memory is short.
[[nodiscard]] int MDB_get_multi_stop_poi_lines(const _MDB_multi_nod_wa_type* wa,
                                               MDB_work_area_tag_type* map_wa,
                                               std::uint32_t point_ref,
                                               MDB_multi_line_info_type* lines,
                                               std::uint32_t capacity, std::uint32_t* count,
                                               const date_type* date, const time_type* time);

// The station entrances of a road node as routing-graph adjacencies: far node = entrance
// number, link = the street link its access link joins, length = the walk in metres, no flags
// or bearing. adjs must hold 128 records; *count is the number read even when the reader ends
// with a status.
[[nodiscard]] int MDB_get_multi_node_entrances(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                               MDB_adj_node_info_type* adjs, std::uint8_t unused,
                                               std::uint32_t* count);
