#pragma once
// The evaluation of a meeting of the two route searches: the best open label E of one
// direction stands at a node that the other direction has settled, and each settled label X
// there makes a candidate route (E's path, then X's path back to the other origin). A candidate
// is checked against what one expansion cannot see (restrictions spanning the meeting node,
// the turn there, overlapping halves, distance limits), priced, and the cheapest accepted one
// becomes the best solution of the work area. Statuses: 0, or a reader's or the progress
// callback's code, which stops the evaluation. Nothing here allocates.

#include "UNT/MDB/route/mdb_RteExpandSearch.h"

#include <cstdint>

// The restriction window around a meeting: 61 node ids with the meeting node in the middle
// (the forward half before it, the reverse half after it) and the 60 links between them (all
// ones: unknown).
inline constexpr std::uint32_t RTE_SOL_WINDOW_NODES = 61;
inline constexpr std::uint32_t RTE_SOL_WINDOW_MID = 30;

// Evaluates the candidates of an open (or reopened) label of the forward (or reverse) search.
[[nodiscard]] int rte_eval_solution(RTE_wa_type* wa, RTE_olist_entry_tag* e, bool forward);

// Fills the half of the window (side 0 forward, 1 reverse) from the half's meeting label up
// its parents, at most 30 steps, and sets *end to the last slot filled. A node doubled at a map
// edge is then named once, in the map nearer the meeting, with the node beyond it in that map
// when the map holds the link (the half closes up by a slot). 3 when the label is a seed
// restarted from a key (no step can be taken below its anchor).
[[nodiscard]] int fill_solution_restriction_list(RTE_wa_type* wa, std::uint8_t side,
                                                 const RTE_list_entry_base_tag* entry,
                                                 std::uint32_t* nodes, std::uint32_t* links,
                                                 std::uint32_t* end);

// The adjacency between two labels' nodes (search-wide ids) over the link: 3 when an id is
// missing, 1 when the map is not available, else the adjacency reader's status.
[[nodiscard]] int get_adjacency_between_list_entry_nodes(RTE_wa_type* wa, std::uint32_t from,
                                                         std::uint32_t to, std::uint32_t adj_id,
                                                         MDB_adj_node_info_type* adj);
// The adjacency from the label's parent back to its grandparent (over the parent's link).
[[nodiscard]] int get_list_entry_parent_to_grandparent_adjacency(RTE_wa_type* wa,
                                                                 const RTE_list_entry_base_tag* e,
                                                                 MDB_adj_node_info_type* adj);
// The turn at the label's parent node (1/256 turn): the bearing of the label's arriving
// adjacency less that of the adjacency back to the grandparent less 128, negated for the
// reverse search.
[[nodiscard]] int get_clist_entry_turn_angle(RTE_wa_type* wa, const RTE_list_entry_base_tag* e,
                                             bool forward, std::uint8_t* angle);
// Whether the adjacency back from the label's parent, a or b (either may be null) is a
// roundabout; a missing adjacency is none.
[[nodiscard]] int list_entry_crosses_roundabout(RTE_wa_type* wa, const RTE_list_entry_base_tag* e,
                                                const MDB_adj_node_info_type* a,
                                                const MDB_adj_node_info_type* b,
                                                std::uint8_t* crosses);
