/*
 * Decides whether a path that leaves an avoid-detour road and rejoins it could as well have stayed
 * on it. Labels carry a depth set from their parents, so the depth has to be in place before
 * either check runs. Each check steps back that many links to find the departure point, finds the
 * rejoin point, and hands both to one shared road walk. The two checks differ only in the rejoin
 * point: the expansion takes the far node of a candidate adjacency, while the meeting scans the
 * other side's path. Maps are reached through the work area in x, and the result flag stays 0
 * unless the walk proves a short enough stretch.
 */
#include "UNT/MDB/route/mdb_RteDetour.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"

#include <algorithm>

namespace
{
// Wider than the 24-bit RTE_NO_ADJ on purpose of comparison: a link_id equal to this says that no
// departure was found, while a point taken from a label without an arriving link holds RTE_NO_ADJ
// and still counts as a point.
constexpr std::uint32_t kDetourNone = 0xFFFFFFFFu;
constexpr std::uint8_t kDetourTruck = 6;
// Adjacencies the walk reads at a node.
constexpr std::uint32_t kDetourWalkAdjs = 4;
// The node flag of a map border node.
constexpr std::uint8_t kDetourBorderNode = 0x08;
// Progress kind of a detour found.
constexpr std::uint8_t kDetourProgress = 9;

// Strips the bits above the link id, so that references from adjacencies compare equal to the ids
// kept in labels and points.
std::uint32_t DetourLink(std::uint32_t link_ref)
{
    return link_ref & RTE_NO_ADJ;
}

// The bit position that splits a label's node id into map index and node within the map; a work
// area with no shift set falls back to 24.
std::uint32_t DetourShift(const RTE_expand_search_type* x)
{
    return x->wa->node_id_shift != 0 ? x->wa->node_id_shift : 24;
}

std::uint32_t DetourMapId(const RTE_expand_search_type* x, std::int16_t idx)
{
    const _MDB_rte_map_nod_info_type* r =
        x->wa->map_cache != nullptr ? rte_get_map_cache_node(x->wa->map_cache, idx) : nullptr;
    return r != nullptr ? r->map_id : kDetourNone;
}

// Follows the parent offset into the heap buffer. Callers treat null as the end of the path.
const RTE_list_entry_base_tag* DetourParent(const RTE_expand_search_type* x,
                                            const RTE_list_entry_base_tag* e)
{
    return static_cast<const RTE_list_entry_base_tag*>(rte_entry_at(x->wa->heap.buffer, e->parent));
}

// A point of the path at a label: its node in its map and the link it arrived on.
int DetourPointOfEntry(const RTE_expand_search_type* x, const RTE_list_entry_base_tag* e,
                       path_node_info_type* point)
{
    // A label's node id includes its map's index, whereas points hold the node within the map and
    // the map's id, so the two parts are separated here.
    const std::uint32_t shift = DetourShift(x);
    const auto idx = static_cast<std::int16_t>(rte_node_map(e->node_id, shift));
    point->node_id = rte_node_in_map(e->node_id, shift);
    point->link_id = e->adj_id();
    point->map_id = DetourMapId(x, idx);
    MDB_rte_nod_wa_type* nod = RTE_get_map(x->wa, idx, true);
    // By now the ids are filled but the position is not, so a caller must not use the point after
    // a failure.
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    return get_node_pos(x, nod, point->node_id, &point->posn);
}

// These records differ from labels: they name the map by its id and hold the node already relative
// to that map, so no shift applies.
int DetourPointOfPrev(const RTE_expand_search_type* x, const RTE_prev_adj_type& p,
                      path_node_info_type* point)
{
    point->node_id = p.node_id;
    point->link_id = p.link_id & RTE_NO_ADJ;
    point->map_id = p.map_id;
    MDB_rte_nod_wa_type* nod =
        x->wa->map_cache != nullptr
            ? rte_get_map_by_id(x->wa->map_cache, p.map_id, true, x->wa->stats)
            : nullptr;
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    return get_node_pos(x, nod, p.node_id, &point->posn);
}

// Where an adjacency leads from a node: along its straight bearing over its straight length.
void DetourFarEnd(const RTE_expand_search_type* x, const scposn_type* from,
                  const MDB_adj_node_info_type* adj, scposn_type* out)
{
    std::uint32_t d = adj->dist;
    // With bit 31 set the distance is scaled by straightness in 256ths: 1000 m with a straightness
    // of 128 gives 500 m. The product is formed in 64 bits so that a long link cannot wrap.
    if (adj->adj_flags >> 31 != 0)
        d = static_cast<std::uint32_t>(std::uint64_t{d} * adj->straightness / 256);
    rte_estimate_position(x->factor, from, adj->straight_bearing, d, out);
}

// The link is open to the activity and its cost is not prohibited.
bool DetourUsable(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod, std::uint32_t node,
                  const scposn_type* posn, const MDB_adj_node_info_type* adj, bool forward)
{
    const MDB_rte_cfg_type* cfg = x->cfg;
    const std::uint16_t mask = nod->nod.ext_value26;
    const std::uint16_t w = rte_adj_access_word(adj);
    // A zero from the access test counts as open. Failing that, and unless carpool links are
    // avoided, the masked access word must match one of two patterns. These differ only in bit 2,
    // so the link passes when bits 1, 3 and 9 are clear and all other masked bits are set, with
    // bit 2 either way.
    const bool open = mdb_is_access_flag_set(cfg->vehicle, w, mask) == 0 ||
                      (cfg->avoid_carpool == 0 &&
                       ((w & mask) == (mask & 0xFDF1) || (w & mask) == (mask & 0xFDF5)));
    if (!open)
        return false;
    // The avoidance cost may replace the far position with the exact one, so it gets a local
    // estimate that is thrown away. Only a forbidden cost closes the link; a merely high one does
    // not.
    scposn_type far{};
    DetourFarEnd(x, posn, adj, &far);
    return rte_get_avoid_cost(x->cost, nod, node, adj, posn, &far, forward ? 1 : 0) !=
           RTE_COST_FORBIDDEN;
}

// Tells the host of an avoidable detour. The result of the progress update is dropped, so a host
// cannot stop the search from here and the checks still return success.
int DetourReport(const RTE_expand_search_type* x, std::uint32_t node_id)
{
    if (x->progress_cb == nullptr || x->cfg->quiet_progress != 0 || x->wa->map_cache == nullptr)
        return 0;
    (void)rte_update_progress(x->progress_cb, x->cb_data, x->progress, kDetourProgress,
                              x->wa->map_cache, static_cast<std::uint8_t>(DetourShift(x)), node_id,
                              nullptr);
    return 0;
}

// 2 and 3 of the walk mean that it could not go on: no detour.
int DetourWalkStatus(int status, std::uint8_t* avoidable)
{
    if (status == MDB_STATUS_LIMIT || status == MDB_STATUS_NOTHING)
    {
        *avoidable = 0;
        return MDB_STATUS_SUCCESS;
    }
    return status;
}
} // namespace

