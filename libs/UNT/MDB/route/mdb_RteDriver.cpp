/*
 * Computes a route between two goals in a memory block supplied by the caller. MDB_find_route
 * checks its arguments, puts the routing state at the block's first 8-byte boundary, carves tables
 * behind it and gives the remainder to a block heap and map cache. A one-link or one-node route is
 * tried first; otherwise a two-sided search runs and its best path is assembled. Both paths meet
 * in reorg_rte_heap, which packs the record, and in DrvFinish, which releases resources and moves
 * the record over the routing state. The stages depend on state filled by earlier ones, so their
 * order matters.
 */
#include "UNT/MDB/route/mdb_RteDriver.h"

#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Math.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteAssemble.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteRestrFee.h"
#include "UNT/MDB/route/mdb_RteSearch.h"
#include "UNT/MDB/route/mdb_RteStepCost.h"
#include "UNT/MDB/sidefiles/mdb_MapInfo.h"
#include "UNT/MDB/sql/mdb_TollFees.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr std::uint8_t kDrvPedestrian = 4, kDrvBicycle = 5;
// Marks an absent node. It also stands for a partition that was not found.
constexpr std::uint32_t kDrvNone = 0xFFFFFFFFu;
// Serves here as a 24-bit mask that trims a link id before it is stored in a node.
constexpr std::uint32_t kDrvNoLink = 0xFFFFFF;
// Capacity of the neighbour array on the stack in DrvDirect, which needs to know no more than
// whether a node has more than two real neighbours.
constexpr std::uint32_t kDrvAdjs = 30;
constexpr std::uint8_t kDrvProgressSearch = 7;

// A region carved from the block: 8-byte aligned, zeroed; null (and *over set) when it does not
// fit.
struct DrvCarve_t
{
    // Next free byte. It need not be aligned, because Take adds the padding itself.
    std::uint8_t* at;
    std::uint8_t* end;
    // Stays set once a request has failed, so a caller can carve many regions and test for failure
    // once at the end.
    bool over = false;
    // A failed request leaves the position where it was, so a later, smaller request can still
    // succeed; the failure is remembered in the flag.
    void* Take(std::uint64_t bytes)
    {
        const auto pos = reinterpret_cast<std::uintptr_t>(at);
        // An address with remainder 3 gets 5 bytes of padding. The outer modulo turns the 8 that
        // an aligned address would give into 0.
        std::uint8_t* start = at + ((8 - pos % 8) % 8);
        // The padding can step past the end, so that is tested first; otherwise the negative
        // difference would become a huge unsigned size and the request would seem to fit.
        if (start > end || bytes > static_cast<std::uint64_t>(end - start))
        {
            over = true;
            return nullptr;
        }
        std::memset(start, 0, bytes);
        at = start + bytes;
        return start;
    }
    // An upper bound for one request, since the alignment padding that Take may add is not
    // subtracted.
    std::uint32_t Left() const { return end > at ? static_cast<std::uint32_t>(end - at) : 0; }
};

// The per-category tables of the search from the configured speeds.
void DrvSpeeds(RTE_route_state_type* st, const MDB_rte_cfg_type* cfg)
{
    MDB_rte_cfg_type defaults{};
    MDB_init_route_config(&defaults);
    RTE_cost_search_type& c = st->cost;
    for (int j = 0; j < 8; ++j)
    {
        // A configured speed of 0 means "not set" and falls back to the default for that category.
        const std::uint16_t v = cfg->speed[j] != 0 ? cfg->speed[j] : defaults.speed[j];
        st->speed_dms[j] = v;
        if (cfg->calc_mode == 0 && cfg->speed[j] != 0)
        {
            // The factor is default speed over configured speed in 128ths: a default of 200
            // against a configured 100 gives 256. The division truncates, so 1000 against 999
            // still gives 128, which counts as unchanged and is stored as 0.
            const std::uint32_t f = std::uint32_t{defaults.speed[j]} * 128 / cfg->speed[j];
            st->x.dist_factor[j] = static_cast<std::uint16_t>(f == 128 ? 0 : f);
            if (f != 128)
                st->wa.seed_cost_offset = 0x8000;
        }
        // Rounds tenths of a metre per second to whole metres per second: 138 becomes 14.
        c.speed_ms[j] = static_cast<std::uint16_t>((v + 5) / 10);
        // Seconds per metre in 1024ths. At 138 tenths of a metre per second the result is 10240 /
        // 138 = 74, and a speed of 0 gives 0 instead of a division by zero.
        c.time_factor[j] = static_cast<std::uint16_t>(v != 0 ? 10240 / v : 0);
        st->time_factor32[j] = c.time_factor[j];
        // 2291/1024 approximates the step from m/s to mph and 3686/1024 the step to km/h: 14 m/s
        // gives 31 mph and 50 km/h. The cap at 255 comes before the narrowing to 8 bits, which
        // would otherwise wrap.
        c.cat_speed_mph[j] =
            static_cast<std::uint8_t>(std::min<std::uint32_t>(c.speed_ms[j] * 2291u / 1024, 255));
        c.cat_speed_kph[j] =
            static_cast<std::uint8_t>(std::min<std::uint32_t>(c.speed_ms[j] * 3686u / 1024, 255));
    }
    rte_fuel_get_average_rates_for_speed_cats(c.avg_fuel_rate_mph, cfg->fuel_consumptions, 1);
    rte_fuel_get_average_rates_for_speed_cats(c.avg_fuel_rate_kph, cfg->fuel_consumptions, 0);
}

bool DrvOneMap(const MDB_rte_nod_wa_type* a, const MDB_rte_nod_wa_type* b)
{
    return a->map_id == b->map_id;
}

// Per-metre seconds of a direction's speed category at the routing state's speeds.
std::uint32_t DrvPartialTime(const RTE_route_state_type* st, const MDB_rte_goal_type* g,
                             bool towards1, std::uint32_t metres)
{
    // The goal's flags hold one speed category for each travel direction: bits 12 to 14 towards
    // node 1, bits 19 to 21 towards node 2.
    const auto c = static_cast<std::uint8_t>(g->flags >> (towards1 ? 12 : 19) & 7);
    return rte_cost_seconds(st->cost.time_factor[c], metres);
}

void DrvDistBySpeed(RTE_route_state_type* st, const MDB_rte_goal_type* g, bool towards1,
                    std::uint32_t metres)
{
    if (st->wa.stats == nullptr)
        return;
    const auto c = static_cast<std::uint8_t>(g->flags >> (towards1 ? 12 : 19) & 7);
    // Speeds above 128 km/h are gathered in the bucket with index 128, so the array needs 129
    // entries.
    st->wa.stats->dist_by_speed[std::min<std::uint32_t>(st->cost.cat_speed_kph[c], 128)] += metres;
}

// Whether the destination lies ahead of the start on their common link.
bool DrvAhead(const RTE_route_state_type* st, const MDB_rte_goal_type* s,
              const MDB_rte_goal_type* d)
{
    if (d->seg_idx + 1u != s->seg_end)
        return false;
    // The comparison runs from coarse to fine: the shape segment decides first, then the shape
    // point, and the distances count when both of these agree.
    if (d->shape_seg != s->shape_seg)
        return d->shape_seg > s->shape_seg;
    if (d->shape_pt != s->shape_pt)
        return d->shape_pt > s->shape_pt;
    // The distance from node 1 grows in the ahead direction, so the destination must have the
    // larger one. Equal distances count as not ahead.
    if (s->node1 != kDrvNone)
        return s->dist1 < d->dist1;
    // Without node 1 the distance to node 2 is used. It shrinks in the ahead direction, so the
    // comparison is turned round.
    if (s->node2 != kDrvNone)
        return d->dist2 < s->dist2;
    return rte_octagonal_distance(st->x.cos_lat, &d->ref_posn, &d->posn) >=
           rte_octagonal_distance(st->x.cos_lat, &s->ref_posn, &s->posn);
}

