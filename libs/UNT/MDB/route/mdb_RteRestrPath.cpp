/*
 * Judges the first link of a window of route nodes, or a single segment, by walking the link-level
 * records stored at one node. rte_is_path_restricted splits search-wide ids into map ids and node
 * numbers and calls RTE_is_generic_path_restricted, which gets the map's work area from the opener
 * callback; the wrapper then scales the cost. rte_is_seg_in_restr_group walks the same kind of
 * list for group records. In both walks a record is first filtered and matched by its nodes, and
 * only then is its modifier list checked. The end of a list arrives as MDB_STATUS_NOTHING and is
 * returned as success.
 */
#include "UNT/MDB/route/mdb_RteRestrPath.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>

namespace
{
// Stands for an unknown node and for an unknown map id alike. An entry so marked later in the
// window fails the map comparison, so no record path can run through it.
constexpr std::uint32_t kRestrPathUnknown = 0xFFFFFFFFu;
constexpr std::uint32_t kRestrPathAdjs = 30;

// A node of a map with its block, its adjacencies and where its restriction offsets start.
struct RestrPathNode_t
{
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    MDB_adj_node_info_type adjs[kRestrPathAdjs];
    std::uint32_t adj_count = 0;
    std::uint32_t list_pos = 0;
};

// Reads the node and its adjacencies (only those to want_node when given).
int RestrPathReadNode(const RTE_restr_search_type* w, MDB_rte_nod_wa_type* wa, std::uint32_t node,
                      const std::uint32_t* want_node, RestrPathNode_t* out)
{
    // The search may be absent; the node is then read without its access helpers.
    const RTE_node_access_type* access = w ? w->access : nullptr;
    out->info.node_id = node;
    int status = RTE_get_node_info(wa, &out->block, &out->info, access);
    // Without bit 4 of the flags the adjacencies are not read, and adj_count and list_pos stay 0.
    // This still returns success, so callers test the same bit again before they walk the records.
    if (status != MDB_STATUS_SUCCESS || !(out->info.node_flags >> 4 & 1))
        return status;
    status =
        RTE_get_node_adj_list(wa, access, &out->info, &out->block, 0, out->adjs, kRestrPathAdjs,
                              &out->adj_count, &out->list_pos, want_node, nullptr, 1);
    return status;
}

// Loads the extra data of a kind 17 record, for trucks only. A record without such data is no
// error: has stays false and callers pass a null transport on.
int RestrPathTransport(const MDB_rte_cfg_type* cfg, MDB_rte_nod_wa_type* wa,
                       const MDB_rte_restriction_type* r, MDB_rte_transport_type* t, bool* has)
{
    *has = false;
    if (!cfg->truck || r->kind != 17)
        return MDB_STATUS_SUCCESS;
    const int status = MDB_rte_get_transport_info(wa->nod.nod_file, r, t);
    if (status == MDB_STATUS_NOTHING)
        return MDB_STATUS_SUCCESS;
    *has = status == MDB_STATUS_SUCCESS;
    return status;
}

// Whether a record with a modifier list is in force at the node (without a date it is not).
int RestrPathInForce(const MDB_rte_cfg_type* cfg, const RTE_restr_search_type* w,
                     MDB_rte_nod_wa_type* wa, const MDB_rte_restriction_type* r,
                     const scposn_type* position, bool* in_force)
{
    *in_force = true;
    // A record without a modifier list is in force at all times, and switching time windows off
    // puts those with one in force too.
    if (r->dtm_pos == 0 || cfg->time_windows_off != 0)
        return MDB_STATUS_SUCCESS;
    *in_force = false;
    if (cfg->date == nullptr)
        return MDB_STATUS_SUCCESS;
    std::uint8_t holds = 0;
    const int status = rte_restriction_check_date_time_mods(
        w, &wa->nod, cfg->date, cfg->time, cfg->sunrise, cfg->sunset, position,
        static_cast<std::uint32_t>(r->dtm_pos), 1, &holds);
    *in_force = holds != 0;
    return status;
}

// Reports a record the path matcher cannot use; without a search or a log callback it is dropped
// silently.
void RestrPathLogOdd(const RTE_restr_search_type* w, const MDB_rte_restriction_type* r)
{
    if (w && w->log_cb)
        w->log_cb(w->log_context, RTE_RESTR_LOG_ODD_RECORD, nullptr, r);
}
} // namespace

