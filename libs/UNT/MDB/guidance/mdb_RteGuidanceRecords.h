#pragma once
// The records guidance keeps in a route buffer (docs/routing.md): map-jump records, route
// node records inserted for the routing nodes along a link, and the natural-guidance records
// stacked downwards from the buffer's end, with the landmark list they are filled from.
// Insertions check room first and change nothing without it (status 2).

#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include "GEO/geo_MapEngineTypes.h"

#include <cstdint>

// One change of map family or series (20 bytes). flags: bits 0-5 the change of bearing over
// the jump in 1/64 circle, bit 6 the route leaves towards the goal link's second node.
struct MDB_rte_jump_type
{
    scposn_type position;
    std::uint32_t goal_pos_a;
    std::uint16_t goal_pos_b;
    std::uint16_t goal_seg;
    std::uint32_t flags;
};
static_assert(sizeof(MDB_rte_jump_type) == gcMdbRteMapChangeSize);

// The jump-record flags of a change of bearing (256 to the circle): 0 within +-31 units, else
// the change >> 2.
[[nodiscard]] std::uint32_t rte_jump_bearing_flags(std::uint8_t change);

// The jump-record flags of the node after a jump of kind jump_kind: kinds 2 and 4 measure the
// bearing found by the jump set-up against the arrival direction at the node before, kinds 1
// and 3 the departure bearing at the node against the set-up's bearing.
[[nodiscard]] std::uint32_t rte_jump_change_flags(std::uint8_t jump_kind, std::uint8_t setup,
                                                  std::uint8_t arrival, std::uint8_t departure);

// The node after a map-jump node (index > 0, the node before of kind 20): with jump bits on the
// node before, or without a link of its own, the node copies those bits and becomes kind 21,
// and for jump kinds 1-4 the bearing change over the jump goes into the jump record at the
// counter, which advances. With jump kind 0 and a link, the node keeps kind 0 and gets the turn
// angle between the arrival before the jump (run_arrival) and its departure.
[[nodiscard]] int rte_after_map_jump(MDB_rte_type* route, std::uint32_t index, std::uint8_t setup,
                                     std::uint8_t arrival, std::uint8_t departure,
                                     std::uint8_t run_arrival, std::uint32_t* counter);

// Turns the jump records into node records once the route's lengths and times are final: for
// each node of kind 21 with jump kind 1-4, in order with the jump records, kinds 2 and 4
// duplicate the jump node before it (the first copy gets the turn kind of the jump's bearing
// change and its flags, the second no link, node or amounts), kinds 1 and 3 the kind-21 node
// itself (the copy after it gets the turn kind; the record takes the link part of the node
// before, which gives it up). 1 when a jump record or the node before is missing, 2 without
// room (the route is then as the records before it left it).
[[nodiscard]] int rte_jumps_to_nodes(MDB_rte_type* route, const void* heap_end);

// One cue or landmark of a natural-guidance record (16 bytes).
struct MDB_rte_natural_guidance_node_type
{
    std::uint32_t ref_id;
    std::uint32_t node;
    std::uint32_t distance;
    std::uint16_t ng_flags;
    std::uint8_t ng_kind;
    std::uint8_t ng_valid;
};

// A route node's natural guidance (68 bytes, one maneuver record of the route buffer).
struct MDB_rte_natural_guidance_route_info_type
{
    MDB_rte_natural_guidance_node_type entries[4];
    std::uint16_t node_index;
    std::uint8_t entry_cnt;
    std::uint8_t spare;
};
static_assert(sizeof(MDB_rte_natural_guidance_route_info_type) == gcMdbRteMnvSize);

// The landmarks gathered at a node, with the speed of the node's link they are judged by.
constexpr std::uint8_t gcRteLandmarkRoom = 10;
struct rte_landmark_list_type
{
    MDB_rte_natural_guidance_node_type entries[gcRteLandmarkRoom];
    std::uint8_t count;
    std::uint16_t node_index;
    // Historical speed in mph (0: none) and speed-limit category of the node's link.
    std::uint8_t hist_speed, speed_cat;
    // Nodes during which the list stays (0: none running).
    std::uint8_t countdown;
};

// The qsort order of landmarks: by distance when both have one, else by the preposition
// priority (ng_flags bits 0-3).
[[nodiscard]] int compare_landmarks(const void* a, const void* b);
// Drops the landmarks that guidance does not name (flags bit 6, bits 4 and 5 together, or too
// near for the road's speed: below 36 on a slow road, at most 65 on a fast one) and sorts the
// rest with compare_landmarks.
void rte_filter_landmarks(rte_landmark_list_type* list);

// Fills a node's natural-guidance record from the landmark list: filters and sorts the list,
// drops a last entry of kind 6 from the record, then copies landmarks from the end of the
// sorted list while the record has room, each with the list's node index in `node`.
void rte_ng_add_landmarks(rte_landmark_list_type* list,
                          MDB_rte_natural_guidance_route_info_type* record);

// Inserts a record after node `index` (a copy of it, for the caller to fill): 2 when the node
// records would then reach heap_end or the lowest natural-guidance record, 1 for an index
// outside the route. The natural-guidance records of later nodes follow their nodes.
[[nodiscard]] int rte_insert_node_record(MDB_rte_type* route, std::uint32_t index,
                                         const void* heap_end);
// Removes node `index` with its natural-guidance records; those of later nodes follow their
// nodes. 1 for an index outside the route.
[[nodiscard]] int rte_remove_node_record(MDB_rte_type* route, std::uint32_t index);
// Drops the lowest natural-guidance record.
void rte_pop_ng_record(MDB_rte_type* route);
// The routing node at the far end of adj (the adjacency of node `index`'s outgoing link) as a
// record after node index, unless it is the next route node: the link part and link_extra are
// split at it. Statuses as rte_insert_node_record.
[[nodiscard]] int rte_expand_forward(MDB_rte_type* route, std::uint32_t index,
                                     const MDB_adj_node_info_type* adj, const void* heap_end);

// Pushes a natural-guidance record below the lowest one when it then still lies above the node
// records plus room for one node record and one more record; 2 otherwise. heap_end: the
// buffer's end (the first record's end).
[[nodiscard]] int rte_push_ng_record(MDB_rte_type* route,
                                     const MDB_rte_natural_guidance_route_info_type* record,
                                     const void* heap_end);
// The record at position i counted from the lowest.
[[nodiscard]] MDB_rte_natural_guidance_route_info_type rte_get_ng_record(const MDB_rte_type* route,
                                                                         std::uint32_t i);