// A direct route without search: 0 and *made when one was made into the header (and *node for
// a one-node route), else 0 with *made clear.
int DrvDirect(RTE_route_state_type* st, MDB_rte_nod_wa_type* snod, const MDB_rte_goal_type* s,
              MDB_rte_nod_wa_type* dnod, const MDB_rte_goal_type* d, MDB_rte_type* route,
              MDB_rte_node_id_type* node, bool* made, bool* has_node)
{
    *made = *has_node = false;
    const MDB_rte_cfg_type* cfg = st->wa.cfg;
    // A configured minimum distance, or ends in different maps, leaves the request to the search.
    // Success with *made clear tells the caller to go on.
    if (cfg->min_distance != 0 || !DrvOneMap(snod, dnod))
        return MDB_STATUS_SUCCESS;
    *route = MDB_rte_type{};
    if (s->link_id == d->link_id)
    {
        const bool ahead = DrvAhead(st, s, d);
        // With bit 0 of the start's flags set, vehicles other than pedestrians and bicycles get a
        // direct route just in the ahead direction; a destination behind them goes to the search.
        if ((s->flags & 1) != 0 && cfg->vehicle != kDrvPedestrian && cfg->vehicle != kDrvBicycle &&
            !ahead)
            return MDB_STATUS_SUCCESS;
        // An equal link id is not enough: the two goals must also lie between the same pair of
        // nodes for their distances to be comparable.
        if (s->node1 != d->node1 || s->node2 != d->node2)
            return MDB_STATUS_SUCCESS;
        const bool open_end = s->node1 == kDrvNone || s->node2 == kDrvNone;
        // Bit 1 of the flags belongs to node 1 and bit 2 to node 2. Going ahead means leaving the
        // start towards node 2 and reaching the destination from node 1, so start bit 2 and
        // destination bit 1 must both be set; going back needs the opposite pair. The test is
        // skipped when the start's link lacks a node at one end.
        if (!open_end && (ahead ? !((s->flags & 4) != 0 && (d->flags & 2) != 0)
                                : !((s->flags & 2) != 0 && (d->flags & 4) != 0)))
            return MDB_STATUS_SUCCESS;
        // The distances are unsigned, so the difference is taken in signed 64 bits, where a
        // negative result can be recognised and raised to 0 below.
        std::int64_t diff = 0;
        if (ahead)
            diff = d->node1 != kDrvNone ? std::int64_t{d->dist1} - s->dist1
                                        : std::int64_t{s->dist2} - d->dist2;
        else
            diff = d->node2 != kDrvNone ? std::int64_t{d->dist2} - s->dist2
                                        : std::int64_t{s->dist1} - d->dist1;
        // There are 107 distance units to a metre: goals at 5350 and 21400 units from node 1
        // differ by 16050, which is 150 metres.
        const auto metres = static_cast<std::uint32_t>(std::max<std::int64_t>(diff, 0) / 107);
        route->length = route->first_length = metres;
        // Going ahead means travelling towards node 2, hence the negation. The first section is
        // the whole route, as no node lies between the two ends.
        route->time = route->first_time = route->first_time_cost =
            DrvPartialTime(st, s, !ahead, metres);
        DrvDistBySpeed(st, s, !ahead, metres);
        *made = true;
    }
    else
    {
        // Two links meeting at one node that has no other link.
        const std::uint32_t shared[4][2] = {
            {s->node1, d->node1}, {s->node1, d->node2}, {s->node2, d->node1}, {s->node2, d->node2}};
        // The index encodes the pairing: 0 and 1 use the start's node 1, 2 and 3 its node 2, while
        // even values use the destination's node 1. Index 2 thus joins the start's node 2 to the
        // destination's node 1. The first pair that passes is taken.
        std::int32_t pick = -1;
        for (std::int32_t i = 0; i < 4 && pick < 0; ++i)
        {
            const bool s_ok = (s->flags >> (i < 2 ? 1 : 2) & 1) != 0;
            const bool d_ok = (d->flags >> (i % 2 == 0 ? 1 : 2) & 1) != 0;
            // Two absent nodes would compare equal, so the marker has to be excluded before the
            // ids are compared.
            if (s_ok && d_ok && shared[i][0] != kDrvNone && shared[i][0] == shared[i][1])
                pick = i;
        }
        if (pick < 0)
            return MDB_STATUS_SUCCESS;
        const std::uint32_t n = shared[pick][0];
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = n;
        // An error while reading the node ends the request; it is not treated as "no direct
        // route".
        int status = RTE_get_node_info(snod, &block, &info, &st->access);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_adj_node_info_type adjs[kDrvAdjs];
        std::uint32_t count = 0;
        status = RTE_get_node_adj_list(snod, &st->access, &info, &block, 0, adjs, kDrvAdjs, &count,
                                       nullptr, nullptr, nullptr, 0);
        // A full array or an empty list is acceptable here, because the count of real neighbours
        // below still settles the case.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT &&
            status != MDB_STATUS_NOTHING)
            return status;
        std::uint32_t real = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            real += adjs[i].node_id != kDrvNone ? 1 : 0;
        // More than two real neighbours mean that another link meets here, so the choice belongs
        // to the search. Bit 4 of the node's flags sends the request there as well.
        if (real > 2 || (info.node_flags >> 4 & 1) != 0)
            return MDB_STATUS_SUCCESS;
        const bool s_to1 = pick < 2, d_from1 = pick % 2 == 0;
        // The start contributes its distance to the shared node, the destination its distance from
        // that node, each converted to metres on its own.
        const std::uint32_t sm = rte_units_to_metres(s_to1 ? s->dist1 : s->dist2);
        const std::uint32_t dm = rte_units_to_metres(d_from1 ? d->dist1 : d->dist2);
        const std::uint32_t st_time = DrvPartialTime(st, s, s_to1, sm);
        // Leaving node 1 means travelling towards node 2, so the direction flag is inverted for
        // the destination's part.
        const std::uint32_t dt_time = DrvPartialTime(st, d, !d_from1, dm);
        *node = MDB_rte_node_id_type{};
        node->map_id = dnod->map_id;
        mdb_rte_node_set_link_id(node, d->link_id & kDrvNoLink);
        mdb_rte_node_set_ofs(node, n);
        node->posn = {info.lat, info.lon};
        // The turn at the node in 1/64 turns: from the start's heading onto the destination's
        // link.
        const auto in = static_cast<std::uint8_t>(s_to1 ? s->brg1 : s->brg2);
        // Bearings are in 256ths of a turn, and adding 128 reverses the destination's bearing.
        // With an incoming 240 and a destination bearing of 160, the sum wraps to 32.
        const auto out = static_cast<std::uint8_t>((d_from1 ? d->brg1 : d->brg2) + 128);
        // The 8-bit cast wraps the difference into one turn: 32 - 240 becomes 48, and the shift
        // makes it 12 of 64 steps. Bit 6 is set when the destination's link is entered from its
        // node 2.
        node->flags = static_cast<std::uint8_t>(out - in) >> 2 | (d_from1 ? 0u : 1u << 6);
        node->length = dm;
        node->time = dt_time;
        // These bits mirror DrvPartialTime: bits 19 to 25 describe travel towards node 2 and bits
        // 12 to 18 travel towards node 1, each group holding category, limit and unit flag.
        node->speed_cat = static_cast<std::uint8_t>(d->flags >> (d_from1 ? 19 : 12) & 7);
        node->speed_lmt = static_cast<std::uint8_t>(d->flags >> (d_from1 ? 22 : 15) & 7);
        node->unit_mph = static_cast<std::uint8_t>(d->flags >> (d_from1 ? 25 : 18) & 1);
        // As a 16-bit pattern this equals -0x8000, the elevation that DrvElevSeeds treats as
        // missing.
        node->elev = 0x8000;
        route->node_count = 1;
        // The first section covers the start's link up to the node. The part on the destination's
        // link is carried by the node itself, and the totals add the two.
        route->first_length = sm;
        route->first_time = route->first_time_cost = st_time;
        route->length = sm + dm;
        route->time = st_time + dt_time;
        DrvDistBySpeed(st, s, s_to1, sm);
        DrvDistBySpeed(st, d, !d_from1, dm);
        *made = *has_node = true;
    }
    // Reached just when a direct route was made, since the branches that make none have already
    // returned.
    if (cfg->use_bmap_jumps != 0)
    {
        route->start_jump = static_cast<std::uint8_t>(s->flags >> 27 & 1);
        route->dest_jump = static_cast<std::uint8_t>(d->flags >> 27 & 1);
    }
    return MDB_STATUS_SUCCESS;
}

// The elevation cost of the origin link, each seed's share (Algorithm 9's
// add_elev_cost_to_initial_olist_entries).
void DrvElevSeeds(RTE_route_state_type* st, RTE_srch_wa_type* s, const MDB_rte_goal_type* g,
                  std::int16_t map_idx)
{
    // Slot 0 is the seed at the goal's node 1, slot 1 the seed at node 2. Both are collected
    // before any cost changes, so the list is not modified during the iteration.
    RTE_olist_entry_tag* seeds[2] = {nullptr, nullptr};
    const std::uint32_t shift = st->wa.node_id_shift;
    RTE_open_list_iter it{};
    RTE_open_list_init_iter(&it, &s->olist);
    RTE_open_list_start_iter_least(&it);
    for (RTE_olist_entry_tag* e; (e = RTE_open_list_get_iter(&it)) != nullptr;
         RTE_open_list_incr_iter(&it))
    {
        const std::uint32_t n = rte_node_in_map(e->base.node_id, shift);
        if (n == g->node1)
            seeds[0] = e;
        else if (n == g->node2)
            seeds[1] = e;
    }
    // Each seed's climb is measured from the elevation of the other, so both must exist with known
    // elevations. A distance of 0 puts the goal on a node, and then there is no split of the link
    // to work out.
    if (seeds[0] == nullptr || seeds[1] == nullptr || seeds[0]->base.elev == -0x8000 ||
        seeds[1]->base.elev == -0x8000 || g->dist1 == 0 || g->dist2 == 0)
        return;
    MDB_rte_nod_wa_type* nod = RTE_get_map(&st->wa, map_idx, true);
    if (nod == nullptr)
        return;
    const std::uint64_t len = std::uint64_t{g->dist1} + g->dist2;
    for (int k = 0; k < 2; ++k)
    {
        // Seed k travels from the other node's side onto node k.
        const std::uint32_t to = k == 0 ? g->node1 : g->node2, from = k == 0 ? g->node2 : g->node1;
        MDB_adj_node_info_type adj{};
        // If the link cannot be read in this direction, this seed keeps its cost and the other one
        // is still tried.
        if (RTE_get_node_adjacency(&st->access, nod, from, to, g->link_id, false, &adj) !=
            MDB_STATUS_SUCCESS)
            continue;
        // This is the cost of the whole link in the direction of seed k; the next step reduces it
        // to the part that is actually travelled.
        const std::uint32_t c =
            RTE_get_elevation_cost(&st->cost, seeds[1 - k]->base.elev, seeds[k]->base.elev,
                                   adj.dist, static_cast<std::uint8_t>(adj.adj_flags >> 14 & 7),
                                   static_cast<std::uint8_t>(adj.link_attr & 7),
                                   static_cast<std::uint8_t>(adj.link_attr >> 3 & 1), adj.adj_word);
        // The share is the goal's distance to node k over the link's length. With distances of
        // 1000 and 2000 and a link cost of 90, the seed at node 1 gains 90 * 1000 / 3000 = 30. The
        // product is formed in 64 bits so that it cannot overflow.
        const std::uint64_t share = (k == 0 ? g->dist1 : g->dist2);
        const std::uint64_t add = std::uint64_t{c} * share / len;
        RTE_olist_entry_tag* e = seeds[k];
        // The list is ordered by cost, so the entry must be taken out before its cost changes. Its
        // tree links are then cleared and it is inserted again at its new place.
        RTE_open_list_remove(&s->olist, e);
        // Adding in 64 bits and capping at RTE_COST_MAX keeps an expensive climb from wrapping
        // round to a cheap cost.
        e->base.cost =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(e->base.cost + add, RTE_COST_MAX));
        e->trp_parent = e->trp_left = e->trp_right = 0;
        (void)RTE_open_list_insert(&s->olist, e);
    }
}