std::uint8_t RTE_is_avoid_detour(const MDB_rte_cfg_type* cfg, std::uint8_t link_kind,
                                 std::uint8_t speed_class, std::uint8_t sub_limit,
                                 std::uint8_t unit_mph)
{
    // The range test must come before the table lookup, since the adjacency field that supplies
    // the kind has five bits and can hold up to 31.
    if (cfg->detour_rule == 0 || link_kind > 14 || cfg->detour_kinds[link_kind] == 0)
        return 0;
    std::uint8_t limit = 0;
    // A road whose limit cannot be determined counts as an avoid-detour road.
    if (MDB_get_speed_lmt(speed_class, sub_limit, unit_mph, &limit) != 0)
        return 1;
    // The factor 159/256 turns km/h into whole mph, rounding down: 88 km/h gives 54 and 89 km/h
    // gives 55, so without a configured speed 89 km/h is the first metric limit that passes the
    // test below.
    std::uint32_t mph = limit;
    if (unit_mph == 0)
        mph = mph * 159 >> 8;
    // A configured speed replaces the default rule entirely, including its exception for trucks,
    // which otherwise qualify at any limit.
    if (cfg->detour_speed_rule != 0)
        return mph >= cfg->detour_mph ? 1 : 0;
    return mph > 54 || cfg->vehicle == kDetourTruck ? 1 : 0;
}

