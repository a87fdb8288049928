/*
 * Runs the two-sided search of one transit journey inside the request's memory and writes the
 * solution over it. RTE_multimodal_calc sets up the workspace, the map cache, the transit data and
 * the lists of both directions. SearchLoop then takes the cheapest open entry of one direction,
 * matches it against the closed entries of the other, and expands it when nothing matches. The
 * best meeting is kept both in the loop's result and in ws->best, where the pruning looks to spare
 * it. Progress goes out through one callback, whose answer can stop the search.
 */
#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/transit/mdb_TransitExpand.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include <algorithm>

namespace
{
// node_key holds the map's cache index above its low map_shift bits and the node below: with
// map_shift 24, key 0x02000123 gives index 2 and node 0x123. Shifting a 32-bit value by 32 or more
// is undefined, so then the whole key is the node and the index is 0. A null entry leaves the
// record zeroed.
void SearchNodeRecord(const _rte_multimodal_ws_type* ws, const _rte_multi_entry_type* e,
                      MDB_rte_node_id_type* rec)
{
    *rec = {};
    if (!e)
        return;
    const std::uint8_t shift = ws->config->map_shift;
    const auto idx = static_cast<std::int16_t>(shift >= 32 ? 0 : e->node_key >> shift);
    const std::uint32_t node = shift >= 32 ? e->node_key : e->node_key & ((1u << shift) - 1);
    if (const _MDB_rte_map_nod_info_type* r = rte_get_map_cache_node(ws->map_cache, idx))
        rec->map_id = r->map_id;
    // The link and the node are split into 16 low and 8 high bits: 0x012345 becomes 0x2345 and
    // 0x01. Bits from 24 up do not reach the record.
    rec->link_id_lo = static_cast<std::uint16_t>(e->via_id);
    rec->link_id_hi = static_cast<std::uint8_t>(e->via_id >> 16);
    rec->node_ofs_lo = static_cast<std::uint16_t>(node);
    rec->node_ofs_hi = static_cast<std::uint8_t>(node >> 16);
    const std::uint32_t kind = rte_multi_get_flag(e, gcRteMultiKind);
    rec->spare_b = kind == RTE_MULTIMODAL_ROAD ? 1 : 2;
    if (kind == RTE_MULTIMODAL_ENTRANCE || kind == RTE_MULTIMODAL_ACCESS)
        rec->flags = 1u << 15;
    rec->time = e->elapsed;
}

// Freeing an entry that children still name as pred would leave them a dangling link, so the child
// count must be 0. The two halves of the kept meeting are spared because the solution is built
// from them.
bool SearchIsDeadEnd(const _rte_multimodal_ws_type* ws, const _rte_multi_entry_type* e)
{
    return rte_multi_get_flag(e, gcRteMultiClosed) == 1 &&
           rte_multi_get_flag(e, gcRteMultiOpenChildren) == 0 && e->pred && e != ws->best[0] &&
           e != ws->best[1];
}

std::uint8_t SearchPercent(std::int64_t value)
{
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(value, 0, 100));
}
} // namespace

int rte_multimodal_update_progress(std::uint8_t stage, const _rte_multimodal_ws_type* ws,
                                   const _MDB_rte_multi_config_type*,
                                   const _rte_multi_entry_type* entry,
                                   const _RTE_multimodal_progress_type* progress)
{
    // 1 means go on and 0 means stop, so a stage without a listener answers 1. The range test
    // comes before the stage indexes the enabled table.
    if (!progress || !progress->cb || stage >= 8 || !progress->enabled[stage])
        return 1;
    MDB_rte_node_id_type a{}, b{};
    SearchNodeRecord(ws, entry, &a);
    SearchNodeRecord(ws, entry ? entry->pred : nullptr, &b);
    return progress->cb(stage, &a, &b, ws->percent, progress->user);
}

