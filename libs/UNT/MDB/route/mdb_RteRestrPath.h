#pragma once
// Restrictions over a whole sequence of links, judged on a window of consecutive route nodes
// where the two halves of a route meet, and restriction groups: sets of links marked by
// records whose entry the search charges once. Statuses: 0 success; 1 bad data or a missing
// map; any other value is a reader's or the map opener's, passed on. Nothing here allocates.

#include "UNT/MDB/route/mdb_RteRestrApply.h"

#include <cstdint>

// Nodes a path window holds at most.
inline constexpr std::uint32_t RTE_RESTR_PATH_MAX = 32;

// Fills the NOD work area of a map id; 3 when the map is not open.
using RTE_restr_open_map_cb_type = int (*)(std::uint32_t map_id, MDB_rte_nod_wa_type* nod_wa,
                                           void* context);

// The search's own opener (context: the RTE_restr_search_type): a copy of the map cache's work
// area, which keeps owning the map's files.
int open_map_cb(std::uint32_t map_id, MDB_rte_nod_wa_type* nod_wa, void* context);

// The window of search-wide node ids from `from` to `to` (both included; forward when from is
// below to); target (search-wide, may be null) makes a costed record count only when it is an
// interior node of the record's path.
[[nodiscard]] int rte_is_path_restricted(const RTE_restr_search_type* w, const std::uint32_t* ids,
                                         std::uint8_t order, std::int8_t from, std::int8_t to,
                                         std::uint8_t skip_pairs, std::uint8_t* restricted_out,
                                         std::uint32_t* cost_out, const std::uint32_t* target);
// The same on nodes within their maps and the maps' ids (all ones: unknown).
[[nodiscard]] int RTE_is_generic_path_restricted(
    const std::uint32_t* nodes, const std::uint32_t* map_ids, std::uint8_t order,
    std::uint32_t count, std::uint8_t forward, std::uint8_t skip_pairs,
    std::uint8_t* restricted_out, std::uint32_t* cost_out, const std::uint32_t* target_index,
    const MDB_rte_cfg_type* cfg, const scposn_type* destination, const std::int32_t* cos_factor,
    const RTE_restr_search_type* w, RTE_restr_open_map_cb_type open_map, void* open_map_context);
// Whether the segment from from_node to node on link (nodes within the map of map_index) lies
// in a restriction group.
[[nodiscard]] int rte_is_seg_in_restr_group(const RTE_restr_search_type* w, std::int16_t map_index,
                                            std::uint32_t node, std::uint32_t from_node,
                                            std::uint32_t link, std::uint8_t* in_group_out);
