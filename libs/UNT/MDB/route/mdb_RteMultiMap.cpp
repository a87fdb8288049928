/*
 * Finds where a search goes on after a border node, trying sources in order of preference and
 * stopping at the first that answers. A goal record carries the node or nodes found from the
 * lookup to convert_goal_to_adj, which turns them into adjacencies. The host's callback fills
 * cache->found_was, scratch shared by the functions here, so each result must be used up before
 * the next call to the callback. Entries with flags bit 0 set own open files and are closed here
 * unless the cache takes them or the caller receives them. A failed lookup does not stop a search;
 * its status comes back only when no map continues.
 */
#include "UNT/MDB/route/mdb_RteMultiMap.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteNrstNode.h"
#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"

#include <algorithm>

namespace
{
// All ones marks a goal node or link that is not known. Goals are filled with it before a lookup,
// so a result that sets one node leaves the other recognisably empty.
constexpr std::uint32_t kMultiMapNone = 0xFFFFFFFFu;

// Two maps count as the same series only when both numbers agree: series 5 of family 1 and series
// 5 of family 2 are different here.
struct MultiMapSeries_t
{
    std::uint16_t series, family;
};

bool MultiMapContains(const MDB_bbox_type& box, const scposn_type& p)
{
    // The edges are inclusive, so a node exactly on the edge shared by two tiles lies in both.
    // Border nodes depend on this.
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
        // The map being left is skipped because it would find its own node, and the base map
        // because it has its own step at the end. The box test comes before the open, so maps
        // elsewhere are not opened for nothing.
        if (r->cache_idx == map_idx || r->cache_idx == s->base_idx || r->series != from.series ||
            r->family != from.family || !MultiMapContains(r->bbox, at))
            continue;
        MDB_rte_nod_wa_type* wa = rte_open_cache_map(cache, r, true, s->stats);
        // A map that cannot be opened or does not list the position is simply passed over; unlike
        // with the host's maps, no status is kept.
        if (wa != nullptr && RTE_find_edge_node(wa, &at, node_id, min_level) == MDB_STATUS_SUCCESS)
            return r->cache_idx;
    }
    return -1;
}

// The maps of the series the host opens around the probe, at most as many as the cache may
// still take; 0 when it may take none.
int MultiMapFindMaps(RTE_multi_map_type* s, std::uint16_t series, const scposn_type& probe)
{
    RTE_map_cache_type* cache = s->cache;
    // The tighter of the two limits applies. With 16 maps allowed by the cache, 12 by the
    // configuration, 10 held and find_maps_max 4, the room is min(4, 12 - 10) = 2.
    const int limit = std::min<int>(cache->max_maps, s->cfg->max_maps);
    if (s->find_maps_cb == nullptr || cache->found_was == nullptr || cache->map_cnt >= limit)
        return 0;
    const int room = std::min<int>(s->cfg->find_maps_max, limit - cache->map_cnt);
    // The callback's count is forced into 0..room, so a negative or too large answer cannot send
    // the callers' loops past the entries that were asked for.
    return std::clamp(
        s->find_maps_cb(&probe, cache, cache->found_was, room, series, s->find_maps_context), 0,
        room);
}

// Whether a returned map is passed over because the side's target lies in the base map there.
bool MultiMapSkipsTarget(const RTE_multi_map_side_type& side, const MDB_rte_nod_wa_type& wa)
{
    return side.target_in_bmap && MultiMapContains(wa.bbox, side.target);
}

// Remembers the first error met; "not found" is no error.
void MultiMapKeep(int status, int* error)
{
    // Only the starting value MDB_STATUS_NOTHING may be replaced, so later errors do not hide the
    // first: statuses 3, 1, 2 in turn leave 1.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING &&
        *error == MDB_STATUS_NOTHING)
        *error = status;
}

