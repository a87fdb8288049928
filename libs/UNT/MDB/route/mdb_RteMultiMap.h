#pragma once
// The continuation of a search at a border node of one map in another map: a neighbouring tile
// of the same map series (through the border tables), a map of another series (its nearest
// road within 100 m), or the base map (its nearest road within the configured radius). Maps
// the cache knows are tried before those the host's find-maps callback opens around the node;
// a map found that way joins the cache in the search memory. Statuses: 0 success; 1 bad
// argument; 3 no continuation; others as the cache and the readers give them.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteEdge.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include <cstdint>

// The host's find-maps callback: opens up to `room` maps of the series around the position
// into found (each with its own NOD handles, flags bits 0 and 1 set), skipping maps whose id
// the cache already knows; returns how many it opened.
using RTE_find_maps_cb_type = int (*)(const scposn_type* position, const RTE_map_cache_type* cache,
                                      MDB_rte_nod_wa_type* found, int room, std::uint16_t series,
                                      void* context);

struct RTE_multi_map_type;
struct _MDB_multi_nod_wa_type;

// The nearest road of a map to a position within radius metres, as a goal record whose nodes
// the route may leave towards (the others all ones).
using RTE_nrst_node_fn = int (*)(RTE_multi_map_type* search, MDB_rte_nod_wa_type* map,
                                 const scposn_type* position, std::uint32_t radius, bool all_roads,
                                 bool forward, std::uint8_t heading, bool heading_valid,
                                 MDB_rte_goal_type* goal);

// What the multi-map adjacency keeps of one side of the search.
struct RTE_multi_map_side_type
{
    // Where the side heads, and whether that lies in the base map.
    scposn_type target;
    bool target_in_bmap;
    // Changes into maps of another series made at arrival level 0.
    std::uint8_t series_changes;
};

// What the multi-map adjacency needs of the search.
struct RTE_multi_map_type
{
    RTE_map_cache_type* cache;
    const MDB_rte_cfg_type* cfg;
    RTE_find_maps_cb_type find_maps_cb;
    void* find_maps_context;
    MDB_rte_stats_type* stats;
    const RTE_position_factor_type* factor;
    // The base map's cache index, -1 without one.
    std::int16_t base_idx;
    // The map work area that other maps are opened in for their nearest roads (null: none, and
    // no change of series), and the line scratch of those searches.
    MDB_work_area_tag_type* series_wa;
    MDB_uline_type* line;
    // The map work area that holds the base map open (null: the base map is opened in
    // series_wa like any other).
    MDB_work_area_tag_type* bmap_wa;
    // Changes onto the base map are switched off for this search.
    bool bmap_barred;
    RTE_multi_map_side_type sides[2];
    // The nearest-road search in another map; null: the map opened in series_wa and searched
    // with rte_find_nrst_node.
    RTE_nrst_node_fn nrst_node;
    // The transit data whose maps the transit search may use from its cache (null: any).
    const _MDB_multi_nod_wa_type* transit;
};

// The adjacencies (at most capacity) into the map that continues the border node `node` of
// the map at map_idx, with that map's cache index. side: 0 forward, 1 reverse; arrival_level:
// the routing level of the adjacency that reached the node; heading (1/256 turn) only when
// heading_valid.
[[nodiscard]] int rte_get_multi_map_adjacency(RTE_multi_map_type* search, std::uint8_t side,
                                              MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                              const MDB_rte_node_info_type* node,
                                              std::uint8_t arrival_level, std::uint8_t min_level,
                                              std::int16_t map_idx, std::uint32_t* count,
                                              std::int16_t* out_idx, std::uint8_t heading,
                                              bool heading_valid);

// The transit search's continuation of a border position of `map`: a cached map of the same
// series that the transit data lists, or among the maps the callback opens (maps_per_call while
// the cache has room; when it is full and the search runs without a configuration, as many as
// fit in the cache's free memory, else none) one of the same series by its border table or of
// another series by its nearest road within 100 m. The map found is handed back in *found (a
// returned map is the callback's, not added to the cache; the caller closes it). 3 when no map
// or no node continues; 2 at level 0, and at level 1 with both of the road's nodes known,
// without adjacencies; else the adjacencies of the nodes (at most capacity).
[[nodiscard]] int rte_get_edge_adjacency(const scposn_type* probe, const MDB_rte_nod_wa_type* map,
                                         const std::uint8_t* heading, RTE_multi_map_type* transit,
                                         MDB_rte_nod_wa_type** found, MDB_adj_node_info_type* adjs,
                                         std::uint32_t capacity, std::uint8_t level,
                                         std::uint32_t* count);

// The transit search's map of an id: the cached one, or, while the cache has room, the one of
// that id among at most maps_per_call maps the callback opens around the position (any series;
// the others that own their files are closed). 3 when there is none; the found work area is
// the callback's, not added to the cache.
[[nodiscard]] int rte_get_matching_map(std::uint32_t map_id, const scposn_type* position,
                                       RTE_map_cache_type* cache,
                                       RTE_find_maps_cb_type find_maps_cb, void* context,
                                       MDB_rte_nod_wa_type** found);
