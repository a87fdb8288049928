#pragma once
// The route search's access to nodes and adjacencies through its caches and configuration:
// a node's adjacency list, the link reference of a link index at a node, one adjacency between
// two nodes and the adjacency along a link. Statuses: 0 success; 1 bad data or a link index
// without a link; 3 no such adjacency; others as the readers give them.

#include "UNT/MDB/graph/mdb_RteAdjList.h"
#include "UNT/MDB/route/mdb_RteAdjCache.h"
#include "UNT/MDB/sidefiles/mdb_G2s.h"

#include <cstdint>

// The search's nodes read, most recently used first; an entry whose map_id is 0 ends the used
// part.
struct RTE_node_cache_type
{
    MDB_rte_node_info_type* node_entries;
    std::uint32_t node_hits, node_misses;
    std::uint16_t n_node_entries;
};

// What the node readers use of a search; every member may be null.
struct RTE_node_access_type
{
    _MDB_rte_adj_link_cache_type* cache;
    const MDB_rte_cfg_type* cfg;
    RTE_node_cache_type* nodes;
    // The calculation's decoded adjacency lists.
    RTE_adj_cache_type* adjs = nullptr;
};

// Reads node->node_id (its block header into *block) through the calculation's kept records, then
// the search's node cache (search may be null), stamping the node with the map's id.
[[nodiscard]] int RTE_get_node_info(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                    MDB_rte_node_info_type* node,
                                    const RTE_node_access_type* search);

// The header of the node's block (format 2, or format 1 with the node's block distance byte)
// through the search's block cache; 1 when no block holds the node.
[[nodiscard]] int RTE_get_cached_node_blk_by_node(std::uint32_t node_id, std::uint8_t blk_dist,
                                                  MDB_rte_nod_wa_type* wa,
                                                  MDB_rte_node_block_type* block,
                                                  const RTE_node_access_type* search);

// MDB_rte_get_node_adj_list with the search's caches and configuration (search may be null); a
// whole list (no node or link wanted) comes from the search's adjacency cache when it holds it.
[[nodiscard]] int RTE_get_node_adj_list(MDB_rte_nod_wa_type* wa, const RTE_node_access_type* search,
                                        const MDB_rte_node_info_type* node,
                                        MDB_rte_node_block_type* block, std::uint8_t min_level,
                                        MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                        std::uint32_t* count, std::uint32_t* end,
                                        const std::uint32_t* want_node,
                                        const std::uint32_t* want_link, std::uint8_t keep);

// A node read with its adjacency list, and what the readers of the node's restriction records
// need beside the adjacencies.
struct RTE_node_adjs_type
{
    MDB_rte_node_info_type node;
    MDB_rte_node_block_type block;
    std::uint32_t count;
    // Where the node's adjacency list ends (the offsets of its restriction records follow).
    std::uint32_t list_end;
};

// Reads the node through the search's caches (search may be null) and its adjacency list into
// adjs (capacity entries, every level kept), only the adjacencies to *want_node and on
// *want_link when those are given. The list reader's status: 2 when more adjacencies match
// than adjs holds.
[[nodiscard]] int RTE_get_node_with_adjs(const RTE_node_access_type* search,
                                         MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                         MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                         const std::uint32_t* want_node,
                                         const std::uint32_t* want_link, RTE_node_adjs_type* out);

// The index of the first of the adjacencies on the link whose direction bit (adj_flags bit 2)
// is dir; count when there is none.
std::uint32_t RTE_find_adj_along_link(const MDB_adj_node_info_type* adjs, std::uint32_t count,
                                      std::uint32_t link_ref, std::uint8_t dir);

// The link reference of link index link_index (255: none) in the node's block (taken from the
// node id and the format-1 block distance when use_node_block is set or the map is format 2,
// else read from the node); all ones on any failure.
std::uint32_t RTE_get_link_id_from_node(const RTE_node_access_type* search, MDB_rte_nod_wa_type* wa,
                                        std::uint32_t node_id, std::uint8_t link_index,
                                        std::uint8_t blk_dist, bool use_node_block);

// The adjacency from one node to another on a link given by reference, or by its index at the
// from node when by_index is set.
[[nodiscard]] int RTE_get_node_adjacency(const RTE_node_access_type* search,
                                         MDB_rte_nod_wa_type* wa, std::uint32_t from,
                                         std::uint32_t to, std::uint32_t link, bool by_index,
                                         MDB_adj_node_info_type* adj);

// The node's adjacency on the link whose direction bit (adj_flags bit 2) is dir.
[[nodiscard]] int RTE_get_node_adjacency_along_link(const RTE_node_access_type* search,
                                                    MDB_rte_nod_wa_type* wa, std::uint32_t node,
                                                    std::uint32_t link_ref, std::uint8_t dir,
                                                    MDB_adj_node_info_type* adj);

// One section of a link: from a node to the next along the link, with its share of the
// adjacency's length in percent.
struct RTE_seg_type
{
    std::uint32_t node, next;
    std::uint8_t percent;
};

struct RTE_seg_list_type
{
    std::uint32_t link_ref, map_id;
    RTE_seg_type* segs;
    std::uint16_t count, capacity;
};

// The sections of the adjacency's link from the node to the adjacency's far node, in the
// adjacency's direction. 2 when the list is full before the far node; a reader's error ends
// the walk with it.
[[nodiscard]] int rte_get_segs_for_adjacency(const RTE_node_access_type* search,
                                             MDB_rte_nod_wa_type* wa,
                                             const MDB_rte_node_info_type* node,
                                             const MDB_adj_node_info_type* adj,
                                             RTE_seg_list_type* list);

// The segment ids of an adjacency from the node (orientation: the caller's flag of the G2S
// look-up), looked up in the node block of the adjacency's start in its direction: the node's
// own block when the adjacency runs forward on its link, else the far node's. 1 when that block
// is unknown; 3 (no ids) leaves the list empty.
[[nodiscard]] int rte_get_ssids_for_adjacency(MDB_g2s_wa_type* g2s,
                                              const MDB_g2s_opener_type* opener,
                                              MDB_rte_nod_wa_type* wa,
                                              const MDB_rte_node_info_type* node,
                                              const MDB_adj_node_info_type* adj, bool orientation,
                                              MDB_g2s_ssid_list_type* list);
