/*
 * Finds a route by growing two label searches towards each other, one per direction, which share
 * one block heap and the solution fields of the work area. A direction first gets a seed: an open
 * entry whose parent is an anchor in the closed list, with cost and estimate scaled to the
 * configured cost kind. The main loop then picks a direction, looks for its root's node among the
 * other direction's closed entries, and closes or expands that root. It ends on exhausted lists,
 * on a limit reached after the first solution, on an error status or when the progress callback
 * cancels. Both directions have to be seeded before the loop is entered.
 */
#include "UNT/MDB/route/mdb_RteSearch.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteDetour.h"
#include "UNT/MDB/route/mdb_RteEvalSolution.h"
#include "UNT/MDB/route/mdb_RteExpand.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include <algorithm>
#include <cstring>

namespace
{
// Marks a label without an elevation; as a signed 16-bit value it is -32768, so 0 remains a usable
// height.
constexpr std::int16_t kSearchNoElev = static_cast<std::int16_t>(0x8000);

// Search-wide node ids carry the map index above this bit and the node within the map below it.
// With the fallback of 24, node 5 of map 2 becomes 0x02000005.
std::uint32_t SearchShift(const RTE_wa_type* wa)
{
    return wa->node_id_shift != 0 ? wa->node_id_shift : 24;
}

// Directions are told apart by address, so s has to point at wa->fwd or wa->rev itself and not at
// a copy.
RTE_srch_wa_type* SearchOther(RTE_wa_type* wa, const RTE_srch_wa_type* s)
{
    return s == &wa->fwd ? &wa->rev : &wa->fwd;
}

// Sums are built in 64 bits and cut here, so a very long seed saturates at RTE_COST_MAX instead of
// wrapping to a small cost.
std::uint32_t SearchCap(std::uint64_t v)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, RTE_COST_MAX));
}

// A root's priority, or all ones for an empty list.
std::uint32_t SearchRootF(const RTE_srch_wa_type* s)
{
    // The all-ones value makes an exhausted direction compare as worse than the other, so in the
    // end test of RTE_calc_route it counts as having reached the best cost.
    const RTE_olist_entry_tag* root = RTE_open_list_root(&s->olist);
    return root != nullptr ? rte_olist_priority(root) : 0xFFFFFFFFu;
}

// Jumps count as waiting only until they are released, so a direction whose jumps are already in
// use is not refilled a second time.
bool SearchJumpsWaiting(const RTE_srch_wa_type* s)
{
    return s->jumps_released == 0 && s->jump_cnt > 0;
}

// The seed's time factor (seconds x 1024 per 512 m) for the speed class of the travelled
// direction and the adjacency's own speed value.
std::uint32_t SearchTimeFactor(const RTE_expand_search_type* x, std::uint8_t c, std::uint8_t sub,
                               std::uint8_t unit, std::uint16_t value)
{
    return rte_cost_time_factor(x->cost, c, sub, unit, value);
}