// The search used when the host sets no nrst_node of its own. It picks the work area first,
// because rte_find_nrst_node reads from an open map work area and not from the NOD work area.
int MultiMapDefaultNrstNode(RTE_multi_map_type* s, MDB_rte_nod_wa_type* map,
                            const scposn_type* position, std::uint32_t radius, bool all_roads,
                            bool forward, std::uint8_t heading, bool heading_valid,
                            MDB_rte_goal_type* goal)
{
    // The base map is searched where it is open already.
    MDB_work_area_tag_type* wa = s->series_wa;
    // The base map is recognised by its slot address in the cache. The index is tested first,
    // since -1 means there is no base map and so no slot to compare.
    if (s->bmap_wa != nullptr && s->base_idx >= 0 &&
        map == rte_map_cache_slot(s->cache, s->base_idx))
        wa = s->bmap_wa;
    else if (const int status = RTE_open_series_map(map, wa); status != MDB_STATUS_SUCCESS)
        return status;
    return rte_find_nrst_node(s->cfg, s->line, wa, position, goal, forward, heading, heading_valid,
                              radius, all_roads, true);
}

// The nearest road of a map as the goal; true when it gives a node to continue from.
bool MultiMapNrstHit(RTE_multi_map_type* s, MDB_rte_nod_wa_type* map, const scposn_type& at,
                     std::uint32_t radius, bool all_roads, std::uint8_t side, std::uint8_t heading,
                     bool heading_valid, MDB_rte_goal_type* goal, int* error)
{
    const RTE_nrst_node_fn search =
        s->nrst_node != nullptr ? s->nrst_node : MultiMapDefaultNrstNode;
    // Side 0 is the forward search, so the side number becomes the forward flag here.
    const int status =
        search(s, map, &at, radius, all_roads, side == 0, heading, heading_valid, goal);
    MultiMapKeep(status, error);
    // Success alone is not enough: a road may be found with neither node open to the route, and
    // such a map must not end the search.
    return status == MDB_STATUS_SUCCESS &&
           (goal->node1 != kMultiMapNone || goal->node2 != kMultiMapNone);
}
// Whether the transit data lists a cached map; a read error is kept and passes the map over.
bool MultiMapTransitListed(const RTE_multi_map_type* s, std::uint32_t map_id, int* error)
{
    // Without transit data there is no restriction, and every cached map counts as listed.
    if (s->transit == nullptr)
        return true;
    std::uint8_t flag = 0;
    MultiMapKeep(MDB_is_multi_rte_map(s->transit, map_id, &flag), error);
    return flag != 0;
}

// The maps the host opens for the transit search: maps_per_call while the cache has room; when
// it is full, without a configuration as many as the free memory holds (at most maps_per_call,
// the size of found_was), else none.
int MultiMapTransitFindMaps(RTE_multi_map_type* s, std::uint16_t series, const scposn_type& probe)
{
    RTE_map_cache_type* cache = s->cache;
    if (s->find_maps_cb == nullptr || cache->found_was == nullptr)
        return 0;
    int room = cache->maps_per_call;
    if (cache->map_cnt >= cache->max_maps)
        room = s->cfg != nullptr
                   ? 0
                   : std::min<int>(room,
                                   static_cast<int>(cache->mem_free / sizeof(MDB_rte_nod_wa_type)));
    // Without room the callback is not called at all, and the clamp below needs an upper bound
    // that is not negative.
    if (room <= 0)
        return 0;
    return std::clamp(
        s->find_maps_cb(&probe, cache, cache->found_was, room, series, s->find_maps_context), 0,
        room);
}
} // namespace

