#pragma once
// The avoid-detour rule of the route search: a path that leaves a fast road (an avoid-detour
// road) and comes back onto it a short way on is dropped. Every label counts the links since
// its path left such a road (its detour_depth); when an expansion or a meeting of the two
// searches would rejoin the road, the road is walked back from the rejoin point to where the
// path left it, and a stretch shorter than the configured walk budget makes the detour
// avoidable. Statuses: 0 checked (the out flag is valid); readers' errors pass on, except that
// 2 and 3 of the walk count as no detour. Nothing here allocates.

#include "UNT/MDB/route/mdb_RteExpandSearch.h"

#include <cstdint>

// Steps the road walk takes at most.
inline constexpr std::uint32_t RTE_DETOUR_MAX_STEPS = 256;

// A point of a path: a node within its map, the link it lies on (24 bits, all ones none), the
// map's id and the node's position.
struct path_node_info_type
{
    std::uint32_t node_id;
    std::uint32_t link_id;
    std::uint32_t map_id;
    scposn_type posn;
};

// Whether a road of the link kind (0-14), speed class and sub-limit (unit: 1 mph) is an
// avoid-detour road.
std::uint8_t RTE_is_avoid_detour(const MDB_rte_cfg_type* cfg, std::uint8_t link_kind,
                                 std::uint8_t speed_class, std::uint8_t sub_limit,
                                 std::uint8_t unit_mph);
// The same on an adjacency's fields (link_attr bits 10-14, adj_flags bits 14-16, link_attr
// bits 0-2 and 3).
std::uint8_t RTE_is_adj_avoid_detour(const RTE_expand_search_type* x,
                                     const MDB_adj_node_info_type* adj);
// Sets the new label's depth from its parent (parent_link: the link by which the parent was
// reached, all ones none); a depth stays at 255 once there.
void rte_set_avoid_detour_depth(const RTE_expand_search_type* x, const RTE_olist_entry_tag* parent,
                                RTE_olist_entry_tag* entry, std::uint32_t parent_link);

// The position of a node (within the map).
[[nodiscard]] int get_node_pos(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod,
                               std::uint32_t node_id, scposn_type* posn);

// Where the label's path left the avoid-detour road (over_detour: the label itself was reached
// over one); the point's link is all ones when there is none.
[[nodiscard]] int get_last_avoid_detour_info(const RTE_expand_search_type* x, std::uint8_t side,
                                             const RTE_list_entry_base_tag* entry, bool over_detour,
                                             path_node_info_type* point);

// Walks the road back from the rejoin point (in nod's map) to the departure: reverse set takes
// the adjacencies running forward on their links, with the reverse side's maps and costs.
[[nodiscard]] int
search_avoid_detour_path(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod,
                         const path_node_info_type* rejoin, const path_node_info_type* departure,
                         std::uint8_t reverse, std::uint32_t stop_link, std::uint8_t* avoidable);

// The expansion's check of an adjacency of E's node onto an avoid-detour road: rejoining at the
// adjacency's far node (in the map of map_idx, at far_posn).
[[nodiscard]] int rte_is_avoidable_detour(const RTE_expand_search_type* x, std::uint8_t side,
                                          const RTE_olist_entry_tag* e,
                                          const MDB_adj_node_info_type* adj, std::int16_t map_idx,
                                          const scposn_type* far_posn, std::uint8_t* avoidable);

// The meeting's check: this side's label (reached over an avoid-detour road when over_detour)
// meets the other side's label, whose path is searched for the rejoin point.
[[nodiscard]] int rte_is_sol_avoidable_detour(const RTE_expand_search_type* x, std::uint8_t side,
                                              const RTE_list_entry_base_tag* entry,
                                              bool over_detour,
                                              const RTE_list_entry_base_tag* meeting,
                                              std::uint8_t* avoidable);
