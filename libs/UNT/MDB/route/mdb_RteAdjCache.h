#pragma once
// The adjacency lists one route calculation has decoded, so that a node the search settles
// several times (once per arrival link) has its list decoded once. A list is kept by its map,
// its node (with the node's record, which must match), the lowest level asked for and whether
// lower levels were kept; only complete lists of successful reads are kept, never a read that
// failed or was cut. The node records the search reads, with their block headers, are kept
// beside the lists, so that a node read again needs no look-up in the most-recently-used
// caches. One table finds both, hashed by map and node alone, so that a node's record and its
// list lie side by side and the expansion's two look-ups of a node cost one memory access. At
// most gcRteAdjCacheLists lists, gcRteAdjCacheLists node records and gcRteAdjCacheAdjs
// adjacencies are held: when a bound would be passed the cache empties and fills again, as the
// search's frontier has moved on. The memory is the system's, taken as the cache fills and
// freed with it.

#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include <cstdint>
#include <vector>

constexpr std::uint32_t gcRteAdjCacheLists = 1u << 14;
constexpr std::uint32_t gcRteAdjCacheAdjs = 1u << 16;

// One kept list (its key is its slot's): the node record it was decoded for and where its
// adjacencies lie.
struct RTE_adj_cache_list_type
{
    std::int32_t lat = 0, lon = 0;
    std::uint32_t blk_id = 0;
    std::uint32_t first = 0;
    std::uint32_t list_end = 0;
    std::uint8_t count = 0;
    std::uint8_t node_flags = 0;
    std::uint8_t rec_len = 0;
    std::uint8_t fmt1_blk_dist = 0;
};

// A node record as the search read it (stamped with its map) and its block header.
struct RTE_adj_cache_node_type
{
    MDB_rte_node_info_type node;
    MDB_rte_node_block_type block;
};

// A slot of the table: the key beside the index of its list or node record plus one (0:
// empty), so that a probe reads the table alone.
struct RTE_adj_cache_slot_type
{
    std::uint32_t map_id = 0;
    std::uint32_t node_id = 0;
    std::uint8_t min_level = 0;
    std::uint8_t keep = 0;
    std::uint8_t is_node = 0; // a node record's slot (level and keep flag 0)
    std::uint32_t at = 0;
};

struct RTE_adj_cache_type
{
    // Open addressing, a power of two of slots, at most half of them used.
    std::vector<RTE_adj_cache_slot_type> slots;
    std::vector<RTE_adj_cache_list_type> lists;
    std::vector<MDB_adj_node_info_type> adjs;
    std::vector<RTE_adj_cache_node_type> nodes;
    std::uint32_t hits = 0, misses = 0, flushes = 0;
    std::uint32_t node_hits = 0;
};

// The list kept for the node of map map_id (map 0 is never kept), or null.
const RTE_adj_cache_list_type* rte_adj_cache_find(const RTE_adj_cache_type* cache,
                                                  std::uint32_t map_id,
                                                  const MDB_rte_node_info_type* node,
                                                  std::uint8_t min_level, std::uint8_t keep);

// The kept record of node node_id of map map_id (map 0 is never kept), or null.
const RTE_adj_cache_node_type* rte_adj_cache_find_node(const RTE_adj_cache_type* cache,
                                                       std::uint32_t map_id, std::uint32_t node_id);
// Keeps a node record read successfully, stamped with its map, and its block header. Out of
// memory, nothing is kept.
void rte_adj_cache_store_node(RTE_adj_cache_type* cache, const MDB_rte_node_info_type* node,
                              const MDB_rte_node_block_type* block);

// Keeps a complete list of count adjacencies (a list longer than a list may be is not kept).
// Out of memory, nothing is kept.
void rte_adj_cache_store(RTE_adj_cache_type* cache, std::uint32_t map_id,
                         const MDB_rte_node_info_type* node, std::uint8_t min_level,
                         std::uint8_t keep, const MDB_adj_node_info_type* adjs, std::uint32_t count,
                         std::uint32_t list_end);
