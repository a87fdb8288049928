#pragma once
// A node's adjacency list in either format of the routing graph: format-1 lists decoded here
// (16-bit heads, targets, link indexes, distance forms, packed or whole bearings, straightness
// and sections of one link with their running distance), format-2 lists through their own
// reader (mdb_RteAdj.h), both filtered as the caller asks and completed from the link records.
// Around it: the map engine's public node readers, the access test with its defaults, the
// monetary-cost list and the node's access adjacencies from the transit data. Statuses: 0
// success; 1 bad data; 2 the caller's array is full (the list is cut there); any other value
// is the file layer's or a lookup's, passed on. Nothing here allocates but the monetary list.

#include "UNT/MDB/graph/mdb_RteAdj.h"

#include <cstdint>

// What a caller keeps of a node's list; the pointers are null when not wanted.
struct MDB_rte_adj_filter_type
{
    std::uint8_t min_level;
    // Keeps adjacencies below min_level and every section of a link.
    std::uint8_t keep_low_levels;
    const std::uint32_t* want_node;
    const std::uint32_t* want_link_ref;
    // Direction bit (adj_flags bit 2) wanted.
    const std::uint8_t* want_dir;
    // Used without want_dir: link_attr bit 5 wanted.
    const std::uint8_t* want_flag13;
    // Format 2 only.
    const std::uint8_t* want_type89;
};

[[nodiscard]] int
MDB_rte_get_node_adj_list(MDB_rte_nod_wa_type* wa, _MDB_rte_adj_link_cache_type* link_cache,
                          const MDB_rte_cfg_type* cfg, const MDB_rte_node_info_type* node,
                          MDB_rte_node_block_type* block, MDB_adj_node_info_type* adjs,
                          std::uint32_t capacity, std::uint32_t* count, std::uint32_t* end_offset,
                          const MDB_rte_adj_filter_type* filter);

// Reads node->node_id (its block into *block) without a cache.
[[nodiscard]] int MDB_get_node_info(MDB_rte_nod_wa_type* wa, MDB_rte_node_block_type* block,
                                    MDB_rte_node_info_type* node);
// Reads the node and its list: no cache, no configuration, minimum level 0.
[[nodiscard]] int MDB_get_node_adj_list(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                        MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                        std::uint32_t* count, std::uint32_t* end_offset,
                                        const std::uint32_t* want_link_ref,
                                        std::uint8_t keep_low_levels);

// 1 when the vehicle (access mode) is restricted on a link with these access bits; a mode the
// mask does not define takes its default (modes 4 and 9 open, 11 closed, others bit 0).
std::uint8_t mdb_is_access_flag_set(std::uint8_t mode, std::uint16_t access_bits,
                                    std::uint16_t access_mask);

// The fees of a route for one currency and source (1 fee database, 2 amount in the record, 3
// group fee); currency and source 0: a free entry.
struct MDB_detailed_fee_info_t
{
    std::uint32_t amount;
    std::uint16_t currency;
    std::uint8_t source;
};

// The fee groups met by a route (the first base_count from earlier calculations, then this
// one's, each part ascending) and the fees charged; total all ones: unknown.
struct MDB_rte_monetary_cost_wa_t
{
    std::uint32_t* items;
    std::uint32_t count;
    std::uint32_t base_count;
    std::uint32_t capacity;
    std::uint32_t total;
    // The currency of the last fee priced by the fee database.
    std::uint16_t currency;
    // 0xFFFF: not counted.
    std::uint16_t fee_count;
    MDB_detailed_fee_info_t* details;
    std::uint32_t detail_capacity;
};
void MDB_rte_init_monetary_cost_wa(MDB_rte_monetary_cost_wa_t* list);
// Frees the items; returns the total.
std::uint32_t MDB_rte_destroy_monetary_cost_wa(MDB_rte_monetary_cost_wa_t* list);

// One access adjacency of a node from the transit data.
struct _MDB_rte_node_access_type
{
    std::uint32_t node_id;
    std::uint32_t link_ref;
    std::uint32_t value1, value2;
    // 2 bits.
    std::uint8_t kind;
    std::uint8_t flag;
};
constexpr std::uint32_t gcMdbMaxAccessAdjs = 128;
// The access records of a node as the transit reader answers for it (the seam
// get_multimodal_adjs); 2 when the node has more than capacity.
[[nodiscard]] int MDB_get_node_access_adjs(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                           _MDB_rte_node_access_type* adjs, std::uint32_t capacity,
                                           std::uint32_t* count);