// Lays the route out contiguously after the heap's bitmap (the header, the map-change records
// and the node array) and moves the map cache's records, in list order, to the top of the heap,
// one to a block; whatever lay in either range moves out of the way first. The memory between
// the route's last node (*first_free) and the lowest record (*free_end) is then free.
int reorg_rte_heap(RTE_route_state_type* st, RTE_route_node_rec_type* first, MDB_rte_type* header,
                   std::uint32_t node_count, MDB_rte_type** out, std::uint8_t** first_free,
                   std::uint8_t** free_end)
{
    RTE_wa_type* wa = &st->wa;
    mdb_blk_heap_wa_type* heap = &wa->heap;
    RTE_map_cache_type* cache = &st->maps;
    // Size of the packed record without maneuvers: header, map-change records and nodes, in the
    // order they are written below.
    const std::uint64_t bytes = std::uint64_t{gcMdbRteHdrSize} +
                                std::uint64_t{gcMdbRteMapChangeSize} * header->map_change_count +
                                std::uint64_t{gcMdbRteNodeSize} * node_count;
    std::uint32_t records = 0;
    // The records form a chain of offsets from the cache's block. Their number fixes how many
    // blocks are needed at the top of the heap.
    for (auto* r =
             static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, cache->nodes));
         r != nullptr;
         r = static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, r->next)))
        ++records;
    const std::uint64_t k = (bytes + RTE_BLOCK_SIZE - 1) / RTE_BLOCK_SIZE;
    const std::uint32_t b0 = heap->bitmap_blocks;
    // Tested before anything moves, so a heap that is too small for both ranges is left as it was.
    if (b0 + k + records > heap->total_blocks)
        return MDB_STATUS_LIMIT;
    std::uint8_t* base = heap->buffer;
    std::uint8_t* lo = base + std::uint64_t{b0} * RTE_BLOCK_SIZE;
    std::uint8_t* hi = lo + k * RTE_BLOCK_SIZE;
    std::uint8_t* top = base + std::uint64_t{heap->total_blocks} * RTE_BLOCK_SIZE;
    std::uint8_t* rec_lo = top - std::uint64_t{records} * RTE_BLOCK_SIZE;
    const auto placed = [&](const void* p)
    {
        // True for an address inside one of the two target ranges, whose blocks will be
        // overwritten.
        const auto* b = static_cast<const std::uint8_t*>(p);
        return (b >= lo && b < hi) || b >= rec_lo;
    };
    // The free blocks of both ranges are taken out of use; what must move goes to the heap's
    // other blocks.
    mdb_blk_heap_reserve(heap, b0, static_cast<std::uint32_t>(k));
    mdb_blk_heap_reserve(heap, heap->total_blocks - records, records);
    const auto pop = [heap]() { return static_cast<std::uint8_t*>(mdb_blk_heap_alloc(heap)); };
    int status = MDB_STATUS_SUCCESS;
    // Route nodes in either range move out.
    std::uint32_t* link = nullptr;
    // The link pointer refers to the previous record's next field, in its new copy if that record
    // moved, so the chain stays whole as nodes are relocated. For the first record the head is
    // replaced instead.
    for (RTE_route_node_rec_type* rec = first; rec != nullptr && status == MDB_STATUS_SUCCESS;)
    {
        RTE_route_node_rec_type* cur = rec;
        if (placed(cur))
        {
            // The vacated block is not returned to the heap: it lies in a reserved range, and a
            // later allocation could otherwise hand it out as a destination.
            auto* to = reinterpret_cast<RTE_route_node_rec_type*>(pop());
            if (to == nullptr)
            {
                status = MDB_STATUS_LIMIT;
                break;
            }
            *to = *cur;
            if (link != nullptr)
                *link = rte_entry_offset(base, to);
            else
                first = to;
            cur = to;
        }
        link = &cur->next;
        rec = static_cast<RTE_route_node_rec_type*>(rte_entry_at(base, cur->next));
    }
    // Every map record moves out, then into its block at the top, in list order.
    std::uint32_t* rlink = &cache->nodes;
    // Two passes are needed. Writing a record straight into its final block could destroy another
    // record that still waits there, so this pass parks copies outside both ranges and the next
    // one places them.
    for (auto* r = static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, *rlink));
         r != nullptr && status == MDB_STATUS_SUCCESS;
         r = static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, *rlink)))
    {
        auto* to = reinterpret_cast<_MDB_rte_map_nod_info_type*>(pop());
        if (to == nullptr)
        {
            status = MDB_STATUS_LIMIT;
            break;
        }
        *to = *r;
        // A block outside the target ranges goes back to the heap, whereas one inside them stays
        // reserved for the final layout.
        if (!placed(r))
            mdb_blk_heap_free(heap, r);
        *rlink = rte_entry_offset(cache->block, to);
        rlink = &to->next;
    }
    std::uint8_t* slot = rec_lo;
    rlink = &cache->nodes;
    // The parked copies lie outside both ranges, so filling the slots from the bottom up cannot
    // overwrite a record not yet placed. Each temporary block is freed once it has been copied.
    for (auto* r = static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, *rlink));
         r != nullptr && status == MDB_STATUS_SUCCESS;
         r = static_cast<_MDB_rte_map_nod_info_type*>(rte_entry_at(cache->block, *rlink)))
    {
        auto* to = reinterpret_cast<_MDB_rte_map_nod_info_type*>(slot);
        *to = *r;
        mdb_blk_heap_free(heap, r);
        *rlink = rte_entry_offset(cache->block, to);
        rlink = &to->next;
        slot += RTE_BLOCK_SIZE;
    }
    if (status == MDB_STATUS_SUCCESS)
    {
        // From here the low range holds nothing that is still needed, so the record can be written
        // over it.
        auto* route = reinterpret_cast<MDB_rte_type*>(lo);
        *route = *header;
        route->map_changes = header->map_change_count != 0
                                 ? reinterpret_cast<MDB_rte_map_change_type*>(lo + gcMdbRteHdrSize)
                                 : nullptr;
        std::memset(lo + gcMdbRteHdrSize, 0,
                    std::size_t{gcMdbRteMapChangeSize} * header->map_change_count);
        // The nodes follow the map-change records without a gap. mdb_move_rte tests for this
        // layout before it moves the record in two parts.
        route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(
            lo + gcMdbRteHdrSize + std::size_t{gcMdbRteMapChangeSize} * header->map_change_count);
        route->node_count = node_count;
        std::uint32_t i = 0;
        // The next record is looked up before the current one is freed, because freeing may reuse
        // its bytes. The count also bounds the loop, so the array cannot be overrun by a longer
        // chain.
        for (RTE_route_node_rec_type* rec = first; rec != nullptr && i < node_count; ++i)
        {
            route->nodes[i] = rec->node;
            RTE_route_node_rec_type* next =
                static_cast<RTE_route_node_rec_type*>(rte_entry_at(base, rec->next));
            mdb_blk_heap_free(heap, rec);
            rec = next;
        }
        // No maneuvers exist yet; the step that builds them is given the free range returned here.
        route->mnv_count = 0;
        route->mnvs = nullptr;
        *out = route;
        *first_free = reinterpret_cast<std::uint8_t*>(route->nodes + node_count);
        *free_end = rec_lo;
    }
    return status;
}

// Map-change records: consecutive nodes in maps of different series or family.
std::uint16_t DrvMapChanges(RTE_route_state_type* st, const RTE_route_node_rec_type* first)
{
    std::uint32_t count = 0;
    for (const RTE_route_node_rec_type* rec = first; rec != nullptr;)
    {
        const auto* next = static_cast<const RTE_route_node_rec_type*>(
            rte_entry_at(st->wa.heap.buffer, rec->next));
        // Neighbours in the same map cannot differ in series or family, so the two cache lookups
        // are skipped.
        if (next != nullptr && next->node.map_id != rec->node.map_id)
        {
            const _MDB_rte_map_nod_info_type* a =
                rte_get_map_cache_info(&st->maps, rec->node.map_id);
            const _MDB_rte_map_nod_info_type* b =
                rte_get_map_cache_info(&st->maps, next->node.map_id);
            // A pair counts when both maps are in the cache. If either one is missing, the pair is
            // passed over.
            if (a != nullptr && b != nullptr && (a->series != b->series || a->family != b->family))
                ++count;
        }
        rec = next;
    }
    // Capped so that a count above 65535 does not wrap in the 16-bit result.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(count, 0xFFFF));
}

// Closes what the call opened, in the block and outside.
void DrvCleanup(RTE_route_state_type* st)
{
    // The state was zeroed when it was made, so the tests below tell what this call really opened.
    // That lets an early exit and a finished route use the same cleanup.
    if (st->maps.block != nullptr)
        RTE_cleanup_work_area(&st->maps, nullptr, 0);
    if (st->g2s_mode != 0 && st->g2s_ops.close != nullptr && st->g2s != nullptr)
        (void)st->g2s_ops.close(st->g2s, 2, st->g2s_ops.open.user);
    if (st->trail_area != nullptr)
        (void)RTE_ptrail_close_wa(&st->trail);
    if (st->learned != 0)
        (void)MDB_close_preferred_link_wa(&st->pref_links);
    if (st->partitions != 0)
        (void)MDB_close_ppd_wa(&st->wa.ppd);
    // Bit 1 is set by MDB_open_rte_nod_work_area when it opened the node file itself. A file
    // borrowed from the map is left open for its owner.
    if (st->bmap_nod.flags & 2)
        (void)MDB_close_rte_nod_work_area(&st->bmap_nod);
    // The extra map work areas (the avoidance and start-zone ones may be the second one).
    MDB_work_area_tag_type* was[3] = {st->second_wa, st->avoid_wa, st->zone_wa};
    // The search through the earlier slots finds a pointer that was already handled, so a work
    // area shared by two or three uses is closed and destroyed once.
    for (int i = 0; i < 3; ++i)
        if (was[i] != nullptr && std::find(was, was + i, was[i]) == was + i)
        {
            (void)MDB_close(was[i]);
            MDB_destroy_work_area(was[i]);
        }
    for (std::uint32_t i = 0; st->find_maps_was != nullptr && i < st->wa.cfg->find_maps_max; ++i)
        (void)MDB_close_rte_nod_work_area(&st->find_maps_was[i]);
    // The line scratch lives in the block, the points its reads gathered on the heap.
    if (st->line != nullptr)
        mdb_free_ual(&st->line->ual);
    MDB_dtf_close_wa(&st->fees);
    rte_free_track_index(st->cost.track_index);
    st->cost.track_index = nullptr;
}

