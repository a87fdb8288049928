/*
 * Makes adjacencies cheaper for the route search where they cover road the user has driven before.
 * A reload fills one direction's cache with the learned segments around a position, filtered for
 * the time the search expects to get there, and sorts it. The cost step then splits an adjacency
 * into shares, looks each share up in that cache and discounts the ones it finds. The share lists
 * lie in the caller's state and are reused until their bit in pref_done is cleared.
 */
#include "UNT/MDB/route/mdb_RteLearned.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"

#include <cstdlib>

namespace
{
// Half-size of the reload box: half the window's diagonal from this size on, else the least.
constexpr std::uint32_t kLearnedWideWindow = 4280000;
constexpr std::int32_t kLearnedHalfSize = 2140000;

int LearnedBuild(RTE_pref_state_type* st, MDB_rte_nod_wa_type* nod,
                 const MDB_rte_node_info_type* node, const MDB_adj_node_info_type* adj,
                 RTE_pref_share_list_type* list)
{
    list->count = 0;
    list->cut = 0;
    int status = MDB_STATUS_FAILURE;
    if (st->links->ssid_form)
    {
        // Without a builder the status stays a failure, and the cost step then leaves the cost as
        // it is.
        if (st->build_ssids)
            status = st->build_ssids(st, nod, node, adj, list);
    }
    else
    {
        // The section list points into sec_store of this same record, so a plain copy of a built
        // list would still refer to the first record's storage.
        list->secs = {};
        list->secs.segs = list->sec_store;
        list->secs.capacity = RTE_PREF_LIST_MAX;
        status = rte_get_segs_for_adjacency(st->access, nod, node, adj, &list->secs);
        list->count = static_cast<std::uint8_t>(
            list->secs.count < RTE_PREF_LIST_MAX ? list->secs.count : RTE_PREF_LIST_MAX);
    }
    // Also bounds a count written by a segment-id builder, because the cost step indexes the
    // arrays by it.
    if (list->count > RTE_PREF_LIST_MAX)
        list->count = RTE_PREF_LIST_MAX;
    if (status == MDB_STATUS_LIMIT)
    {
        // A link longer than the list: the sections listed are discounted, the rest keeps its
        // cost.
        list->cut = 1;
        status = MDB_STATUS_SUCCESS;
    }
    return status;
}
} // namespace

int rte_update_preferred_link_cache(RTE_pref_state_type* state, const scposn_type* position,
                                    MDB_preferred_link_cache_type* cache, std::uint8_t direction)
{
    MDB_pref_link_wa_type* links = state->links;
    const MDB_bbox_type& window = links->filter.box;
    const scposn_type ne{window.north, window.east}, sw{window.south, window.west};
    const std::uint32_t diagonal = MDB_flat_dist(&ne, &sw);
    // The two cases meet at the limit: a diagonal of 4280000 gives 2140000 either way, and 5000000
    // gives 2500000.
    const std::int32_t half =
        diagonal >= kLearnedWideWindow ? static_cast<std::int32_t>(diagonal / 2) : kLearnedHalfSize;
    MDB_q31_type cosine = mdb_fxd_cos_s32(position->lat);
    if (cosine == 0)
        cosine = 0x7FFFFFFF;
    MDB_calc_srch_bbox(position, half, cosine, &cache->srch_box);

    // The estimated travel time from the start, in whole minutes.
    const std::uint64_t metres =
        rte_octagonal_distance(state->cos_lat, &state->start_posn, position);
    // This is metres * factor / 1024, rounded to nearest. With 1000 m and a factor of 100, 100000
    // / 512 is 195, (195 + 1) / 2 is 98 seconds, and (98 + 30) / 60 is 2 minutes.
    const std::uint64_t seconds = (metres * state->est_time_factor / 512 + 1) / 2;
    const auto minutes = static_cast<std::uint32_t>((seconds + 30) / 60);

    const MDB_rte_cfg_type* cfg = state->cfg;
    // learned_time alone picks the pair: once it is set, a null learned_date ends in failure and
    // the ordinary date is not tried.
    const bool learned = cfg && cfg->learned_time;
    const date_type* ref_date = !cfg ? nullptr : learned ? cfg->learned_date : cfg->date;
    const time_type* ref_time = !cfg ? nullptr : learned ? cfg->learned_time : cfg->time;
    if (!ref_date || !ref_time)
        return MDB_STATUS_FAILURE;
    date_type date = *ref_date;
    time_type time = *ref_time;
    mdb_offset_date_time(&date, &time, minutes);

    // The changes go into a copy because links->filter.box must stay the window, from which the
    // next reload takes its half-size.
    MDB_preferred_link_filter_type filter = links->filter;
    filter.box = cache->srch_box;
    filter.ref_posn = position;
    filter.day_of_week = mdb_get_day_of_week(&date);
    // Seconds of the day, rounded up to a whole minute: 08:15:20 gives (480 + 15 + 1) * 60 =
    // 29760.
    filter.start_tod = (time.hours * 60 + time.minutes + (time.seconds != 0 ? 1 : 0)) * 60;

    const bool ssid = links->ssid_form != 0;
    const RTE_pref_find_type find = ssid ? state->find_ssid : state->find_node;
    if (!find)
        return MDB_STATUS_FAILURE;
    const int status = find(state->database, &filter, cache, links);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The entries are of one record type or the other by mode, so the element size and the
    // comparison must switch together.
    if (cache->entries && cache->count > 1)
        std::qsort(cache->entries, cache->count,
                   ssid ? sizeof(MDB_preferred_ssid_link_type)
                        : sizeof(MDB_preferred_node_link_type),
                   ssid ? mdb_compare_preferred_ssid_links : mdb_compare_preferred_node_links);
    if (state->separate_tables && direction < 2)
    {
        links->caches[direction].covered_box = cache->covered_box;
        links->caches[direction].count = cache->count;
    }
    return MDB_STATUS_SUCCESS;
}

