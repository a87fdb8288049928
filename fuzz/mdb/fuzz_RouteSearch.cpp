// The whole route calculation (MDB_calc_route: the roads near both ends, the search, the route
// record and its maneuvers) between fixed pairs of positions on a writer-made grid of 4 x 4
// nodes in one map, whose routing file (NOD) arbitrary bytes change: every three bytes are an
// offset into the NOD file (two bytes little-endian, modulo its size) and a byte exclusive-ored
// into it there. The maps are read through the tests' host, which reads as the program's host
// does. Only statuses come back: nothing may crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include "mapwriter/mdbw_RoadHost.h"
#include "mapwriter/mdbw_RoadNet.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr std::size_t gcFuzzRouteMaxChanges = 64;
constexpr std::int32_t gcFuzzRouteStep = 0x40;

// Nodes r * 4 + c at column c, row r, 0x40 units (about 153 m) apart; one one-way street, one
// slow one, a turn ban and a station entrance, so that the graph holds each kind of record.
const std::vector<mdbw::RoadMap_t>& FuzzRouteMaps()
{
    static const std::vector<mdbw::RoadMap_t> maps = []
    {
        mdbw::RoadNet_t net;
        for (std::int32_t r = 0; r < 4; ++r)
            for (std::int32_t c = 0; c < 4; ++c)
                net.nodes.push_back({0x400 + c * gcFuzzRouteStep, 0x400 + r * gcFuzzRouteStep});
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t c = 0; c < 4; ++c)
            {
                if (c < 3)
                    net.links.emplace_back(r * 4 + c, r * 4 + c + 1);
                if (r < 3)
                    net.links.emplace_back(r * 4 + c, r * 4 + c + 4);
            }
        for (std::size_t i = 0; i < net.links.size(); ++i)
            net.links[i].name = "ROAD " + std::to_string(i);
        net.links[1].one_way = true;
        net.links[4].speed_class = 1;
        net.bans.push_back({0, 1, 5});
        mdbw::RoadAccess_t access;
        access.node = 10;
        access.flags = 1;
        access.length = 20;
        access.position = 10;
        net.accesses.push_back(access);
        net.block_nodes = 6;
        return mdbw::WriteRoadNet(net);
    }();
    return maps;
}

// A position of 24-bit map units, the share of the way from node a to node b of the grid.
scposn_type FuzzRouteAt(std::uint32_t a, std::uint32_t b, std::int32_t share_of_4)
{
    const auto lon = [](std::uint32_t n)
    { return 0x400 + static_cast<std::int32_t>(n % 4) * 0x40; };
    const auto lat = [](std::uint32_t n)
    { return 0x400 + static_cast<std::int32_t>(n / 4) * 0x40; };
    return {(lat(a) * 4 + (lat(b) - lat(a)) * share_of_4) * 64,
            (lon(a) * 4 + (lon(b) - lon(a)) * share_of_4) * 64};
}
} // namespace

KELVANE_FUZZ_TARGET(RouteSearch, data, size)
{
    if (size / 3 > gcFuzzRouteMaxChanges)
        return 0;
    mdbw::RoadHost_t host(FuzzRouteMaps());
    for (auto& [name, bytes] : host.Files().Files())
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".NOD") == 0 && !bytes.empty())
            for (std::size_t at = 0; at + 3 <= size; at += 3)
                bytes[(data[at] | std::size_t{data[at + 1]} << 8) % bytes.size()] ^= data[at + 2];
    std::vector<std::uint64_t> block((4u << 20) / 8);
    const std::pair<scposn_type, scposn_type> pairs[] = {
        {FuzzRouteAt(0, 1, 1), FuzzRouteAt(14, 15, 3)},
        {FuzzRouteAt(3, 7, 2), FuzzRouteAt(12, 13, 2)},
        {FuzzRouteAt(5, 6, 2), FuzzRouteAt(9, 10, 2)}};
    for (const auto& [start, dest] : pairs)
    {
        MDB_rte_cfg_type cfg{};
        MDB_init_route_config(&cfg);
        MDB_rte_srch_wa_type req{};
        MDB_init_rte_srch_wa(&req);
        req.cfg = &cfg;
        req.buffer = block.data();
        req.buffer_size = static_cast<std::uint32_t>(block.size() * 8);
        req.start_info.posn = start;
        req.start_info.radius = 500;
        req.start_info.road_side = 1;
        req.start_info.apply_one_way = 1;
        req.start_info.guidance = 45;
        req.start_info.cfg = &cfg;
        req.goal_posn = dest;
        req.route_maps_cb = &mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = &host;
        req.find_maps_cb = &mdbw::RoadHost_t::FindMaps;
        req.find_maps_ctx = &host;
        (void)MDB_calc_route(&req);
    }
    return 0;
}
