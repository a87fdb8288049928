#pragma once
// The road side of transit: the station entrances a road node of the routing graph (NOD)
// lists, the road nodes an access point joins through its NOD access record, a road node's
// walking adjacencies, whether it has transit access, and the stop nearest to a point among
// its entrances. Statuses as in mdb_TransitAdj.h. Nothing here allocates or throws.

#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/transit/mdb_TransitAdj.h"
#include "UNT/MDB/transit/mdb_TransitNodAccess.h"

#include <cstdint>

// Where a road node's entrance list stands between calls.
struct RTE_multimodal_entrance_iter_type
{
    // File offset of the next record index.
    std::uint32_t position;
    std::uint32_t left;
    // Bytes of one record index.
    std::uint8_t width;
};

// The next station entrance (kind 0) of the road node: its entrance number, the street link its
// access link joins (line_id), the walking distances (walk_b the access link, walk_a the
// stretch of street from this node to the joining point; travel their sum), side and
// direction, and the position of the joining point estimated along the link (factor null:
// the road node's). first: start at the node (adj_end: where its adjacency list ends, or
// null). An entrance whose record names a node no adjacency of this one reaches is passed
// over. 3 when the list has ended or the node lists none.
[[nodiscard]] int
get_next_adjacency_entrance(MDB_rte_nod_wa_type* wa, std::uint8_t first,
                            MDB_rte_node_block_type* block, const MDB_rte_node_info_type* node,
                            const std::uint32_t* adj_end, const RTE_position_factor_type* factor,
                            RTE_multimodal_entrance_iter_type* iter, _RTE_multimodal_adj_type* adj);

// The road nodes (kind 3, at most two) an access point joins: its NOD access record's own node
// and, when the record joins through an adjacency, the node at the other end of that link.
[[nodiscard]] int rte_get_nod_access_steps(MDB_rte_nod_wa_type* wa, std::uint32_t access_id,
                                           _RTE_multimodal_adj_type* steps, std::uint32_t* count);

// The road node's walking adjacencies, through the routing graph's reader of the map's format
// (link_cache may be null).
[[nodiscard]] int rte_get_pedestrian_adjs(MDB_rte_nod_wa_type* wa,
                                          const MDB_rte_node_info_type* node,
                                          MDB_rte_node_block_type* block,
                                          _MDB_rte_adj_link_cache_type* link_cache,
                                          MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                          std::uint32_t* count, std::uint32_t* adj_end);

// 1 when the road node lists at least one access record (adj_end: where its adjacency list
// ends, or null); 0 otherwise and on any read failure.
std::uint8_t rte_is_access_available(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                     const MDB_rte_node_info_type* node,
                                     const std::uint32_t* adj_end);

// Among the stops of the road node's entrances, the one nearest to the point (octagonal
// distance in metres, the first of equal ones kept): the stop (kind 2) with its position, no
// line, walking mode and the entrance's walk in walk_b. 3 when the node has no entrance.
[[nodiscard]] int RTE_get_nearest_stop(const RTE_multimodal_adj_source* source,
                                       const scposn_type* point, _RTE_multimodal_adj_type* adj,
                                       std::uint32_t* distance);

// The routing graph's view of a road node's entrances (the node access reader): far node =
// entrance number, link = the street link, value1/value2 = walk_a/walk_b, kind = direction,
// flag = side. 0 with none; 2 beyond capacity.
[[nodiscard]] int rte_get_node_entrance_access(MDB_rte_nod_wa_type* wa,
                                               const MDB_rte_node_info_type* node,
                                               _MDB_rte_node_access_type* adjs,
                                               std::uint32_t capacity, std::uint32_t* count);