int open_map_cb(std::uint32_t map_id, MDB_rte_nod_wa_type* nod_wa, void* context)
{
    const auto* w = static_cast<const RTE_restr_search_type*>(context);
    if (w == nullptr || w->maps == nullptr)
        return MDB_STATUS_NOTHING;
    // A negative index means the map is not in the cache, so rte_get_map is reached only with an
    // index of zero or more.
    const std::int16_t idx = RTE_get_map_cache_idx(w->maps, map_id);
    MDB_rte_nod_wa_type* found = idx < 0 ? nullptr : rte_get_map(w->maps, idx, true, nullptr);
    if (found == nullptr)
        return MDB_STATUS_NOTHING;
    *nod_wa = *found;
    return MDB_STATUS_SUCCESS;
}

// Looks only at records stored at the window's second node in travel direction, and lays each
// record's path over the window from its first node on. cost_out is raised to the highest matching
// cost and never reset, so the caller must set it beforehand; restricted_out is cleared here.
int RTE_is_generic_path_restricted(const std::uint32_t* nodes, const std::uint32_t* map_ids,
                                   std::uint8_t order, std::uint32_t count, std::uint8_t forward,
                                   std::uint8_t skip_pairs, std::uint8_t* restricted_out,
                                   std::uint32_t* cost_out, const std::uint32_t* target_index,
                                   const MDB_rte_cfg_type* cfg, const scposn_type* destination,
                                   const std::int32_t* cos_factor, const RTE_restr_search_type* w,
                                   RTE_restr_open_map_cb_type open_map, void* open_map_context)
{
    *restricted_out = 0;
    // Fewer than two nodes make no link, so nothing is restricted; a window above the maximum is
    // bad data.
    if (count < 2 || count > RTE_RESTR_PATH_MAX)
        return count > RTE_RESTR_PATH_MAX ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
    // With count 4, forward travel gives f 0 and next 1; reverse travel gives f 3, step -1 and
    // next 2.
    const std::int32_t step = forward ? 1 : -1;
    const std::int32_t f = forward ? 0 : static_cast<std::int32_t>(count) - 1;
    const std::uint32_t at = static_cast<std::uint32_t>(f),
                        next = static_cast<std::uint32_t>(f + step);
    // Record nodes are numbers within one map, so the first pair must share a map. Otherwise the
    // window counts as unrestricted.
    if (nodes[at] == kRestrPathUnknown || map_ids[next] != map_ids[at])
        return MDB_STATUS_SUCCESS;
    MDB_rte_nod_wa_type wa{};
    int status = open_map(map_ids[next], &wa, open_map_context);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    RestrPathNode_t node;
    if ((status = RestrPathReadNode(w, &wa, nodes[next], &nodes[at], &node)) != MDB_STATUS_SUCCESS)
        return status;
    if (!(node.info.node_flags >> 4 & 1))
        return MDB_STATUS_SUCCESS;
    const scposn_type position{node.info.lat, node.info.lon};
    // The node was read with the window's first node as the wanted neighbour, so this is the link
    // back to it, or null if none was found.
    const MDB_adj_node_info_type* first_adj = node.adj_count > 0 ? &node.adjs[0] : nullptr;
    const std::uint32_t map_id = map_ids[next];
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    _MDB_rte_adj_link_cache_type* cache = w && w->access ? w->access->cache : nullptr;
    status = MDB_rte_get_first_link_level_restr(&wa, node.list_pos, &node.block, &cursor, &r, cache,
                                                gcMdbRestrAllKinds);
    for (; status == MDB_STATUS_SUCCESS && !*restricted_out;
         status = MDB_rte_get_next_link_level_restr(&wa, &cursor, &r, gcMdbRestrAllKinds))
    {
        MDB_rte_transport_type transport{};
        bool has_transport = false;
        if ((status = RestrPathTransport(cfg, &wa, &r, &transport, &has_transport)) !=
            MDB_STATUS_SUCCESS)
            return status;
        const MDB_rte_transport_type* t = has_transport ? &transport : nullptr;
        if (rte_ignore_restriction(cfg, &r, t, nullptr, &wa.nod, destination))
            continue;
        const std::uint32_t k = r.node_count;
        bool matched = true;
        if (r.both_directions)
        {
            if (k != 2)
            {
                // Its path cannot be matched: the record is passed over.
                RestrPathLogOdd(w, &r);
                continue;
            }
            // Either travel direction matches. The map needs no test here because the first pair
            // is already known to share it.
            auto on = [&](std::uint32_t n) { return n == r.nodes[0] || n == r.nodes[1]; };
            matched = on(nodes[at]) && on(nodes[next]);
        }
        else
            for (std::uint32_t i = 0; i < k && matched; ++i)
            {
                // order tells which end of the record lies on the window's first node. With count
                // 4, reverse travel, order 1 and k 3, record nodes 0, 1, 2 fall on window
                // positions 1, 2, 3.
                const std::int32_t pos =
                    f + static_cast<std::int32_t>(order ? k - 1 - i : i) * step;
                // The range test must come first, as it guards the array reads. A record path
                // longer than the window fails here and does not match.
                matched = pos >= 0 && pos < static_cast<std::int32_t>(count) &&
                          map_ids[pos] == map_id && nodes[pos] == r.nodes[i];
            }
        if (!matched)
            continue;
        bool in_force = false;
        if ((status = RestrPathInForce(cfg, w, &wa, &r, &position, &in_force)) !=
            MDB_STATUS_SUCCESS)
            return status;
        // A kind 3 record goes on to be costed only when it has a modifier list and time windows
        // are off. skip_pairs drops two-node records, leaving the longer paths.
        if (!in_force || (r.kind == 3 && !(r.dtm_pos != 0 && cfg->time_windows_off)) ||
            (k == 2 && skip_pairs))
            continue;
        const std::uint32_t c =
            get_restriction_time_cost(cfg, cos_factor, destination, &r, t, first_adj, &position,
                                      wa.min_safe_truck_level, nullptr);
        // A forbidding record ends the walk whatever the target is, since the target test comes
        // after it.
        if (c == RTE_COST_FORBIDDEN)
        {
            *restricted_out = 1;
            break;
        }
        if (target_index != nullptr)
        {
            const std::uint32_t ti = *target_index;
            if (ti >= count || map_ids[ti] != map_id)
                continue;
            // When the target is not on the path, find gives i equal to k, which the next test
            // rejects together with both ends. With k 3 only i 1 passes, and a two-node record
            // never does.
            const std::uint32_t* hit = std::find(r.nodes, r.nodes + k, nodes[ti]);
            const std::uint32_t i = static_cast<std::uint32_t>(hit - r.nodes);
            if (i == 0 || i + 1 >= k)
                continue;
        }
        *cost_out = std::max(*cost_out, c);
    }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}