// The final report and the move of the record to the block's start.
int DrvFinish(RTE_route_state_type* st, MDB_rte_type* route, void* dest, int status)
{
    // Cleanup has to come before the move, because the record is written over the start of the
    // block, where the state itself lies.
    DrvCleanup(st);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A callback whose result has a zero low byte cancels the call even at this point: the
    // finished route is not moved and the call reports failure.
    if (st->wa.progress_cb != nullptr &&
        (st->wa.progress_cb(kDrvProgressSearch, nullptr, nullptr, 100, st->wa.cb_data) & 0xFF) == 0)
        return MDB_STATUS_FAILURE;
    // After this the state has been overwritten and must not be read again.
    mdb_move_rte(dest, route);
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Gives the size of the traffic area for a block of this many usable bytes, or 0 when neither
// switch is on. In a block that is too small it also clears both switches, so the caller must read
// them after the call.
std::uint32_t rte_hist_traffic_area_size(std::uint32_t usable, std::uint8_t* switch_a,
                                         std::uint8_t* switch_b, std::uint32_t max_bytes)
{
    if (*switch_a == 0 && *switch_b == 0)
        return 0;
    if (usable <= 844143)
    {
        *switch_a = *switch_b = 0;
        return 0;
    }
    std::uint32_t size = 332144;
    // From 1253745 bytes on, the area grows with the block, unless the second switch alone is on:
    // 1300000 usable bytes give 378400. At the threshold the result is 332145, one more than the
    // fixed size, so there is no jump. The caller's maximum applies in both cases.
    if (usable >= 1253745 && !(*switch_b != 0 && *switch_a == 0))
        size = usable - 921600;
    return std::min(size, max_bytes);
}

// Fills a node work area from an open map, with either a node file opened for it or the map's own.
// The identity fields are copied after the map's family and series have been read successfully.
int MDB_open_rte_nod_work_area(MDB_work_area_tag_type* map, MDB_rte_nod_wa_type* nod,
                               bool own_files, bool auto_close)
{
    int status = MDB_STATUS_SUCCESS;
    if (own_files)
        status = MDB_open_nod_file(&nod->nod, map->id.map_name, map->id.user_hndl, nullptr, 0);
    else
        nod->nod = map->nod_wa;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_map_info_tag_type info{};
    status = MDB_get_map_fam_ser_rsltn(map, &info);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    nod->work_area = map;
    std::memcpy(nod->name, map->id.map_name, sizeof nod->name);
    nod->user_handle = map->id.user_hndl;
    nod->bbox = map->id.bbox;
    nod->map_id = map->id.map_id;
    // The series is the map's series code (the summary's series byte is not read here).
    nod->series = static_cast<std::uint16_t>(info.series_code);
    nod->rsltn = info.resolution;
    nod->family = info.family;
    // Bit 0 records automatic closing, bit 1 that the node file belongs to this work area;
    // DrvCleanup tests bit 1.
    nod->flags = static_cast<std::uint8_t>((auto_close ? 1 : 0) | (own_files ? 2 : 0));
    // Comes last because the call is handed the work area and so gets it with the fields above
    // filled.
    nod->min_safe_truck_level = rte_get_min_safe_truck_route_lvl(nod);
    return MDB_STATUS_SUCCESS;
}

// Moves a route record to a place that may overlap the old one. The record holds absolute pointers
// into itself, so each is shifted by the distance moved.
void mdb_move_rte(void* dest, MDB_rte_type* route)
{
    const auto size = static_cast<std::size_t>(MDB_rte_size(route));
    auto* from = reinterpret_cast<std::uint8_t*>(route);
    auto* to = static_cast<std::uint8_t*>(dest);
    const std::ptrdiff_t delta = to - from;
    // A null pointer stays null; shifting it would make an absent part look present.
    const auto rebase = [delta](auto* p)
    {
        return p == nullptr
                   ? p
                   : reinterpret_cast<decltype(p)>(reinterpret_cast<std::uint8_t*>(p) + delta);
    };
    // The corrected header is built on the stack, since the move may overwrite the original. It is
    // written last, over the stale copy that the move carries along.
    MDB_rte_type header = *route;
    header.nodes = rebase(header.nodes);
    header.map_changes = rebase(header.map_changes);
    header.mnvs = rebase(header.mnvs);
    // The gap between the nodes and the maneuvers holds nothing of the record: the two parts
    // move, each to its place, and the gap's bytes stay as they are.
    auto* mnvs = reinterpret_cast<std::uint8_t*>(route->mnvs);
    const auto* nodes_end = reinterpret_cast<const std::uint8_t*>(route->nodes) +
                            std::size_t{gcMdbRteNodeSize} * route->node_count;
    const std::size_t head = std::size_t{gcMdbRteHdrSize} +
                             std::size_t{gcMdbRteMapChangeSize} * route->map_change_count +
                             std::size_t{gcMdbRteNodeSize} * route->node_count;
    // The split move needs header, map changes and nodes to be contiguous, with the maneuvers
    // behind them inside the record. Any other layout moves as one piece.
    if (mnvs != nullptr && route->nodes != nullptr && nodes_end == from + head &&
        mnvs >= nodes_end && mnvs <= from + size)
    {
        // With a size of 1000 and maneuvers at offset 700, the tail is 300 bytes; if the head is
        // 600 bytes, the 100 between them are not copied.
        const auto tail = size - static_cast<std::size_t>(mnvs - from);
        // The head goes first, which suits the move to a lower address that DrvFinish makes: its
        // new place ends below the tail that is still to be copied.
        std::memmove(to, from, head);
        std::memmove(mnvs + delta, mnvs, tail);
    }
    else
        std::memmove(to, from, size);
    *reinterpret_cast<MDB_rte_type*>(to) = header;
}

namespace
{
// The arguments of one MDB_find_route call, and where its routing state lies in the block.
struct DrvCall_t
{
    MDB_rte_nod_wa_type* start_nod;
    const MDB_rte_goal_type* start;
    MDB_rte_nod_wa_type* dest_nod;
    const MDB_rte_goal_type* dest;
    // May be null; the search then runs without a base map.
    MDB_work_area_tag_type* base_map;
    void* block;
    std::uint32_t block_size;
    // The caller's configuration or the built-in defaults. DrvState takes a copy, which the later
    // stages read.
    const MDB_rte_cfg_type* cfg;
    MDB_rte_stats_type* stats;
    RTE_find_maps_cb_type find_maps_cb;
    void* find_maps_ctx;
    RTE_progress_cb_type progress_cb;
    void* progress_ctx;
    RTE_dyn_cost_cb_type dyn_cost_cb;
    void* dyn_cost_ctx;
    RTE_dyn_cost_cb_type dyn_cost2_cb;
    void* dyn_cost2_ctx;
    MDB_rte_monetary_cost_wa_t* money;
    mdb_jcv_file_cb_type jcv_cb;
    void* jcv_ctx;
    // Needed when the configuration asks for g2s data. Without it, historical traffic and learned
    // links are switched off as well.
    const MDB_g2s_file_op_cb_info_type* g2s_ops;
    const std::uint32_t* learned_route;
    std::uint8_t learned_use_route;
    // Required when the configuration sets a log detail; otherwise it may be null.
    const MDB_route_log_wa_type* log;
    const MDB_rte_map_file_cbs_type* map_file_cbs;
    MDB_rte_round_trip_wa_type* round_trip;
    // The block from its first 8-byte boundary, and its bytes from there (a multiple of 4).
    std::uint8_t* aligned;
    std::uint32_t usable;
    // The calculation's decoded adjacency lists (outside the block).
    RTE_adj_cache_type* adjs;
};

// Stage 1: validation; nothing is touched before it passes (DrvGoOn).
constexpr int kDrvGoOn = -1;
// On success returns kDrvGoOn and leaves the aligned start and the usable size of the block in the
// call record; any other result is the final status of the request.
int DrvValidate(DrvCall_t& c)
{
    const MDB_rte_cfg_type* cfg = c.cfg;
    // Extra logging is accepted just together with a log detail level, so these switches without
    // one make the request fail below.
    const bool extra_logs = cfg->log_nodes != 0 || cfg->log_extra[0] != 0 ||
                            cfg->log_extra[1] != 0 || cfg->log_extra[2] != 0 ||
                            cfg->log_extra[3] != 0;
    if ((cfg->log_detail != 0 && c.log == nullptr) || (cfg->log_detail == 0 && extra_logs) ||
        c.start == nullptr || c.dest == nullptr || c.block == nullptr || c.start_nod == nullptr ||
        c.dest_nod == nullptr)
        return MDB_STATUS_FAILURE;
    // A goal without any node offers no place to start or end a search, so the answer is "nothing
    // found" rather than a failure.
    if ((c.start->node1 == kDrvNone && c.start->node2 == kDrvNone) ||
        (c.dest->node1 == kDrvNone && c.dest->node2 == kDrvNone))
        return MDB_STATUS_NOTHING;
    auto* raw = static_cast<std::uint8_t*>(c.block);
    const std::uintptr_t skew = (8 - reinterpret_cast<std::uintptr_t>(raw) % 8) % 8;
    // Tested before the subtraction below, which would wrap to a huge size for a block shorter
    // than its own padding.
    if (c.block_size < skew)
        return MDB_STATUS_LIMIT;
    c.aligned = raw + skew;
    // Rounded down to a multiple of 4: a block of 1001 bytes with 3 bytes of padding leaves 998,
    // of which 996 are used.
    c.usable = (c.block_size - static_cast<std::uint32_t>(skew)) & ~3u;
    if (c.usable < sizeof(RTE_route_state_type))
        return MDB_STATUS_LIMIT;
    return kDrvGoOn;
}

// Stage 2: the routing state at the start of the block, with the per-call tables derived from
// the configuration and the data sources it asks for; null for a configuration it refuses.
RTE_route_state_type* DrvState(const DrvCall_t& c)
{
    const MDB_rte_goal_type* start = c.start;
    // Value initialisation zeroes the state, which DrvCleanup relies on to tell unopened resources
    // from opened ones.
    auto* st = new (c.aligned) RTE_route_state_type{};
    // The copy keeps the settings stable for the call, but pointers inside it still refer to the
    // caller's data.
    st->own_cfg = *c.cfg;
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_wa_type* wa = &st->wa;
    RTE_expand_search_type* x = &st->x;
    wa->cfg = cfg;
    wa->search = x;
    wa->node_id_shift = cfg->node_id_shift != 0 ? cfg->node_id_shift : 24;
    wa->stats = c.stats;
    st->cost.cfg = cfg;
    st->cost.avg_class_pref = static_cast<std::uint8_t>(
        (std::uint32_t{cfg->road_class_pref[0]} + cfg->road_class_pref[1] +
         cfg->road_class_pref[2] + cfg->road_class_pref[3]) /
        4);
    // Applies unless the start's link can be left towards both nodes. The distance to the node
    // being left for is used up on the link itself, so just the remainder has to be followed
    // beyond it.
    if (cfg->start_zone_dist != 0 && !((start->flags & 2) != 0 && (start->flags & 4) != 0))
    {
        const std::uint32_t d = (start->flags & 2) != 0   ? start->dist1 / 107
                                : (start->flags & 4) != 0 ? start->dist2 / 107
                                                          : 0;
        // With a zone of 500 metres and a start 21400 units, or 200 metres, from its node, 300
        // metres remain. A zone that ends on the start's own link gives 0.
        x->follow_dist = cfg->start_zone_dist > d ? cfg->start_zone_dist - d : 0;
    }
    DrvSpeeds(st, cfg);
    // The limit on hash bits keeps each bucket table to 256 entries at most. Refusing here needs
    // no cleanup, because the track index is made further down and no data source is open yet.
    if (cfg->max_level > 5 || cfg->clist_hash_bits > 8 || cfg->max_mem_maps == 0 ||
        cfg->fuel_consumptions == nullptr || cfg->fuel_accelerations == nullptr)
        return nullptr;
    // Both divisions truncate: a heuristic speed of 333 gives 30 and then 3. A speed of 0 gives a
    // factor of 0.
    x->est_time_factor = cfg->heur_speed != 0 ? 10240u / cfg->heur_speed / 10u : 0;
    st->g2s_mode = cfg->use_g2s != 0 && c.g2s_ops != nullptr ? 1 : 0;
    if (st->g2s_mode != 0)
        st->g2s_ops = *c.g2s_ops;
    // False when g2s data is requested but no file operations were passed in; historical traffic
    // and learned links then stay off.
    const bool sources_ok = cfg->use_g2s == 0 || st->g2s_mode != 0;
    if (cfg->date != nullptr && cfg->time != nullptr && sources_ok)
    {
        st->hist_a = cfg->hist_traffic != 0 || cfg->hist_traffic_a != 0 ? 1 : 0;
        st->hist_b = cfg->hist_traffic != 0 || cfg->hist_traffic_b != 0 ? 1 : 0;
    }
    // The speed-correction hook of this system reports the data unavailable.
    st->speed_corr = 0;
    st->learned = cfg->use_pref_links != 0 && sources_ok && cfg->learned_date != nullptr &&
                          cfg->learned_time != nullptr
                      ? 1
                      : 0;
    wa->progress_span = 100;
    wa->progress_limit = 80;
    st->cost.track_index = rte_make_track_index(cfg);
    return st;
}

// Stage 3: the regions of the block, in front of the heap: the closed-list buckets, the node
// and link caches, the traffic area, the find-maps and base-map tables, the work areas and line
// scratch of the avoidance and start-zone shapes.
void DrvRegions(const DrvCall_t& c, RTE_route_state_type* st, DrvCarve_t& carve)
{
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_expand_search_type* x = &st->x;
    // A power of two, such as 16 for 4 bits, so that DrvHeapAndMaps can use the count minus one as
    // a mask.
    const std::uint32_t buckets = 1u << cfg->clist_hash_bits;
    // The results of these requests are not tested one by one: a region that does not fit sets the
    // carve's flag, which MDB_find_route checks after the last stage that carves.
    for (int side = 0; side < 2; ++side)
        st->buckets[side] = static_cast<RTE_closed_list_trp*>(
            carve.Take(std::uint64_t{buckets} * sizeof(RTE_closed_list_trp)));
    for (int side = 0; side < 2; ++side)
        st->prev_buckets[side] = static_cast<RTE_closed_list_trp*>(
            carve.Take(std::uint64_t{buckets} * sizeof(RTE_closed_list_trp)));
    if (cfg->blk_cache_size != 0)
        st->blk_cache = static_cast<MDB_rte_node_block_type*>(
            carve.Take(std::uint64_t{cfg->blk_cache_size} * sizeof(MDB_rte_node_block_type)));
    if (cfg->link_cache_size != 0)
        st->link_entries = static_cast<MDB_rte_link_info_frmt2_type*>(
            carve.Take(std::uint64_t{cfg->link_cache_size} * sizeof(MDB_rte_link_info_frmt2_type)));
    if (cfg->node_cache_size != 0)
        st->node_entries = static_cast<MDB_rte_node_info_type*>(
            carve.Take(std::uint64_t{cfg->node_cache_size} * sizeof(MDB_rte_node_info_type)));
    // This may clear both traffic switches, so it has to run before the test below that decides
    // whether the g2s work area is needed.
    st->hist_size =
        rte_hist_traffic_area_size(c.usable, &st->hist_a, &st->hist_b, cfg->traffic_mem_max);
    if (st->hist_size != 0)
        st->hist_area = static_cast<std::uint8_t*>(carve.Take(st->hist_size));
    if (st->g2s_mode != 0 && (st->hist_a != 0 || st->hist_b != 0 || st->learned != 0))
        st->g2s = static_cast<MDB_g2s_wa_type*>(carve.Take(sizeof(MDB_g2s_wa_type)));
    st->scratch = static_cast<RTE_closed_list_trp*>(
        carve.Take(std::uint64_t{buckets} * sizeof(RTE_closed_list_trp)));
    if (c.find_maps_cb != nullptr && cfg->find_maps_max != 0)
    {
        st->find_maps_was = static_cast<MDB_rte_nod_wa_type*>(
            carve.Take(std::uint64_t{cfg->find_maps_max} * sizeof(MDB_rte_nod_wa_type)));
        for (std::uint32_t i = 0; st->find_maps_was != nullptr && i < cfg->find_maps_max; ++i)
            new (&st->find_maps_was[i]) MDB_rte_nod_wa_type{};
    }
    const MDB_work_area_tag_type* base_map = c.base_map;
    // When both ends lie in the base map itself, there is nothing to jump to, and the jump tables
    // are left out.
    const bool bmap_both = base_map != nullptr && base_map->id.map_id == c.start_nod->map_id &&
                           base_map->id.map_id == c.dest_nod->map_id;
    if (base_map != nullptr && !bmap_both && cfg->bmap_jump_slots != 0)
        for (int side = 0; side < 2; ++side)
            st->jump_tables[side] = static_cast<std::uint32_t*>(
                carve.Take(std::uint64_t{cfg->bmap_jump_slots} * sizeof(std::uint32_t)));
    const auto new_wa = [&carve]()
    {
        auto* w = static_cast<MDB_work_area_tag_type*>(carve.Take(sizeof(MDB_work_area_tag_type)));
        if (w != nullptr)
        {
            MDB_create_work_area(w);
            MDB_init_work_area(w);
        }
        return w;
    };
    if (cfg->mixed_maps != 0)
        st->second_wa = new_wa();
    const bool avoid =
        cfg->avoid_list != nullptr || cfg->avoid_areas != nullptr || c.dyn_cost_cb != nullptr;
    // The extra work area for mixed maps is reused when there is one, which saves block space.
    // DrvCleanup allows for such shared pointers.
    if (avoid)
        st->avoid_wa = st->second_wa != nullptr ? st->second_wa : new_wa();
    if (cfg->avoid_list != nullptr || c.dyn_cost_cb != nullptr)
        st->road_hdr = static_cast<MDB_ulnk_hdr_type*>(carve.Take(sizeof(MDB_ulnk_hdr_type)));
    if (x->follow_dist > 0)
    {
        // The start zone takes the avoidance work area if there is one, then the one for mixed
        // maps, and carves its own as a last choice. The road header below is shared in the same
        // way.
        st->zone_wa =
            st->avoid_wa != nullptr ? st->avoid_wa : (st->second_wa ? st->second_wa : new_wa());
        st->zone_hdr = st->road_hdr != nullptr
                           ? st->road_hdr
                           : static_cast<MDB_ulnk_hdr_type*>(carve.Take(sizeof(MDB_ulnk_hdr_type)));
    }
    // The line scratch of the avoidance and start-zone shapes and of the nearest-road searches
    // in other maps and in the base map.
    if (st->avoid_wa != nullptr || st->zone_wa != nullptr || st->second_wa != nullptr ||
        base_map != nullptr)
        st->line = static_cast<MDB_uline_type*>(carve.Take(sizeof(MDB_uline_type)));
}

// The learned-routes data: its links counted within a box round both ends, and their caches
// (one per side when they are more than the free room allows) in the block. Without data, or
// when the count fails, the search goes without it.
void DrvLearnedLinks(const DrvCall_t& c, RTE_route_state_type* st, DrvCarve_t& carve)
{
    if (st->learned == 0)
        return;
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_wa_type* wa = &st->wa;
    const MDB_rte_goal_type* start = c.start;
    const MDB_rte_goal_type* dest = c.dest;
    // If this fails, the switch is cleared so that DrvCleanup does not try to close data that was
    // never set up.
    if (MDB_init_preferred_link_wa(&st->pref_links, c.learned_route, c.learned_use_route,
                                   st->g2s_mode) != MDB_STATUS_SUCCESS)
    {
        st->learned = 0;
        return;
    }
    const std::uint32_t free_bytes = carve.Left();
    // Allows one link per 160 free bytes, from all of the space with g2s data and from two thirds
    // of it otherwise: 1600000 free bytes give 10000 or 6666 links.
    const std::uint32_t allowance = st->g2s_mode != 0 ? free_bytes / 160 : free_bytes * 2 / 3 / 160;
    MDB_preferred_link_filter_type& f = st->pref_links.filter;
    const scposn_type* a = &start->posn;
    const scposn_type* b = &dest->posn;
    const MDB_q31_type cosine =
        mdb_fxd_cos_s32(static_cast<std::int32_t>((std::int64_t{a->lat} + b->lat) / 2));
    const std::uint32_t metres = mdb_seglen(b->lon - a->lon, b->lat - a->lat, cosine) / 107;
    // The box reaches 3/16 of the distance beyond the ends, but at least 20 km, which is 2140000
    // units. The two rules meet at 106667 metres; for 160 km the margin is 30 km.
    const std::int64_t margin = metres >= 106667 ? std::int64_t{3} * metres / 16 * 107 : 2140000;
    // The latitudes are limited to a quarter of the 32-bit circle, so a margin near a pole cannot
    // carry the box beyond it.
    f.box.north = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max(a->lat, b->lat) + margin, 1 << 30));
    f.box.south = static_cast<std::int32_t>(
        std::max<std::int64_t>(std::min(a->lat, b->lat) - margin, -(1 << 30)));
    // The longitudes are not limited: narrowing to 32 bits makes them wrap, as an angle does at
    // the end of its range.
    f.box.east = static_cast<std::int32_t>(std::max(a->lon, b->lon) + margin);
    f.box.west = static_cast<std::int32_t>(std::min(a->lon, b->lon) - margin);
    f.ref_posn = &start->posn;
    f.earliest_time = reinterpret_cast<const std::int32_t*>(cfg->learned_since);
    f.min_travel_count = cfg->learned_min_count;
    // On failure the data is closed here and the switch cleared, so that DrvCleanup does not close
    // it a second time.
    if (MDB_count_preferred_links(&st->pref_links.db, &f, &st->pref_links.stats, &st->pref_links) !=
        MDB_STATUS_SUCCESS)
    {
        (void)MDB_close_preferred_link_wa(&st->pref_links);
        st->learned = 0;
        return;
    }
    const std::uint32_t count = st->pref_links.stats.link_count;
    const std::size_t entry = st->g2s_mode != 0 ? sizeof(MDB_preferred_ssid_link_type)
                                                : sizeof(MDB_preferred_node_link_type);
    // With an allowance of 6666, a count of 7000 gives each search side a cache of 6666 entries,
    // while a count of 5 gives one shared cache with the minimum of 20.
    const bool separate = count > allowance;
    const std::uint32_t cap = separate ? allowance : std::max<std::uint32_t>(count, 20);
    for (int side = 0; side < (separate ? 2 : 1); ++side)
    {
        MDB_preferred_link_cache_type& cache = st->pref_links.caches[side];
        cache.entries = carve.Take(std::uint64_t{cap} * entry);
        cache.capacity = cap;
        cache.srch_box = *MDB_get_invalid_bbox();
    }
    // The descriptor is copied, so both sides refer to the same entries when one cache holds every
    // link.
    if (!separate)
        st->pref_links.caches[1] = st->pref_links.caches[0];
    st->pref_lists = static_cast<RTE_pref_share_list_type*>(
        carve.Take(RTE_PREF_SLOTS * sizeof(RTE_pref_share_list_type)));
    wa->pref.links = &st->pref_links;
    wa->pref.database = &st->pref_links.db;
    wa->pref.separate_tables = separate ? 1 : 0;
    wa->pref.cfg = cfg;
    wa->pref.start_posn = start->posn;
    wa->pref.find_ssid = MDB_find_preferred_ssid_links;
    wa->pref.find_node = MDB_find_preferred_node_links;
    wa->pref.lists = st->pref_lists;
    wa->pref.access = &st->access;
}

