#include "UNT/MDB/route/mdb_RteExpand.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteAdj.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteDetour.h"
#include "UNT/MDB/route/mdb_RteStepCost.h"
#include "UNT/MDB/route/mdb_RteStraight.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint8_t kExpPedestrian = 4, kExpBicycle = 5, kExpTruck = 6;
constexpr std::uint8_t kExpEdgeNode = 0x08;
// The extended information's mark of a junction with traffic lights (ext_byte2 bit 1).
constexpr std::uint8_t kExpControlled = 0x02;
constexpr std::uint32_t kExpShortLink = 30;
constexpr std::uint8_t kExpRoundabout = 12;
constexpr std::uint8_t kExpProgressNew = 0, kExpProgressEdge = 4, kExpProgressEdgeNone = 5,
                       kExpProgressDyn = 10;

std::uint8_t ExpRoadClass(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 28 & 7);
}
std::uint8_t ExpLevel(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->adj_flags >> 11 & 7);
}
std::uint8_t ExpClass(const MDB_adj_node_info_type* a)
{
    return std::max(ExpLevel(a), ExpRoadClass(a));
}
std::uint8_t ExpLinkClass(const MDB_adj_node_info_type* a)
{
    return static_cast<std::uint8_t>(a->link_attr >> 10 & 0x1F);
}
std::uint32_t ExpLinkId(const MDB_adj_node_info_type* a)
{
    return a->link_ref == 0xFFFFFFFFu ? RTE_NO_ADJ : a->link_ref & RTE_NO_ADJ;
}
std::uint32_t ExpShift(const RTE_expand_search_type* x)
{
    return x->wa->node_id_shift != 0 ? x->wa->node_id_shift : 24;
}

void ExpLogReject(const RTE_expand_search_type* x, const MDB_adj_node_info_type* adj,
                  std::uint8_t reason)
{
    const MDB_route_log_wa_type* log = x->wa->log;
    if (log == nullptr || log->log == nullptr || (log->enabled & RTE_LOG_REJECTIONS) == 0)
        return;
    std::uint8_t rec[gcMdbAdjLogSize];
    mdb_rte_log_adj(adj, rec);
    (void)log->log(reason, rec, gcMdbAdjLogSize);
}

void ExpLogCut(const RTE_expand_search_type* x, std::uint32_t node_id)
{
    const MDB_route_log_wa_type* log = x->wa->log;
    if (log == nullptr || log->log == nullptr || (log->enabled & RTE_LOG_REJECTIONS) == 0)
        return;
    const std::uint8_t rec[4] = {
        static_cast<std::uint8_t>(node_id), static_cast<std::uint8_t>(node_id >> 8),
        static_cast<std::uint8_t>(node_id >> 16), static_cast<std::uint8_t>(node_id >> 24)};
    (void)log->log(RTE_LOG_ADJS_CUT, rec, sizeof rec);
}

int ExpProgress(const RTE_expand_search_type* x, std::uint8_t kind, std::uint32_t node_id,
                const std::uint32_t* node_id2)
{
    if (x->progress_cb == nullptr || x->cfg->quiet_progress != 0)
        return 0;
    return rte_update_progress(x->progress_cb, x->cb_data, x->progress, kind, x->wa->map_cache,
                               static_cast<std::uint8_t>(ExpShift(x)), node_id, node_id2);
}

void ExpFree(RTE_wa_type* wa, RTE_srch_wa_type* s, RTE_olist_entry_tag* n)
{
    --s->olist_cnt;
    mdb_blk_heap_free(&wa->heap, n);
}

// The settled label of a key in the direction's closed list or, in gap re-search mode, in the
// snapshot of the direction searched again.
RTE_clist_entry_tag* ExpSettled(RTE_expand_search_type* x, RTE_srch_wa_type* s,
                                const RTE_seg_id_type& key)
{
    RTE_clist_entry_tag* found = RTE_clist_find_seg(x->wa, s, key);
    if (found != nullptr || x->gap_srch == nullptr)
        return found;
    RTE_seg_id_type k = key;
    if (x->gap_srch != s)
        std::swap(k.node_id, k.prev_node_id);
    return RTE_clist_find_seg_in_lists(x->wa, x->gap_srch, x->gap_srch->clist_prev, k);
}