// The window is copied from the lower index upwards and the direction passed separately: from 5 to
// 2 gives lo 2, n 4 and forward 0. Equal indexes give one node, which is unrestricted.
int rte_is_path_restricted(const RTE_restr_search_type* w, const std::uint32_t* ids,
                           std::uint8_t order, std::int8_t from, std::int8_t to,
                           std::uint8_t skip_pairs, std::uint8_t* restricted_out,
                           std::uint32_t* cost_out, const std::uint32_t* target)
{
    const std::int32_t lo = std::min(from, to), n = std::abs(from - to) + 1;
    if (lo < 0 || n > static_cast<std::int32_t>(RTE_RESTR_PATH_MAX))
        return MDB_STATUS_FAILURE;
    const std::uint32_t shift = w->wa ? w->wa->node_id_shift : w->cfg->node_id_shift;
    std::uint32_t nodes[RTE_RESTR_PATH_MAX], map_ids[RTE_RESTR_PATH_MAX];
    std::uint32_t target_index = 0;
    bool has_target = false;
    for (std::int32_t i = 0; i < n; ++i)
    {
        const std::uint32_t id = ids[lo + i];
        // An empty id, an absent map cache or an uncached map makes both the node and its map
        // unknown instead of failing the call.
        const _MDB_rte_map_nod_info_type* info =
            id == RTE_NO_NODE || w->maps == nullptr
                ? nullptr
                : rte_get_map_cache_node(w->maps,
                                         static_cast<std::int16_t>(rte_node_map(id, shift)));
        nodes[i] = info ? rte_node_in_map(id, shift) : kRestrPathUnknown;
        map_ids[i] = info ? info->map_id : kRestrPathUnknown;
        if (target != nullptr && id == *target)
        {
            target_index = static_cast<std::uint32_t>(i);
            has_target = true;
        }
    }
    std::uint32_t cost = 0;
    // A target that is not in the window is passed as null, so then every costed record counts.
    // The const_cast only serves the void context; open_map_cb reads it as const.
    const int status = RTE_is_generic_path_restricted(
        nodes, map_ids, order, static_cast<std::uint32_t>(n), from < to ? 1 : 0, skip_pairs,
        restricted_out, &cost, has_target ? &target_index : nullptr, w->cfg, &w->dest_posn,
        &w->cos_lat, w, open_map_cb, const_cast<RTE_restr_search_type*>(w));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The caller's cost is only ever raised, and stays as it was when no record had a cost.
    if (cost != 0)
        *cost_out = std::max(*cost_out, rte_restr_scale_cost(w, cost));
    return MDB_STATUS_SUCCESS;
}

