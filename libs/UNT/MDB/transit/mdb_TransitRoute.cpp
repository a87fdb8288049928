/*
 * Runs a whole multimodal route request: it prepares the maps, can turn the origin into a transit
 * stop, gives the rest of the caller's buffer to the search and repeats that search with changed
 * limits. MDB_multimodal_route leads through the set-up, which can ask
 * is_multimodal_supporting_map about a map, then rte_multimodal_start_at_stop, then
 * rte_multimodal_attempts. The search settings are shared and changed in place, so the last of
 * these and MDB_multimodal_route each save a copy and put it back.
 */
#include "UNT/MDB/transit/mdb_TransitRoute.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/route/mdb_RteInit.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"
#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t kRouteNone = gcMdbMultiNone;
constexpr std::uint8_t kRoutePedestrian = 4;

// The stop nearest to the origin through the entrances of one road node: 0 with *stop set, 3
// when the node has none.
int RouteNearestStop(MDB_rte_nod_wa_type* nod, const _MDB_multi_nod_wa_type* transit,
                     const MDB_rte_goal_type* origin, std::uint32_t node, std::uint32_t* stop)
{
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type info{};
    info.node_id = node;
    int status = RTE_get_node_info(nod, &block, &info, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The source only points at block and info, so both must be filled and stay alive until the
    // search returns.
    RTE_multimodal_adj_source source{transit, 0};
    source.nod = nod;
    source.block = &block;
    source.road = &info;
    _RTE_multimodal_adj_type adj{};
    std::uint32_t distance = 0;
    // stop is written on success alone, so a node without entrances leaves what an earlier node
    // put there.
    if ((status = RTE_get_nearest_stop(&source, &origin->posn, &adj, &distance)) ==
        MDB_STATUS_SUCCESS)
        *stop = adj.node_id;
    return status;
}

// Progress stages the journey reports: the percentage always, the entries expanded, the
// meetings and stage 0 unless the configuration keeps progress quiet.
constexpr std::uint8_t kRouteStagePercent = 7;
constexpr std::uint8_t kRouteDetailStages[] = {0, 1, 3};

// Halves the walking limit, or ends the attempts with 2 when it is too short for that.
bool RouteHalveWalk(_MDB_rte_multi_config_type* cfg, bool* lowered, bool* halved)
{
    if (cfg->max_walk < gcRteMultiMinHalvedWalk)
        return false;
    // Clearing lowered lets the next LIMIT try a lower speed before the walk is halved again,
    // while halved rules out any later doubling.
    cfg->max_walk >>= 1;
    *lowered = false;
    *halved = true;
    return true;
}
} // namespace

// The origin is rewritten only on success and otherwise left as it came. A given stop is taken
// without a lookup, yet the transit data must still open.
int rte_multimodal_start_at_stop(RTE_multimodal_open_transit_cb open_transit,
                                 void* open_transit_data, MDB_rte_nod_wa_type* orig_nod,
                                 MDB_rte_goal_type* origin, const std::uint32_t* stop)
{
    _MDB_multi_nod_wa_type transit{};
    std::uint8_t opened = 0;
    int status = open_transit ? open_transit(&origin->posn, orig_nod, &transit, 1, &opened,
                                             open_transit_data)
                              : MDB_STATUS_NOTHING;
    // Success from the host is not enough: its flag and the file are both tested, so that no
    // search runs on an empty work area.
    if (status == MDB_STATUS_SUCCESS && (!opened || !transit.file))
        status = MDB_STATUS_NOTHING;
    std::uint32_t found = kRouteNone;
    if (status == MDB_STATUS_SUCCESS && stop)
        found = *stop;
    else if (status == MDB_STATUS_SUCCESS)
    {
        for (const std::uint32_t node : {origin->node1, origin->node2})
        {
            if (node == kRouteNone || status != MDB_STATUS_SUCCESS)
                continue;
            const int at = RouteNearestStop(orig_nod, &transit, origin, node, &found);
            // A node without stops is no error, since the other one may have some. Another status
            // is kept, and it makes the loop skip what remains.
            if (at != MDB_STATUS_SUCCESS && at != MDB_STATUS_NOTHING)
                status = at;
        }
        if (status == MDB_STATUS_SUCCESS && found == kRouteNone)
            status = MDB_STATUS_NOTHING;
    }
    if (status == MDB_STATUS_SUCCESS)
    {
        // From here node1 holds a stop number instead of a road node, marked by the flags value.
        // The link and its distances are cleared so that nothing of the road position stays with
        // the stop.
        origin->node1 = found;
        origin->node2 = kRouteNone;
        origin->link_id = kRouteNone;
        origin->dist1 = 0;
        origin->dist2 = 0;
        origin->link_dist = 0;
        origin->flags = gcRteMultiStopOrigin;
        origin->map_id = orig_nod->map_id;
    }
    // Whatever the host opened is closed again.
    (void)MDB_close_multimodal_wa(&transit);
    return status;
}