std::uint8_t RTE_is_adj_avoid_detour(const RTE_expand_search_type* x,
                                     const MDB_adj_node_info_type* adj)
{
    return RTE_is_avoid_detour(x->cfg, static_cast<std::uint8_t>(adj->link_attr >> 10 & 0x1F),
                               static_cast<std::uint8_t>(adj->adj_flags >> 14 & 7),
                               static_cast<std::uint8_t>(adj->link_attr & 7),
                               static_cast<std::uint8_t>(adj->link_attr >> 3 & 1));
}

void rte_set_avoid_detour_depth(const RTE_expand_search_type*, const RTE_olist_entry_tag* parent,
                                RTE_olist_entry_tag* entry, std::uint32_t parent_link)
{
    // Depth 0 means the label is on such a road or its path has never left one. For a path over an
    // avoid-detour road and then two ordinary links, the labels get 0, 1 and 2. Counting starts
    // only if the parent was really reached over a link, and goes back to 0 on the next
    // avoid-detour road.
    std::uint8_t depth = 0;
    if ((entry->flags & RTE_OFLAG_AVOID_DETOUR) == 0 && parent != nullptr)
    {
        const std::uint8_t p = rte_detour_depth(&parent->base);
        if (p == 0)
            depth = (parent->flags & RTE_OFLAG_AVOID_DETOUR) != 0 &&
                            (parent_link & RTE_NO_ADJ) != RTE_NO_ADJ
                        ? 1
                        : 0;
        else
            depth = static_cast<std::uint8_t>(std::min(p + 1, 255));
    }
    rte_set_detour_depth(&entry->base, depth);
}

int get_node_pos(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod, std::uint32_t node_id,
                 scposn_type* posn)
{
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = node_id;
    const int status = RTE_get_node_info(nod, &block, &info, x->wa->node_access);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Written only on success; on an error the caller's position is left as it was.
    posn->lat = info.lat;
    posn->lon = info.lon;
    return MDB_STATUS_SUCCESS;
}

int get_last_avoid_detour_info(const RTE_expand_search_type* x, std::uint8_t side,
                               const RTE_list_entry_base_tag* entry, bool over_detour,
                               path_node_info_type* point)
{
    // Set first so that each early successful return below reads as "no departure".
    point->link_id = kDetourNone;
    const std::uint8_t depth = rte_detour_depth(entry);
    // At depth 0 there is nothing to step back over: the label itself is the departure if it was
    // reached over such a road.
    if (depth == 0)
        return over_detour ? DetourPointOfEntry(x, entry, point) : MDB_STATUS_SUCCESS;
    const RTE_list_entry_base_tag* cur = entry;
    std::uint32_t place = 0;
    for (std::uint32_t step = 0; step < depth; ++step)
    {
        // A label marked as pre-origin has no earlier label to follow; its path continues in the
        // side's stored previous links. Once there, the walk stays there. With depth 2 and a
        // parent so marked, the first step reaches the parent and the second sets place to 1,
        // which selects record 0.
        if (place > 0 || (cur->state & RTE_STATE_PRE_ORIGIN) != 0)
        {
            // The stored history is shorter than the depth, so the departure is unknown and the
            // link remains all ones.
            if (place >= std::min<std::uint32_t>(x->prev_cnt[side], RTE_PREV_ADJS))
                return MDB_STATUS_SUCCESS;
            ++place;
            continue;
        }
        cur = DetourParent(x, cur);
        if (cur == nullptr)
            return MDB_STATUS_SUCCESS;
    }
    if (place > 0)
        return DetourPointOfPrev(x, x->prev_adjs[side][place - 1], point);
    return DetourPointOfEntry(x, cur, point);
}