// The partition data of the start's family, when both ends lie in its box, with its rows in
// the block; otherwise the search goes without it.
void DrvPartitionTables(const DrvCall_t& c, RTE_route_state_type* st, DrvCarve_t& carve)
{
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_wa_type* wa = &st->wa;
    if (cfg->use_partitions == 0)
        return;
    MDB_init_ppd_wa(&wa->ppd);
    std::uint8_t in_a = 0, in_b = 0;
    if (MDB_open_ppd_wa_with_family_id(&wa->ppd, &c.start->posn, c.start_nod->family) ==
        MDB_STATUS_SUCCESS)
    {
        // Records that the partition data is open, so each later path that gives it up must close
        // it and clear this again.
        st->partitions = 1;
        (void)MDB_pnt_in_bbx(&wa->ppd.hdr.box, &c.start->posn, &in_a);
        (void)MDB_pnt_in_bbx(&wa->ppd.hdr.box, &c.dest->posn, &in_b);
    }
    // Partition data is of use just when both ends lie in its box; otherwise the branch below
    // closes it.
    if (st->partitions != 0 && in_a != 0 && in_b != 0 && cfg->partition_slots != 0)
    {
        const std::uint32_t row = wa->ppd.hdr.blk_side;
        st->ppd_entries = static_cast<MDB_ppd_row_entry_type*>(
            carve.Take(2ull * cfg->partition_slots * sizeof(MDB_ppd_row_entry_type)));
        // One flat array for both sides: with 8 slots and rows of 100 values, slot 2 of side 1
        // starts at (8 + 2) * 100 = 1000.
        st->ppd_rows = static_cast<std::uint32_t*>(
            carve.Take(2ull * cfg->partition_slots * row * sizeof(std::uint32_t)));
        if (st->ppd_entries != nullptr && st->ppd_rows != nullptr)
        {
            wa->ppd.row_cap = cfg->partition_slots;
            wa->ppd.row_len = row;
            for (std::uint32_t side = 0; side < 2; ++side)
            {
                wa->ppd.rows[side].entries = st->ppd_entries + side * cfg->partition_slots;
                wa->ppd.rows[side].count = 0;
                for (std::uint32_t i = 0; i < cfg->partition_slots; ++i)
                    wa->ppd.rows[side].entries[i].bounds =
                        st->ppd_rows + (side * cfg->partition_slots + i) * row;
            }
        }
    }
    else if (st->partitions != 0)
    {
        (void)MDB_close_ppd_wa(&wa->ppd);
        st->partitions = 0;
    }
}

