#pragma once
// Goals, refinement and route assembly of the route search driver. After the two-sided search
// the route exists as two chains of closed labels meeting at the best solution: they become
// route nodes (48 bytes each) taken from the block heap, checked to end at their end points,
// with the fees of the links passed and each link's attributes read, consecutive nodes of one
// link merged; the end points' partial links are costed. A result whose kept path frontier
// pruning cut is searched again first, one gap at a time, between end points made from
// closed-list keys. Statuses as the driver's (mdb_RteDriver.h).

#include "UNT/MDB/route/mdb_RteRouteState.h"

#include <cstdint>

// A route node in the block heap: the node and the offset of the next one in route order.
struct RTE_route_node_rec_type
{
    MDB_rte_node_id_type node;
    std::uint32_t next;
};
static_assert(sizeof(RTE_route_node_rec_type) <= RTE_BLOCK_SIZE);

// Seeds the forward side from `from` (a closed-list key) or at the usable nodes of the reverse
// side's target, and the reverse side from `to` or at the forward side's target (either key
// may be null).
[[nodiscard]] int setup_goal_entries(RTE_route_state_type* st, const RTE_seg_id_type* from,
                                     const RTE_seg_id_type* to);

// An end point at a closed-list key's node, on the link from its previous node.
[[nodiscard]] int init_goal_from_seg(RTE_route_state_type* st, const RTE_seg_id_type& key,
                                     MDB_rte_goal_type* goal);

// Rebuilds a side's previous adjacencies (0 forward, 1 reverse) for a gap search from the route
// nodes about the gap: `at` is the route node of the gap's key (its node), the node next to it
// (before it going forward, after it going back) the seed's anchor; the table holds the path
// from the anchor on away from the gap, nearest first, at most RTE_PREV_ADJS steps: each node,
// the link to the next node away from the gap, and its markers (bit 0 an avoid-detour road,
// bit 1 the direction bit of the adjacency read from the node over that link; none for a step
// between two maps). The walk ends where a step's adjacency is not found. The table is `table`
// (the expansion's prev_adjs of the side), its count the expansion's prev_cnt; the route nodes
// lie in the search's heap, their maps in its map cache. 0 or a reader's status.
[[nodiscard]] int init_prev_adjs(RTE_wa_type* wa, RTE_expand_search_type* x, std::uint8_t side,
                                 RTE_prev_adj_type* table, const RTE_route_node_rec_type* first,
                                 std::uint32_t at);

// Removes the label from its closed list and frees its slot (*label cleared): the blocks the
// heap got back.
std::uint32_t free_clist_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag** label);

// The fees of the route's links from the first node on (forward chain: the start's partial
// link first; else the destination's last).
[[nodiscard]] int get_route_money_costs(RTE_route_state_type* st, RTE_route_node_rec_type* first,
                                        bool forward_chain);
// Reads each node's link (its attributes, speed class and length) from the first node on and
// merges nodes that continue one link alike (unless no_route_compaction).
[[nodiscard]] int compact_route(RTE_route_state_type* st, MDB_rte_type* route,
                                RTE_route_node_rec_type* first, bool forward_chain);

// Turns the best solution's chains into route nodes (*first: the first in route order) with
// their fees and compaction, and costs the end points' partial links into the header.
[[nodiscard]] int rte_assemble_route(RTE_route_state_type* st, MDB_rte_type* route,
                                     RTE_route_node_rec_type** first);

// The two sides' fields from their end points: targets, the initial estimate, the long-route
// flag, the truck shift, the closed lists emptied, the level controllers.
void init_search_work_areas(RTE_route_state_type* st, const MDB_rte_goal_type* start,
                            std::int16_t start_idx, const MDB_rte_goal_type* dest,
                            std::int16_t dest_idx);