std::uint32_t rte_pref_discounted_share(const MDB_pref_link_wa_type* links, std::uint32_t c,
                                        std::uint32_t routes, std::uint32_t travel)
{
    // Rounded to nearest: c = 200 loses (15000 + 50) / 100 = 150 and keeps 50.
    if (links->filter.route_id)
        return c - (static_cast<std::uint32_t>((std::uint64_t{c} * 75 + 50) / 100));
    // Driven counts as travel sums plus five per further route, for the segment (r) and the
    // window's most driven segment (v); t caps how far the ratio r / v can reach.
    const std::int64_t r = std::int64_t{travel} + 5 * std::int64_t{routes} - 5;
    const std::int64_t v =
        std::int64_t{links->stats.max_travel} + 5 * std::int64_t{links->stats.max_routes} - 5;
    // With no routes counted, a travel sum of 5 or less ends here and gets no discount.
    if (r <= 0)
        return c;
    const std::int64_t t = v >= 4 * r ? 4 * r / 3 : v < 2 * r ? v : 2 * r;
    // Keeps zero out of the divisor below; window statistics of zero make v and t -5, which also
    // means no discount.
    if (t <= 0)
        return c;
    // For c = 1000, travel 11 and routes 2, r is 16; with v = 20, t is 20, so off is (16000 + 50)
    // / 100 = 160 and 840 is kept.
    const std::int64_t off = (std::int64_t{c} * r * 20 / t + 50) / 100;
    return off >= c ? 0 : static_cast<std::uint32_t>(c - off);
}

int rte_apply_preferred_link_cost(RTE_pref_state_type* state, MDB_rte_nod_wa_type* nod,
                                  const MDB_preferred_link_cache_type* cache,
                                  const MDB_rte_node_info_type* node,
                                  const MDB_adj_node_info_type* adj, std::uint32_t slot,
                                  std::uint32_t* cost, std::uint8_t* applied)
{
    *applied = 0;
    if (slot >= RTE_PREF_SLOTS || !state->lists)
        return MDB_STATUS_FAILURE;
    RTE_pref_share_list_type& list = state->lists[slot];
    int status = MDB_STATUS_SUCCESS;
    // A list holds shares, not costs, so a later call for the slot can reuse it with another cost.
    // A failed build leaves the bit clear and is tried again on the next call.
    if (!(state->pref_done >> slot & 1))
    {
        status = LearnedBuild(state, nod, node, adj, &list);
        if (status == MDB_STATUS_SUCCESS || status == MDB_STATUS_NOTHING)
            state->pref_done |= 1u << slot;
        else
            list.count = 0;
    }
    if (list.count == 0)
        return status;
    const std::uint32_t w = *cost;
    const bool ssid = state->links->ssid_form != 0;
    // listed sums the shares before their discount, kept after it. For a cut list with w = 1000,
    // listed = 800 and kept = 700, the unlisted 200 is added back and the cost becomes 900.
    std::uint64_t listed = 0, kept = 0;
    for (std::uint32_t i = 0; i < list.count; ++i)
    {
        std::uint32_t c = 0, routes = 0, travel = 0;
        if (ssid)
        {
            // The product needs 64 bits; a share of 0x8000 of w = 1000 gives 500.
            c = static_cast<std::uint32_t>(std::uint64_t{list.ssids[i].share} * w / 0xFFFF);
            MDB_preferred_ssid_link_type key{list.ssids[i].low_ssid, list.ssids[i].high_ssid_dir, 0,
                                             0};
            status = MDB_get_preferred_ssid_link(cache, &key);
            routes = key.routes;
            travel = key.travel;
        }
        else
        {
            const RTE_seg_type& s = list.sec_store[i];
            c = static_cast<std::uint32_t>(std::uint64_t{s.percent} * w / 100);
            MDB_preferred_node_link_type key{list.secs.map_id,   s.next, s.node,
                                             list.secs.link_ref, 0,      0};
            status = MDB_get_preferred_node_link(cache, &key);
            routes = key.routes;
            travel = key.travel;
        }
        listed += c;
        if (status == MDB_STATUS_SUCCESS && travel != 0)
        {
            if (state->links->filter.route_id)
                *applied = 1;
            c = rte_pref_discounted_share(state->links, c, routes, travel);
        }
        kept += c;
    }
    // A cut list leaves the part of the adjacency beyond it at its full cost.
    if (list.cut && listed < w)
        kept += w - listed;
    *cost = kept > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(kept);
    // This reflects the last look-up only: a miss there can follow discounts already taken, so it
    // does not tell whether the cost changed.
    return status;
}