// Cost and estimate of a seed in the cost kind, from metres.
void SearchScaleSeed(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* o,
                     std::uint64_t metres, std::uint64_t estimate, const scposn_type* posn,
                     std::uint16_t value)
{
    const RTE_expand_search_type* x = wa->search;
    const MDB_rte_cfg_type* cfg = x->cfg;
    // The speed class comes out of o->flags, so the caller must have stored the final flags before
    // scaling.
    const std::uint8_t c = rte_oflag_speed_cat(o->flags);
    const std::uint8_t sub = rte_oflag_sub_limit(o->flags);
    const std::uint8_t unit = (o->flags & RTE_OFLAG_UNIT_MPH) != 0 ? 1 : 0;
    std::uint64_t cost = metres;
    // In modes other than 1 and 2 both values stay in distance terms and pass straight to the caps
    // below.
    if (cfg->calc_mode == 1 || cfg->calc_mode == 2)
    {
        const std::uint32_t t = SearchTimeFactor(x, c, sub, unit, value);
        cost = rte_cost_seconds(t, SearchCap(metres));
        if (cfg->calc_mode == 1)
        {
            // Divides by 1024 with rounding to the nearest: the first division leaves half units
            // and the +1 rounds them. A factor of 1536 and an estimate of 1 give 3 halves, then (3
            // + 1) / 2 = 2.
            estimate = (std::uint64_t{x->est_time_factor} * estimate / 512 + 1) / 2;
            // The table-based heuristic can only raise the estimate, since the larger of the two
            // is kept. It is asked for only when the direction may rise above level 0.
            if (wa->use_ppd_heuristic != 0 && s->max_rte_lvl > 0)
                estimate = std::max<std::uint64_t>(
                    estimate, MDB_ppd_heuristic(posn, s == &wa->fwd ? 0 : 1, &wa->ppd, nullptr));
        }
        else
        {
            // The cost is already in seconds here, so the consumption rate multiplies a time,
            // while the estimate is still the plain distance times its own factor.
            cost *= RTE_fuel_get_consumption_rate(x->cost, c, sub, unit);
            estimate *= cfg->fuel_factor;
        }
    }
    // The two caps differ: the cost stops at RTE_COST_MAX, the estimate only at the end of its
    // 32-bit field.
    o->base.cost = SearchCap(cost);
    o->estimate = static_cast<std::uint32_t>(std::min<std::uint64_t>(estimate, 0xFFFFFFFFu));
}

// The node's elevation when elevation costs are on (no elevation counts as success).
int SearchSeedElev(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod, std::uint32_t node,
                   RTE_olist_entry_tag* o)
{
    // Set before anything can return, so the label has a defined elevation even when the feature
    // is off or the reader fails.
    o->base.elev = kSearchNoElev;
    if (x->elev_on == 0)
        return MDB_STATUS_SUCCESS;
    std::int16_t elev = kSearchNoElev;
    const int st =
        MDB_get_node_elev(nod, node, x->cfg->node_elev_kind, &elev, nullptr, nullptr, nullptr);
    if (st == MDB_STATUS_SUCCESS)
        o->base.elev = elev;
    return st == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : st;
}

// The speed class of the goal record's link towards node1 (or towards node2).
void SearchGoalSpeed(const MDB_rte_goal_type* g, bool towards_node2, std::uint32_t* flags)
{
    // Seven bits describe one travel direction: three for the class, three for the sub limit, one
    // for the unit. A value of 0x53 gives class 3 at bit 5, sub limit 2 at bit 12 and the mph
    // flag. The bits are ORed in, so those places in *flags must still be clear.
    const std::uint32_t f = g->flags >> (towards_node2 ? 19 : 12);
    *flags |= (f & 7u) << 5 | (f >> 3 & 7u) << 12 | ((f >> 6 & 1u) != 0 ? RTE_OFLAG_UNIT_MPH : 0u);
}

// Road class and the class-3, group and road-type bits of the goal record.
std::uint32_t SearchGoalFlags(const MDB_rte_goal_type* g)
{
    // The record's bits 6 to 8 land in the lowest three bits of the label flags; the speed bits
    // are left clear for SearchGoalSpeed to fill.
    std::uint32_t flags = g->flags >> 6 & 7u;
    if ((g->flags >> 11 & 1) != 0)
        flags |= RTE_OFLAG_CAT3;
    if ((g->flags >> 30 & 1) != 0)
        flags |= RTE_OFLAG_RESTR_GROUP;
    if ((g->flags >> 31 & 1) != 0)
        flags |= RTE_OFLAG_GROUP_MARK;
    if (g->road_type == 8 || g->road_type == 9)
        flags |= RTE_OFLAG_KIND8;
    return flags;
}

// Reads the speed class, sub limit and unit back out of the flags, so SearchGoalSpeed has to run
// on them first.
std::uint8_t SearchAvoidDetour(const RTE_expand_search_type* x, const MDB_rte_goal_type* g,
                               std::uint32_t flags)
{
    return RTE_is_avoid_detour(x->cfg, rte_road_type_link_class(g->road_type),
                               rte_oflag_speed_cat(flags), rte_oflag_sub_limit(flags),
                               (flags & RTE_OFLAG_UNIT_MPH) != 0 ? 1 : 0);
}

