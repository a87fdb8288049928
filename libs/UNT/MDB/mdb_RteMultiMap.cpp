/*
 * Finds the map in which a search goes on, either across a tile border or by map id. Both ways try
 * the cache first and ask the host only while the cache has room, with the opened maps handed over
 * in the cache's found_was array. Across a border the match is an edge node at the same position
 * in a map of the same series and family; it becomes a goal that is converted to adjacencies. The
 * loops over host maps go on after a hit, because the maps left over may still have to be closed.
 */
#include "UNT/MDB/mdb_RteMultiMap.h"

#include "UNT/MDB/mdb_RteNod.h"
#include "UNT/MDB/mdb_Status.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kMultiMapNone = 0xFFFFFFFFu;

struct MultiMapSeries_t
{
    std::uint16_t series, family;
};

// The edges count as inside, since a border node can lie exactly on the edge of the neighbouring
// map's box.
bool MultiMapContains(const MDB_bbox_type& box, const scposn_type& p)
{
    return p.lat <= box.north && p.lat >= box.south && p.lon >= box.west && p.lon <= box.east;
}

// Same series among the cached maps: the first whose border table lists the position.
std::int16_t MultiMapSameSeriesCached(RTE_multi_map_type* s, const MultiMapSeries_t& from,
                                      std::int16_t map_idx, const scposn_type& at,
                                      std::uint8_t min_level, std::uint32_t* node_id)
{
    RTE_map_cache_type* cache = s->cache;
    for (_MDB_rte_map_nod_info_type* r = rte_map_cache_next(cache, nullptr); r != nullptr;
         r = rte_map_cache_next(cache, r))
    {
        // These tests need only the cache record, so they come before the map is opened. The map
        // being left and the base map are passed over.
        if (r->cache_idx == map_idx || r->cache_idx == s->base_idx || r->series != from.series ||
            r->family != from.family || !MultiMapContains(r->bbox, at))
            continue;
        MDB_rte_nod_wa_type* wa = rte_open_cache_map(cache, r, true, s->stats);
        if (wa != nullptr && RTE_find_edge_node(wa, &at, node_id, min_level) == MDB_STATUS_SUCCESS)
            return r->cache_idx;
    }
    return -1;
}

// Same series among maps the host opens; a hit joins the cache in memory. Every other
// returned map that owns its files is closed.
int MultiMapSameSeriesNew(RTE_multi_map_type* s, const MultiMapSeries_t& from,
                          const scposn_type& at, std::uint8_t min_level, std::uint32_t* node_id,
                          std::int16_t* idx)
{
    RTE_map_cache_type* cache = s->cache;
    const int limit = std::min<int>(s->cache->max_maps, s->cfg->max_maps);
    if (s->find_maps_cb == nullptr || cache->found_was == nullptr || cache->map_cnt >= limit)
        return MDB_STATUS_NOTHING;
    // With limits 8 and 6, 4 maps cached and find_maps_max 5, room is min(5, 6 - 4) = 2.
    const int room = std::min<int>(s->cfg->find_maps_max, limit - cache->map_cnt);
    // The host's count is cut to room, so the loop cannot run past the entries offered to the
    // callback.
    const int n = std::clamp(
        s->find_maps_cb(&at, cache, cache->found_was, room, from.series, s->find_maps_context), 0,
        room);
    int status = MDB_STATUS_NOTHING;
    for (int k = 0; k < n; ++k)
    {
        // The status doubles as the stop flag: after the first match any result of the add but
        // NOTHING, a failure included, keeps later maps from being tried.
        MDB_rte_nod_wa_type* wa = &cache->found_was[k];
        if (status == MDB_STATUS_NOTHING && wa->series == from.series &&
            wa->family == from.family &&
            RTE_find_edge_node(wa, &at, node_id, min_level) == MDB_STATUS_SUCCESS)
            status = RTE_add_map(cache, s->cfg, wa, idx, true);
        // The flag is read after the add, so a map just added stays open only if bit 0 is clear by
        // then.
        if (wa->flags & 1)
            (void)MDB_close_rte_nod_work_area(wa);
    }
    return status;
}
} // namespace

int rte_get_multi_map_adjacency(RTE_multi_map_type* search, MDB_adj_node_info_type* adjs,
                                std::uint32_t capacity, const MDB_rte_node_info_type* node,
                                std::uint8_t min_level, std::int16_t map_idx, std::uint32_t* count,
                                std::int16_t* out_idx)
{
    *count = 0;
    const MDB_rte_nod_wa_type* map = rte_map_cache_slot(search->cache, map_idx);
    if (map == nullptr)
        return MDB_STATUS_FAILURE;
    // Kept by value: the map's memory may go to another map below.
    const MultiMapSeries_t from{map->series, map->family};
    const scposn_type at{node->lat, node->lon};
    MDB_rte_goal_type goal{};
    goal.posn = at;
    // The edge-node search fills in node1 only; the second node and the link stay at none.
    goal.node1 = goal.node2 = goal.link_id = kMultiMapNone;
    std::int16_t idx = MultiMapSameSeriesCached(search, from, map_idx, at, min_level, &goal.node1);
    if (idx < 0)
    {
        const int status = MultiMapSameSeriesNew(search, from, at, min_level, &goal.node1, &idx);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Both lookups give just a cache index, so the work area is fetched through it here. out_idx
    // is set only once the map is at hand.
    MDB_rte_nod_wa_type* wa = rte_get_map(search->cache, idx, true, search->stats);
    if (wa == nullptr)
        return MDB_STATUS_NOTHING;
    *out_idx = idx;
    return convert_goal_to_adj(wa, search->cos_lat, &goal, min_level, adjs, capacity, count);
}

int rte_get_matching_map(std::uint32_t map_id, const scposn_type* position,
                         RTE_map_cache_type* cache, RTE_find_maps_cb_type find_maps_cb,
                         void* context, MDB_rte_nod_wa_type** found)
{
    *found = rte_get_map_by_id(cache, map_id, true, nullptr);
    if (*found != nullptr)
        return MDB_STATUS_SUCCESS;
    if (find_maps_cb == nullptr || cache->found_was == nullptr || cache->map_cnt >= cache->max_maps)
        return MDB_STATUS_NOTHING;
    const int room = std::min<int>(cache->maps_per_call, cache->max_maps - cache->map_cnt);
    const int n =
        std::clamp(find_maps_cb(position, cache, cache->found_was, room, 0, context), 0, room);
    for (int k = 0; k < n; ++k)
    {
        MDB_rte_nod_wa_type* wa = &cache->found_was[k];
        // The first map with the id is kept; a second one is treated like the rest. The result
        // points into found_was, so it lasts only until that array is filled again.
        if (*found == nullptr && wa->map_id == map_id)
            *found = wa;
        else if (wa->flags & 1)
            (void)MDB_close_rte_nod_work_area(wa);
    }
    return *found != nullptr ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}
