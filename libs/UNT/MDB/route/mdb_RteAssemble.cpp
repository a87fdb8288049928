/*
 * Turns the two label chains of a finished search into one linked list of route nodes from start
 * to destination, and fills the route header from it. The chains are read from the meeting node
 * outwards, each label being freed as its node is made, then charged for money restrictions and
 * merged link by link. Where pruning cut a chain, the gap goes on a stack and is searched again in
 * the same work areas, and its nodes are spliced in. Labels, route nodes and gaps share one block
 * heap and refer to each other by offset, with 0 for none.
 */
#include "UNT/MDB/route/mdb_RteAssemble.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteClistIndex.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteDetour.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrFee.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"
#include "UNT/MDB/route/mdb_RteSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::uint8_t kAsmPedestrian = 4, kAsmBicycle = 5;
// The link value of a route node with no link to read: the last node of a chain, or one whose link
// would cross into another map.
constexpr std::uint32_t kAsmNoLink = 0xFFFFFF;
// Set in a route node's flags when its link is to be read at the next node rather than at this
// one.
constexpr std::uint32_t kAsmEnteredAtOther = 1u << 13;

std::uint32_t AsmShift(const RTE_wa_type* wa)
{
    return wa->node_id_shift != 0 ? wa->node_id_shift : 24;
}

// Callers walk a chain until this gives null and also test next against 0, so both have to mean
// the end of the chain.
RTE_route_node_rec_type* AsmRec(const RTE_wa_type* wa, std::uint32_t offset)
{
    return static_cast<RTE_route_node_rec_type*>(rte_entry_at(wa->heap.buffer, offset));
}

const RTE_list_entry_base_tag* AsmParent(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e)
{
    return static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(wa->heap.buffer, e->parent));
}

// Search node ids carry a map cache index, while route nodes carry the map's own id. This turns
// the first into the second, with 0 when the cache has no record for the index.
std::uint32_t AsmMapId(const RTE_route_state_type* st, std::uint32_t node_id)
{
    const _MDB_rte_map_nod_info_type* r = rte_get_map_cache_node(
        &st->maps, static_cast<std::int16_t>(rte_node_map(node_id, AsmShift(&st->wa))));
    return r != nullptr ? r->map_id : 0;
}

MDB_rte_nod_wa_type* AsmMapOf(RTE_route_state_type* st, std::uint32_t map_id)
{
    const std::int16_t idx = RTE_get_map_cache_idx(&st->maps, map_id);
    return idx < 0 ? nullptr : RTE_get_map(&st->wa, idx, true);
}

// A route node from the block heap with the defaults.
RTE_route_node_rec_type* AsmNewNode(RTE_wa_type* wa)
{
    auto* rec = static_cast<RTE_route_node_rec_type*>(mdb_blk_heap_alloc(&wa->heap));
    if (rec == nullptr)
        return nullptr;
    std::memset(rec, 0, sizeof *rec);
    // Category 8 lies outside the 0 to 7 that compact_route reads from an adjacency, so a node
    // whose link was never read does not pass for one that was.
    rec->node.speed_cat = 8;
    rec->node.speed_lmt = 7;
    rec->node.elev = 0x8000;
    return rec;
}

// Fills a route node from a chain label: its map and node, the link leaving it, the side.
void AsmFill(const RTE_route_state_type* st, const RTE_list_entry_base_tag* e, std::uint32_t link,
             MDB_rte_node_id_type* n)
{
    // The flags are overwritten as a whole, so filling the meeting node a second time, from the
    // reverse label, leaves none of the first filling's flags.
    const std::uint32_t shift = AsmShift(&st->wa);
    n->flags = (e->state & (1u << 6)) != 0 ? kAsmEnteredAtOther : 0;
    mdb_rte_node_set_link_id(n, link);
    mdb_rte_node_set_ofs(n, rte_node_in_map(e->node_id, shift));
    n->map_id = AsmMapId(st, e->node_id);
}

// The label's link as the next route node sees it: none when its parent lies in another map.
std::uint32_t AsmLinkTo(const RTE_wa_type* wa, const RTE_list_entry_base_tag* e)
{
    // Reads the label and its parent, so it has to be called before either of them is freed.
    const RTE_list_entry_base_tag* p = AsmParent(wa, e);
    if (p == nullptr || !rte_same_map(p->node_id, e->node_id, AsmShift(wa)))
        return kAsmNoLink;
    return e->adj_id();
}

// The single adjacency of the node over the link towards the other node.
int AsmSingleAdj(RTE_route_state_type* st, MDB_rte_nod_wa_type* nod, std::uint32_t node,
                 std::uint32_t other, std::uint32_t link, MDB_rte_node_block_type* block,
                 MDB_rte_node_info_type* info, std::uint32_t* list_pos, MDB_adj_node_info_type* adj)
{
    *info = MDB_rte_node_info_type{};
    info->node_id = node;
    int status = RTE_get_node_info(nod, block, info, &st->access);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Room for two is enough to tell one match from several. More matches may come back as
    // MDB_STATUS_LIMIT, which is let through so that the count decides; two parallel matches
    // therefore give MDB_STATUS_NOTHING.
    MDB_adj_node_info_type found[2];
    std::uint32_t count = 0;
    status = RTE_get_node_adj_list(nod, &st->access, info, block, 0, found, 2, &count, list_pos,
                                   &other, &link, 1);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT && status != MDB_STATUS_NOTHING)
        return status;
    if (count != 1)
        return MDB_STATUS_NOTHING;
    *adj = found[0];
    return MDB_STATUS_SUCCESS;
}

