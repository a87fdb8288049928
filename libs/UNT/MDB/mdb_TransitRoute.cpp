/*
 * Prepares the start of a public-transport route at a stop and runs the multimodal calculation
 * with limits that are adjusted between attempts. The first entry point rewrites a road origin
 * into a stop origin through transit data that the host's callback opens. The second repeats the
 * caller's calculation, trading walking speed and walking distance against the limit status, then
 * adds guidance to the solutions. Both close the transit work area before they return.
 */
#include "UNT/MDB/mdb_TransitRoute.h"

#include "UNT/MDB/mdb_RteNodeAccess.h"
#include "UNT/MDB/mdb_Status.h"
#include "UNT/MDB/mdb_TransitRoad.h"

#include <algorithm>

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
    // The source points at the local block and info, so the node must be read before this and the
    // source must not outlive the function.
    RTE_multimodal_adj_source source{transit, 0};
    source.nod = nod;
    source.block = &block;
    source.road = &info;
    _RTE_multimodal_adj_type adj{};
    std::uint32_t distance = 0;
    if ((status = RTE_get_nearest_stop(&source, &origin->posn, &adj, &distance)) ==
        MDB_STATUS_SUCCESS)
        *stop = adj.node_id;
    return status;
}

// Halves the walking limit, or ends the attempts with 2 when it is too short for that.
bool RouteHalveWalk(_MDB_rte_multi_config_type* cfg, bool* lowered, bool* halved)
{
    if (cfg->max_walk < gcRteMultiMinHalvedWalk)
        return false;
    // Clearing lowered lets the next limit status lower the speed again before the walk is halved
    // once more. Setting halved stops a later empty result from doubling the walk back.
    cfg->max_walk >>= 1;
    *lowered = false;
    *halved = true;
    return true;
}
} // namespace

int rte_multimodal_start_at_stop(RTE_multimodal_open_transit_cb open_transit,
                                 void* open_transit_data, MDB_rte_nod_wa_type* orig_nod,
                                 MDB_rte_goal_type* origin, const std::uint32_t* stop)
{
    // Starts zeroed because the file test and the close at the end read it even when there is no
    // callback to fill it.
    _MDB_multi_nod_wa_type transit{};
    std::uint8_t opened = 0;
    int status = open_transit ? open_transit(&origin->posn, orig_nod, &transit, 1, &opened,
                                             open_transit_data)
                              : MDB_STATUS_NOTHING;
    // A callback that succeeds without opening a file counts as nothing found, not as an error.
    if (status == MDB_STATUS_SUCCESS && (!opened || !transit.file))
        status = MDB_STATUS_NOTHING;
    std::uint32_t found = kRouteNone;
    // A stop given by the caller is taken as it is and skips the search, but the transit data must
    // still have opened.
    if (status == MDB_STATUS_SUCCESS && stop)
        found = *stop;
    else if (status == MDB_STATUS_SUCCESS)
    {
        for (const std::uint32_t node : {origin->node1, origin->node2})
        {
            if (node == kRouteNone || status != MDB_STATUS_SUCCESS)
                continue;
            // One road node without a stop is no failure, since the other may have one. A
            // different error is kept and makes the loop skip the remaining node.
            const int at = RouteNearestStop(orig_nod, &transit, origin, node, &found);
            if (at != MDB_STATUS_SUCCESS && at != MDB_STATUS_NOTHING)
                status = at;
        }
        if (status == MDB_STATUS_SUCCESS && found == kRouteNone)
            status = MDB_STATUS_NOTHING;
    }
    // The origin is changed only on success, so after a failure the caller still has the road
    // position. From here node1 holds a stop id, not a road node, which the flags record.
    if (status == MDB_STATUS_SUCCESS)
    {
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

int rte_multimodal_attempts(_RTE_multimodal_wa_type* request, _MDB_rte_multi_config_type* cfg,
                            MDB_rte_cfg_type* route_cfg, RTE_multimodal_calc_fn calc)
{
    // The attempts change the speed and walking limit in place. The copy goes back at the end,
    // after guidance, which therefore sees the values that gave the solution.
    const _MDB_rte_multi_config_type kept = *cfg;
    bool lowered = false, halved = false, doubled = false;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t attempt = 1;; ++attempt)
    {
        status = calc(request);
        // On success the transit area stays open, because guidance reads it below. Before a new
        // attempt it is closed.
        if (status != MDB_STATUS_LIMIT && status != MDB_STATUS_NOTHING)
            break;
        (void)MDB_close_multimodal_wa(&request->transit_wa);
        if (status == MDB_STATUS_LIMIT)
        {
            // Without a doubling, limit statuses alternate: lower the speed, halve the walk, lower
            // again. After a doubling the speed goes down step by step first. Once it is less than
            // one step above the floor, each further limit status halves the walk, so the
            // subtraction below cannot pass the floor.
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
            // Doubling after a halving would return to a walk that already hit the limit, so the
            // attempts end there.
            if (halved || cfg->max_walk >= gcRteMultiMaxWalk)
                break;
            cfg->max_walk = std::min(cfg->max_walk * 2, gcRteMultiMaxWalk);
            halved = false;
            doubled = true;
        }
        // The test comes after the calculation, so even a max_attempts of 0 gives one attempt. The
        // last limit or nothing status is what the caller receives.
        if (attempt >= cfg->max_attempts)
            break;
    }
    if (status == MDB_STATUS_SUCCESS)
    {
        // Guidance is made for a walker. Unlike cfg, route_cfg is not put back and keeps this
        // vehicle on return.
        route_cfg->vehicle = kRoutePedestrian;
        auto* sol = static_cast<MDB_rte_multi_sol_type*>(request->solution);
        for (std::uint32_t i = 0; i < request->solution_count && status == MDB_STATUS_SUCCESS; ++i)
            status = RTE_get_multimodal_guidance(
                request->route_map_cache, &request->transit_wa, &sol[i], request->orig_pos,
                request->dest_pos, route_cfg, cfg, request->free_mem, request->free_mem_size);
        // One failed guidance withdraws all the solutions, so the caller does not see a list that
        // is only partly guided.
        if (status != MDB_STATUS_SUCCESS)
        {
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

int MDB_multimodal_validate(const RTE_multimodal_validate_wa_type* wa,
                            _MDB_rte_multi_sol_node_type* nodes, std::uint32_t count,
                            std::uint32_t offset, time_type* time, date_type* date)
{
    return RTE_multimodal_validate(wa, nodes, count, offset, time, date);
}