int search_avoid_detour_path(const RTE_expand_search_type* x, MDB_rte_nod_wa_type* nod,
                             const path_node_info_type* rejoin,
                             const path_node_info_type* departure, std::uint8_t reverse,
                             std::uint32_t stop_link, std::uint8_t* avoidable)
{
    *avoidable = 0;
    // The road being rejoined is the link the path already runs on, so nothing was bypassed.
    if (rejoin->link_id == (stop_link & RTE_NO_ADJ))
        return MDB_STATUS_SUCCESS;
    const MDB_rte_cfg_type* cfg = x->cfg;
    // In metres, like the walked distance. The final comparison is strict, so a budget of 0 makes
    // no detour avoidable.
    const std::uint32_t budget = std::uint32_t{cfg->detour_walk_km} * 1000;
    const std::uint8_t side = reverse != 0 ? 1 : 0;
    const std::uint8_t want_dir = reverse != 0 ? 1 : 0;
    std::uint32_t node = rejoin->node_id, link = rejoin->link_id, map_id = rejoin->map_id;
    std::int16_t map_idx =
        x->wa->map_cache != nullptr ? RTE_get_map_cache_idx(x->wa->map_cache, map_id) : -1;
    std::uint32_t walked = 0;
    MDB_adj_node_info_type adjs[kDetourWalkAdjs];
    for (std::uint32_t step = 0; step < RTE_DETOUR_MAX_STEPS; ++step)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = node;
        int status = RTE_get_node_info(nod, &block, &info, x->wa->node_access);
        if (status != MDB_STATUS_SUCCESS)
            return DetourWalkStatus(status, avoidable);
        // At most four adjacencies are needed, because the walk only looks for its own link or a
        // single continuation. A full or empty list is therefore not an error here; the code goes
        // on with the count it has.
        std::uint32_t count = 0;
        MDB_rte_adj_filter_type filter{};
        filter.want_dir = &want_dir;
        status = MDB_rte_get_node_adj_list(
            nod, x->wa->node_access != nullptr ? x->wa->node_access->cache : nullptr, cfg, &info,
            &block, adjs, kDetourWalkAdjs, &count, nullptr, &filter);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT &&
            status != MDB_STATUS_NOTHING)
            return status;
        if (x->wa->stats != nullptr)
            x->wa->stats->words_b[2] += count;
        const scposn_type here{info.lat, info.lon};
        if (count == 0)
        {
            // The road goes on in the next map: exactly one continuation of the node there (the
            // node reached so is taken on at once, so it never jumps again).
            if ((info.node_flags & kDetourBorderNode) == 0 || x->multi == nullptr)
                return MDB_STATUS_SUCCESS;
            std::int16_t next_idx = -1;
            status = rte_get_multi_map_adjacency(x->multi, side, adjs, kDetourWalkAdjs, &info, 1, 0,
                                                 map_idx, &count, &next_idx, 0, false);
            // Several continuations would leave it open which one is the same road, so anything
            // but one ends the walk with no detour.
            if (status != MDB_STATUS_SUCCESS || count != 1)
                return DetourWalkStatus(status == MDB_STATUS_SUCCESS ? MDB_STATUS_NOTHING : status,
                                        avoidable);
            MDB_rte_nod_wa_type* next = RTE_get_map(x->wa, next_idx, true);
            if (next == nullptr)
                return MDB_STATUS_FAILURE;
            // All three move together: the departure is recognised by link and map id, and link
            // numbers alone do not identify a road across maps.
            nod = next;
            map_idx = next_idx;
            map_id = nod->map_id;
        }
        const MDB_adj_node_info_type* a = nullptr;
        for (std::uint32_t i = 0; i < count && a == nullptr; ++i)
            if (DetourLink(adjs[i].link_ref) == link)
                a = &adjs[i];
        // The road's link id may change at a node or map border; a lone adjacency is then taken as
        // its continuation. At a fork without a matching id the walk gives up.
        if (a == nullptr && count == 1)
            a = &adjs[0];
        if (a == nullptr || !DetourUsable(x, nod, info.node_id, &here, a, reverse == 0))
            return MDB_STATUS_SUCCESS;
        // The first adjacency is the rejoin link itself, which is not part of the bypassed
        // stretch, so counting starts with the second.
        if (step > 0)
            walked += a->dist;
        if (DetourLink(a->link_ref) == departure->link_id && map_id == departure->map_id)
        {
            // The departure link is reached, but its end may lie to either side of the departure
            // node. The three straight distances show which: if the departure is nearer the rejoin
            // point than the link's far end, the part beyond it is taken off, otherwise it is
            // added. With 1200 m walked and 200 m between departure and far end, that gives 1000 m
            // or 1400 m.
            scposn_type far{};
            DetourFarEnd(x, &here, a, &far);
            const std::uint32_t d_sd =
                rte_octagonal_distance(x->cos_lat, &rejoin->posn, &departure->posn);
            const std::uint32_t d_se = rte_octagonal_distance(x->cos_lat, &rejoin->posn, &far);
            const std::uint32_t d_de = rte_octagonal_distance(x->cos_lat, &departure->posn, &far);
            std::uint32_t length = 0;
            if (d_sd < d_se)
                length = walked != 0 ? (walked > d_de ? walked - d_de : 0) : d_sd;
            else
                length = walked + d_de;
            *avoidable = length < budget ? 1 : 0;
            return MDB_STATUS_SUCCESS;
        }
        node = a->node_id;
        link = DetourLink(a->link_ref);
        // Tested after the departure check, so a departure on the current link is still found.
        // Past the budget no further link can help, and meeting the stop link means the road runs
        // back into the path itself.
        if (walked > budget || link == (stop_link & RTE_NO_ADJ))
            return MDB_STATUS_SUCCESS;
    }
    return MDB_STATUS_SUCCESS;
}