// The fixed scratch of one node's turn restrictions.
struct ExpRestr_t
{
    std::uint32_t extra[RTE_EXPAND_MAX_ADJS];
    std::uint8_t zone[RTE_EXPAND_MAX_ADJS], group[RTE_EXPAND_MAX_ADJS], kind30[RTE_EXPAND_MAX_ADJS];
};
} // namespace

void rte_expand_access(const RTE_expand_search_type* x, const RTE_srch_wa_type* s,
                       const RTE_olist_entry_tag* e, const MDB_rte_nod_wa_type* nod,
                       const scposn_type* node_posn, const MDB_adj_node_info_type* adj,
                       RTE_expand_adj_type* data)
{
    const MDB_rte_cfg_type* cfg = x->cfg;
    const std::uint16_t mask = nod->nod.ext_value26;
    const std::uint16_t w = rte_adj_access_word(adj);
    data->access = RTE_ACCESS_OPEN;
    data->penalty = 0;
    data->truck_exception = 0;
    if (mdb_is_access_flag_set(cfg->vehicle, w, mask) != 0 &&
        !(cfg->avoid_carpool == 0 &&
          ((w & mask) == (mask & 0xFDF5) || (w & mask) == (mask & 0xFDF1))))
    {
        std::uint32_t least = RTE_COST_FORBIDDEN;
        for (std::uint8_t i = 0; i < 12; ++i)
            if (mdb_is_access_flag_set(i, w, mask) == 0)
                least = std::min(least, cfg->access_cost[i]);
        data->access = least == RTE_COST_FORBIDDEN ? RTE_ACCESS_FORBIDDEN : RTE_ACCESS_PENALISED;
        data->penalty = least;
        if (data->access == RTE_ACCESS_FORBIDDEN && cfg->vehicle == kExpTruck &&
            nod->min_safe_truck_level != 1 && (w & 0x40) != 0 && (w & 0x100) == 0 &&
            rte_octagonal_distance(x->cos_lat, node_posn, &x->dest_posn) < cfg->near_dest_dist)
        {
            data->access = RTE_ACCESS_OPEN;
            data->penalty = 0;
            data->truck_exception = 1;
        }
    }
    if (cfg->vehicle == kExpTruck && cfg->group_rule != 0)
    {
        const bool marked = (adj->adj_bits & 1) != 0;
        const bool e_marked = (e->flags & RTE_OFLAG_GROUP_MARK) != 0;
        if (marked)
        {
            data->access = RTE_ACCESS_OPEN;
            data->penalty = 0;
        }
        const bool forward = s == &x->wa->fwd;
        if (data->access != RTE_ACCESS_FORBIDDEN &&
            ((forward && marked && !e_marked) || (!forward && !marked && e_marked)))
        {
            data->access = RTE_ACCESS_PENALISED;
            data->penalty = cfg->group_entry_cost;
        }
    }
}

