/*
 * Expands one entry of the two-ended transit search: the steps leaving its node are read, priced
 * and offered back to the workspace as child entries. rte_expand_multi_open_root sends a road node
 * to ExRoad, which takes the pedestrian links and, at a node with transit access, goes on to
 * expand_multi_adjs; other kinds go straight to expand_multi_adjs, which reads the transit steps.
 * Both loops run in the same order: cheap refusals, times and costs, ExFits, then allocation,
 * filling and the offer. They share the workspace's adjacency arrays, map cache and per-direction
 * state, so one entry must be finished before the next is begun. The entry is closed only after
 * its children have been made.
 */
#include "UNT/MDB/transit/mdb_TransitExpand.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/route/mdb_RteCost.h"
#include "UNT/MDB/route/mdb_RteMultiMap.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"
#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include <algorithm>

namespace
{
// Bit of adj_flags. Such a link is taken only while the direction's restricted_ok holds, and its
// time then weighs four times more in the cost.
constexpr std::uint32_t kExRestricted = 1u << 21;
// Bit of node_flags: without it a road node's expansion ends with the pedestrian links.
constexpr std::uint8_t kExTransitAccess = 0x80;
// Node flag bit 3, as the route search reads it: the node lies on the map's border.
constexpr std::uint8_t kExBorderNode = 0x08;
constexpr std::uint8_t kExEdgeLevel = 4;

// A node key holds the node number in its low shift bits and the map's cache index above them. A
// shift of 32 or more means that the key is all node number; it is handled apart because shifting
// a 32-bit value by 32 is undefined.
std::uint32_t ExNodeMask(std::uint8_t shift)
{
    return shift >= 32 ? ~0u : (1u << shift) - 1;
}

std::int16_t ExMapIdx(std::uint32_t key, std::uint8_t shift)
{
    return static_cast<std::int16_t>(shift >= 32 ? 0 : key >> shift);
}

// Inverse of ExNodeMask and ExMapIdx. With shift 20, node 5 in cache index 3 gives 0x300005, which
// splits into 5 and 3 again. The node number must fit in the low shift bits and the index must not
// be negative, or the two parts overlap.
std::uint32_t ExKey(std::uint32_t node, std::int16_t idx, std::uint8_t shift)
{
    return shift >= 32 ? node : node | static_cast<std::uint32_t>(idx) << shift;
}

// A step back onto the entry's own state (which the insertion rule could otherwise free while
// it is being expanded).
bool ExSelf(const _rte_multi_entry_type* e, std::uint32_t key, std::uint32_t via,
            std::uint32_t kind)
{
    return key == e->node_key && via == e->via_id && kind == rte_multi_get_flag(e, gcRteMultiKind);
}

// Called only for a child that the offer kept. The count stops at the saturated value instead of
// running over its bit field, so it is exact only below that value.
void ExAddChild(_rte_multi_entry_type* e)
{
    const std::uint32_t n = rte_multi_get_flag(e, gcRteMultiOpenChildren);
    if (n < gcRteMultiChildrenSaturated)
        rte_multi_set_flag(e, gcRteMultiOpenChildren, n + 1);
}

// Tests the sums in 64 bits before the callers narrow them to the 16-bit fields of an entry; a
// larger value would wrap and look cheap. The elapsed test also has to come before the narrowing
// in the window check.
bool ExFits(const _MDB_rte_multi_config_type* cfg, const _rte_multimodal_ws_type* ws,
            std::uint64_t walk, std::uint64_t cost, std::uint64_t elapsed, std::uint64_t h)
{
    return walk <= cfg->max_walk && walk < gcRteMulti16 && cost < gcRteMulti16 &&
           elapsed < gcRteMulti16 && h < gcRteMulti16 && h <= ws->estimate_limit &&
           rte_multimodal_in_window(ws, static_cast<std::uint32_t>(elapsed));
}

// A step of the entry kept: a direction that has left its start over an ordinary link or onto
// a stop no longer takes restricted links (unless its position allows them).
void ExLeftStart(rte_multimodal_dir_type* dir)
{
    if (!(dir->target_position->flags & gcRteMultiPosRestrictedOk))
        dir->restricted_ok = 0;
}

// Appends, after the n adjacencies read, those of the same border node in the map that
// continues it (its cache index in *edge_idx, the first appended at *edge_from). No map or no
// node continuing is no error.
int ExEdge(_rte_multimodal_ws_type* ws, MDB_rte_nod_wa_type* nod,
           const MDB_rte_node_info_type& node, std::uint32_t n, std::int16_t* edge_idx,
           std::uint32_t* edge_from, std::uint32_t* count)
{
    RTE_multi_map_type multi{};
    multi.cache = ws->map_cache;
    multi.find_maps_cb = ws->find_maps;
    multi.find_maps_context = ws->find_maps_data;
    multi.factor = &ws->factor;
    multi.base_idx = -1;
    // Without an open transit file the multi-map search gets no transit data.
    multi.transit = ws->transit.file ? &ws->transit : nullptr;
    const scposn_type probe{node.lat, node.lon};
    MDB_rte_nod_wa_type* found = nullptr;
    std::uint32_t m = 0;
    // Walkers use every level: ask as from the highest.
    int status = rte_get_edge_adjacency(&probe, nod, nullptr, &multi, &found, ws->ped_adjs + n,
                                        gcRteMultiPedAdjs - n, kExEdgeLevel, &m);
    // Leaves all outputs untouched, so the caller keeps its own n and index. That includes the
    // limit case, where whatever was written behind the first n adjacencies is ignored.
    if (status == MDB_STATUS_NOTHING || status == MDB_STATUS_LIMIT || !found)
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((status = rte_multimodal_add_map(ws, found, edge_idx)) != MDB_STATUS_SUCCESS)
    {
        // The map did not get into the cache, so it is closed here when bit 0 of its flags is set.
        // The status of the failed add is returned, not that of the close.
        if (found->flags & 1)
            (void)MDB_close_rte_nod_work_area(found);
        return status;
    }
    *edge_from = n;
    *count = n + m;
    return MDB_STATUS_SUCCESS;
}

// The pedestrian part of a road node's expansion.
int ExRoad(_rte_multi_entry_type* e, const _MDB_rte_multi_config_type* cfg,
           _rte_multimodal_ws_type* ws, const _RTE_multimodal_progress_type* progress)
{
    const std::uint8_t d = ws->current_dir;
    rte_multimodal_dir_type& dir = ws->dirs[d];
    const std::uint8_t shift = cfg->map_shift;
    const std::int16_t idx = ExMapIdx(e->node_key, shift);
    const std::uint32_t node_no = e->node_key & ExNodeMask(shift);
    MDB_rte_nod_wa_type* nod = rte_get_map(ws->map_cache, idx, true, nullptr);
    if (!nod)
        return MDB_STATUS_FAILURE;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    // The node number is the only field filled in before the read; it names the record wanted.
    node.node_id = node_no;
    int status = RTE_get_node_info(nod, &block, &node, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Used only for a surcharge on some links, so a failed lookup counts as not in transit instead
    // of ending the expansion.
    std::uint8_t in_transit = 0;
    if (ws->transit.file && MDB_is_multi_rte_map(&ws->transit, nod->map_id, &in_transit) != 0)
        in_transit = 0;
    std::uint32_t n = 0, adj_end = 0;
    status = rte_get_pedestrian_adjs(nod, &node, &block, ws->link_cache, ws->ped_adjs,
                                     gcRteMultiPedAdjs, &n, &adj_end);
    // Where the adjacency list ends is known only after a complete read. After a limit the links
    // that fitted are still used, but null is passed on so that the end is found when needed.
    const std::uint32_t* end_at = status == MDB_STATUS_SUCCESS ? &adj_end : nullptr;
    // No pedestrian link is not the end: the node may still continue across the border or into
    // transit.
    if (status == MDB_STATUS_NOTHING)
        n = 0;
    else if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    const MDB_adj_node_info_type* incoming = nullptr;
    const std::uint32_t side = rte_multi_get_flag(e, gcRteMultiLinkSide);
    // Finds the link the entry arrived by, as seen from this node: the same link reference with
    // the opposite side bit, because it is now looked at from its other end. It serves both to
    // refuse turning back and as the first leg of the turn cost. A seed has no predecessor and so
    // no incoming link.
    for (std::uint32_t i = 0; e->pred && i < n && !incoming; ++i)
        if (ws->ped_adjs[i].link_ref == e->via_id && (ws->ped_adjs[i].adj_flags >> 2 & 1u) != side)
            incoming = &ws->ped_adjs[i];
    // A border node continues in the neighbouring map, unless the entry has just come from it.
    std::uint32_t edge_from = n;
    std::int16_t edge_idx = idx;
    if ((node.node_flags & kExBorderNode) && n < gcRteMultiPedAdjs &&
        (!e->pred || ExMapIdx(e->pred->node_key, shift) == idx))
    {
        if ((status = ExEdge(ws, nod, node, n, &edge_idx, &edge_from, &n)) != MDB_STATUS_SUCCESS)
            return status;
    }
    // The target of the opposite direction is the place where this direction began.
    const MDB_rte_goal_type* start = ws->dirs[d ^ 1].target_position;
    const scposn_type here{node.lat, node.lon};
    const scposn_type target = dir.target_position->posn;
    const std::uint32_t walk_speed = ws->mode_speeds[gcRteMultimodalWalkMode].speed;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const MDB_adj_node_info_type& a = ws->ped_adjs[i];
        if (a.node_id == gcMdbMultiNone || &a == incoming)
            continue;
        const bool edge = i >= edge_from;
        // Node numbers are valid only within their map, so adjacencies appended by ExEdge need the
        // neighbouring map's index in the key.
        const std::uint32_t key = ExKey(a.node_id, edge ? edge_idx : idx, shift);
        // The predecessor's node is refused whatever link leads there, so a parallel link cannot
        // be used to go back either.
        if ((e->pred && key == e->pred->node_key) ||
            ExSelf(e, key, a.link_ref, RTE_MULTIMODAL_ROAD))
            continue;
        // A seed does not walk back over its own start link.
        if (!e->pred && !edge && a.link_ref == e->via_id && a.link_ref == start->link_id &&
            ((node_no == start->node1 && a.node_id == start->node2) ||
             (node_no == start->node2 && a.node_id == start->node1)))
            continue;
        const bool restricted = a.adj_flags & kExRestricted;
        if (restricted && !dir.restricted_ok)
            continue;
        // Widened so that the products below cannot overflow 32 bits.
        const std::uint64_t length = a.dist;
        scposn_type far{};
        // The far node is not read; its position is worked out from bearing and distance, which is
        // enough for the estimate.
        rte_estimate_position(&ws->factor, &here, a.bearing, a.dist, &far);
        const std::uint32_t h = rte_multimodal_estimate(ws, &far, &target, ws->walk_estimate_speed);
        const std::uint32_t cls = a.link_attr >> 10 & 0x1Fu;
        // These two classes take their time from the route configuration's speed table and add
        // nothing to the walking distance, so max_walk does not limit them.
        const bool timed_class = cls == 11 || cls == 13;
        std::uint64_t walk = e->walk_dist, t = 0;
        if (timed_class)
        {
            const std::uint32_t v =
                ws->route_cfg ? ws->route_cfg->speed[a.adj_flags >> 14 & 7u] : 0;
            // The quotient is truncated, and a missing speed gives time 0 instead of a division by
            // zero. A length of 250 at speed 100 gives 5001 / 200 = 25.
            t = v ? (20 * length | 1) / (2ull * v) : 0;
        }
        else
        {
            walk += length;
            // Metres over cm/s, also truncated: 100 m at 134 cm/s gives 20001 / 268 = 74 s.
            t = walk_speed ? (200 * length | 1) / (2ull * walk_speed) : 0;
        }
        // The mode weight is in 128ths and comes on top of the time itself. With t 80 and weight
        // 64 the step adds 80 + 40; the tenth added below for walking makes it 128, and favouring
        // transit adds another 80 with a timetable or 40 without one.
        std::uint64_t cost = e->cost + t + (t * cfg->mode_weight[gcRteMultimodalWalkMode] >> 7);
        if (!timed_class)
        {
            cost += t / 10;
            if (cfg->favour_transit)
                cost += ws->transit.sched_off != 0 ? t : t / 2;
        }
        // The lookup above was for the entry's own map, so a link in the neighbouring map does not
        // get this surcharge.
        if ((a.link_flags4 & 7u) == 1 && in_transit && !edge)
            cost += t * cfg->transit_map_walk_weight;
        // No turn across a map edge.
        if (incoming && !edge)
            cost += rte_get_ped_turn_cost(incoming, &a, cfg->turn_cost_param);
        if (restricted)
            cost += 4 * t;
        // Weights and surcharges go into the cost only; elapsed stays the travelling time that the
        // clock and the time window are checked against.
        const std::uint64_t elapsed = e->elapsed + t;
        if (!ExFits(cfg, ws, walk, cost, elapsed, h))
            continue;
        // Allocated only once the step has passed the limits. On null, status holds the reason.
        _rte_multi_entry_type* next = rte_multimodal_alloc_entry(ws, &status);
        if (!next)
            return status;
        next->node_key = key;
        next->via_id = a.link_ref;
        rte_multi_set_flag(next, gcRteMultiKind, RTE_MULTIMODAL_ROAD);
        rte_multi_set_flag(next, gcRteMultiMode, gcRteMultimodalWalkMode);
        rte_multi_set_flag(next, gcRteMultiTransfers, rte_multi_get_flag(e, gcRteMultiTransfers));
        rte_multi_set_flag(next, gcRteMultiUsedTransit,
                           rte_multi_get_flag(e, gcRteMultiUsedTransit));
        // Kept because the expansion of this child compares it to find its incoming link.
        rte_multi_set_flag(next, gcRteMultiLinkSide, a.adj_flags >> 2 & 1u);
        rte_multi_set_flag(next, gcRteMultiLinkType, a.adj_flags >> 14 & 7u);
        next->estimate = static_cast<std::uint16_t>(h);
        next->cost = static_cast<std::uint16_t>(cost);
        next->elapsed = static_cast<std::uint16_t>(elapsed);
        next->walk_dist = static_cast<std::uint16_t>(walk);
        next->pred = e;
        if (!rte_multimodal_offer(ws, d, next))
            continue;
        // The permission belongs to the whole direction, not to the path, and the change takes
        // effect at once: a restricted link later in this same list is already refused.
        if (!restricted)
            ExLeftStart(&dir);
        ExAddChild(e);
    }
    if (!ws->transit_requested || !ws->transit.file || !(node.node_flags & kExTransitAccess))
        return MDB_STATUS_SUCCESS;
    // Direction 1 does not board transit. It only records that it has come to a node with a usable
    // access, and the caller then ends its search.
    if (d == 1)
    {
        if (rte_is_access_available(nod, &block, &node, end_at))
            ws->far_end_at_transit = 1;
        return MDB_STATUS_SUCCESS;
    }
    return expand_multi_adjs(e, &block, &node, cfg, ws, progress, end_at);
}

// Days run from 1 to 7, so 7 is followed by 1.
std::uint8_t ExNextDay(std::uint8_t day)
{
    return day >= 7 ? 1 : day + 1;
}

std::uint8_t ExPrevDay(std::uint8_t day)
{
    return day <= 1 ? 7 : day - 1;
}

// The cache index of a step's map: the entry's, a cached one, or one the host gives.
int ExMapIndex(_rte_multimodal_ws_type* ws, const _RTE_multimodal_adj_type& a, std::int16_t idx,
               std::uint32_t map_id, std::int16_t* out)
{
    *out = idx;
    // Tried from cheapest to dearest: the entry's own map, then the cache, then the host. When the
    // host has no such map the caller gets the nothing status and skips the step.
    if (a.map_id == map_id)
        return MDB_STATUS_SUCCESS;
    const std::int16_t known = RTE_get_map_cache_idx(ws->map_cache, a.map_id);
    if (known >= 0)
    {
        *out = known;
        return MDB_STATUS_SUCCESS;
    }
    MDB_rte_nod_wa_type* found = nullptr;
    const scposn_type at{a.lat, a.lon};
    const int status = rte_get_matching_map(a.map_id, &at, ws->map_cache, ws->find_maps,
                                            ws->find_maps_data, &found);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return rte_multimodal_add_map(ws, found, out);
}

// Whether the path to e has ridden the line in the mode before the ride e is on.
bool ExRiddenBefore(const _rte_multi_entry_type* e, std::uint32_t line, std::uint32_t mode)
{
    // Staying on the line just ridden is not riding it again. So 7, 7, 7 from stop to stop passes,
    // while 7, a walk, then 7 is refused by the loop below.
    if (rte_multi_get_flag(e, gcRteMultiKind) == RTE_MULTIMODAL_STOP && e->via_id == line)
        return false;
    for (const _rte_multi_entry_type* p = e; p; p = p->pred)
        if (rte_multi_get_flag(p, gcRteMultiKind) == RTE_MULTIMODAL_STOP && p->via_id == line &&
            rte_multi_get_flag(p, gcRteMultiMode) == mode)
            return true;
    return false;
}
} // namespace

