#pragma once
// The adjacency lists of a format-2 routing graph: each node's bit-packed list (sequential or
// compact) decoded in one pass into the caller's array of MDB_adj_node_info_type, filtered as
// the caller asks, with what the file leaves implicit completed: lengths and bearings from the
// node positions, backward adjacencies from the other node's list (one level deep), pending
// bearings from their neighbours. Node references, link indexes and list lengths are checked
// against the block and the caller's room before anything is written. Statuses: 0 success;
// 1 bad data or no format-2 section; 2 the caller's array (or the 30 forward pairs) is full;
// any other value is the file layer's or a lookup's, passed on.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteLink.h"

#include <cstdint>

// A request for one node's adjacency list; the optional filters are null when not wanted.
struct MDB_rte_adj_wa_type
{
    MDB_nod_wa_type* nod;
    const MDB_rte_node_info_type* node;
    const MDB_rte_node_block_type* block;
    // Out: the number of records stored.
    std::uint8_t count_out;
    MDB_adj_node_info_type* entries;
    std::uint8_t min_level;
    std::uint8_t max_entries;
    // Out when given: the file offset just after the list.
    std::uint32_t* end_out;
    const std::uint32_t* want_node;
    const std::uint32_t* want_link_ref;
    const std::uint8_t* want_dir;
    const std::uint8_t* want_flag13;
    const std::uint8_t* want_type89;
    // Nonzero keeps adjacencies that fail the level test.
    std::uint8_t keep_low_levels;
    // With want_node: that node's record (decoded against this block) when the caller has it,
    // so that its position is not read again.
    const MDB_rte_node_info_type* want_node_info = nullptr;
};

// Forward pairs a list can hold.
constexpr std::uint32_t gcMdbAdjMaxPairs = 30;

[[nodiscard]] int MDB_rte_get_node_adj_list_frmt2(MDB_rte_nod_wa_type* wa, MDB_rte_adj_wa_type* req,
                                                  _MDB_rte_adj_link_cache_type* cache,
                                                  const MDB_rte_cfg_type* cfg);

// Replaces the adjacency's speed class by its link's rush-hour category (selector 1 the first,
// otherwise the second); 3 when the graph has no map work area.
[[nodiscard]] int mdb_rte_adj_rush_hour(MDB_rte_nod_wa_type* wa, const MDB_rte_cfg_type* cfg,
                                        MDB_adj_node_info_type* adj);

// The link class of a link type (bits 10-14 of link_attr).
std::uint8_t mdb_rte_link_class(std::uint8_t link_type);

// The log form of an adjacency: its 48 bytes little-endian, padding 0 (docs/routing.md).
constexpr std::uint32_t gcMdbAdjLogSize = 48;
static_assert(sizeof(MDB_adj_node_info_type) == gcMdbAdjLogSize);
void mdb_rte_log_adj(const MDB_adj_node_info_type* adj, std::uint8_t out[gcMdbAdjLogSize]);