int rte_multi_prune_dead_end(RTE_map_cache_type*, mdb_blk_heap_wa_type* heap,
                             _rte_multimodal_ws_type* ws)
{
    // The heap's bitmap fills its first bitmap_blocks blocks, so the scan starts after them at the
    // earliest. A set bit marks a block in use: block 13 is bit 5 of byte 1. Each used block is
    // read as a search entry.
    for (std::uint32_t b = std::max(ws->prune_from, heap->bitmap_blocks); b < heap->total_blocks;
         ++b)
    {
        ++ws->prune_scans;
        if (!(heap->buffer[b / 8] >> (b % 8) & 1u))
            continue;
        auto* e = reinterpret_cast<_rte_multi_entry_type*>(heap->buffer +
                                                           std::size_t{b} * heap->block_size);
        if (!SearchIsDeadEnd(ws, e))
            continue;
        // Both directions may close a state of the same key: remove this very entry.
        RTE_multi_closed_list_avl* closed = &ws->dirs[0].lists.closed;
        if (RTE_multi_closed_list_search(closed, e, UTL_AVL_EXACT) != e)
            closed = &ws->dirs[1].lists.closed;
        // An equal key at another address is not this entry, and the removal below goes by key, so
        // it would take out the wrong one.
        if (RTE_multi_closed_list_search(closed, e, UTL_AVL_EXACT) != e)
            continue;
        RTE_multi_closed_list_remove(closed, e);
        // Nothing before this block changed: the next scan starts here.
        ws->prune_from = b;
        // The entry must have left its tree by now, or the tree would link to freed memory.
        // prune_from is set before the call, so a change the release makes to it would stand.
        rte_multimodal_release(ws, e);
        return MDB_STATUS_SUCCESS;
    }
    ws->prune_from = heap->total_blocks;
    return MDB_STATUS_LIMIT;
}