// The local wa is both the result and the stop signal: each loop runs only while it is null, so
// the order of the loops is the order of preference. The outputs are cleared first, and a caller
// sees a null *found on every path without a map.
int rte_get_edge_adjacency(const scposn_type* probe, const MDB_rte_nod_wa_type* map,
                           const std::uint8_t* heading, RTE_multi_map_type* transit,
                           MDB_rte_nod_wa_type** found, MDB_adj_node_info_type* adjs,
                           std::uint32_t capacity, std::uint8_t level, std::uint32_t* count)
{
    *count = 0;
    *found = nullptr;
    if (probe == nullptr || map == nullptr || transit == nullptr || transit->factor == nullptr)
        return MDB_STATUS_FAILURE;
    RTE_map_cache_type* cache = transit->cache;
    const MultiMapSeries_t from{map->series, map->family};
    MDB_rte_goal_type goal{};
    goal.posn = *probe;
    goal.node1 = goal.node2 = goal.link_id = kMultiMapNone;
    int error = MDB_STATUS_NOTHING;
    MDB_rte_nod_wa_type* wa = nullptr;
    for (_MDB_rte_map_nod_info_type* r = rte_map_cache_next(cache, nullptr);
         wa == nullptr && r != nullptr; r = rte_map_cache_next(cache, r))
    {
        // The map itself is recognised by its id and not by a cache index, since it may be a map
        // from the callback that never joined the cache. The transit data is asked last, so it is
        // read only for maps that pass the cheaper tests.
        if (r->map_id == map->map_id || r->series != from.series || r->family != from.family ||
            !MultiMapContains(r->bbox, *probe) ||
            !MultiMapTransitListed(transit, r->map_id, &error))
            continue;
        MDB_rte_nod_wa_type* cached = rte_open_cache_map(cache, r, true, transit->stats);
        if (cached != nullptr &&
            RTE_find_edge_node(cached, probe, &goal.node1, level) == MDB_STATUS_SUCCESS)
            wa = cached;
    }
    const int returned = wa == nullptr ? MultiMapTransitFindMaps(transit, from.series, *probe) : 0;
    // Every returned map of the same series gets its border table tried before the nearest-road
    // loop starts, so an exact border node wins over a road that is merely near, whatever order
    // the host returned them in.
    for (int k = 0; wa == nullptr && k < returned; ++k)
    {
        MDB_rte_nod_wa_type* scratch = &cache->found_was[k];
        if (scratch->series != from.series || scratch->family != from.family)
            continue;
        const int status = RTE_find_edge_node(scratch, probe, &goal.node1, level);
        MultiMapKeep(status, &error);
        if (status == MDB_STATUS_SUCCESS)
            wa = scratch;
    }
    for (int k = 0; wa == nullptr && k < returned; ++k)
    {
        MDB_rte_nod_wa_type* scratch = &cache->found_was[k];
        // The box test keeps the road search to maps that cover the probe. A null heading is
        // passed as 0 with its valid flag off, and level 0 widens the search to all roads.
        if (MultiMapContains(scratch->bbox, *probe) &&
            (scratch->series != from.series || scratch->family != from.family) &&
            MultiMapNrstHit(transit, scratch, *probe, 100, level == 0, 0,
                            heading != nullptr ? *heading : 0, heading != nullptr, &goal, &error))
            wa = scratch;
    }
    // This runs before the test for a missing map, so the files of unused maps are closed on
    // failure too. When the map came from the cache, returned is 0 and there is nothing to close.
    for (int k = 0; k < returned; ++k)
        if (&cache->found_was[k] != wa && (cache->found_was[k].flags & 1))
            (void)MDB_close_rte_nod_work_area(&cache->found_was[k]);
    if (wa == nullptr)
        return error;
    *found = wa;
    // A hit always gives at least one node.
    if (level == 0 || (level == 1 && goal.node1 != kMultiMapNone && goal.node2 != kMultiMapNone))
        return MDB_STATUS_LIMIT;
    // Reached above level 1, or at level 1 with one node known. A border table hit fills node1
    // only, so at level 1 it comes here, while a nearest road with both nodes has already returned
    // MDB_STATUS_LIMIT.
    const int status =
        convert_goal_to_adj(wa, transit->factor->cos_lat, &goal, 0, adjs, capacity, count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // An empty conversion is reported as no continuation, so success means at least one adjacency.
    return *count == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

// The index idx stays negative until a step finds a map, and each later step runs only while it is
// negative. The steps leave just idx and the goal; the adjacencies are read once, at the end, in
// the same way for every kind of map. *out_idx is written only when that map could be fetched.
int rte_get_multi_map_adjacency(RTE_multi_map_type* search, std::uint8_t side,
                                MDB_adj_node_info_type* adjs, std::uint32_t capacity,
                                const MDB_rte_node_info_type* node, std::uint8_t arrival_level,
                                std::uint8_t min_level, std::int16_t map_idx, std::uint32_t* count,
                                std::int16_t* out_idx, std::uint8_t heading, bool heading_valid)
{
    *count = 0;
    RTE_map_cache_type* cache = search->cache;
    const MDB_rte_nod_wa_type* map = rte_map_cache_slot(cache, map_idx);
    // There are two side records, so a side above 1 would index past them.
    if (map == nullptr || side > 1 || search->factor == nullptr)
        return MDB_STATUS_FAILURE;
    RTE_multi_map_side_type& me = search->sides[side];
    // Kept by value: the map's memory may go to another map below.
    const MultiMapSeries_t from{map->series, map->family};
    const scposn_type at{node->lat, node->lon};
    MDB_rte_goal_type goal{};
    goal.posn = at;
    goal.node1 = goal.node2 = goal.link_id = kMultiMapNone;
    int error = MDB_STATUS_NOTHING;
    std::int16_t idx = MultiMapSameSeriesCached(search, from, map_idx, at, min_level, &goal.node1);

    // The maps the host opens around the probe; the one added to the cache is kept open.
    scposn_type probe = at;
    int found = 0, added = -1;
    if (idx < 0)
    {
        // The probe steers which maps are asked for and the box tests for other series. The border
        // lookups and road searches still use the node's own position.
        if (heading_valid && search->series_wa != nullptr)
            rte_estimate_position(search->factor, &at, heading, 10, &probe);
        found = MultiMapFindMaps(search, from.series, probe);
        for (int k = 0; k < found && idx < 0; ++k)
        {
            MDB_rte_nod_wa_type* wa = &cache->found_was[k];
            if (MultiMapSkipsTarget(me, *wa) || wa->series != from.series ||
                wa->family != from.family)
                continue;
            const int status = RTE_find_edge_node(wa, &at, &goal.node1, min_level);
            MultiMapKeep(status, &error);
            if (status != MDB_STATUS_SUCCESS)
                continue;
            // The scratch entry must join the cache before it counts as found, because the final
            // step fetches the map by cache index. If adding fails, idx is put back to -1 and the
            // next returned map is tried.
            const int add = RTE_add_map(cache, search->cfg, wa, &idx, true);
            MultiMapKeep(add, &error);
            if (add == MDB_STATUS_SUCCESS)
                added = k;
            else
                idx = -1;
        }
    }

    // Maps of another series: their nearest road within 100 m of the node, a limited number of
    // times at the lowest arrival level.
    const bool other = search->series_wa != nullptr && (arrival_level > 0 || me.series_changes < 3);
    const bool all_roads = arrival_level == 0;
    bool other_hit = false;
    for (_MDB_rte_map_nod_info_type* r = rte_map_cache_next(cache, nullptr);
         other && idx < 0 && r != nullptr; r = rte_map_cache_next(cache, r))
    {
        // Maps of the same series are left out because their border tables have already been tried
        // without success.
        if ((r->series == from.series && r->family == from.family) ||
            r->cache_idx == search->base_idx || !MultiMapContains(r->bbox, probe))
            continue;
        const std::int16_t candidate = r->cache_idx;
        MDB_rte_nod_wa_type* wa = rte_open_cache_map(cache, r, false, search->stats);
        if (wa != nullptr && MultiMapNrstHit(search, wa, at, 100, all_roads, side, heading,
                                             heading_valid, &goal, &error))
        {
            idx = candidate;
            other_hit = true;
        }
    }
    for (int k = 0; other && idx < 0 && k < found; ++k)
    {
        MDB_rte_nod_wa_type* wa = &cache->found_was[k];
        // The cheap tests stand first and the road search last, so it runs only for a map that
        // could be used.
        if (MultiMapSkipsTarget(me, *wa) || !MultiMapContains(wa->bbox, probe) ||
            (wa->series == from.series && wa->family == from.family) ||
            !MultiMapNrstHit(search, wa, at, 100, all_roads, side, heading, heading_valid, &goal,
                             &error))
            continue;
        const int add = RTE_add_map(cache, search->cfg, wa, &idx, true);
        MultiMapKeep(add, &error);
        if (add == MDB_STATUS_SUCCESS)
            added = k;
        else
            idx = -1;
        other_hit = idx >= 0;
    }
    // Only changes at arrival level 0 are counted. After three on one side, nodes reached at level
    // 0 no longer change series, while nodes reached at level 1 or above still may.
    if (idx >= 0 && other_hit && arrival_level == 0)
        ++me.series_changes;
    // Entries the loops never looked at are closed as well, since they stop at the first hit. The
    // added entry is left out because the cache now uses its files.
    for (int k = 0; k < found; ++k)
        if (k != added && (cache->found_was[k].flags & 1))
            (void)MDB_close_rte_nod_work_area(&cache->found_was[k]);

    // The base map bridges what no tile continues.
    if (idx < 0 && search->base_idx >= 0 && !search->bmap_barred &&
        arrival_level >= search->cfg->edge_search_min_lvl)
    {
        // The base map is searched without the all-roads option even at level 0, and with the
        // configured radius in place of the 100 m used for other series.
        MDB_rte_nod_wa_type* base = rte_get_map(cache, search->base_idx, false, search->stats);
        if (base != nullptr && MultiMapNrstHit(search, base, at, search->cfg->edge_search_radius,
                                               false, side, heading, heading_valid, &goal, &error))
            idx = search->base_idx;
    }
    if (idx < 0)
        return error;

    // The map is fetched afresh by index, as the pointers used above may refer to scratch entries
    // and not to the cache's own copy.
    MDB_rte_nod_wa_type* wa = rte_get_map(cache, idx, true, search->stats);
    if (wa == nullptr)
        return MDB_STATUS_NOTHING;
    *out_idx = idx;
    return convert_goal_to_adj(wa, search->factor->cos_lat, &goal, min_level, adjs, capacity,
                               count);
}

int rte_get_matching_map(std::uint32_t map_id, const scposn_type* position,
                         RTE_map_cache_type* cache, RTE_find_maps_cb_type find_maps_cb,
                         void* context, MDB_rte_nod_wa_type** found)
{
    *found = rte_get_map_by_id(cache, map_id, true, nullptr);
    if (*found != nullptr)
        return MDB_STATUS_SUCCESS;
    // The host is not asked once the cache is full, so the room computed next cannot go negative
    // through the map count.
    if (find_maps_cb == nullptr || cache->found_was == nullptr || cache->map_cnt >= cache->max_maps)
        return MDB_STATUS_NOTHING;
    // With 4 maps per call, 10 allowed and 8 held, the callback may open 2.
    const int room = std::min<int>(cache->maps_per_call, cache->max_maps - cache->map_cnt);
    const int n =
        std::clamp(find_maps_cb(position, cache, cache->found_was, room, 0, context), 0, room);
    for (int k = 0; k < n; ++k)
    {
        // The first map with the wanted id is kept. A second one with the same id falls through to
        // the close, like the maps with other ids.
        MDB_rte_nod_wa_type* wa = &cache->found_was[k];
        if (*found == nullptr && wa->map_id == map_id)
            *found = wa;
        else if (wa->flags & 1)
            (void)MDB_close_rte_nod_work_area(wa);
    }
    return *found != nullptr ? MDB_STATUS_SUCCESS : MDB_STATUS_NOTHING;
}
