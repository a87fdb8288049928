#pragma once
// Route calculations from two positions over written road maps: a request whose map callbacks
// are a road-map host's (mdbw_RoadHost.h), in a block of its own, and the route read back as
// the description's nodes.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include "mapwriter/mdbw_RoadHost.h"

#include <cstdint>
#include <vector>

// A position of 24-bit map units.
inline scposn_type CalcAt(std::int32_t lon, std::int32_t lat)
{
    return {lat * 256, lon * 256};
}

class CalcHost_t
{
public:
    explicit CalcHost_t(const mdbw::RoadNet_t& net, std::uint32_t block_bytes = 8u << 20)
        : host(mdbw::WriteRoadNet(net)), mBlock(block_bytes / 8)
    {
        MDB_init_route_config(&cfg);
    }

    // The request for a route between two positions with the host's settings (radius 500 m,
    // guidance 45, the road side flag set) and the configuration `cfg` copied.
    std::uint32_t Run(const scposn_type& start, const scposn_type& dest)
    {
        MDB_init_rte_srch_wa(&req);
        run_cfg = cfg;
        req.cfg = &run_cfg;
        req.buffer = mBlock.data();
        req.buffer_size = static_cast<std::uint32_t>(mBlock.size() * 8);
        req.start_info.posn = start;
        req.start_info.radius = 500;
        req.start_info.road_side = 1;
        req.start_info.apply_one_way = 1;
        req.start_info.guidance = 45;
        req.start_info.cfg = &run_cfg;
        req.goal_posn = dest;
        req.route_maps_cb = &mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = &host;
        req.find_maps_cb = &mdbw::RoadHost_t::FindMaps;
        req.find_maps_ctx = &host;
        if (prepare)
            prepare(req);
        return MDB_calc_route(&req);
    }

    // The route's nodes as the description's node indexes (all ones for one not found).
    std::vector<std::uint32_t> Nodes() const
    {
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; req.route != nullptr && i < req.route->node_count; ++i)
            out.push_back(Node(req.route->nodes[i]));
        return out;
    }
    std::uint32_t Node(const MDB_rte_node_id_type& n) const
    {
        for (const mdbw::RoadMap_t& m : host.Maps())
            if (m.spec.map_id == n.map_id)
                for (std::uint32_t i = 0; i < m.node_id.size(); ++i)
                    if (m.node_id[i] == mdb_rte_node_ofs(&n))
                        return i;
        return 0xFFFFFFFFu;
    }
    // The route's maps, one entry per run of nodes in one map.
    std::vector<std::uint32_t> MapRuns() const
    {
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; req.route != nullptr && i < req.route->node_count; ++i)
            if (out.empty() || out.back() != req.route->nodes[i].map_id)
                out.push_back(req.route->nodes[i].map_id);
        return out;
    }

    mdbw::RoadHost_t host;
    MDB_rte_cfg_type cfg{}, run_cfg{};
    MDB_rte_srch_wa_type req{};
    // Changes to the request before the call.
    void (*prepare)(MDB_rte_srch_wa_type& req) = nullptr;

private:
    std::vector<std::uint64_t> mBlock;
};
