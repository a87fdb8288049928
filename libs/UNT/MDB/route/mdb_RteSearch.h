#pragma once
// The two-sided route search: a forward search from the start and a reverse search from the
// destination, expanded in batches and switched by routing level and by the balance of their
// best priorities, each meeting of the two evaluated as a candidate route, the search going on
// for a bounded number of iterations after the first solution; at the end everything but the
// best path may be released. Also the seeds that start a direction: at one end node of its
// origin link, or from a kept label's key. The search reads W->search for the expansion and
// the meeting evaluation; W->eval_solution is set to the meeting evaluation. Nothing here
// allocates but from the search's block heap.

#include "UNT/MDB/route/mdb_RteExpandSearch.h"

#include <cstdint>

// Progress kind of the search's own reports.
inline constexpr std::uint8_t RTE_PROGRESS_SEARCH = 7;

// Runs the search once both directions are seeded: 0 finished (the best solution record is
// valid when sol_cnt is not 0); 1 cancelled by the progress callback; 2 out of memory before
// any solution; 3 no route; other codes of the map readers pass on.
[[nodiscard]] int RTE_calc_route(RTE_wa_type* wa);

// Seeds the direction at one end node (within its map) of its origin link, the other
// direction's goal record on that direction's goal map: the seed's closed anchor goes into the
// direction's closed list, the open seed into *out (the caller enters it with
// RTE_olist_add_entry). 1 when the node is not an end node of the link; 2 out of memory; the
// readers' statuses.
[[nodiscard]] int RTE_init_goal_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, std::uint32_t node,
                                      RTE_olist_entry_tag** out);

// Seeds the direction with a label of the key (search-wide ids) and cost 0, its anchor at the
// key's previous node. 2 when no block or closed entry is left; the readers' statuses.
[[nodiscard]] int RTE_init_clist_goal_entry(RTE_wa_type* wa, RTE_srch_wa_type* s,
                                            const RTE_seg_id_type& key, RTE_olist_entry_tag** out);

// The link class of a line type of the maps (the classes of the adjacency records).
std::uint8_t rte_road_type_link_class(std::uint16_t road_type);