// The named trail's cache in the block; its status when the trail cannot be opened.
int DrvTrail(RTE_route_state_type* st, DrvCarve_t& carve)
{
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    if (cfg->trail_db == nullptr)
        return MDB_STATUS_SUCCESS;
    st->trail_area = static_cast<std::uint8_t*>(carve.Take(cfg->trail_area_size));
    // Success is returned although there is no room, because the carve has recorded the failure
    // and MDB_find_route turns it into a limit status right afterwards.
    if (st->trail_area == nullptr)
        return MDB_STATUS_SUCCESS;
    const int ts = RTE_ptrail_open_wa(&st->trail, st->trail_area, cfg->trail_area_size,
                                      *static_cast<const std::uint32_t*>(cfg->trail_db));
    if (ts != MDB_STATUS_SUCCESS)
    {
        // Clearing the pointer keeps DrvCleanup from closing a trail that was not opened.
        st->trail_area = nullptr;
        return ts;
    }
    st->x.trail = &st->trail;
    return MDB_STATUS_SUCCESS;
}

// Stage 4: the partitions of both ends; without them the search goes without partition data.
void DrvPartitionEnds(const DrvCall_t& c, RTE_route_state_type* st)
{
    RTE_wa_type* wa = &st->wa;
    if (st->partitions == 0)
        return;
    const std::uint32_t p = MDB_ppd_find_partition(&wa->ppd, &c.start->posn);
    const std::uint32_t q = MDB_ppd_find_partition(&wa->ppd, &c.dest->posn);
    // The heuristic needs a partition for both ends and rows to work in. If one is missing, the
    // data is closed at once.
    if (p == kDrvNone || q == kDrvNone || st->ppd_rows == nullptr)
    {
        (void)MDB_close_ppd_wa(&wa->ppd);
        st->partitions = 0;
    }
    else
    {
        wa->ppd.start_part = p;
        wa->ppd.goal_part = q;
        wa->use_ppd_heuristic = 1;
    }
}