namespace
{
// Opens the transit data of the origin's map. Without it (or when the destination's map is
// not one of its maps) the search walks only, or fails with 3 when transit is required.
int SearchOpenTransit(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws)
{
    std::uint8_t opened = 0;
    // Without a host callback this status stays, and is handled below like a map without transit
    // data, not as an error.
    int status = MDB_STATUS_NOTHING;
    if (request->open_transit)
        status = request->open_transit(&request->orig_pos->posn, request->orig_nod, &ws->transit, 1,
                                       &opened, request->open_transit_data);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    bool have = status == MDB_STATUS_SUCCESS && opened && ws->transit.file;
    // Within one map no look-up is needed. Across two maps, the origin's transit data must list
    // the destination's map, and a look-up that fails counts as not listed.
    if (have && request->dest_nod->map_id != request->orig_nod->map_id)
    {
        std::uint8_t listed = 0;
        have = MDB_is_multi_rte_map(&ws->transit, request->dest_nod->map_id, &listed) ==
                   MDB_STATUS_SUCCESS &&
               listed;
    }
    if (!have)
    {
        // Handed back for the caller to close, and kept out of the search.
        if (ws->transit.file)
            request->transit_wa = ws->transit;
        ws->transit = {};
        if (ws->transit_requested)
            return MDB_STATUS_NOTHING;
        return MDB_STATUS_SUCCESS;
    }
    // An arrival search with rev_seg_size 0 ends with 3 even when transit was not required; it
    // does not fall back to walking.
    if (ws->arrive_by && ws->transit.rev_seg_size == 0)
        return MDB_STATUS_NOTHING;
    return MDB_STATUS_SUCCESS;
}

// pair[0] is the half from direction 0 and pair[1] the half from direction 1, whichever of them
// was being handled when they met. cost has a meaning only once pair[0] is set.
struct SearchBest_t
{
    const _rte_multi_entry_type* pair[2] = {};
    std::uint32_t cost = 0;
};

// The loop of the two directions; 0 when it ended without another status.
int SearchLoop(_RTE_multimodal_wa_type* request, _rte_multimodal_ws_type* ws, SearchBest_t* best)
{
    const _MDB_rte_multi_config_type* cfg = ws->config;
    const _RTE_multimodal_progress_type* progress = &request->progress;
    // The number of entries one direction handles before the other gets its turn. Without a
    // configuration, or with 0, the directions alternate entry by entry.
    const std::uint32_t n_steps =
        request->route_cfg && request->route_cfg->dir_switch ? request->route_cfg->dir_switch : 1;
    std::uint8_t dir = 0;
    std::uint32_t steps = 0, meetings = 0, walk_count = 0, transit_count = 0;
    for (;;)
    {
        // With far_end_at_transit set, only direction 0 goes on and its empty open list ends the
        // search. Otherwise an empty direction hands over to the other, and the search ends when
        // both are empty.
        if (ws->far_end_at_transit)
            dir = 0;
        else if (steps >= n_steps)
        {
            dir ^= 1;
            steps = 0;
        }
        if (RTE_multi_open_list_is_empty(&ws->dirs[dir].lists.open))
        {
            if (ws->far_end_at_transit)
                return MDB_STATUS_SUCCESS;
            dir ^= 1;
            steps = 0;
            if (RTE_multi_open_list_is_empty(&ws->dirs[dir].lists.open))
                return MDB_STATUS_SUCCESS;
        }
        ws->current_dir = dir;
        ++steps;
        RTE_multi_open_list_trp* open = &ws->dirs[dir].lists.open;
        _rte_multi_entry_type* e = RTE_multi_open_list_cheapest(open);
        if (e->estimate < ws->best_estimate)
        {
            ws->best_estimate = e->estimate;
            // The nearer the estimate comes to 0, the closer this gets to 90: with a first
            // estimate of 200, an estimate of 50 gives 90 - 22 = 68. An estimate above the first
            // would go negative and is clamped to 0.
            ws->percent =
                ws->first_estimate
                    ? SearchPercent(90 - std::int64_t{e->estimate} * 90 / ws->first_estimate)
                    : 0;
            if (rte_multimodal_update_progress(7, ws, cfg, e, progress) == 0)
                return MDB_STATUS_FAILURE;
        }
        const RTE_multi_closed_list_avl* other = &ws->dirs[dir ^ 1].lists.closed;
        bool met = false, rejected = false;
        for (const _rte_multi_entry_type* m =
                 rte_multimodal_clist_find_first_node(other, e->node_key);
             m; m = rte_multimodal_clist_find_next_node(other, e->node_key, m))
        {
            if (rte_multi_get_flag(m, gcRteMultiKind) != rte_multi_get_flag(e, gcRteMultiKind))
                continue;
            if (!rte_multimodal_in_window(ws, std::uint32_t{e->elapsed} + m->elapsed))
            {
                // After an earlier match, e is already off the open list and may be half of the
                // best pair, so only an unmatched e is released. Once released it must not be
                // read, hence the break and the continue after the loop.
                if (!met)
                {
                    RTE_multi_open_list_remove(open, e);
                    rte_multimodal_release(ws, e);
                }
                rejected = true;
                break;
            }
            const std::uint32_t sum = std::uint32_t{e->cost} + m->cost;
            if (!best->pair[0] || sum < best->cost)
            {
                // The old pair is touched before ws->best moves on, because from then on
                // SearchIsDeadEnd no longer spares its entries.
                rte_multimodal_touch(ws, best->pair[0]);
                rte_multimodal_touch(ws, best->pair[1]);
                best->pair[0] = dir == 0 ? e : m;
                best->pair[1] = dir == 0 ? m : e;
                best->cost = sum;
                ws->best[0] = best->pair[0];
                ws->best[1] = best->pair[1];
            }
            if (rte_multimodal_update_progress(3, ws, cfg, e, progress) == 0)
                return MDB_STATUS_FAILURE;
            // Only the first match takes e off the open list; a second removal would corrupt it. e
            // is not released, since the best pair may point at it, and it is not expanded either.
            if (!met)
            {
                RTE_multi_open_list_remove(open, e);
                met = true;
            }
            // A meeting counts whether or not it improved the best, so max_meetings also bounds a
            // run of equal or worse ones.
            if (++meetings >= cfg->max_meetings)
                return MDB_STATUS_SUCCESS;
        }
        if (rejected || met)
            continue;
        // Read before e is handed to the expansion, so the count goes by the flag e had when it
        // was chosen.
        const std::uint8_t used_transit =
            static_cast<std::uint8_t>(rte_multi_get_flag(e, gcRteMultiUsedTransit));
        const int status = rte_expand_multi_open_root(e, cfg, ws, progress);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The expansion limits apply only after a first meeting; until then the search goes on
        // until the lists are empty or a status ends it.
        if (meetings == 0)
            continue;
        ++(used_transit ? transit_count : walk_count);
        if (walk_count >= cfg->max_walk_only_expansions ||
            transit_count >= cfg->max_transit_expansions)
            return MDB_STATUS_SUCCESS;
        // This sum cannot be 0: a limit of 0 is reached by any count, so the test above would have
        // returned.
        const std::uint32_t maxima =
            std::uint32_t{cfg->max_walk_only_expansions} + cfg->max_transit_expansions;
        ws->percent =
            std::max(ws->percent,
                     SearchPercent(100 - std::int64_t{walk_count + transit_count} * 10 / maxima));
        if (rte_multimodal_update_progress(7, ws, cfg, e, progress) == 0)
            return MDB_STATUS_FAILURE;
    }
}
} // namespace

