#pragma once
// What the expansion of a label, its step cost and the avoid-detour rule use of the route
// search: the lists and maps of RTE_wa_type, the records of the cost, restriction, multi-map,
// dynamic-speed and trail code, the per-category tables and switches that the search driver
// fills before the search, and the expansion's scratch of one node's adjacencies. Every pointer
// but wa, cfg, cost and restr may be null (the feature is then off).

#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteDynSpeed.h"
#include "UNT/MDB/route/mdb_RteFuel.h"
#include "UNT/MDB/route/mdb_RteMultiMap.h"
#include "UNT/MDB/route/mdb_RteProgress.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"
#include "UNT/MDB/sql/mdb_TrailCache.h"

#include <cstdint>

// Adjacencies read at a node, and the room behind them for those of the neighbouring map.
inline constexpr std::uint32_t RTE_EXPAND_OWN_ADJS = 30;
inline constexpr std::uint32_t RTE_EXPAND_MAX_ADJS = 2 * RTE_EXPAND_OWN_ADJS;
// Nodes passed while the forward search follows the start road.
inline constexpr std::uint32_t RTE_FOLLOW_NODES = 12;
// Places of a side's path before its origin that the avoid-detour rule walks at most.
inline constexpr std::uint32_t RTE_PREV_ADJS = 29;

// Open-label flag bits (with RTE_OFLAG_FORWARD, _NO_ESTIMATE, _LINK_DIR, _ZONE_MARK and
// _RESTR_GROUP): road class 0-2, speed class 5-7, sub-limit 12-14, max_class 19-21.
inline constexpr std::uint32_t RTE_OFLAG_SHORT_LINK = 1u << 9;
inline constexpr std::uint32_t RTE_OFLAG_SEED_LABEL = 1u << 10;
inline constexpr std::uint32_t RTE_OFLAG_CAT3 = 1u << 11;
inline constexpr std::uint32_t RTE_OFLAG_UNIT_MPH = 1u << 15;
inline constexpr std::uint32_t RTE_OFLAG_KIND8 = 1u << 16;
// The arriving adjacency carries the access zone marker (access bit 7).
inline constexpr std::uint32_t RTE_OFLAG_ACCESS_ZONE = 1u << 17;
inline constexpr std::uint32_t RTE_OFLAG_PREFERRED = 1u << 18;
inline constexpr std::uint32_t RTE_OFLAG_AVOID_DETOUR = 1u << 22;
inline constexpr std::uint32_t RTE_OFLAG_GROUP_MARK = 1u << 25;

inline std::uint8_t rte_oflag_road_class(std::uint32_t flags)
{
    return static_cast<std::uint8_t>(flags & 7u);
}
inline std::uint8_t rte_oflag_speed_cat(std::uint32_t flags)
{
    return static_cast<std::uint8_t>(flags >> 5 & 7u);
}
inline std::uint8_t rte_oflag_sub_limit(std::uint32_t flags)
{
    return static_cast<std::uint8_t>(flags >> 12 & 7u);
}
inline std::uint8_t rte_oflag_max_class(std::uint32_t flags)
{
    return static_cast<std::uint8_t>(flags >> 19 & 7u);
}
// State bit of a label whose path goes on in its side's path before the origin.
inline constexpr std::uint16_t RTE_STATE_PRE_ORIGIN = 1u << 8;

inline std::uint8_t rte_detour_depth(const RTE_list_entry_base_tag* e)
{
    return static_cast<std::uint8_t>(e->adj_word >> 24);
}
inline void rte_set_detour_depth(RTE_list_entry_base_tag* e, std::uint8_t depth)
{
    e->adj_word = (e->adj_word & RTE_NO_ADJ) | std::uint32_t{depth} << 24;
}

// One step of a side's path before its origin: the node, the link from it (24 bits), flags
// (bit 0 an avoid-detour road, bit 1 the direction bit of the step) and the map's id.
struct RTE_prev_adj_type
{
    std::uint32_t node_id;
    std::uint32_t link_id;
    std::uint8_t flags;
    std::uint32_t map_id;
};

// How an adjacency is open to the vehicle (filter 5 of the expansion).
enum : std::uint8_t
{
    RTE_ACCESS_OPEN = 0,
    RTE_ACCESS_PENALISED = 1,
    RTE_ACCESS_FORBIDDEN = 2,
};

// What the expansion keeps of one adjacency besides its record.
struct RTE_expand_adj_type
{
    // The turn restrictions' extra cost (all ones: forbidden) and markers.
    std::uint32_t extra;
    std::uint8_t zone, group, kind30;
    // Traffic control: 0 none, 1 light, 2 and 3 sign kinds.
    std::uint8_t ctrl;
    // An avoid-detour road (RTE_is_adj_avoid_detour).
    std::uint8_t detour;
    // A dynamic speed applied.
    std::uint8_t dyn;
    // The access result and its penalty; opened by the truck exception.
    std::uint8_t access;
    std::uint8_t truck_exception;
    std::uint32_t penalty;
};

struct RTE_expand_search_type
{
    RTE_wa_type* wa;
    const MDB_rte_cfg_type* cfg;
    // Speeds, time factors and fuel rates per speed category, cos_lat and the avoidance data.
    const RTE_cost_search_type* cost;
    const RTE_restr_search_type* restr;
    // Map-edge continuation (null: the search stays in the maps it has).
    RTE_multi_map_type* multi;
    const RTE_dyn_speed_type* dyn;
    const RTE_position_factor_type* factor;
    RTE_ptrail_wa_type* trail;
    RTE_progress_cb_type progress_cb;
    void* cb_data;
    std::uint8_t progress;
    // Shortest mode's length multiplier of each speed category (x128, 0 none).
    std::uint16_t dist_factor[8];
    // Base-map mode: the base map's cache index (-1 off).
    std::int16_t bmap_idx;
    scposn_type start_posn, dest_posn;
    std::int32_t cos_lat;
    std::uint32_t est_time_factor;
    std::uint8_t truck_cost_shift, elev_on, traffic_ctrl_on;
    // The forward search follows the start road while follow_dist is above 0.
    MDB_work_area_tag_type* follow_wa;
    MDB_ulnk_hdr_type* follow_scratch;
    std::uint32_t follow_dist;
    std::uint16_t follow_node_cnt;
    std::uint32_t follow_nodes[RTE_FOLLOW_NODES];
    // Gap re-search mode: the direction searched again (null: a normal search).
    RTE_srch_wa_type* gap_srch;
    // Each side's path before its origin (0 forward, 1 reverse), nearest first.
    const RTE_prev_adj_type* prev_adjs[2];
    std::uint8_t prev_cnt[2];
    // The least priority of a label entered over an avoid-detour road.
    std::uint32_t detour_best_f;

    // Scratch of one expansion: own adjacencies first, then those of the neighbouring map.
    MDB_adj_node_info_type adjs[RTE_EXPAND_MAX_ADJS];
    RTE_expand_adj_type adj_data[RTE_EXPAND_MAX_ADJS];
    std::uint32_t own_cnt, adj_cnt;
    std::int16_t appended_idx;
};

// The search's side of a direction record: 0 forward, 1 reverse.
inline std::uint8_t rte_side(const RTE_expand_search_type* x, const RTE_srch_wa_type* s)
{
    return s == &x->wa->fwd ? 0 : 1;
}
