#pragma once
// The continuation of a search at a tile's border: the exact look-up of a border node in the
// NOD file's two edge-node tables, a node's highest routing level, and the adjacencies made
// from a nearest-node (goal) record in the map where the search continues. Statuses: 0
// success; 1 bad argument or an edge table with record size 0; 3 not found; any other value
// is the file layer's, passed on.

#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/graph/mdb_RteRecords.h"

#include <cstdint>

// The node id of the border node at exactly this position, from the second table at levels at
// or above its level (when it is not empty), else from the first.
[[nodiscard]] int RTE_find_edge_node(MDB_rte_nod_wa_type* wa, const scposn_type* position,
                                     std::uint32_t* node_id, std::uint8_t level);

// The node's highest routing level: format 1 from its flags, format 2 the largest level of up
// to 30 of its adjacencies (0 without any).
[[nodiscard]] int RTE_get_node_max_rte_lvl(MDB_rte_nod_wa_type* wa,
                                           const MDB_rte_node_info_type* node, std::uint8_t* level);

// The adjacency towards one end of the goal's link (which 1 for node1, 2 for node2): the
// node's level, the goal's speed class towards it, the direction bit for node2 on a known
// link, and the goal's sub-limit and its unit towards the node in link_attr bits 0-3, so that
// the crossing link is priced at its own limit.
void rte_goal_adj(const MDB_rte_goal_type* goal, int which, std::uint32_t node_id,
                  std::uint8_t level, std::uint32_t dist, MDB_adj_node_info_type* adj);

// Appends to adjs (count in/out, at most capacity) an adjacency for each of the goal's nodes
// whose highest level is at least min_level; cos_lat (31 fraction bits) prices the distance
// from the goal's position. 2 when the array is full.
[[nodiscard]] int convert_goal_to_adj(MDB_rte_nod_wa_type* wa, std::int32_t cos_lat,
                                      const MDB_rte_goal_type* goal, std::uint8_t min_level,
                                      MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                      std::uint32_t* count);