int rte_is_avoidable_detour(const RTE_expand_search_type* x, std::uint8_t side,
                            const RTE_olist_entry_tag* e, const MDB_adj_node_info_type* adj,
                            std::int16_t map_idx, const scposn_type* far_posn,
                            std::uint8_t* avoidable)
{
    *avoidable = 0;
    const std::uint8_t depth = rte_detour_depth(&e->base);
    // Depth 0 has nothing to rejoin, and a label one link away without an arriving link has no
    // detour behind it.
    if (depth == 0 || (depth == 1 && e->base.adj_id() == RTE_NO_ADJ))
        return MDB_STATUS_SUCCESS;
    path_node_info_type departure{};
    int status = get_last_avoid_detour_info(x, side, &e->base,
                                            (e->flags & RTE_OFLAG_AVOID_DETOUR) != 0, &departure);
    if (status != MDB_STATUS_SUCCESS || departure.link_id == kDetourNone)
        return status;
    MDB_rte_nod_wa_type* nod = RTE_get_map(x->wa, map_idx, true);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    path_node_info_type rejoin{};
    rejoin.node_id = rte_node_in_map(adj->node_id, DetourShift(x));
    rejoin.link_id = DetourLink(adj->link_ref);
    rejoin.map_id = nod->map_id;
    rejoin.posn = *far_posn;
    // The walk starts at the adjacency's far node and runs back against it, so the direction is
    // the opposite of its bit 2. The label's arriving link is the stop link.
    status =
        search_avoid_detour_path(x, nod, &rejoin, &departure, (adj->adj_flags & 4u) == 0 ? 1 : 0,
                                 e->base.adj_id(), avoidable);
    if (status == MDB_STATUS_SUCCESS && *avoidable != 0)
        return DetourReport(x, e->base.node_id);
    return status;
}