// Stage 5: the host's callbacks and hooks, the search's switches, and the records of the
// search tied to each other and to the end points.
void DrvRecords(const DrvCall_t& c, RTE_route_state_type* st)
{
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_wa_type* wa = &st->wa;
    RTE_expand_search_type* x = &st->x;
    const MDB_rte_goal_type* start = c.start;
    const MDB_rte_goal_type* dest = c.dest;
    st->find_maps_cb = c.find_maps_cb;
    st->find_maps_ctx = c.find_maps_ctx;
    wa->progress_cb = c.progress_cb;
    wa->cb_data = c.progress_ctx;
    x->progress_cb = c.progress_cb;
    x->cb_data = c.progress_ctx;
    st->dyn_cost_cb = c.dyn_cost_cb;
    st->dyn_cost_ctx = c.dyn_cost_ctx;
    st->dyn_cost2_cb = c.dyn_cost2_cb;
    st->dyn_cost2_ctx = c.dyn_cost2_ctx;
    st->jcv_cb = c.jcv_cb;
    st->jcv_ctx = c.jcv_ctx;
    if (c.map_file_cbs != nullptr)
        st->map_file_cbs = *c.map_file_cbs;
    st->money = c.money;
    if (st->g2s != nullptr)
        MDB_g2s_init_wa(st->g2s);
    mdb_reset_route_stats_for_new_calculation_attempt(c.stats);
    // Reads the traffic switches before they are cleared further down, so the two steps must keep
    // this order.
    x->traffic_ctrl_on =
        cfg->traffic_speeds != 0 && (st->hist_a != 0 || st->hist_b != 0) && cfg->calc_mode == 1 ? 1
                                                                                                : 0;
    st->cost.traffic_ctrl_on = x->traffic_ctrl_on;
    // Points to an empty log record in the state when the caller gave none, so the pointer is not
    // null.
    wa->log = c.log != nullptr ? c.log : &st->no_log;
    // The historical-traffic sources of this system report themselves unavailable.
    st->hist_a = st->hist_b = 0;
    // Mode 3 considers elevation except in calculation mode 2, mode 2 in each calculation mode,
    // and mode 1 just for pedestrians in calculation mode 1. Other values turn it off.
    switch (cfg->elevation_mode)
    {
    case 3:
        x->elev_on = cfg->calc_mode != 2 ? 1 : 0;
        break;
    case 2:
        x->elev_on = 1;
        break;
    case 1:
        x->elev_on = cfg->vehicle == kDrvPedestrian && cfg->calc_mode == 1 ? 1 : 0;
        break;
    default:
        x->elev_on = 0;
    }
    st->round_trip = c.round_trip;
    if (c.round_trip != nullptr)
    {
        st->cost.round_trip_cb = c.round_trip->callback;
        st->cost.round_trip_ctx = c.round_trip->context;
        st->cost.round_trip_on = c.round_trip->on;
    }

    // The records of the search.
    const std::int32_t mean_lat =
        static_cast<std::int32_t>((std::int64_t{start->posn.lat} + dest->posn.lat) / 2);
    x->cos_lat = mdb_fxd_cos_s32(mean_lat);
    // A mean latitude at a pole could give a cosine of 0; it is raised to 1 so that later distance
    // work does not meet a zero factor.
    if (x->cos_lat == 0)
        x->cos_lat = 1;
    st->link_cache.blk_entries = st->blk_cache;
    // A cache whose table is absent gets a size of 0, so that its size and pointer agree.
    st->link_cache.n_blk_entries = st->blk_cache != nullptr ? cfg->blk_cache_size : 0;
    st->link_cache.link_entries = st->link_entries;
    st->link_cache.n_link_entries = st->link_entries != nullptr ? cfg->link_cache_size : 0;
    st->node_cache = RTE_node_cache_type{
        st->node_entries, 0, 0,
        static_cast<std::uint16_t>(st->node_entries != nullptr ? cfg->node_cache_size : 0)};
    // The adjacency cache is a local of MDB_find_route, so the state must not be used after that
    // call returns.
    st->access = RTE_node_access_type{&st->link_cache, cfg, &st->node_cache, c.adjs};
    wa->node_access = &st->access;
    st->cost.cos_lat = x->cos_lat;
    st->cost.access = &st->access;
    st->cost.dyn_cost_cb = c.dyn_cost_cb;
    st->cost.dyn_cost_ctx = c.dyn_cost_ctx;
    st->cost.has_dyn_cost2 = c.dyn_cost2_cb != nullptr ? 1 : 0;
    // The address is taken before the goals are copied in further down. That is sound because the
    // array is part of the state and does not move.
    st->cost.start_posn = &st->ends[0].posn;
    if (st->avoid_wa != nullptr)
    {
        st->cost_map = RTE_cost_map_type{st->avoid_wa, st->road_hdr, st->line};
        st->cost.node_indices = rte_cost_map_node_indices;
        st->cost.shape_hits_box = rte_cost_map_shape_hits_box;
        st->cost.map_ctx = &st->cost_map;
    }
    st->restr.cfg = cfg;
    st->restr.cost = &st->cost;
    st->restr.wa = wa;
    st->restr.access = &st->access;
    st->restr.maps = &st->maps;
    st->restr.cos_lat = x->cos_lat;
    st->restr.est_time_factor = x->est_time_factor;
    st->restr.money = c.money;
    st->restr.fee_lookup = &rte_toll_fee_lookup;
    st->restr.fee_context = &st->fees;
    for (int side = 0; side < 2; ++side)
    {
        st->restr.pre_nodes[side] = st->pre_nodes[side];
        st->restr.pre_links[side] = st->pre_links[side];
        x->prev_adjs[side] = st->prev_adjs[side];
    }
    rte_init_position_factor(&st->factor, mean_lat);
    st->multi.cache = &st->maps;
    st->multi.cfg = cfg;
    st->multi.find_maps_cb = c.find_maps_cb;
    st->multi.find_maps_context = c.find_maps_ctx;
    st->multi.stats = c.stats;
    st->multi.factor = &st->factor;
    // Stands for "no base map" until DrvHeapAndMaps has added one to the cache.
    st->multi.base_idx = -1;
    st->multi.series_wa = st->second_wa;
    st->multi.line = st->line;
    st->dyn.callback = c.dyn_cost2_cb != nullptr ? c.dyn_cost2_cb : nullptr;
    st->dyn.context = c.dyn_cost2_ctx;
    st->dyn.cfg = cfg;
    st->dyn.time_factor = st->time_factor32;
    st->dyn.map_work_area = st->avoid_wa;
    st->dyn.positions = &st->ends[0].posn;
    st->dyn.cos_lat = x->cos_lat;
    x->wa = wa;
    x->cfg = cfg;
    x->cost = &st->cost;
    x->restr = &st->restr;
    x->multi = &st->multi;
    x->dyn = &st->dyn;
    x->factor = &st->factor;
    x->bmap_idx = -1;
    x->detour_best_f = 0xFFFFFFFFu;
    x->follow_wa = st->zone_wa;
    x->follow_scratch = st->zone_hdr;
    // The goals are copied so that their map ids can be set from the node work areas without
    // changing the caller's records.
    st->ends[0] = *start;
    st->ends[1] = *dest;
    st->ends[0].map_id = c.start_nod->map_id;
    st->ends[1].map_id = c.dest_nod->map_id;
    st->nods[0] = c.start_nod;
    st->nods[1] = c.dest_nod;
}

// Stage 7: the block heap above the regions and the map cache in it, the closed lists, and the
// maps of both ends and of the base map in the cache (a direct route is laid out through them
// too).
int DrvHeapAndMaps(const DrvCall_t& c, RTE_route_state_type* st, std::uint8_t* regions_end)
{
    const MDB_rte_cfg_type* cfg = &st->own_cfg;
    RTE_wa_type* wa = &st->wa;
    RTE_expand_search_type* x = &st->x;
    MDB_work_area_tag_type* base_map = c.base_map;
    st->heap_start = regions_end + ((8 - reinterpret_cast<std::uintptr_t>(regions_end) % 8) % 8);
    // Aligning the start can carry it past the end of the block, and the size is then 0 instead of
    // a wrapped negative.
    st->heap_size = static_cast<std::uint32_t>(
        std::max<std::ptrdiff_t>(c.aligned + c.usable - st->heap_start, 0));
    // Held back from the heap for the map cache's table: 4 bytes for each map plus 8, so 208 bytes
    // for 50 maps.
    const std::uint32_t table = 4u * cfg->max_maps + 8;
    const std::uint32_t heap_bytes =
        st->heap_size > table
            ? (st->heap_size - table) / RTE_OLIST_ENTRY_SIZE * RTE_OLIST_ENTRY_SIZE
            : 0;
    // Must precede the map cache, which takes its blocks from this heap and counts its offsets
    // from the heap's buffer.
    int status = rte_init_search_mem(wa, st->heap_start, heap_bytes);
    // The map cache counts from the heap's buffer, which starts after the closed lists' index.
    if (status == MDB_STATUS_SUCCESS)
        status = rte_init_map_cache(
            &st->maps, wa->heap.buffer,
            st->heap_size - static_cast<std::uint32_t>(wa->heap.buffer - st->heap_start), &wa->heap,
            static_cast<std::int16_t>(cfg->max_maps), static_cast<std::int16_t>(cfg->max_mem_maps));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    wa->map_cache = &st->maps;
    st->maps.found_was = st->find_maps_was;
    st->maps.maps_per_call =
        static_cast<std::int16_t>(st->find_maps_was != nullptr ? cfg->find_maps_max : 0);
    const std::uint32_t buckets = 1u << cfg->clist_hash_bits;
    wa->fwd.clist = st->buckets[0];
    wa->rev.clist = st->buckets[1];
    wa->fwd.clist_prev = st->prev_buckets[0];
    wa->rev.clist_prev = st->prev_buckets[1];
    wa->fwd.clist_mask = wa->rev.clist_mask = buckets - 1;
    wa->clist_scratch = st->scratch;
    for (std::uint32_t i = 0; i < buckets; ++i)
    {
        RTE_closed_list_init(&st->scratch[i], wa);
        RTE_closed_list_init(&st->prev_buckets[0][i], wa);
        RTE_closed_list_init(&st->prev_buckets[1][i], wa);
    }
    status = RTE_add_map(wa, cfg, c.start_nod, &st->end_idx[0], false);
    if (status == MDB_STATUS_SUCCESS)
        status = RTE_add_map(wa, cfg, c.dest_nod, &st->end_idx[1], false);
    // The base map is optional, and one whose file is not open is passed over. Once it is being
    // added, however, an error ends the request.
    if (status == MDB_STATUS_SUCCESS && base_map != nullptr &&
        MDB_fopen_chk(base_map->tre.tre_file))
    {
        // The node file is borrowed from the base map, so DrvCleanup does not close it.
        status = MDB_open_rte_nod_work_area(base_map, &st->bmap_nod, false, false);
        std::int16_t idx = -1;
        if (status == MDB_STATUS_SUCCESS)
            status = RTE_add_map(wa, cfg, &st->bmap_nod, &idx, false);
        if (status == MDB_STATUS_SUCCESS)
        {
            // Set after the map has been added, so a failure leaves the index at -1 for the search
            // records.
            st->bmap_wa = base_map;
            x->bmap_idx = idx;
            st->multi.base_idx = idx;
            st->multi.bmap_wa = base_map;
            st->cost.bmap_nod = &st->bmap_nod;
        }
    }
    return status;
}

