#pragma once
// The route search driver: one route search between two end points already on routable links.
// MDB_find_route lays its state out in the caller's memory block, derives the per-call tables
// from the configuration, opens the optional data sources (learned routes, partition data,
// named trails; the traffic and speed-correction hooks report themselves unavailable), answers
// a request on one link or around one node without searching, otherwise seeds and runs the
// two-sided search, searches again what frontier pruning cut from the kept path, assembles
// and compacts the route record, has the maneuvers built and moves the record to the start of
// the block. Statuses: 0 a route at the block's start; 1 a bad argument or configuration, a
// cancel by the host, a broken chain; 2 the block too small; 3 an end point without nodes or no
// route; the readers' and the maneuver builder's statuses pass on. Nothing here allocates from
// the system.

#include "UNT/MDB/route/mdb_RteRouteState.h"

#include <cstdint>

// The historical-traffic area of a block of `usable` bytes with the two traffic switches: 0
// (and both switches off) with at most 844143 bytes; usable - 921600 from 1253745 bytes on
// unless only switch B is on; else 332144; never above max_bytes.
std::uint32_t rte_hist_traffic_area_size(std::uint32_t usable, std::uint8_t* switch_a,
                                         std::uint8_t* switch_b, std::uint32_t max_bytes);

[[nodiscard]] int MDB_find_route(
    MDB_rte_nod_wa_type* start_nod, const MDB_rte_goal_type* start, MDB_rte_nod_wa_type* dest_nod,
    const MDB_rte_goal_type* dest, MDB_work_area_tag_type* base_map, void* block,
    std::uint32_t block_size, const MDB_rte_cfg_type* cfg, MDB_rte_stats_type* stats,
    RTE_find_maps_cb_type find_maps_cb, void* find_maps_ctx, RTE_progress_cb_type progress_cb,
    void* progress_ctx, RTE_dyn_cost_cb_type dyn_cost_cb, void* dyn_cost_ctx,
    RTE_dyn_cost_cb_type dyn_cost2_cb, void* dyn_cost2_ctx, MDB_rte_monetary_cost_wa_t* money,
    mdb_jcv_file_cb_type jcv_cb, void* jcv_ctx, const MDB_g2s_file_op_cb_info_type* g2s_ops,
    const std::uint32_t* learned_route, std::uint8_t learned_use_route,
    const MDB_route_log_wa_type* log, const MDB_rte_map_file_cbs_type* map_file_cbs,
    MDB_rte_round_trip_wa_type* round_trip);

// Opens a routing-graph work area for the open map: its own NOD handles (own_files) or a copy
// of the map's; then the map's name, handle, box, id, series, resolution and family, and the
// flags (bit 0 may close automatically, bit 1 own files).
[[nodiscard]] int MDB_open_rte_nod_work_area(MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* nod,
                                             bool own_files, bool auto_close);

// Moves the route record (its size as MDB_rte_size gives it) to dest and rebases its arrays.
void mdb_move_rte(void* dest, MDB_rte_type* route);