// Frees an open entry taken for a seed.
void SearchFreeOpen(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* o)
{
    // For an entry that has not been put in the open list yet: only the count and the block are
    // given back, and no list links are repaired.
    --s->olist_cnt;
    mdb_blk_heap_free(&wa->heap, o);
}

// Enters the anchor in the direction's closed list; an anchor already there with the key
// stands for it (the new one is freed).
RTE_clist_entry_tag* SearchAddAnchor(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag* a)
{
    // Callers must go on with the returned pointer, because the one they passed in may have been
    // freed as a duplicate.
    RTE_clist_entry_tag* in = rte_clist_add_entry(wa, s, a);
    if (in != a)
        rte_free_closed_entry(wa, a);
    return in;
}

// The percent of the search: 0 to continue, 1 when the host cancels.
int SearchProgress(RTE_wa_type* wa, std::uint8_t start, std::uint32_t d)
{
    if (wa->progress_cb == nullptr)
        return 0;
    const std::uint32_t limit = wa->progress_limit;
    if (wa->sol_cnt == 0)
    {
        const std::uint64_t m = wa->initial_est;
        if (wa->progress < limit && m != 0)
        {
            // Measures how far both best estimates have shrunk from the initial one. With m = 1000
            // and both at 900, o is 200, and a limit of 80 gives 80 * 200 / 1000 = 16 percent.
            // Once the limit is reached the value is left alone until a solution exists.
            const std::int64_t o = 2 * static_cast<std::int64_t>(m) - wa->fwd.best_est -
                                   static_cast<std::int64_t>(wa->rev.best_est);
            std::int64_t pct =
                wa->search->gap_srch != nullptr
                    ? start + o * wa->progress_span / static_cast<std::int64_t>(m)
                    : static_cast<std::int64_t>(limit) * o / static_cast<std::int64_t>(m);
            pct = std::clamp<std::int64_t>(pct & 0xFF, 0, limit);
            wa->progress = static_cast<std::uint8_t>(pct);
        }
    }
    else if (wa->fwd.pruned == 0 && wa->rev.pruned == 0 && wa->search->gap_srch == nullptr)
        wa->progress = static_cast<std::uint8_t>(
            d == 0 ? 100 : limit + std::uint64_t{wa->extra_cnt} * (100 - limit) / d);
    wa->search->progress = wa->progress;
    // Only the low byte of the callback's answer counts, and zero there means stop.
    return (wa->progress_cb(RTE_PROGRESS_SEARCH, nullptr, nullptr, wa->progress, wa->cb_data) &
            0xFF) == 0
               ? 1
               : 0;
}

// Releases everything but the best path when memory is short, a direction was pruned or in gap
// re-search mode, and packs the closed entries; the free-slot tree starts empty again.
void SearchFinish(RTE_wa_type* wa)
{
    const mdb_blk_heap_wa_type& h = wa->heap;
    if (h.free_blocks < h.total_blocks / 2 || wa->fwd.pruned != 0 || wa->rev.pruned != 0 ||
        wa->search->gap_srch != nullptr)
    {
        release_olist_entries(wa, &wa->fwd);
        release_olist_entries(wa, &wa->rev);
        (void)release_clist_entries(wa, &wa->fwd);
        (void)release_clist_entries(wa, &wa->rev);
        // Each successful call empties one partly used block into free slots elsewhere and returns
        // it to the heap. The loop ends when no partly free block is left or the entries of one
        // can't all be placed.
        while (wa->free_slots.root != 0 && rte_clist_defrag_block(wa) == MDB_STATUS_SUCCESS)
        {
        }
    }
    // Runs even when nothing was released. The tree nodes sit inside the free slots, so clearing
    // the root forgets them all without touching the blocks.
    wa->free_slots.root = 0;
}
} // namespace

// Several types share a class, so the mapping can't be reversed: 8 and 9 both give 8, 45 and 46
// both give 10. A type that is not listed gives 0.
std::uint8_t rte_road_type_link_class(std::uint16_t road_type)
{
    switch (road_type)
    {
    case 1:
    case 11:
        return 1;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return static_cast<std::uint8_t>(road_type);
    case 8:
    case 9:
        return 8;
    case 10:
        return 9;
    case 12:
        return 12;
    case 22:
        return 14;
    case 26:
    case 27:
        return 13;
    case 45:
    case 46:
        return 10;
    case 47:
        return 11;
    default:
        return 0;
    }
}