int RTE_multimodal_calc(_RTE_multimodal_wa_type* request)
{
    request->solution_count = 0;
    request->solution = nullptr;
    request->meeting_cost = 0;
    request->free_mem = nullptr;
    request->free_mem_size = 0;
    request->route_map_cache = nullptr;
    if (!request->config || !request->orig_nod || !request->dest_nod || !request->orig_pos ||
        !request->dest_pos)
        return MDB_STATUS_FAILURE;
    _rte_multimodal_ws_type* ws = nullptr;
    // A failure here returns directly because there is no map cache to clean up yet; the later
    // failures pass through RTE_cleanup_work_area.
    int status = rte_multimodal_allocate_workspace(request, &ws);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    SearchBest_t best;
    if ((status = rte_multimodal_init_map_cache(request, ws)) == MDB_STATUS_SUCCESS)
    {
        rte_multimodal_init_workspace(request, ws);
        if ((status = SearchOpenTransit(request, ws)) == MDB_STATUS_SUCCESS &&
            (status = rte_multimodal_init_lists(request, ws)) == MDB_STATUS_SUCCESS)
            status = SearchLoop(request, ws, &best);
    }
    // Copied out before the solution is written over the workspace, and on failures too, so that
    // the caller can close it. When the search only walks, ws->transit is empty and what
    // SearchOpenTransit handed back stays.
    if (ws->transit.file)
        request->transit_wa = ws->transit;
    // The loop also ends with 0 when the open lists ran dry, so the missing pair is what tells
    // that there is no journey.
    if (status == MDB_STATUS_SUCCESS && !best.pair[0])
        status = MDB_STATUS_NOTHING;
    if (status == MDB_STATUS_SUCCESS)
    {
        // The solution covers the workspace: nothing of it is read after this.
        RTE_map_cache_type* cache = ws->map_cache;
        status =
            ws->arrive_by
                ? rte_multimodal_process_reverse_solution(request, ws, best.pair[0], best.pair[1])
                : rte_multimodal_process_forward_solution(request, ws, best.pair[0], best.pair[1]);
        if (status == MDB_STATUS_SUCCESS)
        {
            request->meeting_cost = best.cost;
            return MDB_STATUS_SUCCESS;
        }
        request->solution_count = 0;
        request->solution = nullptr;
        // When the solution step has set route_map_cache, that is the cache to clean up. The field
        // is then cleared so that the request does not keep a cache already cleaned.
        if (request->route_map_cache)
            cache = request->route_map_cache;
        request->route_map_cache = nullptr;
        RTE_cleanup_work_area(cache, nullptr, 0);
        return status;
    }
    RTE_cleanup_work_area(ws->map_cache, nullptr, 0);
    return status;
}