// An enabled mode, or a number outside the table, comes back unchanged. Only one replacement is
// made, and the order matters: mode 6 prefers 8 to 4 when both are configured. Mode 9 with only
// substitute_4 set becomes 2, since 9 is not replaced by way of 8. The replacement's own
// mode_enabled is not consulted.
std::uint8_t rte_multimodal_substitute(const _MDB_rte_multi_config_type* cfg, std::uint8_t mode)
{
    if (mode >= gcRteMultimodalModes || cfg->mode_enabled[mode])
        return mode;
    if ((mode == 6 || mode == 9) && cfg->substitute_8)
        return 8;
    if ((mode == 6 || mode == 8) && cfg->substitute_4)
        return 4;
    if (mode == 10 && cfg->substitute_7)
        return 7;
    return 2;
}

// Block, node and adj_end come from ExRoad for a road node and are null for the other kinds. The
// kind of the entry selects the one family of steps that is read.
int expand_multi_adjs(_rte_multi_entry_type* e, MDB_rte_node_block_type* block,
                      const MDB_rte_node_info_type* node, const _MDB_rte_multi_config_type* cfg,
                      _rte_multimodal_ws_type* ws, const _RTE_multimodal_progress_type*,
                      const std::uint32_t* adj_end)
{
    const std::uint8_t d = ws->current_dir;
    rte_multimodal_dir_type& dir = ws->dirs[d];
    const std::uint8_t shift = cfg->map_shift;
    const std::int16_t idx = ExMapIdx(e->node_key, shift);
    const std::uint32_t node_no = e->node_key & ExNodeMask(shift);
    const std::uint32_t kind = rte_multi_get_flag(e, gcRteMultiKind);
    const _MDB_rte_map_nod_info_type* record = rte_get_map_cache_node(ws->map_cache, idx);
    if (!record)
        return MDB_STATUS_FAILURE;
    const std::uint32_t map_id = record->map_id;

    // Rounded up, so that a ride is not offered in a minute that has already begun: 90 s after a
    // start at minute 480 gives 482, or 478 when arriving by 480.
    const std::int32_t minutes = (e->elapsed + 59) / 60;
    const std::int32_t tod =
        ws->arrive_by ? ws->start_minute - minutes : ws->start_minute + minutes;
    // A mode stays in the mask when its replacement has a usable weight, 255 being the one that
    // excludes. The rides are therefore read under their own mode and mapped to the replacement in
    // the loop below.
    std::uint16_t mask = 0;
    for (std::uint8_t m = 0; m < gcRteMultimodalModes; ++m)
        if (cfg->mode_weight[rte_multimodal_substitute(cfg, m)] != 255)
            mask = static_cast<std::uint16_t>(mask | 1u << m);
    RTE_multimodal_adj_query query{};
    query.mode_mask = mask;
    query.backwards = ws->arrive_by;
    query.want_schedules = ws->transit.sched_off != 0;
    query.want_entrances = kind == RTE_MULTIMODAL_ROAD;
    query.want_accesses = kind == RTE_MULTIMODAL_ENTRANCE;
    query.want_nod_access = kind == RTE_MULTIMODAL_ACCESS;
    query.want_segments = kind == RTE_MULTIMODAL_STOP;
    RTE_multimodal_transfer_ctx ctx{};
    // Only a stop reached by a ride is on a line.
    ctx.line = kind == RTE_MULTIMODAL_STOP && e->via_id != gcMdbMultiNone &&
                       rte_multi_get_flag(e, gcRteMultiMode) != gcRteMultimodalWalkMode
                   ? e->via_id
                   : gcMdbMultiNone;
    // Added before dividing, so fewer seconds are lost: 90 s and 45 s give 2 minutes here, but 1
    // and 0 if divided apart.
    ctx.entry_exit_time =
        static_cast<std::uint16_t>((cfg->station_entry_time + cfg->station_exit_time) / 60);
    ctx.entry_time = static_cast<std::uint16_t>(cfg->station_entry_time / 60);
    ctx.company_transfer_time = static_cast<std::uint16_t>(cfg->transfer_time_same_system / 60);
    ctx.system_transfer_time = static_cast<std::uint16_t>(cfg->transfer_time_other_system / 60);
    ctx.same_line_stop_time = static_cast<std::uint16_t>(cfg->same_line_stop_time / 60);
    std::copy(std::begin(ws->mode_speeds), std::end(ws->mode_speeds), ctx.speeds);
    RTE_multimodal_adj_source source{&ws->transit, ws->factor.cos_lat};
    source.factor = &ws->factor;
    // Stops and entrances are read from the transit data alone; only these two kinds need the
    // routing graph of the node's map.
    if (kind == RTE_MULTIMODAL_ROAD || kind == RTE_MULTIMODAL_ACCESS)
    {
        source.nod = rte_get_map(ws->map_cache, idx, true, nullptr);
        if (!source.nod)
            return MDB_STATUS_FAILURE;
        source.block = block;
        source.road = node;
        source.adj_end = adj_end;
    }
    const RTE_multimodal_node_type at{node_no, map_id, static_cast<std::uint8_t>(kind)};

    // The day and minute read first, and around midnight the adjoining day's rides.
    std::uint8_t day = ws->day;
    std::int32_t minute = tod;
    bool second = false;
    std::uint8_t day2 = 0;
    std::int32_t minute2 = 0;
    std::uint32_t wait2 = 0;
    const bool timed = kind == RTE_MULTIMODAL_STOP && query.want_schedules;
    // Once the clock has passed midnight a single read on the adjoining day is enough. A start at
    // 1430 with 15 minutes elapsed gives 1445, which is minute 5 of the next day; arriving by
    // minute 10 gives -5, which is minute 1435 of the day before.
    if (!ws->arrive_by && tod >= 1440)
    {
        day = ExNextDay(day);
        minute = tod - 1440;
    }
    else if (ws->arrive_by && tod < 0)
    {
        day = ExPrevDay(day);
        minute = tod + 1440;
    }
    else if (timed && rte_multi_get_flag(e, gcRteMultiDayEnd))
    {
        // Midnight is near but not yet passed, so rides of both days can matter. The flag was set
        // when this entry was created.
        second = true;
        if (!ws->arrive_by)
        {
            day2 = ExNextDay(day);
            minute2 = 0;
            // Waits on the next day are counted from its minute 0, so the time left until midnight
            // is added: at minute 1430 that is 600 s.
            wait2 = static_cast<std::uint32_t>(1440 - tod) * 60;
        }
        else
        {
            // The previous day's rides that run past midnight.
            day2 = ExPrevDay(day);
            // Counted on from the previous day's midnight, so it exceeds 1440: minute 20 becomes
            // 1460.
            minute2 = tod + 1440;
        }
    }
    query.day = day;
    query.minute = static_cast<std::uint16_t>(std::clamp(minute, 0, 0xFFFF));
    std::uint32_t n = 0;
    int status = RTE_get_multimodal_adjs(&source, &at, &query, &ctx, ws->transit_adjs,
                                         gcRteMultiTransitAdjs, &n);
    if (status == MDB_STATUS_NOTHING)
        n = 0;
    else if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    // Marks where the second day's rides begin in the shared array.
    const std::uint32_t first_batch = n;
    if (second && n < gcRteMultiTransitAdjs)
    {
        query.day = day2;
        query.minute = static_cast<std::uint16_t>(minute2);
        std::uint32_t m = 0;
        // Read directly behind the first batch and then compacted in place. The write index never
        // passes the one being read, so no unread step is overwritten.
        _RTE_multimodal_adj_type* more = ws->transit_adjs + n;
        status = RTE_get_multimodal_adjs(&source, &at, &query, &ctx, more,
                                         gcRteMultiTransitAdjs - n, &m);
        if (status == MDB_STATUS_NOTHING)
            m = 0;
        else if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
            return status;
        // Only the timetabled rides (their day is set) are the other day's.
        for (std::uint32_t k = 0; k < m; ++k)
            if (more[k].day != 0)
            {
                more[k].wait += wait2;
                ws->transit_adjs[n++] = more[k];
            }
        // A ride without a further departure on its own day takes over the other day's first
        // departure on the same line to the same stop, if that is before one o'clock. It is stored
        // past 86400: 600 s becomes 87000. Without this the ride would be marked below as the last
        // departure.
        for (std::uint32_t i = 0; i < first_batch; ++i)
        {
            _RTE_multimodal_adj_type& a = ws->transit_adjs[i];
            if (a.day == 0 || a.next_departure >= 0)
                continue;
            for (std::uint32_t j = first_batch; j < n; ++j)
                if (ws->transit_adjs[j].node_id == a.node_id &&
                    ws->transit_adjs[j].line_id == a.line_id &&
                    ws->transit_adjs[j].first_departure < 3600)
                {
                    a.next_departure =
                        static_cast<std::int32_t>(ws->transit_adjs[j].first_departure + 86400);
                    break;
                }
        }
    }

    // The stop the path was last at, which may be the entry itself, or null if there was none. It
    // keeps a path from returning to that stop by way of entrances and access points.
    const _rte_multi_entry_type* nearest_stop = e;
    while (nearest_stop && rte_multi_get_flag(nearest_stop, gcRteMultiKind) != RTE_MULTIMODAL_STOP)
        nearest_stop = nearest_stop->pred;
    const scposn_type target = dir.target_position->posn;
    const std::uint32_t e_mode = rte_multi_get_flag(e, gcRteMultiMode);
    // A seed gets 0, which is also the entrance kind, so the tests that use this value check
    // e->pred as well.
    const std::uint32_t pred_kind = e->pred ? rte_multi_get_flag(e->pred, gcRteMultiKind) : 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const _RTE_multimodal_adj_type& a = ws->transit_adjs[i];
        if (a.node_id == gcMdbMultiNone)
            continue;
        std::uint32_t extra = 0;
        // A false answer refuses the step; otherwise extra is time that counts in both elapsed and
        // cost.
        if (!rte_multimodal_marks_extra(cfg, a.flags, &extra))
            continue;
        // Leaving a station needs a ride since entering it.
        if (a.kind == RTE_MULTIMODAL_ACCESS && e->pred && pred_kind != RTE_MULTIMODAL_STOP)
            continue;
        const std::uint8_t mode = rte_multimodal_substitute(cfg, a.mode);
        if (a.kind == RTE_MULTIMODAL_STOP && mode != gcRteMultimodalWalkMode &&
            a.line_id != gcMdbMultiNone && ExRiddenBefore(e, a.line_id, mode))
            continue;
        std::uint64_t avoid = 0;
        if (ws->avoid_count != 0)
        {
            // The lookup gets only the node and the line. Its answer is either a refusal or a
            // penalty, and the penalty goes into the cost without lengthening the journey.
            MDB_adj_node_info_type probe{};
            probe.node_id = a.node_id;
            probe.link_ref = a.line_id;
            avoid = rte_get_multimodal_avoid_cost(node_no, &probe, ws->avoid_list, ws->avoid_count);
            if (avoid == gcMdbMultiNone)
                continue;
        }
        // base is the real time of the step; favour is the discount it earns when transit is
        // favoured.
        std::uint64_t base = a.travel, favour = 0;
        switch (a.kind)
        {
        case RTE_MULTIMODAL_ENTRANCE:
            // Arriving by a time runs the journey backwards, so a step into the station is then
            // the traveller leaving it.
            base += ws->arrive_by ? cfg->station_exit_time : cfg->station_entry_time;
            favour = cfg->station_entry_time / 2;
            break;
        case RTE_MULTIMODAL_STOP:
            // The minimum applies to the travel part before the wait is added: travel 40 with a
            // minimum of 60 and a wait of 120 gives 180, and a favour of 60.
            base = std::max<std::uint64_t>(cfg->min_stop_step_time, a.travel) + a.wait;
            favour = a.wait / 2;
            break;
        case RTE_MULTIMODAL_ACCESS:
            base += ws->arrive_by ? cfg->station_entry_time : cfg->station_exit_time;
            favour = cfg->station_exit_time / 2;
            break;
        default:
            break;
        }
        const std::uint64_t elapsed = base + e->elapsed + extra;
        // The weight applies to the raw travel time, not to the minimum or the wait. From cost
        // 500, the step with travel 40 and base 180 at weight 64 gives 500 + 180 + 20 = 700, and
        // 640 after a favour of 60. The sum is signed because that discount may exceed it.
        std::int64_t cost =
            static_cast<std::int64_t>(e->cost + avoid + base + extra) +
            static_cast<std::int64_t>(std::uint64_t{a.travel} * cfg->mode_weight[mode] / 128);
        if (cfg->favour_transit)
            cost -= static_cast<std::int64_t>(favour);
        if (!e->pred && a.kind == RTE_MULTIMODAL_ACCESS)
            cost += cfg->first_access_cost;
        // The cost is stored unsigned, so a negative one would turn into a very large one.
        cost = std::max<std::int64_t>(cost, 0);
        const scposn_type from{a.lat, a.lon};
        const std::uint32_t h = rte_multimodal_estimate(
            ws, &from, &target,
            mode == gcRteMultimodalWalkMode ? ws->walk_estimate_speed : ws->transit_estimate_speed);
        std::uint32_t transfers = rte_multi_get_flag(e, gcRteMultiTransfers);
        if (mode != gcRteMultimodalWalkMode &&
            ((e_mode == gcRteMultimodalWalkMode && rte_multi_get_flag(e, gcRteMultiUsedTransit)) ||
             e_mode != mode || e->via_id != a.line_id))
            ++transfers;
        const std::uint64_t walk = std::uint64_t{e->walk_dist} + a.walk_a + a.walk_b;
        if (!ExFits(cfg, ws, walk, static_cast<std::uint64_t>(cost), elapsed, h) ||
            transfers > cfg->max_transfers)
            continue;
        std::int16_t a_idx = idx;
        // Done after the limits, because it may have to open a map and put it in the cache.
        status = ExMapIndex(ws, a, idx, map_id, &a_idx);
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t key = ExKey(a.node_id, a_idx, shift);
        // Numbers of different kinds may coincide, so the kind is compared too. Entrances and
        // access points share their ids and count as the same place here.
        if (e->pred && key == e->pred->node_key &&
            (a.kind == pred_kind || (a.kind <= RTE_MULTIMODAL_ACCESS && pred_kind <= 1)))
            continue;
        if ((a.kind == RTE_MULTIMODAL_STOP && nearest_stop && key == nearest_stop->node_key) ||
            ExSelf(e, key, a.line_id, a.kind))
            continue;
        _rte_multi_entry_type* next = rte_multimodal_alloc_entry(ws, &status);
        if (!next)
            return status;
        next->node_key = key;
        next->via_id = a.line_id;
        rte_multi_set_flag(next, gcRteMultiMode, mode);
        rte_multi_set_flag(next, gcRteMultiKind, a.kind);
        // Set for each step made here, walks and entrances included, not only for rides.
        rte_multi_set_flag(next, gcRteMultiUsedTransit, 1);
        rte_multi_set_flag(next, gcRteMultiWaited, a.wait != 0);
        rte_multi_set_flag(next, gcRteMultiTransfers, transfers);
        rte_multi_set_flag(next, gcRteMultiLinkSide, a.flags & 1u);
        const std::uint32_t direction = a.flags >> 8 & 3u;
        // Direction 2 means both ways and leaves the entrance side unknown; 0 or 1 gives the side.
        if (direction != 2)
        {
            rte_multi_set_flag(next, gcRteMultiEntranceSideKnown, 1);
            rte_multi_set_flag(next, gcRteMultiEntranceSide, direction & 1u);
        }
        rte_multi_set_flag(next, gcRteMultiLastDeparture, a.day != 0 && a.next_departure < 0);
        // Our rule: the journey may reach midnight within the hour after the estimate.
        const std::int32_t ahead = static_cast<std::int32_t>((elapsed + h) / 60) + 60;
        rte_multi_set_flag(next, gcRteMultiDayEnd,
                           ws->arrive_by ? ahead > ws->start_minute
                                         : ws->start_minute + ahead >= 1440);
        next->cost = static_cast<std::uint16_t>(cost);
        next->elapsed = static_cast<std::uint16_t>(elapsed);
        next->walk_dist = static_cast<std::uint16_t>(walk);
        next->estimate = static_cast<std::uint16_t>(h);
        next->pred = e;
        if (!rte_multimodal_offer(ws, d, next))
            continue;
        ExAddChild(e);
        if (a.kind == RTE_MULTIMODAL_STOP)
            ExLeftStart(&dir);
    }
    return MDB_STATUS_SUCCESS;
}