int rte_olist_expand_root(RTE_expand_search_type* x, RTE_srch_wa_type* s)
{
    RTE_wa_type* wa = x->wa;
    const MDB_rte_cfg_type* cfg = x->cfg;
    std::uint8_t* base = wa->heap.buffer;
    const bool forward = s == &wa->fwd;
    const std::uint8_t side = forward ? 0 : 1;
    const std::uint32_t shift = ExpShift(x);

    // Stage 1: the node.
    RTE_olist_entry_tag* e = RTE_open_list_root(&s->olist);
    if (e == nullptr)
        return MDB_STATUS_NOTHING;
    wa->pref.pref_done = 0;
    e->rte_lvl = rte_routing_level_controller_get_routing_level_for_node(&s->lvl_ctrl, e);
    std::uint8_t lvl = std::min(e->rte_lvl, cfg->max_level);
    std::uint64_t descent = 0xFFFFFFFFu;
    if ((cfg->vehicle == kExpPedestrian || cfg->vehicle == kExpBicycle ||
         cfg->road_class_pref[2] == 255 || cfg->road_class_pref[3] == 255) &&
        lvl == cfg->max_level && lvl > 0)
    {
        const std::uint64_t f = std::uint64_t{e->base.cost} + e->estimate;
        descent = f + f / std::max<std::uint8_t>(cfg->lvl_slack, 1) + 1;
        --lvl;
    }
    s->max_rte_lvl = std::max(s->max_rte_lvl, lvl);
    const auto map_idx = static_cast<std::int16_t>(rte_node_map(e->base.node_id, shift));
    const bool fast_bmap =
        rte_oflag_speed_cat(e->flags) > 4 && x->bmap_idx >= 0 && map_idx == x->bmap_idx;
    MDB_rte_nod_wa_type* nod = RTE_get_map(wa, map_idx, true);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;

    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = rte_node_in_map(e->base.node_id, shift);
    int read_status = RTE_get_node_info(nod, &block, &info, wa->node_access);
    const scposn_type node_posn{info.lat, info.lon};
    if (read_status == MDB_STATUS_SUCCESS && cfg->track_first != nullptr && cfg->track_limit != 0 &&
        rte_get_trk_cost(x->cost, &node_posn) > cfg->track_limit)
    {
        e->base.set_list_state(RTE_LIST_CLOSED);
        return rte_clist_close_root(wa, s, e);
    }
    std::uint32_t count = 0, list_end = 0;
    MDB_rte_node_ext_info_type ext{};
    if (read_status == MDB_STATUS_SUCCESS)
    {
        read_status =
            RTE_get_node_adj_list(nod, wa->node_access, &info, &block, lvl, x->adjs,
                                  RTE_EXPAND_OWN_ADJS, &count, &list_end, nullptr, nullptr, 0);
        if (read_status == MDB_STATUS_LIMIT)
        {
            ExpLogCut(x, e->base.node_id);
            count = RTE_EXPAND_OWN_ADJS;
            read_status = MDB_STATUS_SUCCESS;
        }
        else if (read_status == MDB_STATUS_NOTHING)
            read_status = MDB_STATUS_SUCCESS;
        if (read_status == MDB_STATUS_SUCCESS && x->traffic_ctrl_on != 0)
            (void)MDB_rte_get_node_ext_info_frmt2(nod, info.node_id, &block, &info, &ext,
                                                  &list_end);
    }
    if (read_status != MDB_STATUS_SUCCESS)
        count = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        x->adj_data[i] = RTE_expand_adj_type{};
        x->adj_data[i].detour = RTE_is_adj_avoid_detour(x, &x->adjs[i]);
    }
    // Avoid-detour roads first, each in its order.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (x->adj_data[i].detour != 0)
            continue;
        for (std::uint32_t k = i + 1; k < count; ++k)
            if (x->adj_data[k].detour != 0)
            {
                std::swap(x->adjs[i], x->adjs[k]);
                std::swap(x->adj_data[i], x->adj_data[k]);
                break;
            }
    }
    if (read_status == MDB_STATUS_SUCCESS)
        rte_assign_adj_speeds_from_speed_cat_lmt(x->adjs, count, cfg->speed);

    // The arrival.
    const MDB_adj_node_info_type* back = nullptr;
    MDB_adj_node_info_type parent_adj{};
    const std::uint8_t e_dir = (e->flags & RTE_OFLAG_LINK_DIR) != 0 ? 1 : 0;
    for (std::uint32_t i = 0; i < count && back == nullptr; ++i)
        if (ExpLinkId(&x->adjs[i]) == e->base.adj_id() &&
            ((x->adjs[i].adj_flags >> 2) & 1) != e_dir)
            back = &x->adjs[i];
    bool arrival_known = back != nullptr;
    std::uint8_t heading_in = back != nullptr ? static_cast<std::uint8_t>(back->bearing - 128) : 0;
    std::uint16_t arrival_access = back != nullptr ? rte_adj_access_word(back) : 0;
    const auto* parent =
        static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(base, e->base.parent));
    const bool crossed_edge =
        parent != nullptr && !rte_same_map(parent->node_id, e->base.node_id, shift);
    if (!arrival_known && crossed_edge && (info.node_flags & kExpEdgeNode) != 0)
    {
        const auto pidx = static_cast<std::int16_t>(rte_node_map(parent->node_id, shift));
        MDB_rte_nod_wa_type* pnod = RTE_get_map(wa, pidx, true);
        if (pnod != nullptr && RTE_get_node_adjacency_along_link(
                                   wa->node_access, pnod, rte_node_in_map(parent->node_id, shift),
                                   e->base.adj_id(), e_dir, &parent_adj) == 0)
        {
            arrival_known = true;
            heading_in = parent_adj.bearing;
            arrival_access = rte_adj_access_word(&parent_adj);
        }
    }

    // Turn restrictions, and the level controller learns from the node.
    ExpRestr_t restr{};
    if (count > 0)
    {
        const int st =
            rte_apply_turn_restrictions(x->restr, e, nod, x->adjs, count, &info, &block,
                                        back != nullptr ? back->node_id : RTE_NO_NODE, list_end,
                                        restr.extra, 1, restr.zone, restr.group, restr.kind30);
        if (st != MDB_STATUS_SUCCESS)
            return st;
    }
    for (std::uint32_t i = 0; i < count; ++i)
    {
        x->adj_data[i].extra = restr.extra[i];
        x->adj_data[i].zone = restr.zone[i];
        x->adj_data[i].group = restr.group[i];
        x->adj_data[i].kind30 = restr.kind30[i];
    }
    rte_routing_level_controller_notify_of_closing_node(&s->lvl_ctrl, e, &info, x->adjs, count);

    // Dynamic speeds, node controls.
    if (x->dyn != nullptr && x->dyn->callback != nullptr &&
        (cfg->calc_mode == 1 || cfg->calc_mode == 2))
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint32_t dyn_cost = 0;
            bool changed = false;
            (void)rte_apply_dynamic_speed_to_adj(x->dyn, nod, info.node_id, nullptr, nullptr,
                                                 forward ? 0 : 1, &x->adjs[i], &dyn_cost, &changed);
            x->adj_data[i].dyn = changed ? 1 : 0;
        }
    if (x->traffic_ctrl_on != 0 && (ext.ext_byte2 & kExpControlled) != 0 &&
        !(back != nullptr && back->dist < kExpShortLink))
        for (std::uint32_t i = 0; i < count; ++i)
            x->adj_data[i].ctrl = 1;

    // The continuation across a map edge.
    x->own_cnt = count;
    std::uint32_t total = count;
    bool to_jumps = false;
    x->appended_idx = -1;
    if (read_status == MDB_STATUS_SUCCESS && (info.node_flags & kExpEdgeNode) != 0 &&
        !crossed_edge && x->multi != nullptr)
    {
        std::uint32_t n = 0;
        std::int16_t nidx = -1;
        const int st = rte_get_multi_map_adjacency(
            x->multi, side, &x->adjs[count], RTE_EXPAND_MAX_ADJS - count, &info,
            rte_oflag_road_class(e->flags), lvl, map_idx, &n, &nidx, heading_in, arrival_known);
        if (st == MDB_STATUS_SUCCESS && n > 0)
        {
            x->appended_idx = nidx;
            to_jumps = x->bmap_idx >= 0 && nidx == x->bmap_idx;
            bool drop = false;
            if (to_jumps && back != nullptr)
                for (std::uint32_t i = 0; i < count && !drop; ++i)
                {
                    const MDB_adj_node_info_type& a = x->adjs[i];
                    if (&a == back)
                        continue;
                    const std::uint8_t turn = static_cast<std::uint8_t>(a.bearing - heading_in);
                    drop = turn <= 32 || turn >= 224 || ExpLinkId(&a) == ExpLinkId(back);
                }
            if (!drop)
            {
                for (std::uint32_t i = count; i < count + n; ++i)
                {
                    MDB_adj_node_info_type& a = x->adjs[i];
                    a.bearing = heading_in;
                    a.adj_flags = (a.adj_flags & ~(0x3FFu << 17)) |
                                  std::uint32_t{arrival_access & 0x3FFu} << 17;
                    a.link_attr2 = static_cast<std::uint16_t>((a.link_attr2 & ~0x3Fu) |
                                                              (arrival_access >> 10 & 0x3F));
                    x->adj_data[i] = RTE_expand_adj_type{};
                    x->adj_data[i].group = (e->flags & RTE_OFLAG_RESTR_GROUP) != 0 ? 1 : 0;
                    x->adj_data[i].detour = RTE_is_adj_avoid_detour(x, &a);
                }
                total = count + n;
            }
            const std::uint32_t other = x->adjs[count].node_id | static_cast<std::uint32_t>(nidx)
                                                                     << shift;
            const int p = ExpProgress(x, kExpProgressEdge, e->base.node_id, &other);
            if (p != 0)
                return p;
        }
        else if (ExpProgress(x, kExpProgressEdgeNone, e->base.node_id, nullptr) != 0)
            return 1;
    }
    x->adj_cnt = total;

    // Following the start road: one adjacency only.
    std::uint32_t first = 0, last = total;
    if (forward && x->follow_dist > 0)
    {
        std::uint32_t chosen = RTE_EXPAND_MAX_ADJS;
        if (total > count)
            chosen = count;
        else if (count == 1)
            chosen = 0;
        else if (x->follow_wa != nullptr && count > 0)
        {
            std::uint32_t out = 0;
            const std::uint32_t incoming =
                back != nullptr ? static_cast<std::uint32_t>(back - x->adjs) : 0xFFFFFFFFu;
            if (MDB_find_straight_adj(x->follow_wa, x->adjs, count, x->follow_scratch, incoming,
                                      &out, 0) != 0 &&
                out < count)
                chosen = out;
        }
        if (chosen == RTE_EXPAND_MAX_ADJS)
            x->follow_dist = 0;
        else
        {
            first = chosen;
            last = chosen + 1;
        }
    }

    // The class offered along the path.
    std::uint8_t node_max_class = 0;
    for (std::uint32_t i = 0; i < total; ++i)
        node_max_class = std::max(node_max_class, ExpClass(&x->adjs[i]));
    const std::uint8_t max_class = std::max(rte_oflag_max_class(e->flags), node_max_class);

    const std::uint8_t cat_e = rte_label_category(nod, e);
    int deferred = read_status;
    for (std::uint32_t j = first; j < last; ++j)
    {
        MDB_adj_node_info_type* adj = &x->adjs[j];
        RTE_expand_adj_type* data = &x->adj_data[j];
        const bool appended = j >= count;
        MDB_rte_nod_wa_type* anod = appended ? RTE_get_map(wa, x->appended_idx, true) : nod;
        if (anod == nullptr)
            return MDB_STATUS_FAILURE;
        const std::uint32_t lf = adj->adj_flags;
        const bool exempt = (adj->link_attr2 & 0x1000) != 0;
        const std::uint8_t lclass = ExpLinkClass(adj);

        // Stage 2: the filters.
        if (adj == back && cfg->allow_u_turns == 0 && !fast_bmap)
        {
            ExpLogReject(x, adj, RTE_REJECT_U_TURN);
            continue;
        }
        if (adj->node_id == RTE_NO_NODE)
        {
            ExpLogReject(x, adj, RTE_REJECT_NO_NODE);
            continue;
        }
        if (data->extra == RTE_COST_FORBIDDEN)
            continue;
        if (cfg->use_bmap_jumps != 0 && (anod->nod.flags >> 22 & 1) != 0 &&
            (adj->link_attr & 0x80) != 0 && s->bmap_links_barred != 0)
        {
            ExpLogReject(x, adj, RTE_REJECT_BMAP_LINK);
            continue;
        }
        rte_expand_access(x, s, e, anod, &node_posn, adj, data);
        if ((lclass <= 14 && cfg->link_avoid[1 + lclass] == 255 && !exempt) ||
            (cfg->link_avoid[0] == 255 && (adj->link_attr2 & 0x40) != 0) ||
            (cfg->link_avoid[16 + (lf >> 3 & 3)] == 255 && !exempt) ||
            (cfg->link_avoid[19] == 255 && (adj->link_attr & 0x10) != 0 && !exempt))
            continue;
        const std::uint8_t cat_a = rte_adj_category(anod, adj);
        if (cat_a != cat_e && cfg->road_class_pref[cat_a] == 255 && !exempt)
        {
            ExpLogReject(x, adj, RTE_REJECT_CATEGORY);
            continue;
        }
        if (s->usable_seen != 0 && data->access == RTE_ACCESS_FORBIDDEN)
        {
            ExpLogReject(x, adj, RTE_REJECT_ACCESS);
            continue;
        }
        const bool zone_vehicle = cfg->vehicle == 0 || cfg->vehicle == 6 || cfg->vehicle == 10;
        if (zone_vehicle && (e->flags & RTE_OFLAG_ACCESS_ZONE) == 0 && (lf >> 24 & 1) != 0)
            continue;
        if (cfg->toll_factor == 255 && (lf >> 27 & 1) != 0 && !exempt)
        {
            ExpLogReject(x, adj, RTE_REJECT_TOLL);
            continue;
        }
        if (cfg->strict_mode != 0 && (lclass == 11 || lclass == 13) && !exempt)
        {
            ExpLogReject(x, adj, RTE_REJECT_FERRY);
            continue;
        }
        if ((adj->link_attr & 0x8000) != 0 && cfg->flagged_link_factor == 255)
            continue;
        if (cfg->vehicle != kExpPedestrian &&
            ((forward && (lf & 2) != 0) || (!forward && (lf & 1) != 0)))
        {
            ExpLogReject(x, adj, RTE_REJECT_ONE_WAY);
            continue;
        }
        const std::uint32_t target =
            adj->node_id | static_cast<std::uint32_t>(appended ? x->appended_idx : map_idx)
                               << shift;
        const RTE_seg_id_type key{target, e->base.node_id, ExpLinkId(adj)};
        RTE_clist_entry_tag* settled = ExpSettled(x, s, key);
        if (settled != nullptr && (settled->base.cost <= e->base.cost || x->gap_srch != nullptr))
            continue;
        if (rte_detour_depth(&e->base) != 0 && data->detour != 0)
        {
            std::uint8_t avoidable = 0;
            scposn_type far{};
            rte_estimate_position(x->factor, &node_posn, adj->straight_bearing, adj->dist, &far);
            const int st = rte_is_avoidable_detour(
                x, side, e, adj, appended ? x->appended_idx : map_idx, &far, &avoidable);
            if (st != MDB_STATUS_SUCCESS)
                return st;
            if (avoidable != 0)
                continue;
        }

        // Stage 3: the step cost.
        RTE_olist_entry_tag* n = rte_alloc_olist_entry(wa, s);
        if (n == nullptr)
            return MDB_STATUS_LIMIT;
        RTE_step_ctx_type c{};
        c.e = e;
        c.nod = nod;
        c.adj_nod = anod;
        c.node = &info;
        c.forward = forward;
        c.appended = appended;
        c.back = back;
        c.heading_in = heading_in;
        c.edge_node = (info.node_flags & kExpEdgeNode) != 0;
        c.fast_bmap_label = fast_bmap;
        c.node_max_class = node_max_class;
        c.own = x->adjs;
        c.own_count = count;
        c.slot = j;
        c.arrival_known = arrival_known;
        RTE_step_out_type step{};
        rte_step_cost(x, s, &c, adj, data, &step);
        if (step.status != 0 && deferred == 0)
            deferred = step.status;
        if (step.reject != RTE_STEP_TAKEN)
        {
            if (step.reject != RTE_STEP_DROPPED)
                ExpLogReject(x, adj, step.reject);
            ExpFree(wa, s, n);
            continue;
        }

        // Stage 4: the new label (key, state and flags first).
        n->base.node_id = target;
        n->base.parent = rte_entry_offset(base, e);
        n->base.adj_word = ExpLinkId(adj);
        n->base.cost = step.cost;
        n->base.elev = step.elev;
        const std::uint32_t gen = std::min<std::uint32_t>(
            ((e->base.state >> 12 & 0xFu) + 1) % std::max<std::uint8_t>(cfg->gen_modulo, 1), 15);
        n->base.state = static_cast<std::uint16_t>((forward ? 0 : 1u << 6) |
                                                   std::uint32_t{lvl} << 9 | gen << 12);
        std::uint32_t flags = ExpClass(adj);
        if (forward)
            flags |= RTE_OFLAG_FORWARD;
        if (step.preferred != 0)
            flags |= RTE_OFLAG_PREFERRED;
        if (data->detour != 0)
            flags |= RTE_OFLAG_AVOID_DETOUR;
        if ((adj->link_attr & 0x20) != 0)
            flags |= RTE_OFLAG_CAT3;
        if (lclass == 8)
            flags |= RTE_OFLAG_KIND8;
        if (data->group != 0)
            flags |= RTE_OFLAG_RESTR_GROUP;
        if (appended ? (e->flags & RTE_OFLAG_GROUP_MARK) != 0 : (adj->adj_bits & 1) != 0)
            flags |= RTE_OFLAG_GROUP_MARK;
        std::uint8_t speed_cat = static_cast<std::uint8_t>(lf >> 14 & 7);
        std::uint8_t sub = static_cast<std::uint8_t>(adj->link_attr & 7);
        bool mph = (adj->link_attr & 8) != 0;
        if ((adj->link_attr & 0x80) != 0 && (anod->nod.flags >> 22 & 1) != 0)
        {
            speed_cat = rte_oflag_speed_cat(e->flags);
            sub = rte_oflag_sub_limit(e->flags);
            mph = (e->flags & RTE_OFLAG_UNIT_MPH) != 0;
        }
        flags |= std::uint32_t{speed_cat} << 5 | std::uint32_t{sub} << 12 |
                 (mph ? RTE_OFLAG_UNIT_MPH : 0u);
        if ((lf & 4) != 0)
            flags |= RTE_OFLAG_LINK_DIR;
        if (data->zone == 1)
            flags |= RTE_OFLAG_ZONE_MARK;
        if (zone_vehicle && (lf >> 24 & 1) != 0)
            flags |= RTE_OFLAG_ACCESS_ZONE;
        flags |= std::uint32_t{max_class} << 19;
        std::uint32_t short_len = kExpShortLink;
        if (cfg->truck != 0 && cfg->truck_length >= 1500)
            short_len = cfg->truck_length / 50u;
        if (adj->dist < short_len && lclass != kExpRoundabout &&
            !(back != nullptr && ExpLinkClass(back) == kExpRoundabout))
            flags |= RTE_OFLAG_SHORT_LINK;
        n->flags = flags;
        rte_set_avoid_detour_depth(x, e, n, e->base.adj_id());

        // Stage 5.1: over a settled label it improves.
        if (settled != nullptr)
        {
            if (n->base.cost >= settled->base.cost)
            {
                ExpFree(wa, s, n);
                continue;
            }
            RTE_clist_entry_tag* closed = rte_alloc_closed_entry_aggressively(wa);
            settled = ExpSettled(x, s, key);
            if (settled != nullptr)
            {
                if (closed == nullptr)
                {
                    ExpFree(wa, s, n);
                    return MDB_STATUS_LIMIT;
                }
                closed->base = n->base;
                closed->base.first_child = closed->base.next_sibling = 0;
                closed->base.set_list_state(n->base.state >> 12 == 0 ? RTE_LIST_CHECKPOINT
                                                                     : RTE_LIST_CLOSED);
                ExpFree(wa, s, n);
                closed = rte_replace_closed_entry(wa, s, settled, closed);
                if (closed != nullptr)
                {
                    rte_link_child(base, &closed->base);
                    rte_child_cnt_incr(&e->base);
                }
                continue;
            }
            if (closed != nullptr)
                rte_free_closed_entry(wa, closed);
        }

        // The estimate.
        const std::uint32_t oct = rte_octagonal_distance(
            x->cos_lat, &step.far, s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
        std::uint64_t h = std::uint64_t{oct} + step.track;
        if (x->trail != nullptr && cfg->trail_db != nullptr && cfg->trail_divisor != 0)
            h = 0;
        else if (cfg->calc_mode == 2)
            h *= cfg->fuel_factor;
        else if (cfg->calc_mode == 1)
        {
            h = (h * x->est_time_factor + 512) / 1024;
            if (wa->use_ppd_heuristic != 0 && e->rte_lvl > 0)
                h = std::max<std::uint64_t>(
                    h, MDB_ppd_heuristic(&step.far, forward ? 0 : 1, &wa->ppd, nullptr));
        }
        n->estimate = static_cast<std::uint32_t>(std::min<std::uint64_t>(h, 0xFFFFFFFFu));
        if (!appended)
            n->in_turn = static_cast<std::uint8_t>(forward ? adj->bearing - heading_in
                                                           : heading_in - adj->bearing);
        else
            n->in_turn = e->in_turn;
        if (!arrival_known && !appended)
            n->in_turn = 0;
        if (s->usable_seen == 0 && !appended)
        {
            if (data->access != RTE_ACCESS_FORBIDDEN)
                s->usable_seen = 1;
            else
            {
                n->flags |= RTE_OFLAG_NO_ESTIMATE;
                s->unusable_pending = 1;
            }
        }
        if (cfg->use_bmap_jumps != 0 &&
            !((adj->link_attr & 0x80) != 0 && (anod->nod.flags >> 22 & 1) != 0))
            s->bmap_links_barred = 1;
        if (forward && x->follow_dist > 0)
        {
            x->follow_dist -= std::min(adj->dist, x->follow_dist);
            if (wa->stats != nullptr)
            {
                wa->stats->follow_map_id = anod->map_id;
                wa->stats->follow_link = adj->link_ref;
                wa->stats->follow_node_from = info.node_id;
                wa->stats->follow_node_to = adj->node_id;
            }
            if (x->follow_node_cnt < RTE_FOLLOW_NODES)
                x->follow_nodes[x->follow_node_cnt++] = e->base.node_id;
            const MDB_rte_goal_type* goal = s->goal;
            if (goal != nullptr && goal->map_id == anod->map_id &&
                (adj->node_id == goal->node1 || adj->node_id == goal->node2))
            {
                x->follow_dist = 0;
                x->follow_node_cnt = 0;
            }
        }
        if (e->rte_lvl != lvl && ExpClass(adj) < e->rte_lvl &&
            descent < std::uint64_t{n->estimate} + n->base.cost)
        {
            ExpFree(wa, s, n);
            continue;
        }

        // Stage 5.2: the jump list; 5.3: the open list.
        if (to_jumps && appended && s->jumps_released == 0 && s->jump_list != nullptr)
        {
            rte_link_child(base, &n->base);
            rte_child_cnt_incr(&e->base);
            s->jump_list[s->jump_cnt++] = rte_entry_offset(base, n);
            if (s->jump_cnt >= cfg->bmap_jump_slots)
            {
                const int st = rte_add_bmap_jumps_to_open_list(wa, s);
                if (st != MDB_STATUS_SUCCESS)
                    return st;
            }
            continue;
        }
        RTE_olist_entry_tag* in = RTE_olist_add_entry(wa, s, n);
        if (in != n)
        {
            ExpFree(wa, s, n);
            continue;
        }
        rte_child_cnt_incr(&e->base);
        if (data->detour != 0)
            x->detour_best_f = std::min(x->detour_best_f, rte_olist_priority(n));
        int p = ExpProgress(x, kExpProgressNew, n->base.node_id, &e->base.node_id);
        if (p == 0 && data->dyn != 0)
            p = ExpProgress(x, kExpProgressDyn, n->base.node_id, &e->base.node_id);
        if (p != 0)
            return p;
    }

    // Stage 6: closing E.
    std::uint64_t own = rte_octagonal_distance(x->cos_lat, &node_posn,
                                               s->goal != nullptr ? &s->goal->posn : &x->dest_posn);
    if (cfg->calc_mode == 2)
        own *= cfg->fuel_factor;
    else if (cfg->calc_mode == 1)
        own = (own * x->est_time_factor + 512) / 1024;
    if (own < s->best_est)
    {
        s->best_est = static_cast<std::uint32_t>(own);
        s->stall_cnt = 0;
    }
    else if (s->stall_cnt < 255)
        ++s->stall_cnt;
    e->base.set_list_state((e->base.state >> 12) == 0 ? RTE_LIST_CHECKPOINT : RTE_LIST_CLOSED);
    const int closed = rte_clist_close_root(wa, s, e);
    if (closed != MDB_STATUS_SUCCESS)
        return closed;
    if (s->usable_seen != 0 && s->unusable_pending != 0)
    {
        s->unusable_pending = 0;
        // Each estimate-free label leaves the list, and all but the new root go unless the
        // vehicle may use closed links; a label whose priority changes is filed again.
        RTE_olist_entry_tag* root = RTE_open_list_root(&s->olist);
        if (root != nullptr && (root->flags & RTE_OFLAG_NO_ESTIMATE) != 0)
        {
            RTE_open_list_remove(&s->olist, root);
            root->flags &= ~RTE_OFLAG_NO_ESTIMATE;
            root->trp_parent = root->trp_left = root->trp_right = 0;
            (void)RTE_open_list_insert(&s->olist, root);
        }
        const bool drop = cfg->access_cost[cfg->vehicle % 12] == RTE_COST_FORBIDDEN;
        for (bool again = true; again;)
        {
            again = false;
            RTE_open_list_iter it{};
            RTE_open_list_init_iter(&it, &s->olist);
            RTE_open_list_start_iter_least(&it);
            for (RTE_olist_entry_tag* label; (label = RTE_open_list_get_iter(&it)) != nullptr;
                 RTE_open_list_incr_iter(&it))
            {
                if ((label->flags & RTE_OFLAG_NO_ESTIMATE) == 0)
                    continue;
                RTE_open_list_remove(&s->olist, label);
                if (drop)
                {
                    if (auto* p = static_cast<RTE_list_entry_base_tag*>(
                            rte_entry_at(base, label->base.parent)))
                        rte_child_cnt_decr(p);
                    rte_unlink_child(base, &label->base);
                    ExpFree(wa, s, label);
                }
                else
                {
                    label->flags &= ~RTE_OFLAG_NO_ESTIMATE;
                    label->trp_parent = label->trp_left = label->trp_right = 0;
                    (void)RTE_open_list_insert(&s->olist, label);
                }
                again = true;
                break;
            }
        }
    }
    return deferred;
}