int rte_is_sol_avoidable_detour(const RTE_expand_search_type* x, std::uint8_t side,
                                const RTE_list_entry_base_tag* entry, bool over_detour,
                                const RTE_list_entry_base_tag* meeting, std::uint8_t* avoidable)
{
    *avoidable = 0;
    path_node_info_type departure{};
    int status = get_last_avoid_detour_info(x, side, entry, over_detour, &departure);
    if (status != MDB_STATUS_SUCCESS || departure.link_id == kDetourNone)
        return status;
    const std::uint8_t other = side == 0 ? 1 : 0;
    const std::uint32_t shift = DetourShift(x);
    // The first step of the other side's path onto an avoid-detour road.
    const RTE_list_entry_base_tag* cur = meeting;
    std::uint32_t place = 0;
    bool found = false;
    path_node_info_type rejoin{};
    std::uint8_t reverse = 0;
    // A meeting label with no arriving link, and no stored history to continue in, has nothing to
    // test itself; the link after it is then passed over as well.
    const bool skip_next =
        !(meeting->adj_id() != RTE_NO_ADJ || (meeting->state & RTE_STATE_PRE_ORIGIN) != 0);
    for (std::uint32_t step = 0; step < RTE_DETOUR_MAX_STEPS && !found; ++step)
    {
        // If this side arrived over an avoid-detour road, the other side's first link does not
        // count as a rejoin and the scan moves on to the next.
        const bool checked = !((step == 0 && over_detour) || (step == 1 && skip_next));
        if (place > 0 || (cur->state & RTE_STATE_PRE_ORIGIN) != 0)
        {
            if (place >= std::min<std::uint32_t>(x->prev_cnt[other], RTE_PREV_ADJS))
                break;
            const RTE_prev_adj_type& p = x->prev_adjs[other][place++];
            // Bit 0 of a stored record marks an avoid-detour road and bit 1 gives the walking
            // direction, so flags of 3 mean a rejoin walked with reverse set.
            if (checked && (p.flags & 1) != 0)
            {
                status = DetourPointOfPrev(x, p, &rejoin);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                reverse = p.flags >> 1 & 1;
                found = true;
            }
            continue;
        }
        const RTE_list_entry_base_tag* parent = DetourParent(x, cur);
        if (parent == nullptr)
            break;
        if (checked && cur->adj_id() != RTE_NO_ADJ)
        {
            const auto idx = static_cast<std::int16_t>(rte_node_map(parent->node_id, shift));
            MDB_rte_nod_wa_type* nod = RTE_get_map(x->wa, idx, true);
            if (nod == nullptr)
                return MDB_STATUS_FAILURE;
            MDB_adj_node_info_type adj{};
            // The label holds only a link id, so the adjacency is read again, from the parent
            // towards the label, to get the road's class. Finding none is not an error: the scan
            // goes on to the next label.
            status = RTE_get_node_adjacency(
                x->wa->node_access, nod, rte_node_in_map(parent->node_id, shift),
                rte_node_in_map(cur->node_id, shift), cur->adj_id(), false, &adj);
            if (status == MDB_STATUS_SUCCESS && RTE_is_adj_avoid_detour(x, &adj) != 0)
            {
                // The parent lies farther along the other side's path, so it is the far node of
                // the rejoin link, as in the expansion's check. The helper fills in the link by
                // which the parent was reached, which is why the link is replaced right after.
                status = DetourPointOfEntry(x, parent, &rejoin);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                rejoin.link_id = cur->adj_id();
                // This adjacency already starts at the rejoin node, so bit 2 is used as it is,
                // where the expansion's check inverts it.
                reverse = static_cast<std::uint8_t>(
                    ((adj.adj_flags >> 2) ^ ((cur->state & RTE_STATE_PRE_ORIGIN) >> 8)) & 1);
                found = true;
            }
            else if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
                return status;
        }
        cur = parent;
    }
    if (!found)
        return MDB_STATUS_SUCCESS;
    // The walk must not run back over the detour. If this side has left the road, its own last
    // link marks the detour; if it is still at the departure, the detour begins with the other
    // side's link at the meeting.
    const std::uint32_t stop = rte_detour_depth(entry) != 0 ? entry->adj_id() : meeting->adj_id();
    MDB_rte_nod_wa_type* nod =
        rte_get_map_by_id(x->wa->map_cache, rejoin.map_id, true, x->wa->stats);
    if (nod == nullptr)
        return MDB_STATUS_FAILURE;
    status = search_avoid_detour_path(x, nod, &rejoin, &departure, reverse, stop, avoidable);
    if (status == MDB_STATUS_SUCCESS && *avoidable != 0)
        return DetourReport(x, entry->node_id);
    return status;
}