// *out is null unless the call succeeds. Checks and map reads come before the allocations, so the
// early returns have nothing to give back. If the elevation read fails later, the open seed is
// freed while the anchor stays in the closed list.
int RTE_init_goal_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, std::uint32_t node,
                        RTE_olist_entry_tag** out)
{
    *out = nullptr;
    const RTE_expand_search_type* x = wa->search;
    const MDB_rte_cfg_type* cfg = x->cfg;
    // A direction starts where the other one ends, so its origin link is the other side's goal;
    // s->goal is the target that the estimate aims at.
    const RTE_srch_wa_type* o_side = SearchOther(wa, s);
    const MDB_rte_goal_type* g = o_side->goal;
    const bool forward = s == &wa->fwd;
    const std::uint32_t shift = SearchShift(wa);
    if (g == nullptr)
        return MDB_STATUS_FAILURE;

    // 1. The end node, the other end and the share of the link.
    const bool at1 = node == g->node1;
    // node is an id within the map. If both ends of the link carry the same id, the node1 values
    // are used.
    if (!at1 && node != g->node2)
        return MDB_STATUS_FAILURE;
    const std::uint32_t other = at1 ? g->node2 : g->node1;
    const std::uint32_t share = at1 ? g->dist1 : g->dist2;
    const std::uint8_t end_cost = at1 ? g->end_cost1 : g->end_cost2;

    // 2. The base cost.
    std::uint64_t b = end_cost;
    // The zone cost applies to the forward direction only. It is added before the multiplication,
    // so it is scaled too: end cost 3, zone cost 5 and heur_speed 10 give 80.
    if (forward && cfg->env_zone_rule != 0 && s->goal != nullptr && (s->goal->flags >> 29 & 1) != 0)
        b += cfg->env_zone_cost;
    b *= cfg->heur_speed;
    // Both 0 and all ones stand for an unset distance limit; the seed offset is added only if
    // neither limit is set.
    const auto none = [](std::uint32_t v) { return v == 0 || v == 0xFFFFFFFFu; };
    if (none(cfg->min_distance) && none(cfg->max_distance))
        b += wa->seed_cost_offset;

    // 3. The origin link's adjacency into the node, and the node.
    const std::int16_t map = o_side->goal_map;
    MDB_rte_nod_wa_type* nod = RTE_get_map(wa, map, true);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_adj_node_info_type adj{};
    bool have_adj = false;
    // The link may have no node at its other end, and the reader may find no adjacency. Neither is
    // an error: the seed then carries RTE_NO_ADJ, an adjacency value of 0 and no zone or class
    // bits from the adjacency.
    if (other != RTE_NO_NODE)
    {
        const int st =
            RTE_get_node_adjacency(wa->node_access, nod, other, node, g->link_id, false, &adj);
        if (st != MDB_STATUS_SUCCESS && st != MDB_STATUS_NOTHING)
            return st;
        have_adj = st == MDB_STATUS_SUCCESS;
    }
    if (have_adj && cfg->use_bmap_jumps != 0 && (adj.link_attr & 0x80) != 0 &&
        (nod->nod.flags >> 22 & 1) != 0)
        s->bmap_links_barred = 0;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = node;
    int st = RTE_get_node_info(nod, &block, &info, wa->node_access);
    if (st != MDB_STATUS_SUCCESS)
        return st;
    const scposn_type posn{info.lat, info.lon};

    // 4. The open seed and its anchor at the other end.
    RTE_olist_entry_tag* o = rte_alloc_olist_entry(wa, s);
    if (o == nullptr)
        return MDB_STATUS_LIMIT;
    RTE_clist_entry_tag* a = rte_alloc_closed_entry(wa);
    // The open entry is already counted and allocated, so it must go back before the memory status
    // is returned.
    if (a == nullptr)
    {
        SearchFreeOpen(wa, s, o);
        return MDB_STATUS_LIMIT;
    }
    const std::uint16_t reverse_bit = forward ? 0 : 1u << 6;
    const std::uint32_t map_bits = static_cast<std::uint32_t>(map) << shift;
    // RTE_NO_NODE is stored without map bits so that comparisons with it still match.
    a->base.node_id = other == RTE_NO_NODE ? RTE_NO_NODE : other | map_bits;
    a->base.adj_word = RTE_NO_ADJ;
    a->base.elev = kSearchNoElev;
    a->base.state = reverse_bit;
    // Must follow the assignment to state, which overwrites the whole word and would wipe the list
    // state.
    a->base.set_list_state(RTE_LIST_ANCHOR);
    // The parent offset below has to be taken from the returned anchor, as the new one may be
    // gone.
    a = SearchAddAnchor(wa, s, a);
    o->base.node_id = node | map_bits;
    o->base.adj_word = have_adj ? adj.link_ref & RTE_NO_ADJ : RTE_NO_ADJ;
    o->base.parent = rte_entry_offset(wa->heap.buffer, a);
    o->base.state = reverse_bit;

    // 6. The flags (before the cost, which takes the speed class from them).
    std::uint32_t flags = SearchGoalFlags(g);
    // Travel runs along the link towards the seeded node, so a seed at node2 takes the speed class
    // of the node2 direction and also gets RTE_OFLAG_LINK_DIR further down.
    SearchGoalSpeed(g, !at1, &flags);
    const bool zone_vehicle = cfg->vehicle == 0 || cfg->vehicle == 6 || cfg->vehicle == 10;
    if (have_adj)
    {
        if (zone_vehicle && (adj.adj_flags >> 24 & 1) != 0)
            flags |= RTE_OFLAG_ACCESS_ZONE;
        // Takes the higher of two three-bit fields and stores it from bit 19 up: fields of 2 and 5
        // give 5 << 19 = 0x280000.
        const std::uint8_t cls =
            std::max<std::uint8_t>(adj.adj_flags >> 11 & 7, adj.adj_flags >> 28 & 7);
        flags |= std::uint32_t{cls} << 19;
    }
    if (SearchAvoidDetour(x, g, flags) != 0)
        flags |= RTE_OFLAG_AVOID_DETOUR;
    if (forward)
        flags |= RTE_OFLAG_FORWARD;
    if (!at1)
        flags |= RTE_OFLAG_LINK_DIR;
    flags |= RTE_OFLAG_SEED_LABEL;
    if (s->goal != nullptr && (s->goal->flags >> 29 & 1) != 0)
        flags |= RTE_OFLAG_ZONE_MARK;
    o->flags = flags;

    // 5. and 7. Cost and estimate; 8. the elevation.
    const std::uint64_t estimate = rte_octagonal_distance(
        x->cos_lat, &posn, s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
    SearchScaleSeed(wa, s, o, std::uint64_t{rte_units_to_metres(share)} + b, estimate, &posn,
                    have_adj ? adj.adj_word : 0);
    st = SearchSeedElev(x, nod, node, o);
    if (st != MDB_STATUS_SUCCESS)
    {
        SearchFreeOpen(wa, s, o);
        return st;
    }
    *out = o;
    return MDB_STATUS_SUCCESS;
}

// Unlike RTE_init_goal_entry, this works without a goal record on the other side; the flags then
// hold just the direction. The key's ids already contain the map bits, so they are stored
// unchanged and split only for the map readers.
int RTE_init_clist_goal_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, const RTE_seg_id_type& key,
                              RTE_olist_entry_tag** out)
{
    *out = nullptr;
    const RTE_expand_search_type* x = wa->search;
    const RTE_srch_wa_type* o_side = SearchOther(wa, s);
    const MDB_rte_goal_type* g = o_side->goal;
    const bool forward = s == &wa->fwd;
    const std::uint32_t shift = SearchShift(wa);
    MDB_rte_nod_wa_type* nod =
        RTE_get_map(wa, static_cast<std::int16_t>(rte_node_map(key.node_id, shift)), true);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = rte_node_in_map(key.node_id, shift);
    int st = RTE_get_node_info(nod, &block, &info, wa->node_access);
    if (st != MDB_STATUS_SUCCESS)
        return st;
    const scposn_type posn{info.lat, info.lon};

    auto* o = static_cast<RTE_olist_entry_tag*>(mdb_blk_heap_alloc(&wa->heap));
    if (o == nullptr)
        return MDB_STATUS_LIMIT;
    // The block comes straight from the heap, so counting and zeroing are done by hand. The count
    // must go up before any SearchFreeOpen, which takes it down again.
    ++s->olist_cnt;
    std::memset(o, 0, RTE_OLIST_ENTRY_SIZE);
    RTE_clist_entry_tag* a = rte_alloc_closed_entry(wa);
    if (a == nullptr)
    {
        SearchFreeOpen(wa, s, o);
        return MDB_STATUS_LIMIT;
    }
    const std::uint16_t reverse_bit = forward ? 0 : 1u << 6;
    a->base.node_id = key.prev_node_id;
    a->base.adj_word = RTE_NO_ADJ;
    a->base.elev = kSearchNoElev;
    a->base.state = reverse_bit;
    a->base.set_list_state(RTE_LIST_ANCHOR);
    a = SearchAddAnchor(wa, s, a);
    o->base.node_id = key.node_id;
    o->base.adj_word = key.adj_id & RTE_NO_ADJ;
    o->base.parent = rte_entry_offset(wa->heap.buffer, a);
    o->base.state = static_cast<std::uint16_t>(reverse_bit | RTE_STATE_PRE_ORIGIN);

    std::uint32_t flags = forward ? RTE_OFLAG_FORWARD : 0;
    if (g != nullptr)
    {
        // Coming from node1 means travelling towards node2, which selects the speed bits and the
        // link direction flag. Only the id within the map is compared, as the goal record holds no
        // map bits.
        const bool prev_first =
            key.prev_node_id != RTE_NO_NODE && rte_node_in_map(key.prev_node_id, shift) == g->node1;
        flags |= SearchGoalFlags(g) & ~RTE_OFLAG_CAT3;
        SearchGoalSpeed(g, prev_first, &flags);
        if (prev_first)
            flags |= RTE_OFLAG_LINK_DIR;
    }
    o->flags = flags;
    std::uint8_t depth = 0;
    const std::uint8_t side = forward ? 0 : 1;
    // The depth is one more than the index of the first marked previous adjacency: a mark at index
    // 2 gives 3. It stays 0 when none is marked, or when the goal link itself already counts as an
    // avoid detour.
    if (g == nullptr || SearchAvoidDetour(x, g, flags) == 0)
        for (std::uint32_t i = 0; i < std::min<std::uint32_t>(x->prev_cnt[side], RTE_PREV_ADJS);
             ++i)
            if (x->prev_adjs[side] != nullptr && (x->prev_adjs[side][i].flags & 1) != 0)
            {
                depth = static_cast<std::uint8_t>(i + 1);
                break;
            }
    rte_set_detour_depth(&o->base, depth);

    const std::uint64_t estimate = rte_octagonal_distance(
        x->cos_lat, &posn, s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
    // Zero metres are passed because the label is itself the starting point; the estimate is still
    // converted, so its priority is comparable with that of other labels.
    SearchScaleSeed(wa, s, o, 0, estimate, &posn, 0);
    st = SearchSeedElev(x, nod, info.node_id, o);
    if (st != MDB_STATUS_SUCCESS)
    {
        SearchFreeOpen(wa, s, o);
        return st;
    }
    *out = o;
    return MDB_STATUS_SUCCESS;
}

// One pass reports progress, settles the direction, then closes or expands at most one root.
// Running out of memory after a solution still ends as success, but the direct returns leave
// without SearchFinish, so then the lists stay as they were.
int RTE_calc_route(RTE_wa_type* wa)
{
    RTE_expand_search_type* x = wa->search;
    const MDB_rte_cfg_type* cfg = x->cfg;
    wa->eval_solution = rte_eval_solution;
    RTE_srch_wa_type* cur = &wa->fwd;
    RTE_srch_wa_type* oth = &wa->rev;
    std::uint32_t e = 0;
    // Free blocks below this count release waiting jumps early. With 2000 blocks and heap_low_pct
    // 90 it is 10 * 2000 / 100 = 200. The min keeps the unsigned subtraction from wrapping for
    // percentages over 100.
    const std::uint32_t low_blocks = (100u - std::min<std::uint8_t>(cfg->heap_low_pct, 100)) *
                                     std::uint64_t{wa->heap.total_blocks} / 100;
    const auto d =
        static_cast<std::uint16_t>(std::uint32_t{cfg->extra_iter_limit} << (wa->long_tail ? 1 : 0));
    const std::uint8_t start_progress = wa->progress;
    const std::uint32_t shift = SearchShift(wa);
    const bool bmap_mode = x->bmap_idx >= 0;
    wa->sol_cnt = 0;
    // Counts over the whole run and is not reset by a successful expansion.
    std::uint32_t empty_turns = 0;

    for (;;)
    {
        // 1. Progress.
        if (SearchProgress(wa, start_progress, d) != 0)
            return MDB_STATUS_FAILURE;

        // 2. The direction.
        ++e;
        // With dir_switch 10 a direction gives way when e reaches 10, or already at 6 if it starts
        // in the bmap. Setting e to dir_switch anywhere below therefore forces a swap at the next
        // pass, since e is incremented before this test.
        const bool keep =
            cur->starts_in_bmap != 0 ? e < cfg->dir_switch / 2u + 1 : e < cfg->dir_switch;
        if (!keep)
        {
            std::swap(cur, oth);
            e = 0;
        }
        const bool cur_b = cur->starts_in_bmap != 0, oth_b = oth->starts_in_bmap != 0;
        const bool oth_open = !RTE_open_list_is_empty(&oth->olist);
        const bool cur_open = !RTE_open_list_is_empty(&cur->olist);
        // Here the turn is handed over at once, without expanding. The three tests that follow
        // only set e, so the current direction still handles one root before the swap.
        if (cur_b && !oth_b && oth->jumps_released == 0 && oth_open)
        {
            e = cfg->dir_switch;
            continue;
        }
        if (!cur_b && !oth_b && cur->jumps_released != 0 && oth->jumps_released == 0 && oth_open)
            e = cfg->dir_switch;
        // The direction allowed on the higher level waits for the lower one to catch up, provided
        // the other has something to expand and the bmap and jump states don't speak against it.
        if (cur->max_rte_lvl > oth->max_rte_lvl && oth_open && !(!cur_b && oth_b) &&
            (cur->jumps_released != 0 || oth->jumps_released == 0))
            e = cfg->dir_switch;
        // At equal levels the side whose root is more than a quarter worse yields: roots of 1300
        // and 1000 swap, 1250 and 1000 do not. Both lists are known to be non-empty, so the
        // all-ones value never enters the product.
        if (cur->max_rte_lvl == oth->max_rte_lvl && wa->use_ppd_heuristic != 0 && cur_open &&
            oth_open &&
            static_cast<double>(SearchRootF(cur)) > 1.25 * static_cast<double>(SearchRootF(oth)) &&
            (cur_b || !oth_b) && (cur->jumps_released != 0 || oth->jumps_released == 0))
            e = cfg->dir_switch;

        // 3. An empty open list.
        if (!cur_open)
        {
            // Waiting jumps are used before an empty list is taken as exhaustion, first this
            // direction's own, then the other's with a swap to it.
            if (SearchJumpsWaiting(cur))
            {
                const int st = rte_add_bmap_jumps_to_open_list(wa, cur);
                if (st != MDB_STATUS_SUCCESS)
                    return st;
                continue;
            }
            if (SearchJumpsWaiting(oth))
            {
                const int st = rte_add_bmap_jumps_to_open_list(wa, oth);
                if (st != MDB_STATUS_SUCCESS)
                    return st;
                e = cfg->dir_switch;
                continue;
            }
            // With a solution, or a best cost already known to the heuristic, one empty side is no
            // failure and the other runs on until it is empty too. The break can thus lead to
            // success with sol_cnt still 0, which callers have to check.
            if (wa->sol_cnt != 0 || (wa->use_ppd_heuristic != 0 && wa->best_cost != 0))
            {
                if (!oth_open)
                    break;
                e = cfg->dir_switch;
                continue;
            }
            if (!oth_open)
                return MDB_STATUS_NOTHING;
            if (oth->max_rte_lvl < cur->max_rte_lvl)
            {
                e = cfg->dir_switch;
                continue;
            }
            // e is left alone here; it grows with each pass, so the ordinary switch rule brings in
            // the other direction after a few empty passes.
            if (bmap_mode && wa->map_cache != nullptr && wa->map_cache->map_cnt > 1 &&
                (cur->jumps_released != 0 || cur->jump_cnt > 0))
                continue;
            if (++empty_turns >= 2)
                return MDB_STATUS_NOTHING;
            e = cfg->dir_switch;
            continue;
        }

        // 4. A meeting with the other side's settled labels.
        RTE_olist_entry_tag* root = RTE_open_list_root(&cur->olist);
        // The evaluation may succeed without accepting a route, so the count is compared
        // afterwards to learn whether this root completed one.
        const std::uint8_t sols = wa->sol_cnt;
        int st = MDB_STATUS_SUCCESS;
        if (rte_clist_find_first_node(wa, oth, root->base.node_id) != nullptr)
            st = rte_eval_solution(wa, root, cur == &wa->fwd);

        // 5. Close or expand.
        if (st == MDB_STATUS_SUCCESS)
        {
            if (wa->sol_cnt != sols)
            {
                // A root that completed a solution is closed without being expanded. The list
                // state is set before the entry moves to the closed list.
                root->base.set_list_state(RTE_LIST_SOLUTION);
                st = rte_clist_close_root(wa, cur, root);
            }
            else if (wa->stop_in_bmap != 0 && static_cast<std::int16_t>(rte_node_map(
                                                  root->base.node_id, shift)) == x->bmap_idx)
            {
                root->base.set_list_state(RTE_LIST_CLOSED);
                st = rte_clist_close_root(wa, cur, root);
            }
            else
            {
                st = rte_olist_expand_root(x, cur);
                if (st == MDB_STATUS_SUCCESS && SearchJumpsWaiting(cur))
                {
                    if (cur->jump_wait_cnt < 0xFFFF)
                        ++cur->jump_wait_cnt;
                    // Waiting jumps are released when progress passes the first mark and the
                    // direction has waited or stalled long enough. Progress at the second mark, an
                    // existing solution, scarce heap blocks or level 3 each suffice alone.
                    if ((wa->progress >= cfg->bmap_jump_pct_a &&
                         (cur->jump_wait_cnt >= cfg->bmap_jump_min_a ||
                          cur->stall_cnt >= cfg->bmap_jump_min_b)) ||
                        wa->progress >= cfg->bmap_jump_pct_b || wa->sol_cnt != 0 ||
                        wa->heap.free_blocks < low_blocks || cur->max_rte_lvl >= 3)
                        st = rte_add_bmap_jumps_to_open_list(wa, cur);
                }
            }
        }
        // 7. A status ends the loop; out of memory with a solution finishes it.
        if (st != MDB_STATUS_SUCCESS)
        {
            if (st == MDB_STATUS_LIMIT && wa->sol_cnt != 0)
                break;
            return st;
        }

        // 6. After a solution: both roots at or above the best cost, the solution and
        // iteration limits.
        if (wa->sol_cnt != 0)
        {
            // An empty list reads as all ones and passes this test, so one exhausted side does not
            // keep the search alive.
            if (SearchRootF(cur) >= wa->best_cost && SearchRootF(oth) >= wa->best_cost)
                break;
            if (wa->sol_cnt >= cfg->max_solutions)
                break;
            // The pass that finds the first solution already counts. Starting from 0 with d = 3,
            // three passes are counted and the fourth ends the loop, except in the stop_in_bmap
            // mode, where only the other tests end it.
            if (wa->extra_cnt < d)
                ++wa->extra_cnt;
            else if (wa->stop_in_bmap == 0)
                break;
        }
    }
    SearchFinish(wa);
    return MDB_STATUS_SUCCESS;
}