// The adjacency of a route node's link read at its entering end, or at the other end (the
// node's bit 13 then flipped).
int AsmNodeAdj(RTE_route_state_type* st, RTE_route_node_rec_type* rec, MDB_rte_nod_wa_type** nod,
               MDB_rte_node_block_type* block, MDB_rte_node_info_type* info,
               std::uint32_t* list_pos, MDB_adj_node_info_type* adj)
{
    // The adjacency is looked up by both ends of the link, so the last node of a chain has none to
    // read.
    RTE_route_node_rec_type* next = AsmRec(&st->wa, rec->next);
    if (next == nullptr)
        return MDB_STATUS_NOTHING;
    *nod = AsmMapOf(st, rec->node.map_id);
    if (*nod == nullptr)
        return MDB_STATUS_FAILURE;
    const std::uint32_t link = mdb_rte_node_link_id(&rec->node);
    const std::uint32_t here = mdb_rte_node_ofs(&rec->node), there = mdb_rte_node_ofs(&next->node);
    const bool other = (rec->node.flags & kAsmEnteredAtOther) != 0;
    // With the flag set the list is read at the next node, looking back to this one. Only
    // MDB_STATUS_NOTHING leads to the second try; success and real errors return at once.
    int status = AsmSingleAdj(st, *nod, other ? there : here, other ? here : there, link, block,
                              info, list_pos, adj);
    if (status != MDB_STATUS_NOTHING)
        return status;
    status = AsmSingleAdj(st, *nod, other ? here : there, other ? there : here, link, block, info,
                          list_pos, adj);
    // The flag now names the end whose node, block and list position were returned, and
    // compact_route relies on this for the link's direction.
    if (status == MDB_STATUS_SUCCESS)
        rec->node.flags ^= kAsmEnteredAtOther;
    return status;
}

// The end point's partial link at the route's first (or last) node: its metres, time and fuel
// into the node or the header. 1 when the node is neither of the end point's.
int AsmPartial(RTE_route_state_type* st, const MDB_rte_goal_type* g, std::uint32_t node_ofs,
               bool at_dest, std::uint32_t* metres, std::uint32_t* time, std::uint32_t* fuel,
               std::uint32_t* flags)
{
    // towards1 is the direction of travel along the link. Leaving the start through node1 means
    // travelling towards node1, but reaching the destination through node1 means travelling on
    // towards node2.
    std::uint32_t dist = 0;
    bool towards1 = false;
    if (node_ofs == g->node1)
    {
        dist = g->dist1;
        towards1 = !at_dest;
        if (at_dest)
            *flags |= 1u << 6;
    }
    else if (node_ofs == g->node2)
    {
        dist = g->dist2;
        towards1 = at_dest;
        if (at_dest)
            *flags &= ~(1u << 6);
    }
    else
        return MDB_STATUS_FAILURE;
    // Each direction has seven bits: category, limit and unit. A group of 107 = 3 + (5 << 3) + (1
    // << 6) gives category 3, limit 5 and unit 1.
    const std::uint32_t bits = g->flags >> (towards1 ? 12 : 19);
    const auto c = static_cast<std::uint8_t>(bits & 7);
    const auto lmt = static_cast<std::uint8_t>(bits >> 3 & 7);
    const auto unit = static_cast<std::uint8_t>(bits >> 6 & 1);
    *metres = rte_units_to_metres(dist);
    const MDB_rte_cfg_type* cfg = st->wa.cfg;
    if ((g->flags >> 3 & 7) == 4)
    {
        // The table speed in mph becomes tenths of a metre per second: 60 gives 60 * 4580 / 1024 =
        // 268. Then 10240 / 268 = 38 is the time for one metre in 1024ths of a second. The lower
        // bound of 1 keeps that division defined.
        const std::uint32_t v =
            std::max<std::uint32_t>(MDB_rte_dflt_speeds_mph[c] * 4580 / 1024, 1);
        *time = rte_cost_seconds(10240 / v, *metres);
        *fuel = 0;
    }
    else
    {
        *time = rte_cost_seconds(st->cost.time_factor[c], *metres);
        // The time above uses the category's factor alone, while fuel uses a factor that also
        // takes in the limit, unless the limit field is 7 or a pedestrian setting applies. The
        // fuel product is formed in 64 bits and capped, so it does not wrap.
        std::uint32_t t = 0;
        if (lmt == 7 || cfg->ped_flags[0] != 0 || cfg->vehicle == kAsmPedestrian)
            t = st->cost.time_factor[c];
        else
            t = rte_cost_time_factor(&st->cost, c, lmt, unit, 0);
        *fuel = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            std::uint64_t{RTE_fuel_get_consumption_rate(&st->cost, c, lmt, unit)} *
                rte_cost_seconds(t, *metres),
            RTE_COST_MAX));
    }
    // Speeds above 128 are all counted at index 128.
    if (st->wa.stats != nullptr)
        st->wa.stats->dist_by_speed[std::min<std::uint32_t>(st->cost.cat_speed_kph[c], 128)] +=
            *metres;
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Resets both search sides for a calculation between two goals, for a gap as well as for the whole
// route, so counters of the search before must not survive. The goals are kept by pointer and have
// to live as long as the work areas use them. AsmSearchGap releases the old entries before it
// calls this.
void init_search_work_areas(RTE_route_state_type* st, const MDB_rte_goal_type* start,
                            std::int16_t start_idx, const MDB_rte_goal_type* dest,
                            std::int16_t dest_idx)
{
    RTE_wa_type* wa = &st->wa;
    RTE_expand_search_type* x = &st->x;
    const MDB_rte_cfg_type* cfg = wa->cfg;
    // Each side's goal is the end it searches for, so the start is found under the reverse side
    // and the destination under the forward side. setup_goal_entries and AsmChains read them that
    // way round.
    wa->fwd.goal = dest;
    wa->rev.goal = start;
    wa->fwd.goal_map = dest_idx;
    wa->rev.goal_map = start_idx;
    // The factor is taken at the mean latitude; the sum is formed in 64 bits because two 32-bit
    // latitudes can overflow when added.
    rte_init_position_factor(
        &st->factor,
        static_cast<std::int32_t>((std::int64_t{start->posn.lat} + dest->posn.lat) / 2));
    std::uint64_t est = rte_octagonal_distance(x->cos_lat, &start->posn, &dest->posn);
    wa->long_tail = est > 250000 ? 1 : 0;
    if (st->learned != 0 && cfg->heur_speed != 0)
    {
        // A heur_speed of 30 gives 10240 / 40 / 10 = 25. The three copies are set together so that
        // expansion, restrictions and preferences work with the same factor.
        x->est_time_factor = 10240u / (cfg->heur_speed + 10u) / 10u;
        st->restr.est_time_factor = x->est_time_factor;
        wa->pref.est_time_factor = x->est_time_factor;
    }
    // The distance is turned into the quantity being minimised: weighted by the fuel factor in
    // mode 2, by the time factor in mode 1 (the 512 rounds to nearest), and left as it is
    // otherwise.
    if (cfg->calc_mode == 2)
        est *= cfg->fuel_factor;
    else if (cfg->calc_mode == 1)
        est = (est * x->est_time_factor + 512) / 1024;
    wa->initial_est = static_cast<std::uint32_t>(std::min<std::uint64_t>(est, 0xFFFFFFFFu));
    // The truck term's shift by the estimate's size.
    static constexpr std::uint32_t kShifts[5][3] = {{144, 3219, 0},
                                                    {576, 12875, 1},
                                                    {4608, 102999, 2},
                                                    {18432, 411993, 3},
                                                    {73728, 1647969, 4}};
    // The first row whose limit lies above the estimate decides, by its first column in mode 1 and
    // its second in mode 0. A mode 1 estimate of 600 passes 144 and 576 and stops at 4608, giving
    // shift 2. Larger estimates and other modes keep 4.
    x->truck_cost_shift = 4;
    if (cfg->calc_mode == 0 || cfg->calc_mode == 1)
        for (const auto& row : kShifts)
            if ((cfg->calc_mode == 1 ? row[0] : row[1]) > wa->initial_est)
            {
                x->truck_cost_shift = static_cast<std::uint8_t>(row[2]);
                break;
            }
    const bool avoid_style = cfg->vehicle == kAsmPedestrian || cfg->vehicle == kAsmBicycle ||
                             cfg->road_class_pref[3] == 255 || cfg->road_class_pref[2] == 255;
    for (std::uint8_t side = 0; side < 2; ++side)
    {
        RTE_srch_wa_type* s = side == 0 ? &wa->fwd : &wa->rev;
        s->olist_cnt = 0;
        s->max_rte_lvl = 0;
        s->usable_seen = s->unusable_pending = 0;
        s->bmap_links_barred = cfg->use_bmap_jumps;
        s->jump_list = st->jump_tables[side];
        s->jump_wait_cnt = 0;
        s->stall_cnt = 0;
        s->jumps_released = 0;
        s->jump_cnt = 0;
        s->pruned = 0;
        RTE_open_list_init(&s->olist, wa->heap.buffer);
        // clist_mask is the index of the last bucket, so the loop includes it.
        for (std::uint32_t i = 0; i <= s->clist_mask; ++i)
            RTE_closed_list_init(&s->clist[i], wa);
        s->best_est = wa->initial_est;
        (void)rte_routing_level_controller_construct(
            &s->lvl_ctrl, side == 0 ? &start->posn : &dest->posn,
            avoid_style ? RTE_LVL_STYLE_AVOID_HIGHWAY : RTE_LVL_STYLE_STANDARD);
        const std::int16_t origin = side == 0 ? start_idx : dest_idx;
        // Without the first test, an origin whose map index is negative could match a negative
        // bmap_idx.
        s->starts_in_bmap = x->bmap_idx >= 0 && origin == x->bmap_idx ? 1 : 0;
    }
    rte_clist_index_clear(&wa->clist_index);
    x->start_posn = start->posn;
    x->dest_posn = dest->posn;
    st->restr.start_posn = start->posn;
    st->restr.dest_posn = dest->posn;
    st->restr.goals[0] = start;
    st->restr.goals[1] = dest;
    st->multi.sides[0].target = dest->posn;
    st->multi.sides[1].target = start->posn;
}