// A direct route (one link or around one node) laid out as a route record, its maneuvers
// built.
int DrvDirectRoute(RTE_route_state_type* st, MDB_rte_type* header, const MDB_rte_node_id_type& node,
                   bool has_node, MDB_rte_type** route)
{
    RTE_wa_type* wa = &st->wa;
    std::uint8_t* first_free = nullptr;
    std::uint8_t* free_end = nullptr;
    RTE_route_node_rec_type* rec = nullptr;
    // The node is stored as a chain of one record, the form in which an assembled route arrives,
    // so reorg_rte_heap handles both alike. A route on one link passes an empty chain and a node
    // count of 0.
    if (has_node)
    {
        rec = static_cast<RTE_route_node_rec_type*>(mdb_blk_heap_alloc(&wa->heap));
        if (rec == nullptr)
            return MDB_STATUS_LIMIT;
        rec->node = node;
        // Offset 0 ends the chain.
        rec->next = 0;
    }
    int status = reorg_rte_heap(st, rec, header, header->node_count, route, &first_free, &free_end);
    // The marker takes the place of the solution node that DrvAssemble passes, since no search has
    // run.
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_seams().route_maneuvers(st, *route, &st->ends[0], &st->ends[1], 0xFFFFFFFFu,
                                             first_free, free_end);
    return status;
}

// Stage 6 (after the direct route): the two-sided search, seeded at both ends, and its
// statistics.
int DrvSearch(const DrvCall_t& c, RTE_route_state_type* st)
{
    RTE_wa_type* wa = &st->wa;
    MDB_rte_stats_type* stats = c.stats;
    init_search_work_areas(st, &st->ends[0], st->end_idx[0], &st->ends[1], st->end_idx[1]);
    int status = setup_goal_entries(st, nullptr, nullptr);
    // The elevation shares are added to entries that setup_goal_entries has just put in the open
    // lists, and before the search takes any of them out.
    if (status == MDB_STATUS_SUCCESS && st->x.elev_on != 0)
    {
        DrvElevSeeds(st, &wa->fwd, &st->ends[0], st->end_idx[0]);
        DrvElevSeeds(st, &wa->rev, &st->ends[1], st->end_idx[1]);
    }
    if (status == MDB_STATUS_SUCCESS)
        status = RTE_calc_route(wa);
    // The levels are recorded even if the search failed, but the best cost just for a success, as
    // it has no meaning otherwise.
    if (stats != nullptr)
    {
        stats->max_level_used = std::max(wa->fwd.max_rte_lvl, wa->rev.max_rte_lvl);
        stats->driver_zeroed[0] = stats->driver_zeroed[1] = 0;
        if (status == MDB_STATUS_SUCCESS)
            stats->best_cost = wa->best_cost;
    }
    // A search that ends without error and without a solution is reported as "nothing found".
    if (status == MDB_STATUS_SUCCESS && wa->sol_cnt == 0)
        status = MDB_STATUS_NOTHING;

    if (stats != nullptr && status != MDB_STATUS_FAILURE)
    {
        const mdb_blk_heap_wa_type& h = wa->heap;
        stats->olist_bytes = stats->olist_peak * h.block_size;
        // The multiplication comes before the division, so a last block that is partly filled
        // still counts in proportion.
        stats->clist_bytes = h.block_size * stats->clist_entries / RTE_CLIST_PER_BLOCK;
        stats->table_bytes = st->table_bytes;
        stats->maps_used = static_cast<std::uint32_t>(st->maps.map_cnt);
        stats->mem_maps_used = static_cast<std::uint32_t>(st->maps.mem_cnt);
        stats->solutions = wa->sol_cnt;
    }
    return status;
}

// Stage 8: only the best path stays before the route nodes are made (a stretch frontier
// pruning cut from it is searched again); the route record, its map changes and maneuvers.
int DrvAssemble(RTE_route_state_type* st, MDB_rte_type* header, MDB_rte_type** route)
{
    RTE_wa_type* wa = &st->wa;
    // Giving the open entries back makes room in the heap for the route nodes that are created
    // next.
    release_olist_entries(wa, &wa->fwd);
    release_olist_entries(wa, &wa->rev);
    RTE_route_node_rec_type* first = nullptr;
    std::uint8_t* first_free = nullptr;
    std::uint8_t* free_end = nullptr;
    int status = rte_assemble_route(st, header, &first);
    // Runs even if the assembly failed. The route nodes no longer need the search entries, and
    // reorg_rte_heap needs free blocks to move things into.
    rte_release_all_entries(wa);
    if (status == MDB_STATUS_SUCCESS)
    {
        // Must be known before the layout, because the number of map changes is part of the
        // record's size.
        header->map_change_count = DrvMapChanges(st, first);
        status =
            reorg_rte_heap(st, first, header, header->node_count, route, &first_free, &free_end);
    }
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_seams().route_maneuvers(st, *route, &st->ends[0], &st->ends[1], wa->sol_node,
                                             first_free, free_end);
    return status;
}
} // namespace

// Finds a route and, on success, leaves its record at the block's first 8-byte boundary, which
// need not be the block's own address. The maneuvers stay inside the same block, so the route
// lives as long as the block does. A null configuration selects the defaults.
int MDB_find_route(MDB_rte_nod_wa_type* start_nod, const MDB_rte_goal_type* start,
                   MDB_rte_nod_wa_type* dest_nod, const MDB_rte_goal_type* dest,
                   MDB_work_area_tag_type* base_map, void* block, std::uint32_t block_size,
                   const MDB_rte_cfg_type* cfg_in, MDB_rte_stats_type* stats,
                   RTE_find_maps_cb_type find_maps_cb, void* find_maps_ctx,
                   RTE_progress_cb_type progress_cb, void* progress_ctx,
                   RTE_dyn_cost_cb_type dyn_cost_cb, void* dyn_cost_ctx,
                   RTE_dyn_cost_cb_type dyn_cost2_cb, void* dyn_cost2_ctx,
                   MDB_rte_monetary_cost_wa_t* money, mdb_jcv_file_cb_type jcv_cb, void* jcv_ctx,
                   const MDB_g2s_file_op_cb_info_type* g2s_ops, const std::uint32_t* learned_route,
                   std::uint8_t learned_use_route, const MDB_route_log_wa_type* log,
                   const MDB_rte_map_file_cbs_type* map_file_cbs,
                   MDB_rte_round_trip_wa_type* round_trip)
{
    MDB_rte_cfg_type defaults{};
    RTE_adj_cache_type adjs;
    if (cfg_in == nullptr)
    {
        MDB_init_route_config(&defaults);
        cfg_in = &defaults;
    }
    DrvCall_t c{start_nod,
                start,
                dest_nod,
                dest,
                base_map,
                block,
                block_size,
                cfg_in,
                stats,
                find_maps_cb,
                find_maps_ctx,
                progress_cb,
                progress_ctx,
                dyn_cost_cb,
                dyn_cost_ctx,
                dyn_cost2_cb,
                dyn_cost2_ctx,
                money,
                jcv_cb,
                jcv_ctx,
                g2s_ops,
                learned_route,
                learned_use_route,
                log,
                map_file_cbs,
                round_trip,
                nullptr,
                0,
                &adjs};
    if (const int invalid = DrvValidate(c); invalid != kDrvGoOn)
        return invalid;
    RTE_route_state_type* st = DrvState(c);
    if (st == nullptr)
        return MDB_STATUS_FAILURE;

    // Carving starts right behind the routing state and ends at the last usable byte.
    DrvCarve_t carve{c.aligned + sizeof(RTE_route_state_type), c.aligned + c.usable};
    DrvRegions(c, st, carve);
    DrvLearnedLinks(c, st, carve);
    DrvPartitionTables(c, st, carve);
    // The trail's own error takes precedence over a lack of space, which is tested next.
    if (const int trail = DrvTrail(st, carve); trail != MDB_STATUS_SUCCESS)
    {
        DrvCleanup(st);
        return trail;
    }
    // One test covers the requests of the four stages above. It comes before any stage that uses
    // the regions without checking them for null.
    if (carve.over)
    {
        DrvCleanup(st);
        return MDB_STATUS_LIMIT;
    }
    st->table_bytes = static_cast<std::uint32_t>(carve.at - c.aligned);
    DrvPartitionEnds(c, st);
    // Has to precede the direct route, which reads the copied goals and the node access set up
    // here.
    DrvRecords(c, st);

    // A request on one link or around one node needs no search.
    MDB_rte_type header{};
    MDB_rte_node_id_type node{};
    bool made = false, has_node = false;
    // Tried before the heap exists, so the result is held in local records until reorg_rte_heap
    // can lay it out.
    int status = DrvDirect(st, start_nod, &st->ends[0], dest_nod, &st->ends[1], &header, &node,
                           &made, &has_node);
    // Needed for a direct route as well, because its record is laid out in the heap.
    if (status == MDB_STATUS_SUCCESS)
        status = DrvHeapAndMaps(c, st, carve.at);
    // No route exists yet, so a null record is passed; DrvFinish returns before it would use it.
    if (status != MDB_STATUS_SUCCESS)
        return DrvFinish(st, nullptr, c.aligned, status);
    MDB_rte_type* route = nullptr;
    if (made)
    {
        status = DrvDirectRoute(st, &header, node, has_node, &route);
        return DrvFinish(st, route, c.aligned, status);
    }
    // The search leaves its best path in the state, and the assembly turns it into a record;
    // "nothing found" ends here too.
    status = DrvSearch(c, st);
    if (status != MDB_STATUS_SUCCESS)
        return DrvFinish(st, nullptr, c.aligned, status);
    status = DrvAssemble(st, &header, &route);
    return DrvFinish(st, route, c.aligned, status);
}