// calc runs at least once, even with max_attempts 0, because the limit is tested after it. LIMIT
// lowers the estimated walking speed or halves the walking limit, NOTHING doubles the walking
// limit, and other statuses end the loop.
int rte_multimodal_attempts(_RTE_multimodal_wa_type* request, _MDB_rte_multi_config_type* cfg,
                            MDB_rte_cfg_type* route_cfg, RTE_multimodal_calc_fn calc)
{
    const _MDB_rte_multi_config_type kept = *cfg;
    bool lowered = false, halved = false, doubled = false;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t attempt = 1;; ++attempt)
    {
        status = calc(request);
        if (status != MDB_STATUS_LIMIT && status != MDB_STATUS_NOTHING)
            break;
        (void)MDB_close_multimodal_wa(&request->transit_wa);
        if (status == MDB_STATUS_LIMIT)
        {
            // While the speed has room and no doubling took place, the two remedies take turns:
            // the first LIMIT lowers the speed, the second halves the walk, the third lowers the
            // speed again. After a doubling the speed goes down each time until another step would
            // pass the floor. That test also keeps the subtraction from wrapping the byte.
            const bool halve =
                (lowered && !doubled) ||
                cfg->estimate_speed_walk < cfg->estimate_speed_floor + gcRteMultiSpeedStep;
            if (!halve)
            {
                cfg->estimate_speed_walk =
                    static_cast<std::uint8_t>(cfg->estimate_speed_walk - gcRteMultiSpeedStep);
                lowered = true;
            }
            else if (!RouteHalveWalk(cfg, &lowered, &halved))
                break;
        }
        else
        {
            // After a halving, doubling would bring back a limit that was already too much, and
            // the two could alternate until the attempts ran out.
            if (halved || cfg->max_walk >= gcRteMultiMaxWalk)
                break;
            // The maximum can cut a doubling short: if it were 5000, a walk of 3000 would become
            // 5000, and the next NOTHING would end the attempts.
            cfg->max_walk = std::min(cfg->max_walk * 2, gcRteMultiMaxWalk);
            halved = false;
            doubled = true;
        }
        if (attempt >= cfg->max_attempts)
            break;
    }
    if (status == MDB_STATUS_SUCCESS)
    {
        route_cfg->vehicle = kRoutePedestrian;
        // Guidance is given the transit work area, so the closing call has to stay below this
        // block.
        auto* sol = static_cast<MDB_rte_multi_sol_type*>(request->solution);
        for (std::uint32_t i = 0; i < request->solution_count && status == MDB_STATUS_SUCCESS; ++i)
            status = RTE_get_multimodal_guidance(
                request->route_map_cache, &request->transit_wa, &sol[i], request->orig_pos,
                request->dest_pos, route_cfg, cfg, request->free_mem, request->free_mem_size);
        if (status != MDB_STATUS_SUCCESS)
        {
            // One failed solution drops them all, so the request does not offer a list in which
            // some lack guidance.
            request->solution_count = 0;
            request->solution = nullptr;
        }
    }
    (void)MDB_close_multimodal_wa(&request->transit_wa);
    if (request->route_map_cache)
        RTE_cleanup_work_area(request->route_map_cache, nullptr, 0);
    *cfg = kept;
    return status;
}

int is_multimodal_supporting_map(const MDB_rte_map_info_type* map, const MDB_rte_srch_wa_type* req)
{
    if (!map || !req || !req->open_transit)
        return 0;
    // The host is asked for the candidate's transit data as for the origin's map.
    MDB_rte_nod_wa_type candidate{};
    candidate.map_id = map->info.map_id;
    // The candidate starts zeroed and its last byte is left alone, so the name ends in a zero even
    // when the copied bytes contain none. map->name must be at least as long as the copy.
    std::memcpy(candidate.name, map->name, sizeof candidate.name - 1);
    candidate.user_handle = map->user_hndl;
    _MDB_multi_nod_wa_type transit{};
    std::uint8_t opened = 0;
    const int status = req->open_transit(&req->start_info.posn, &candidate, &transit, 1, &opened,
                                         req->open_transit_data);
    std::uint8_t listed = 0;
    // A failed query may already have written listed, so it is set back to 0; data that did not
    // open leaves it at 0.
    if (status == MDB_STATUS_SUCCESS && opened && transit.file &&
        MDB_is_multi_rte_map(&transit, map->info.map_id, &listed) != MDB_STATUS_SUCCESS)
        listed = 0;
    (void)MDB_close_multimodal_wa(&transit);
    return listed ? 1 : 0;
}