// Searches the records at the segment's end node and stops at the first group record in force.
// in_group_out is not written when the map or the node cannot be read.
int rte_is_seg_in_restr_group(const RTE_restr_search_type* w, std::int16_t map_index,
                              std::uint32_t node, std::uint32_t from_node, std::uint32_t link,
                              std::uint8_t* in_group_out)
{
    MDB_rte_nod_wa_type* wa = w->maps ? rte_get_map(w->maps, map_index, true, nullptr) : nullptr;
    if (wa == nullptr)
        return MDB_STATUS_FAILURE;
    const MDB_rte_cfg_type* cfg = w->cfg;
    RestrPathNode_t n;
    int status = RestrPathReadNode(w, wa, node, nullptr, &n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *in_group_out = 0;
    if (!(n.info.node_flags >> 4 & 1))
        return MDB_STATUS_SUCCESS;
    const scposn_type position{n.info.lat, n.info.lon};
    MDB_rte_link_restr_iter_type cursor{};
    MDB_rte_restriction_type r{};
    _MDB_rte_adj_link_cache_type* cache = w->access ? w->access->cache : nullptr;
    status = MDB_rte_get_first_link_level_restr(wa, n.list_pos, &n.block, &cursor, &r, cache,
                                                gcMdbRestrAllKinds);
    for (; status == MDB_STATUS_SUCCESS;
         status = MDB_rte_get_next_link_level_restr(wa, &cursor, &r, gcMdbRestrAllKinds))
    {
        if (!r.group_flag)
            continue;
        MDB_rte_transport_type transport{};
        bool has_transport = false;
        if ((status = RestrPathTransport(cfg, wa, &r, &transport, &has_transport)) !=
            MDB_STATUS_SUCCESS)
            return status;
        if (rte_ignore_restriction(cfg, &r, has_transport ? &transport : nullptr, nullptr, &wa->nod,
                                   &w->dest_posn) ||
            r.node_count != 2 || r.links[0] != link)
            continue;
        // A record with nodes {7, 9} covers travel from 7 to 9; travel from 9 to 7 counts only if
        // the record holds in both directions.
        const bool stored = r.nodes[0] == from_node && r.nodes[1] == node;
        const bool reversed = r.nodes[0] == node && r.nodes[1] == from_node;
        if (!stored && !(r.both_directions && reversed))
            continue;
        bool in_force = false;
        if ((status = RestrPathInForce(cfg, w, wa, &r, &position, &in_force)) != MDB_STATUS_SUCCESS)
            return status;
        if (in_force)
        {
            *in_group_out = 1;
            return MDB_STATUS_SUCCESS;
        }
    }
    return status == MDB_STATUS_NOTHING ? MDB_STATUS_SUCCESS : status;
}
