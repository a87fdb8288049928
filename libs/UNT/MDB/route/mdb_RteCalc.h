#pragma once
// The route calculation entry: a host fills a request (positions, configuration, callbacks,
// one memory block) and MDB_calc_route lists the routable maps, places both ends on routable
// links, tunes the configuration (estimate speed by distance and region, road-class
// preferences), runs the route search driver in attempts with retries (level window, estimate
// speed, more solutions, no partitions, the base map) and the relaxation ladder, falls back to
// the base map, writes the route-calculation log and hands the route record back at the start
// of the block. Statuses: 0 a route; 1 a bad request or a cancel; 2 the block too small for the
// set-up; 5 and 6 no road near the start or the destination; 7 no route; 8 out of search
// memory; others of the driver pass on. Nothing here allocates from the system.

#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/sidefiles/mdb_Mmr.h"

#include <cstdint>

// The host's map enumeration: first 1 then 0 until it answers nonzero; each zero answer has
// filled the record with a map overlapping one of the boxes. cfg is null in the connectivity
// test.
using RTE_route_maps_cb_type = int (*)(std::uint8_t first, MDB_rte_map_info_type* map,
                                       const MDB_bbox_type* start_box,
                                       const MDB_bbox_type* dest_box, MDB_rte_cfg_type* cfg,
                                       void* context);
// The route-calculation log's writer: (kind, data, length) -> nonzero stops logging.
using RTE_log_cb_type = int (*)(std::uint8_t kind, const void* data, std::uint32_t length);

struct MDB_rte_avoid_link_type;
struct MDB_rte_multi_config_type;
struct MDB_rte_multi_sol_type;

// Bytes of the request's log form.
constexpr std::uint32_t gcMdbRteSrchWaLogSize = 2304;

// The request of one route calculation (native; its log form is the fixed 2304-byte layout of
// docs/routing.md).
struct MDB_rte_srch_wa_type
{
    MDB_rte_start_info_type start_info;
    // The destination's option value and flag (copied into its start information).
    std::uint8_t dest_option, dest_option_flag;
    std::uint32_t start_linfo_map_id;
    scposn_type goal_posn;
    std::uint32_t goal_aux;
    void* buffer;
    std::uint32_t buffer_size;
    MDB_rte_cfg_type* cfg;
    RTE_route_maps_cb_type route_maps_cb;
    void* route_maps_ctx;
    RTE_find_maps_cb_type find_maps_cb;
    void* find_maps_ctx;
    RTE_progress_cb_type progress_cb;
    void* progress_ctx;
    RTE_dyn_cost_cb_type dyn_cost_cb;
    void* dyn_cost_ctx;
    RTE_dyn_cost_cb_type dyn_cost2_cb;
    void* dyn_cost2_ctx;
    mdb_jcv_file_cb_type jcv_cb;
    void* jcv_ctx;
    // Given when its opener is set.
    MDB_g2s_file_op_cb_info_type g2s_ops;
    MDB_rte_map_file_cbs_type map_file_cbs;
    // Distance tuning and the estimate-speed retries.
    std::uint8_t dist_tuning;
    MDB_rte_monetary_cost_wa_t* money_wa;
    std::uint32_t learned_route;
    std::uint8_t learned_use_route;
    MDB_rte_round_trip_wa_type* round_trip_wa;
    MDB_rte_nod_wa_type start_nod_wa, goal_nod_wa;
    // Output, zeroed at the start of each calculation.
    MDB_rte_goal_type start_goal, dest_goal;
    MDB_rte_stats_type stats;
    MDB_rte_type* route;
    std::uint32_t route_size;
    std::uint32_t start_map_id, goal_map_id;
    // One bit per relaxation made.
    std::uint8_t relax_flags[3];
    std::uint8_t attempts;
    MDB_route_log_wa_type log_wa;
    RTE_log_cb_type log_cb;
    // A transit journey's (MDB_multimodal_route, mdb_TransitRoute.h; not in the log form): the
    // host's opener of a map's transit data and its data; the transit configuration; the start
    // at a stop (the switch, and the stop's id or null for the one nearest the start); the
    // avoided transit items (null: the configuration's); the results, valid until the buffer
    // is used again.
    RTE_multimodal_open_transit_cb open_transit;
    void* open_transit_data;
    MDB_rte_multi_config_type* multi_cfg;
    std::uint8_t start_at_stop;
    const std::uint32_t* start_stop;
    const MDB_rte_avoid_link_type* avoid_list;
    std::uint16_t avoid_count;
    std::uint8_t solution_count;
    MDB_rte_multi_sol_type* solution;
};

// Zeroes the request.
void MDB_init_rte_srch_wa(MDB_rte_srch_wa_type* req);

// The whole calculation.
[[nodiscard]] std::uint32_t MDB_calc_route(MDB_rte_srch_wa_type* req);

// One step of the relaxation ladder: true when something was relaxed (its flag set).
bool relax_avoids(MDB_rte_srch_wa_type* req);
// Ascending unsigned order of u32 ids (qsort comparator).
int cmp_entry_ids(const void* a, const void* b);

// The begin records of an attempt (kinds 0, 3, 2, 4, 5) and the end record (kind 1): 1 with the
// log's detail off, the writer's first nonzero answer, else 0.
int MDB_rte_log_begin_route_calc_detail(const MDB_rte_srch_wa_type* req);
int MDB_rte_log_end_route_calc_detail(const MDB_rte_srch_wa_type* req);
// The request's 2304-byte log form: little-endian at the fixed offsets, pointers 0 or 1.
void mdb_rte_log_srch_wa(const MDB_rte_srch_wa_type* req, std::uint8_t out[gcMdbRteSrchWaLogSize]);

// The configuration's changes before the first attempt: tolls, distance tuning of the estimate
// speed, road-class preferences normalised and lifted where both ends lie, unpaved roads.
void rte_calc_prepare(MDB_rte_srch_wa_type* req);

// One attempt's driver call: MDB_find_route with the request's other arguments (the default of
// the seam calc_route_driver, through which the attempts call it).
[[nodiscard]] int rte_calc_find_route(MDB_rte_srch_wa_type* req, MDB_rte_nod_wa_type* start_nod,
                                      const MDB_rte_goal_type* start, MDB_rte_nod_wa_type* dest_nod,
                                      const MDB_rte_goal_type* dest,
                                      MDB_work_area_tag_type* base_map, void* memory,
                                      std::uint32_t size);

// What the attempts know of the set-up.
struct RTE_calc_attempts_type
{
    // The map work area holding the base map (null: none open).
    MDB_work_area_tag_type* map_wa;
    const MDB_rte_map_info_type* base_info;
    std::uint8_t search_without_base;
    std::uint8_t jump_block;
    void* memory;
    std::uint32_t memory_size;
    // The caller's level ceiling, the fee list's total before the calculation and the
    // straight-line distance between the ends (metres).
    std::uint8_t level_ceiling;
    std::uint32_t money_total;
    std::uint32_t distance;
};
// The attempt loop with its retries, relaxations and the base-map fallback: the status, and on
// success the route record the successful call left (*route).
int rte_calc_attempts(MDB_rte_srch_wa_type* req, RTE_calc_attempts_type* a, MDB_rte_type** route);
