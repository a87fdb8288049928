#pragma once
// The routing state of one route calculation: the record that the route search driver lays at
// the start of the caller's memory block, holding the search's work area and the records its
// expansion, costs, restrictions and map cache read, the per-call tables derived from the
// configuration, the data sources, the host's callbacks and where the block's regions lie. It
// lives for one call of MDB_find_route; nothing in it is allocated from the system.

#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteExpandSearch.h"
#include "UNT/MDB/route/mdb_RteManeuverHost.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/sidefiles/mdb_G2s.h"
#include "UNT/MDB/sql/mdb_TollFees.h"

#include <cstdint>

// The host's segment-id files: the opener of the look-ups and the close call of a calculation's
// end (mode 2), each with the user value.
struct MDB_g2s_file_op_cb_info_type
{
    MDB_g2s_opener_type open;
    int (*close)(MDB_g2s_wa_type* work_area, std::uint8_t mode, void* user);
};

// The host's three map-file callbacks and their contexts: stored, never called.
struct MDB_rte_map_file_cbs_type
{
    void (*cb[3])();
    void* ctx[3];
};

// The host's round-trip shaping of the cost model.
struct MDB_rte_round_trip_wa_type
{
    RTE_round_trip_cb_type callback;
    void* context;
    std::uint8_t on;
};

// A stretch that frontier pruning cut from the kept path and that a refinement pass searches
// again: its two ends as closed-list keys (node, previous node, link), or the whole route's
// end points; the route nodes on either side of it (heap offsets, 0 at an end point) and the
// next gap of the stack.
struct _mdb_rte_gap_stack_entry_t
{
    RTE_seg_id_type from, to;
    std::uint8_t from_is_end, to_is_end;
    std::uint32_t before, after;
    std::uint32_t next;
};

struct RTE_route_state_type
{
    RTE_wa_type wa;
    RTE_expand_search_type x;
    RTE_cost_search_type cost;
    RTE_restr_search_type restr;
    RTE_multi_map_type multi;
    RTE_dyn_speed_type dyn;
    RTE_position_factor_type factor;
    RTE_node_access_type access;
    _MDB_rte_adj_link_cache_type link_cache;
    RTE_node_cache_type node_cache;
    RTE_map_cache_type maps;
    RTE_cost_map_type cost_map;
    // The default configuration of a call without one (a copy of its own per call).
    MDB_rte_cfg_type own_cfg;
    // The route log when the host gives none (nothing enabled).
    MDB_route_log_wa_type no_log;
    // The end points as the search takes them (forward origin first); a refinement pass
    // replaces them for its stretch.
    MDB_rte_goal_type ends[2];
    const MDB_rte_goal_type* goals[2];
    MDB_rte_nod_wa_type* nods[2];
    std::int16_t end_idx[2];
    // Each side's path before its origin (refinement), nearest first.
    RTE_prev_adj_type prev_adjs[2][RTE_PREV_ADJS];
    std::uint32_t pre_nodes[2][RTE_PREV_ADJS], pre_links[2][RTE_PREV_ADJS];
    // Per speed category: the speed in 0.1 m/s and the time factor the dynamic speeds read.
    std::uint16_t speed_dms[8];
    std::uint32_t time_factor32[8];
    // The host's callbacks.
    RTE_find_maps_cb_type find_maps_cb;
    void* find_maps_ctx;
    RTE_dyn_cost_cb_type dyn_cost_cb, dyn_cost2_cb;
    void* dyn_cost_ctx;
    void* dyn_cost2_ctx;
    mdb_jcv_file_cb_type jcv_cb;
    void* jcv_ctx;
    MDB_rte_map_file_cbs_type map_file_cbs;
    MDB_rte_round_trip_wa_type* round_trip;
    MDB_rte_monetary_cost_wa_t* money;
    // The toll-fee databases that price the route's fees.
    MDB_dtf_wa_type fees;
    // Segment-id mode and its work area; the traffic switches, speed corrections, learned
    // routes and partition data as they stand.
    std::uint8_t g2s_mode;
    MDB_g2s_file_op_cb_info_type g2s_ops;
    MDB_g2s_wa_type* g2s;
    std::uint8_t hist_a, hist_b, speed_corr, learned, partitions;
    MDB_pref_link_wa_type pref_links;
    RTE_pref_share_list_type* pref_lists;
    // Where the regions of the block lie (null: not carved).
    RTE_closed_list_trp* buckets[2];
    RTE_closed_list_trp* prev_buckets[2];
    RTE_closed_list_trp* scratch;
    MDB_rte_node_block_type* blk_cache;
    MDB_rte_link_info_frmt2_type* link_entries;
    MDB_rte_node_info_type* node_entries;
    std::uint8_t* hist_area;
    std::uint32_t hist_size;
    MDB_rte_nod_wa_type* find_maps_was;
    std::uint32_t* jump_tables[2];
    MDB_work_area_tag_type* second_wa;
    MDB_work_area_tag_type* avoid_wa;
    MDB_ulnk_hdr_type* road_hdr;
    MDB_work_area_tag_type* zone_wa;
    MDB_ulnk_hdr_type* zone_hdr;
    MDB_uline_type* line;
    std::uint32_t* ppd_rows;
    MDB_ppd_row_entry_type* ppd_entries;
    std::uint8_t* trail_area;
    RTE_ptrail_wa_type trail;
    std::uint8_t* heap_start;
    std::uint32_t heap_size;
    // Base-map mode: the base map's work area and its routing graph.
    MDB_work_area_tag_type* bmap_wa;
    MDB_rte_nod_wa_type bmap_nod;
    // Bytes of the regions in front of the heap.
    std::uint32_t table_bytes;
    // What the maneuver builder takes of the routing state.
    RTE_maneuver_host_type mnv_host;
};