int rte_expand_multi_open_root(_rte_multi_entry_type* e, const _MDB_rte_multi_config_type* cfg,
                               _rte_multimodal_ws_type* ws,
                               const _RTE_multimodal_progress_type* progress)
{
    const std::uint8_t d = ws->current_dir;
    // Remembered so that the clean-up below runs only for the expansion that sets the flag.
    const std::uint8_t far_before = ws->far_end_at_transit;
    int status = rte_multi_get_flag(e, gcRteMultiKind) == RTE_MULTIMODAL_ROAD
                     ? ExRoad(e, cfg, ws, progress)
                     : expand_multi_adjs(e, nullptr, nullptr, cfg, ws, progress, nullptr);
    // A node without steps is a dead end, not an error, and still has to be closed.
    if (status == MDB_STATUS_NOTHING)
        status = MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // An answer of 0 stops the search with a failure before the entry is closed.
    if (rte_multimodal_update_progress(1, ws, cfg, e, progress) == 0)
        return MDB_STATUS_FAILURE;
    rte_multimodal_close_entry(ws, d, e);
    if (!far_before && ws->far_end_at_transit)
    {
        // The walking end stops where it reached transit access.
        RTE_multi_open_list_trp* open = &ws->dirs[1].lists.open;
        while (!RTE_multi_open_list_is_empty(open))
        {
            _rte_multi_entry_type* gone = RTE_multi_open_list_cheapest(open);
            // Taken off the list before it is released, since the list must not hold an entry that
            // has been given back.
            RTE_multi_open_list_remove(open, gone);
            rte_multimodal_release(ws, gone);
        }
    }
    return MDB_STATUS_SUCCESS;
}
