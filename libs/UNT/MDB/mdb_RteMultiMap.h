#pragma once
// The continuation of a search at a border node of one map in a neighbouring tile of the same
// map series: first among the maps the cache knows, then among maps the host's find-maps
// callback opens around the node, which join the cache in the search memory. Statuses: 0
// success; 3 no continuation; others as the cache and the readers give them.

#include "UNT/MDB/mdb_RteEdge.h"
#include "UNT/MDB/mdb_RteMapCache.h"

#include <cstdint>

// The host's find-maps callback: opens up to `room` maps of the series around the position
// into found (each with its own NOD handles, flags bits 0 and 1 set), skipping maps whose id
// the cache already knows; returns how many it opened.
using RTE_find_maps_cb_type = int (*)(const scposn_type* position, const RTE_map_cache_type* cache,
                                      MDB_rte_nod_wa_type* found, int room, std::uint16_t series,
                                      void* context);

// What the multi-map adjacency needs of the search.
struct RTE_multi_map_type
{
    RTE_map_cache_type* cache;
    const MDB_rte_cfg_type* cfg;
    RTE_find_maps_cb_type find_maps_cb;
    void* find_maps_context;
    MDB_rte_stats_type* stats;
    // Cosine of the search's latitude, 31 fraction bits.
    std::int32_t cos_lat;
    // The base map's cache index, -1 without one.
    std::int16_t base_idx;
};

// The adjacencies (at most capacity) into the map that continues the border node `node` of
// the map at map_idx, with that map's cache index.
[[nodiscard]] int rte_get_multi_map_adjacency(RTE_multi_map_type* search,
                                              MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                              const MDB_rte_node_info_type* node,
                                              std::uint8_t min_level, std::int16_t map_idx,
                                              std::uint32_t* count, std::int16_t* out_idx);

// The transit search's map of an id: the cached one, or, while the cache has room, the one of
// that id among at most maps_per_call maps the callback opens around the position (any series;
// the others that own their files are closed). 3 when there is none; the found work area is
// the callback's, not added to the cache.
[[nodiscard]] int rte_get_matching_map(std::uint32_t map_id, const scposn_type* position,
                                       RTE_map_cache_type* cache,
                                       RTE_find_maps_cb_type find_maps_cb, void* context,
                                       MDB_rte_nod_wa_type** found);
