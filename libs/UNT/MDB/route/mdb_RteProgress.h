#pragma once
// Progress reports of the route search to the host: the two route nodes of a report, filled
// from node ids (the map's cache index in the high bits, the node's offset in the low 24), and
// the call of the host's progress callback, whose 0 cancels the search.

#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"

#include <cstdint>

// Fills the route nodes of node_id and node_id2 (null, or an offset of all ones: map id 0 and
// offset 0xFFFFFF) with their map ids (0 without a cache), offsets and no link.
void progress_cb_setup_node_ids(const RTE_map_cache_type* cache, std::uint8_t node_id_shift,
                                std::uint32_t node_id, const std::uint32_t* node_id2,
                                MDB_rte_node_id_type* out1, MDB_rte_node_id_type* out2);

// Reports two node ids; 1 when the host cancels (also 0 without a callback).
int rte_update_progress(RTE_progress_cb_type callback, void* context, std::uint8_t percent,
                        std::uint8_t kind, const RTE_map_cache_type* cache,
                        std::uint8_t node_id_shift, std::uint32_t node_id,
                        const std::uint32_t* node_id2);

// Reports a closed entry (base: the heap buffer its links count from): its node and its
// parent's node. For kinds 0 and 1 route node 1 also carries the entry's cost (time), its state
// word (fuel) and the caller's value (length).
int rte_update_progress_with_base_entry(RTE_progress_cb_type callback, void* context,
                                        std::uint8_t percent, std::uint8_t kind,
                                        const RTE_map_cache_type* cache, std::uint8_t node_id_shift,
                                        std::uint8_t* base, const RTE_list_entry_base_tag* entry,
                                        std::uint32_t value);
// Reports an open entry as a closed one; route node 1 also carries its flags (flags), cost
// (time), state word (fuel) and estimate (length).
int rte_update_progress_with_olist_entry(RTE_progress_cb_type callback, void* context,
                                         std::uint8_t percent, std::uint8_t kind,
                                         const RTE_map_cache_type* cache,
                                         std::uint8_t node_id_shift, std::uint8_t* base,
                                         const RTE_olist_entry_tag* entry);

// The ancestor of an entry just below the top of its parent chain (the entry itself when it
// has no grandparent).
const RTE_list_entry_base_tag* RTE_get_earliest_ancestor(std::uint8_t* base,
                                                         const RTE_list_entry_base_tag* entry);