int MDB_multimodal_route(MDB_rte_srch_wa_type* req)
{
    if (!req || !req->multi_cfg || !req->cfg)
        return MDB_STATUS_FAILURE;
    // Cleared before the coordinate check and the set-up, so a request that fails there does not
    // show the results of an earlier one.
    req->solution_count = 0;
    req->solution = nullptr;
    MDB_rte_multi_config_type* cfg = req->multi_cfg;
    const MDB_rte_multi_config_type kept = *cfg;
    if (req->start_info.posn.lat == req->goal_posn.lat &&
        req->start_info.posn.lon == req->goal_posn.lon)
        return MDB_STATUS_FAILURE;
    // The set-up does not see the start stop.
    const std::uint32_t* stop = req->start_at_stop ? req->start_stop : nullptr;
    if (stop)
        req->start_stop = nullptr;
    MDB_rte_map_info_type base_info{};
    MDB_work_area_tag_type* map_wa = nullptr;
    std::uint8_t base_open = 0, without_base = 1, jump = 0;
    // The lambda captures nothing; it gets req back through the context argument, passed last.
    int status = mdb_init_route_search(
        req, &base_info, &map_wa, &base_open, &without_base, &jump,
        [](const MDB_rte_map_info_type* map, void* context)
        { return is_multimodal_supporting_map(map, static_cast<MDB_rte_srch_wa_type*>(context)); },
        req);
    // Put back before the status is looked at, so the caller's request keeps its stop whether or
    // not the set-up worked.
    if (stop)
        req->start_stop = stop;
    // Must come before the search, because it rewrites start_goal, which orig_pos points to below.
    if (status == MDB_STATUS_SUCCESS && req->start_at_stop)
        status = rte_multimodal_start_at_stop(req->open_transit, req->open_transit_data,
                                              &req->start_nod_wa, &req->start_goal, stop);
    _RTE_multimodal_wa_type t{};
    if (status == MDB_STATUS_SUCCESS)
    {
        // The memory after the map work area the set-up keeps at the buffer's start.
        auto* memory = static_cast<std::uint8_t*>(req->buffer);
        std::uint32_t size = req->buffer_size;
        if (map_wa)
        {
            // With the map work area first in the buffer and 400 bytes long, a buffer of 10000
            // leaves 9600. One smaller than the skip gives size 0 instead of a huge wrapped value.
            const auto skip =
                static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(map_wa + 1) - memory);
            memory += skip;
            size = size > skip ? size - skip : 0;
        }
        t.mem = memory;
        t.mem_size = size;
        t.orig_nod = &req->start_nod_wa;
        t.orig_pos = &req->start_goal;
        t.dest_nod = &req->goal_nod_wa;
        t.dest_pos = &req->dest_goal;
        t.config = cfg;
        t.route_cfg = req->cfg;
        t.open_transit = req->open_transit;
        t.open_transit_data = req->open_transit_data;
        t.find_maps = req->find_maps_cb;
        t.find_maps_data = req->find_maps_ctx;
        t.progress.cb = req->progress_cb;
        t.progress.user = req->progress_ctx;
        t.progress.enabled[kRouteStagePercent] = 1;
        if (req->cfg->quiet_progress == 0)
            for (const std::uint8_t stage : kRouteDetailStages)
                t.progress.enabled[stage] = 1;
        if (req->avoid_list)
        {
            // This changes the caller's configuration, so kept was copied earlier.
            // rte_multimodal_attempts restores its own copy with the avoid list still in it; the
            // restore at the end of this function takes the list out.
            cfg->avoid_list = req->avoid_list;
            cfg->avoid_count = req->avoid_count;
        }
        status = rte_multimodal_attempts(&t, cfg, req->cfg, &RTE_multimodal_calc);
    }
    (void)MDB_close_multimodal_wa(&t.transit_wa);
    // Clean-up runs after failures too, when t may still be empty, hence the test.
    if (t.route_map_cache)
        RTE_cleanup_work_area(t.route_map_cache, nullptr, 0);
    (void)MDB_close_rte_nod_work_area(&req->start_nod_wa);
    (void)MDB_close_rte_nod_work_area(&req->goal_nod_wa);
    if (map_wa)
    {
        (void)MDB_close(map_wa);
        MDB_destroy_work_area(map_wa);
    }
    *cfg = kept;
    // Results are handed over on success only; otherwise the zero count set at the start stands.
    if (status == MDB_STATUS_SUCCESS)
    {
        req->solution_count = t.solution_count;
        req->solution = static_cast<MDB_rte_multi_sol_type*>(t.solution);
    }
    return status;
}

// The arguments and the status pass through unchanged.
int MDB_multimodal_validate(const RTE_multimodal_validate_wa_type* wa,
                            _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                            std::uint32_t offset, time_type* time, date_type* date)
{
    return RTE_multimodal_validate(wa, nodes, count, offset, time, date);
}