// Seeds both open lists. A side with a key starts from the label that key names and so goes on
// where a chain was cut; a side given null starts from the nodes of its own end point.
int setup_goal_entries(RTE_route_state_type* st, const RTE_seg_id_type* from,
                       const RTE_seg_id_type* to)
{
    RTE_wa_type* wa = &st->wa;
    for (std::uint8_t side = 0; side < 2; ++side)
    {
        RTE_srch_wa_type* s = side == 0 ? &wa->fwd : &wa->rev;
        const RTE_seg_id_type* key = side == 0 ? from : to;
        const MDB_rte_goal_type* g = side == 0 ? wa->rev.goal : wa->fwd.goal;
        RTE_olist_entry_tag* seeds[2] = {nullptr, nullptr};
        if (key != nullptr)
        {
            const int status = RTE_init_clist_goal_entry(wa, s, *key, &seeds[0]);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        else
            for (std::uint8_t k = 0; k < 2; ++k)
            {
                const std::uint32_t node = k == 0 ? g->node1 : g->node2;
                // Flag bit 1 enables node1 and bit 2 enables node2, so an end point can seed one
                // node, both or none.
                if ((g->flags >> (k + 1) & 1) == 0 || node == RTE_NO_NODE)
                    continue;
                const int status = RTE_init_goal_entry(wa, s, node, &seeds[k]);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
        // When the open list answers with an entry other than the one offered, the offered one was
        // not taken, so its count and its heap block are given back.
        for (RTE_olist_entry_tag* o : seeds)
            if (o != nullptr && RTE_olist_add_entry(wa, s, o) != o)
            {
                --s->olist_cnt;
                mdb_blk_heap_free(&wa->heap, o);
            }
    }
    return MDB_STATUS_SUCCESS;
}

// Records the steps the route already has beyond a gap, for the search that is seeded at the gap's
// edge. Entries run outwards from the gap. An early return leaves the count at 0, so a partly
// filled table is not used.
int init_prev_adjs(RTE_wa_type* wa, RTE_expand_search_type* x, std::uint8_t side,
                   RTE_prev_adj_type* table, const RTE_route_node_rec_type* first, std::uint32_t at)
{
    x->prev_cnt[side] = 0;
    // The route nodes beyond the gap's key node, nearest first: going forward the last ones
    // before it (kept in a ring while the list is walked), going back the first ones after it.
    constexpr std::uint32_t kRing = RTE_PREV_ADJS + 1;
    // A step needs two nodes, hence one place more than the table has entries.
    std::array<const RTE_route_node_rec_type*, kRing> ring{}, nodes{};
    std::uint32_t n = 0;
    const RTE_route_node_rec_type* key = AsmRec(wa, at);
    if (key == nullptr)
        return MDB_STATUS_SUCCESS;
    if (side == 0)
    {
        // The count runs on while the slot wraps. With a ring of 4 and 6 nodes before the key, the
        // reads go to 5, 4, 3, 2 modulo 4, that is slots 1, 0, 3, 2, nearest node first. The test
        // n < seen ends a short chain before the subtraction could wrap.
        std::uint64_t seen = 0;
        for (const RTE_route_node_rec_type* rec = first; rec != nullptr && rec != key;
             rec = AsmRec(wa, rec->next))
            ring[seen++ % kRing] = rec;
        for (n = 0; n < kRing && n < seen; ++n)
            nodes[n] = ring[(seen - 1 - n) % kRing];
    }
    else
        for (const RTE_route_node_rec_type* rec = AsmRec(wa, key->next);
             rec != nullptr && n < kRing; rec = AsmRec(wa, rec->next))
            nodes[n++] = rec;
    // nodes[0] is the anchor; entry i stands at nodes[i], with its step away from the gap.
    std::uint32_t count = 0;
    // Written as i + 1 < n because n - 1 would wrap when there are no nodes.
    for (std::uint32_t i = 0; i + 1 < n && count < RTE_PREV_ADJS; ++i)
    {
        const MDB_rte_node_id_type& near = nodes[i]->node;
        const MDB_rte_node_id_type& far = nodes[i + 1]->node;
        // Going forward the far node's link leads to the near one, going back the near one's.
        const std::uint32_t link = mdb_rte_node_link_id(side == 0 ? &far : &near);
        RTE_prev_adj_type& p = table[count];
        p = RTE_prev_adj_type{mdb_rte_node_ofs(&near), link, 0, near.map_id};
        // A step between two maps, or one without a link, has no adjacency to read and is kept
        // with flags 0.
        if (link != RTE_NO_ADJ && near.map_id == far.map_id)
        {
            MDB_rte_nod_wa_type* nod =
                wa->map_cache != nullptr
                    ? rte_get_map_by_id(wa->map_cache, near.map_id, true, wa->stats)
                    : nullptr;
            if (nod == nullptr)
                return MDB_STATUS_FAILURE;
            MDB_adj_node_info_type adj{};
            const int status = RTE_get_node_adjacency(wa->node_access, nod, mdb_rte_node_ofs(&near),
                                                      mdb_rte_node_ofs(&far), link, false, &adj);
            // A step that cannot be found ends the table, since entries after it would no longer
            // join on to those before.
            if (status == MDB_STATUS_NOTHING)
                break;
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Bit 0 holds the detour test's answer; bit 1 holds the adjacency's flag bit 2, the
            // one init_goal_from_seg uses to order a link's two nodes.
            p.flags = static_cast<std::uint8_t>(RTE_is_adj_avoid_detour(x, &adj) |
                                                (adj.adj_flags >> 2 & 1) << 1);
        }
        ++count;
    }
    x->prev_cnt[side] = static_cast<std::uint8_t>(count);
    return MDB_STATUS_SUCCESS;
}

// Builds an end point that sits on the node of a cut label. Only that node is enabled for seeding;
// the node before it is filled in, but its flag bit stays clear.
int init_goal_from_seg(RTE_route_state_type* st, const RTE_seg_id_type& key,
                       MDB_rte_goal_type* goal)
{
    *goal = MDB_rte_goal_type{};
    RTE_wa_type* wa = &st->wa;
    const std::uint32_t shift = AsmShift(wa);
    const auto node_idx = static_cast<std::int16_t>(rte_node_map(key.node_id, shift));
    MDB_rte_nod_wa_type* nod = RTE_get_map(wa, node_idx, true);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = rte_node_in_map(key.node_id, shift);
    int status = RTE_get_node_info(nod, &block, &info, &st->access);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // An adjacency can only be read within one map. Without it adj stays zero, so the node becomes
    // node2 and the link id is set to none further down.
    const bool one_map =
        key.prev_node_id != RTE_NO_NODE && rte_same_map(key.node_id, key.prev_node_id, shift);
    MDB_adj_node_info_type adj{};
    if (one_map)
    {
        status = RTE_get_node_adjacency(&st->access, nod, rte_node_in_map(key.prev_node_id, shift),
                                        info.node_id, key.adj_id, false, &adj);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint32_t node = info.node_id;
    const std::uint32_t prev =
        key.prev_node_id == RTE_NO_NODE ? RTE_NO_NODE : rte_node_in_map(key.prev_node_id, shift);
    // Adjacency flag bit 2 decides which end of the link the node is. The flag written here is the
    // one setup_goal_entries tests: bit 2 for node2, bit 1 for node1.
    if ((adj.adj_flags >> 2 & 1) == 0)
    {
        goal->node2 = node;
        goal->node1 = prev;
        goal->flags = 1u << 2;
    }
    else
    {
        goal->node1 = node;
        goal->node2 = prev;
        goal->flags = 1u << 1;
    }
    goal->posn = {info.lat, info.lon};
    goal->map_id = nod->map_id;
    if (!one_map)
    {
        goal->link_id = RTE_NO_NODE;
        return MDB_STATUS_SUCCESS;
    }
    goal->link_id = adj.link_ref;
    const std::uint32_t lclass = adj.link_attr >> 10 & 0x1F;
    goal->road_type = static_cast<std::uint16_t>(lclass >= 1 && lclass <= 10 ? lclass : 0);
    const std::uint32_t cat = adj.adj_flags >> 14 & 7, lmt = adj.link_attr & 7u,
                        mph = adj.link_attr >> 3 & 1u;
    // Category, limit and unit are written twice, from bit 12 and from bit 19, in the layout
    // AsmPartial takes apart. The single adjacency read here serves both directions.
    goal->flags |= (adj.adj_flags >> 11 & 7) << 6 | (adj.link_attr >> 5 & 1u) << 11 | cat << 12 |
                   cat << 19 | lmt << 15 | lmt << 22 | mph << 18 | mph << 25 |
                   (adj.link_attr2 >> 7 & 1u) << 28 | (std::uint32_t{adj.adj_bits} & 1u) << 31;
    return MDB_STATUS_SUCCESS;
}

// Returns how many blocks the heap gained, which AsmChains adds to its budget. The label leaves
// its list before its memory is freed, and the caller's pointer is cleared, so the parent has to
// be read beforehand.
std::uint32_t free_clist_entry(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_clist_entry_tag** label)
{
    const std::uint32_t before = wa->heap.free_blocks;
    rte_clist_remove_entry(wa, s, *label);
    rte_free_closed_entry(wa, *label);
    *label = nullptr;
    return wa->heap.free_blocks - before;
}

// Charges the money restrictions along one chain: the start point's with the forward chain, the
// destination's with the reverse one. Each chain covers the links up to its last node, so the
// meeting node joins them without a link being charged twice. A total of 0xFFFFFFFF is a marker
// that stops further charging.
int get_route_money_costs(RTE_route_state_type* st, RTE_route_node_rec_type* first,
                          bool forward_chain)
{
    MDB_rte_monetary_cost_wa_t* money = st->money;
    if (first == nullptr || money == nullptr || money->total == 0xFFFFFFFFu)
        return MDB_STATUS_SUCCESS;
    // Running into a limit does not fail the route: the total takes the marker value and assembly
    // goes on. Finding no restriction counts as success.
    const auto settle = [money](int status) -> int
    {
        if (status == MDB_STATUS_LIMIT)
        {
            money->total = 0xFFFFFFFFu;
            return MDB_STATUS_SUCCESS;
        }
        return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
    };
    int status = MDB_STATUS_SUCCESS;
    if (forward_chain)
    {
        // The total is put back after the start point's look-up, so an amount added by that call
        // does not count, while the marker is kept.
        const std::uint32_t total = money->total;
        status = settle(RTE_get_goal_money_restrs(&st->restr, mdb_rte_node_ofs(&first->node), 0));
        if (money->total != 0xFFFFFFFFu)
            money->total = total;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    RTE_route_node_rec_type* last = first;
    for (RTE_route_node_rec_type* rec = first; rec != nullptr; rec = AsmRec(&st->wa, rec->next))
    {
        last = rec;
        if (rec->next == 0 || mdb_rte_node_link_id(&rec->node) == kAsmNoLink)
            continue;
        MDB_rte_nod_wa_type* nod = nullptr;
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        MDB_adj_node_info_type adj{};
        std::uint32_t list_pos = 0;
        status = AsmNodeAdj(st, rec, &nod, &block, &info, &list_pos, &adj);
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Node flag bit 4 gates the look-up; links read at a node without it are passed over.
        if ((info.node_flags >> 4 & 1) == 0)
            continue;
        status = settle(RTE_get_money_restrs(nod, &st->restr, &info, &block, list_pos, &adj, 0));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (money->total == 0xFFFFFFFFu)
            return MDB_STATUS_SUCCESS;
    }
    // The walk has now found the chain's last node, where the destination's restrictions are
    // looked up.
    if (!forward_chain)
        status = settle(RTE_get_goal_money_restrs(&st->restr, mdb_rte_node_ofs(&last->node), 1));
    return status;
}

// Fills each node with the attributes of its link and merges neighbours on the same link. The
// first node has no predecessor to merge into and the last is never visited, so the caller's
// pointers to both ends of the chain stay valid, the meeting node among them.
int compact_route(RTE_route_state_type* st, MDB_rte_type* route, RTE_route_node_rec_type* first,
                  bool forward_chain)
{
    (void)forward_chain;
    const MDB_rte_cfg_type* cfg = st->wa.cfg;
    RTE_route_node_rec_type* prev = nullptr;
    for (RTE_route_node_rec_type* rec = first; rec != nullptr && rec->next != 0;)
    {
        MDB_rte_node_id_type& n = rec->node;
        // Only the entering end survives; the attribute bits are ORed in below and have to start
        // clear.
        n.flags &= kAsmEnteredAtOther;
        const std::uint32_t link = mdb_rte_node_link_id(&n);
        if (link != kAsmNoLink)
        {
            MDB_rte_nod_wa_type* nod = nullptr;
            MDB_rte_node_block_type block{};
            MDB_rte_node_info_type info{};
            MDB_adj_node_info_type adj{};
            std::uint32_t list_pos = 0;
            int status = AsmNodeAdj(st, rec, &nod, &block, &info, &list_pos, &adj);
            // A missing adjacency is passed over when money is charged, but here it fails the
            // route, as the link's length and speeds could not be filled in.
            if (status == MDB_STATUS_NOTHING)
                return MDB_STATUS_FAILURE;
            if (status != MDB_STATUS_SUCCESS)
                return status;
            std::uint8_t speed = 0, admin = 0;
            status = RTE_find_speed_restr(nod, &st->restr, cfg, &info, &block, list_pos, 0, 0, 1,
                                          &adj, &speed, &admin);
            if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                return status;
            // Taken after AsmNodeAdj, which may have flipped the bit. An adjacency read at the far
            // end sees the link the other way round, so its direction bit is inverted: a 1 read
            // there is stored as 0.
            const std::uint32_t entered = (n.flags & kAsmEnteredAtOther) != 0 ? 1 : 0;
            const std::uint32_t lclass = adj.link_attr >> 10 & 0x1F;
            n.flags |= ((adj.adj_flags >> 2 & 1) ^ entered) << 6 | (adj.link_attr >> 5 & 1u) << 8 |
                       (adj.link_attr2 >> 7 & 1u) << 19 |
                       (lclass == 11 || lclass == 13 ? 1u : 0u) << 16;
            n.length = adj.dist;
            n.speed_cat = static_cast<std::uint8_t>(adj.adj_flags >> 14 & 7);
            n.speed_lmt = static_cast<std::uint8_t>(adj.link_attr & 7);
            n.unit_mph = static_cast<std::uint8_t>(adj.link_attr >> 3 & 1);
        }
        // Link, direction and the three speed fields must all agree, so that one node can stand
        // for the whole run.
        const bool same = prev != nullptr && cfg->no_route_compaction == 0 && link != kAsmNoLink &&
                          mdb_rte_node_link_id(&prev->node) == link &&
                          (prev->node.flags & 0x40) == (n.flags & 0x40) &&
                          prev->node.speed_cat == n.speed_cat &&
                          prev->node.speed_lmt == n.speed_lmt && prev->node.unit_mph == n.unit_mph;
        if (same)
        {
            // The length moves to the kept node, which stays the one to compare with: parts of
            // 100, 50 and 30 end as one node of 180. The freed node cannot be read any more, so
            // the walk goes on from prev->next.
            prev->node.length += n.length;
            prev->next = rec->next;
            mdb_blk_heap_free(&st->wa.heap, rec);
            --route->node_count;
            rec = AsmRec(&st->wa, prev->next);
            continue;
        }
        prev = rec;
        rec = AsmRec(&st->wa, rec->next);
    }
    return MDB_STATUS_SUCCESS;
}

namespace
{
// The route nodes of one search's solution: the first and the last, and where frontier
// pruning cut either chain (the cut label's key, turned towards the stretch still missing).
struct AsmPiece_t
{
    RTE_route_node_rec_type* head;
    RTE_route_node_rec_type* tail;
    // A key has a meaning only when the flag of its side is set.
    bool cut_f, cut_r;
    RTE_seg_id_type key_f, key_r;
};

bool AsmAnchor(const RTE_list_entry_base_tag* e)
{
    // A parent of 0 also fits a label whose chain was cut; the list state tells the chain's proper
    // end from such a cut.
    return e->parent == 0 && e->list_state() == RTE_LIST_ANCHOR;
}

// The route nodes of the best solution's two chains, each checked to end at its end point
// unless frontier pruning cut it (then the piece names the cut).
int AsmChains(RTE_route_state_type* st, MDB_rte_type* route, AsmPiece_t* piece)
{
    RTE_wa_type* wa = &st->wa;
    std::uint8_t* base = wa->heap.buffer;
    *piece = AsmPiece_t{};
    // Each side's label is found by the step that side took into the meeting node, so the two keys
    // differ, and both labels must still be in their closed lists.
    RTE_clist_entry_tag* f =
        RTE_clist_find_seg(wa, &wa->fwd, {wa->sol_node, wa->sol_prev_node, wa->sol_fwd_adj});
    RTE_clist_entry_tag* r =
        RTE_clist_find_seg(wa, &wa->rev, {wa->sol_node, wa->sol_next_node, wa->sol_rev_adj});
    if (f == nullptr || r == nullptr)
        return MDB_STATUS_FAILURE;
    const MDB_rte_goal_type* start = wa->rev.goal;
    const MDB_rte_goal_type* dest = wa->fwd.goal;
    const auto ends_at = [](const RTE_route_node_rec_type* rec, const MDB_rte_goal_type* g)
    {
        const std::uint32_t ofs = mdb_rte_node_ofs(&rec->node);
        return rec->node.map_id == g->map_id && (ofs == g->node1 || ofs == g->node2);
    };

    // The forward chain, from the meeting node back towards the start.
    std::uint32_t available = wa->heap.free_blocks;
    // Nodes are made while labels are freed, so the budget is the blocks free at the start plus
    // those regained. With 2 free and one regained after the first node, 1 node stands against 3
    // blocks and another fits. Counting from count0 leaves out the nodes the route had before a
    // gap's piece.
    const std::uint32_t count0 = route->node_count;
    RTE_route_node_rec_type* head = nullptr;
    RTE_route_node_rec_type* meeting = nullptr;
    // A label names the link to its parent, but a route node names the link to the next node, so
    // each link is carried over to the following round. The meeting node comes first and has none
    // yet.
    std::uint32_t carried = 0xFFFFFF, child = RTE_NO_NODE;
    for (RTE_clist_entry_tag* l = f; l != nullptr && !AsmAnchor(&l->base);)
    {
        if (route->node_count - count0 >= available)
            return MDB_STATUS_LIMIT;
        RTE_route_node_rec_type* rec = AsmNewNode(wa);
        if (rec == nullptr)
            return MDB_STATUS_LIMIT;
        AsmFill(st, &l->base, carried, &rec->node);
        ++route->node_count;
        // The walk runs backwards from the meeting node, so each new node goes in front and the
        // list ends up in travel order.
        rec->next = rte_entry_offset(base, head);
        head = rec;
        if (meeting == nullptr)
            meeting = rec;
        auto* parent = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, l->base.parent));
        if (parent == nullptr)
        {
            // The cut node is keyed together with the child its chain led to, so that a reverse
            // search can start there and look back for the missing stretch.
            piece->cut_f = true;
            piece->key_f = {l->base.node_id, child, carried};
        }
        child = l->base.node_id;
        // Has to come before the label is freed, as does reading the parent above.
        carried = AsmLinkTo(wa, &l->base);
        available += free_clist_entry(wa, &wa->fwd, &l);
        l = parent;
    }
    if (head == nullptr || (!piece->cut_f && !ends_at(head, start)))
        return MDB_STATUS_FAILURE;
    // Money comes first, since it reads the link between neighbouring nodes and compact_route
    // takes some of those nodes out. A cut chain is not charged, because its head is not the start
    // point.
    int status = piece->cut_f ? MDB_STATUS_SUCCESS : get_route_money_costs(st, head, true);
    if (status == MDB_STATUS_SUCCESS && route->node_count - count0 > 1)
        status = compact_route(st, route, head, false);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The meeting node belongs to both chains and is counted again when the reverse label fills
    // it.
    --route->node_count;

    // The reverse chain, from the meeting node on towards the destination.
    RTE_route_node_rec_type* cur = meeting;
    const std::uint32_t before = route->node_count;
    RTE_clist_entry_tag* l = r;
    // A reverse label's parent lies towards the destination, so its link already is the one
    // leaving this node and needs no carrying over.
    AsmFill(st, &l->base, AsmLinkTo(wa, &l->base), &cur->node);
    ++route->node_count;
    // These two keep the step that led to the current label; at a cut they complete the key from
    // which a forward search goes on.
    for (std::uint32_t prev = wa->sol_prev_node, prev_link = wa->sol_fwd_adj;;)
    {
        auto* parent = static_cast<RTE_clist_entry_tag*>(rte_entry_at(base, l->base.parent));
        if (parent == nullptr)
        {
            piece->cut_r = true;
            piece->key_r = {l->base.node_id, prev, prev_link};
        }
        prev = l->base.node_id;
        prev_link = AsmLinkTo(wa, &l->base);
        available += free_clist_entry(wa, &wa->rev, &l);
        // The anchor gets no route node of its own: a label whose parent is the anchor is the
        // chain's last node.
        if (parent == nullptr || AsmAnchor(&parent->base))
            break;
        if (route->node_count - count0 >= available)
            return MDB_STATUS_LIMIT;
        RTE_route_node_rec_type* rec = AsmNewNode(wa);
        if (rec == nullptr)
            return MDB_STATUS_LIMIT;
        AsmFill(st, &parent->base, AsmLinkTo(wa, &parent->base), &rec->node);
        ++route->node_count;
        cur->next = rte_entry_offset(base, rec);
        cur = rec;
        l = parent;
    }
    if (!piece->cut_r && !ends_at(cur, dest))
        return MDB_STATUS_FAILURE;
    status = piece->cut_r ? MDB_STATUS_SUCCESS : get_route_money_costs(st, meeting, false);
    if (status == MDB_STATUS_SUCCESS && route->node_count - before > 1)
        status = compact_route(st, route, meeting, true);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    piece->head = head;
    piece->tail = cur;
    return MDB_STATUS_SUCCESS;
}

// Pushes the gaps a piece's cuts leave: before the piece (from the stretch's start to the
// forward cut) and after it (from the reverse cut to the stretch's end).
int AsmPushGaps(RTE_route_state_type* st, const AsmPiece_t& piece,
                const _mdb_rte_gap_stack_entry_t& outer, std::uint32_t* stack)
{
    RTE_wa_type* wa = &st->wa;
    // The gap after the piece is pushed last and is therefore searched first.
    for (int k = 0; k < 2; ++k)
    {
        if (!(k == 0 ? piece.cut_f : piece.cut_r))
            continue;
        auto* g = static_cast<_mdb_rte_gap_stack_entry_t*>(mdb_blk_heap_alloc(&wa->heap));
        if (g == nullptr)
            return MDB_STATUS_LIMIT;
        *g = _mdb_rte_gap_stack_entry_t{};
        if (k == 0)
        {
            // The new gap takes over the near side of the outer stretch and ends at the piece's
            // cut. to_is_end stays 0 from the clearing above, which makes the search use the key
            // instead of the route's real end.
            g->from = outer.from;
            g->from_is_end = outer.from_is_end;
            g->before = outer.before;
            g->to = piece.key_f;
            g->after = rte_entry_offset(wa->heap.buffer, piece.head);
        }
        else
        {
            g->from = piece.key_r;
            g->before = rte_entry_offset(wa->heap.buffer, piece.tail);
            g->to = outer.to;
            g->to_is_end = outer.to_is_end;
            g->after = outer.after;
        }
        g->next = *stack;
        *stack = rte_entry_offset(wa->heap.buffer, g);
    }
    return MDB_STATUS_SUCCESS;
}

// Searches one gap again and splices its route nodes in between the nodes around it (the
// nodes at a cut stand for themselves once: the piece's duplicate goes).
int AsmSearchGap(RTE_route_state_type* st, MDB_rte_type* route, _mdb_rte_gap_stack_entry_t gap,
                 RTE_route_node_rec_type** first, std::uint32_t* stack)
{
    RTE_wa_type* wa = &st->wa;
    const MDB_rte_cfg_type* cfg = wa->cfg;
    // The labels of the last search go back to the heap to make room for the next one, while the
    // route nodes made so far stay.
    rte_release_all_entries(wa);
    MDB_rte_goal_type ends[2];
    int status = MDB_STATUS_SUCCESS;
    for (int k = 0; k < 2 && status == MDB_STATUS_SUCCESS; ++k)
    {
        const bool real = k == 0 ? gap.from_is_end != 0 : gap.to_is_end != 0;
        // A real end of the route keeps its full goal; a cut one gets a goal built from its key.
        if (real)
            ends[k] = st->ends[k];
        else
            status = init_goal_from_seg(st, k == 0 ? gap.from : gap.to, &ends[k]);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::int16_t si = RTE_get_map_cache_idx(&st->maps, ends[0].map_id);
    const std::int16_t di = RTE_get_map_cache_idx(&st->maps, ends[1].map_id);
    init_search_work_areas(st, &ends[0], si, &ends[1], di);
    wa->extra_cnt = static_cast<std::uint16_t>(cfg->extra_iter_limit / 2);
    if (wa->stats != nullptr)
        ++wa->stats->gap_searches;
    // The callback stops the calculation by returning a value whose low byte is 0.
    if (wa->progress_cb != nullptr &&
        (wa->progress_cb(8, nullptr, nullptr, wa->progress, wa->cb_data) & 0xFF) == 0)
        return MDB_STATUS_FAILURE;
    // Each gap gets half of the progress still open, so that some is left for further gaps: from
    // 60 the span is 20 and the limit 80, from 80 the span is 10 and the limit 90.
    wa->progress_span =
        static_cast<std::uint8_t>((100 - std::min<std::uint8_t>(wa->progress, 100)) / 2);
    wa->progress_limit = static_cast<std::uint8_t>(wa->progress + wa->progress_span);
    // Each side seeded at its key goes on from the path the route already has beyond it.
    if (!gap.from_is_end)
        status = init_prev_adjs(wa, &st->x, 0, st->prev_adjs[0], *first, gap.before);
    if (status == MDB_STATUS_SUCCESS && !gap.to_is_end)
        status = init_prev_adjs(wa, &st->x, 1, st->prev_adjs[1], *first, gap.after);
    if (status == MDB_STATUS_SUCCESS)
        status = setup_goal_entries(st, gap.from_is_end ? nullptr : &gap.from,
                                    gap.to_is_end ? nullptr : &gap.to);
    if (status == MDB_STATUS_SUCCESS)
        status = RTE_calc_route(wa);
    // A gap that cannot be closed is reported as a limit and not as a missing route.
    if (status == MDB_STATUS_NOTHING || (status == MDB_STATUS_SUCCESS && wa->sol_cnt == 0))
        return MDB_STATUS_LIMIT;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    AsmPiece_t piece{};
    status = AsmChains(st, route, &piece);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The piece goes between the nodes around the gap.
    RTE_route_node_rec_type* before = AsmRec(wa, gap.before);
    RTE_route_node_rec_type* after = AsmRec(wa, gap.after);
    if (before != nullptr)
    {
        // The piece's first node is the cut node before the gap.
        RTE_route_node_rec_type* dup = piece.head;
        // The existing node is kept because its predecessor links to it. It takes over the
        // duplicate's contents and successor, including the onward link that a cut chain's tail
        // lacks.
        before->node = dup->node;
        before->next = dup->next;
        // In a piece of one node the tail is the duplicate too, so it has to move before that
        // block is freed.
        if (piece.tail == dup)
            piece.tail = before;
        mdb_blk_heap_free(&wa->heap, dup);
        --route->node_count;
        piece.head = before;
    }
    else
        *first = piece.head;
    if (after != nullptr)
    {
        // The piece's last node is the cut node after the gap.
        RTE_route_node_rec_type* pred = nullptr;
        // The list is linked one way only, so the node before the tail is found by walking from
        // the head; a piece of one node has none.
        for (RTE_route_node_rec_type* rec = piece.head; rec != piece.tail;
             rec = AsmRec(wa, rec->next))
            pred = rec;
        if (pred == nullptr)
        {
            // A piece of one node: that node is both cut nodes.
            piece.tail->node.flags = after->node.flags;
            mdb_rte_node_set_link_id(&piece.tail->node, mdb_rte_node_link_id(&after->node));
            piece.tail->next = after->next;
            if (*first == after)
                *first = piece.tail;
            mdb_blk_heap_free(&wa->heap, after);
        }
        else
        {
            // The node after the gap already has its onward link and attributes, so it stays and
            // the piece's own tail is freed.
            pred->next = rte_entry_offset(wa->heap.buffer, after);
            mdb_blk_heap_free(&wa->heap, piece.tail);
            piece.tail = pred;
        }
        --route->node_count;
    }
    return AsmPushGaps(st, piece, gap, stack);
}
} // namespace

// Needs a solution whose labels are still in the closed lists, and uses those labels up. The
// caller's first is null until everything has succeeded, and the nodes it then leads to lie in the
// work area's heap.
int rte_assemble_route(RTE_route_state_type* st, MDB_rte_type* route,
                       RTE_route_node_rec_type** first)
{
    RTE_wa_type* wa = &st->wa;
    const MDB_rte_cfg_type* cfg = wa->cfg;
    *first = nullptr;
    // 1. Times at the user's speeds; the header's counters.
    for (int c = 0; c < 8; ++c)
        if (cfg->user_speed[c] != 0)
        {
            // User speeds are tenths of a metre per second: 250 gives (250 + 5) / 10 = 25 and a
            // time factor of 10240 / 250 = 40, in 1024ths of a second per metre. A speed of 0
            // leaves the category as it was.
            st->speed_dms[c] = cfg->user_speed[c];
            st->cost.speed_ms[c] = static_cast<std::uint16_t>((cfg->user_speed[c] + 5) / 10);
            st->cost.time_factor[c] = static_cast<std::uint16_t>(10240 / cfg->user_speed[c]);
        }
    // The restriction look-ups are handed only st->restr, so the money state has to be hooked in
    // before the chains are charged.
    st->restr.money = st->money;
    // The chains and splices only step this count up and down, so it has to start at 0.
    route->node_count = 0;
    route->map_change_count = 0;
    route->mnv_count = 0;
    route->start_jump = route->dest_jump = 0;
    route->length = route->time = route->fuel = 0;
    route->first_time_cost = route->first_length = route->first_time = route->first_fuel = 0;

    // 2.-6. The chains of the search; what frontier pruning cut from them is searched again,
    // gap by gap.
    AsmPiece_t piece{};
    int status = AsmChains(st, route, &piece);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RTE_route_node_rec_type* head = piece.head;
    std::uint32_t stack = 0;
    // The whole route serves as the outer stretch, with real ends and no nodes around it. Without
    // cuts nothing is pushed and the loop does not run.
    _mdb_rte_gap_stack_entry_t whole{};
    whole.from_is_end = whole.to_is_end = 1;
    status = AsmPushGaps(st, piece, whole, &stack);
    while (status == MDB_STATUS_SUCCESS && stack != 0)
    {
        auto* g = static_cast<_mdb_rte_gap_stack_entry_t*>(rte_entry_at(wa->heap.buffer, stack));
        // Copied out because the block is freed before the search, which uses the same heap and
        // may push new gaps on this stack.
        const _mdb_rte_gap_stack_entry_t gap = *g;
        stack = g->next;
        mdb_blk_heap_free(&wa->heap, g);
        status = AsmSearchGap(st, route, gap, &head, &stack);
    }
    // The steps recorded around the last gap must not be taken for those of a later search.
    st->x.prev_cnt[0] = st->x.prev_cnt[1] = 0;
    if (stack != 0 || status != MDB_STATUS_SUCCESS)
        return status == MDB_STATUS_SUCCESS ? MDB_STATUS_LIMIT : status;
    if (wa->stats != nullptr && wa->stats->gap_searches != 0)
        init_search_work_areas(st, &st->ends[0], st->end_idx[0], &st->ends[1], st->end_idx[1]);
    const MDB_rte_goal_type* start = &st->ends[0];
    const MDB_rte_goal_type* dest = &st->ends[1];

    // 7. and 8. The end points' partial links; the route's length.
    std::uint32_t metres = 0, time = 0, fuel = 0;
    // The start's partial link has no route node of its own, so its figures go into the header.
    // The head's flags stay as they are, since AsmPartial changes them only at the destination.
    status = AsmPartial(st, start, mdb_rte_node_ofs(&head->node), false, &metres, &time, &fuel,
                        &head->node.flags);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    route->first_length = metres;
    route->first_time = route->first_time_cost = time;
    route->first_fuel = fuel;
    route->length += metres;
    route->time += time;
    route->fuel += fuel;
    RTE_route_node_rec_type* last = head;
    for (RTE_route_node_rec_type* rec = head; rec != nullptr; rec = AsmRec(wa, rec->next))
    {
        last = rec;
        // The last node is left out because its length is filled in only afterwards. A first part
        // of 120, links of 300 and 180 and a last part of 50 add up to 650.
        if (rec->next != 0)
            route->length += rec->node.length;
    }
    status = AsmPartial(st, dest, mdb_rte_node_ofs(&last->node), true, &last->node.length,
                        &last->node.time, &last->node.fuel, &last->node.flags);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    last->node.hist_delta = 0;
    route->length += last->node.length;
    // Only the two partial links add time and fuel in this function; the links between them add
    // length alone.
    route->time += last->node.time;
    route->fuel += last->node.fuel;
    // 9. The base-map jumps.
    if (cfg->use_bmap_jumps != 0)
    {
        route->start_jump = static_cast<std::uint8_t>(start->flags >> 27 & 1);
        route->dest_jump = static_cast<std::uint8_t>(dest->flags >> 27 & 1);
    }
    *first = head;
    return MDB_STATUS_SUCCESS;
}
