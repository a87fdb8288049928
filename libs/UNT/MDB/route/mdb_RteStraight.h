#pragma once
// The straight-on continuation of a road at a node: among the node's adjacencies, the one that
// leaves closest to the direction in which the incoming road arrives, refused when another
// road leaves almost as straight (the answer is then none). Routing classes come from the road
// network's link records; class 3 roads never compete with, nor continue, roads of other
// classes. The answers are found flags (1 found, 0 none).

#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

// The routing class of a link reference, 0 on success.
using mdb_rte_link_class_fn = int (*)(void* context, std::uint32_t link_ref, std::uint8_t* cls);

// The continuation of adjs[incoming] with deviation window width; bidirectional: adjacencies
// with adj_flags bit 0 are forbidden (bit 1 otherwise).
std::uint8_t mdb_rte_straight_adj(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                  std::uint32_t incoming, std::uint32_t width, bool bidirectional,
                                  bool keep_unresolved, mdb_rte_link_class_fn link_class,
                                  void* context, std::uint32_t* out);
// The best continuation of a road entering from another map with the given level, heading and
// class.
std::uint8_t mdb_rte_transition_adj(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                    std::uint8_t in_level, std::uint8_t in_bearing,
                                    std::uint8_t in_class, bool bidirectional,
                                    mdb_rte_link_class_fn link_class, void* context,
                                    std::uint32_t* out);

// The same with classes read from the map's road network through the line header scratch.
std::uint8_t MDB_find_straight_adj_bidirectional(MDB_work_area_tag_type* map,
                                                 const MDB_adj_node_info_type* adjs,
                                                 std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                                 std::uint32_t incoming, std::uint32_t* out,
                                                 std::uint8_t keep_unresolved, std::uint32_t width,
                                                 std::uint8_t bidirectional);
// Width 32, forward.
std::uint8_t MDB_find_straight_adj(MDB_work_area_tag_type* map, const MDB_adj_node_info_type* adjs,
                                   std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                   std::uint32_t incoming, std::uint32_t* out,
                                   std::uint8_t keep_unresolved);
std::uint8_t MDB_map_transition_best_match_adj_ex(MDB_work_area_tag_type* map,
                                                  const MDB_adj_node_info_type* adjs,
                                                  std::uint32_t count, MDB_ulnk_hdr_type* scratch,
                                                  std::uint8_t in_level, std::uint8_t in_bearing,
                                                  std::uint8_t in_class, std::uint8_t bidirectional,
                                                  std::uint32_t* out);
