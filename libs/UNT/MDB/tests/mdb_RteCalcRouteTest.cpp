// Route calculations from two positions on written maps: the nearest routable nodes, the
// search, the route record and its maneuvers, and the statuses of ends that no road reaches.

#include "mdb_RteCalcTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace
{
using CalcLinks_t = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A 3 x 3 grid, 0x40 units (about 153 m) apart: node r * 3 + c at column c, row r (north up).
// The links of `fast` (pairs of nodes) have speed class 6, the others 1.
mdbw::RoadNet_t CalcGrid(const CalcLinks_t& fast)
{
    mdbw::RoadNet_t net;
    for (std::int32_t r = 0; r < 3; ++r)
        for (std::int32_t c = 0; c < 3; ++c)
            net.nodes.push_back({0x400 + c * 0x40, 0x400 + r * 0x40});
    const auto add = [&](std::uint32_t a, std::uint32_t b)
    {
        mdbw::RoadLink_t l(a, b);
        const bool quick = std::any_of(fast.begin(), fast.end(),
                                       [&](const auto& f) {
                                           return (f.first == a && f.second == b) ||
                                                  (f.first == b && f.second == a);
                                       });
        l.speed_class = quick ? 6 : 1;
        l.name = "ROAD " + std::to_string(net.links.size());
        net.links.push_back(l);
    };
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
        {
            if (c < 2)
                add(r * 3 + c, r * 3 + c + 1);
            if (r < 2)
                add(r * 3 + c, r * 3 + c + 3);
        }
    return net;
}

// The position at `share` of the way from node a to node b.
scposn_type CalcBetween(const mdbw::RoadNet_t& net, std::uint32_t a, std::uint32_t b, double share)
{
    const mdbw::RoadNode_t& p = net.nodes[a];
    const mdbw::RoadNode_t& q = net.nodes[b];
    return {static_cast<std::int32_t>((p.lat + share * (q.lat - p.lat)) * 256),
            static_cast<std::int32_t>((p.lon + share * (q.lon - p.lon)) * 256)};
}

std::vector<int> CalcKinds(const MDB_rte_type* route)
{
    std::vector<int> kinds;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
        kinds.push_back(route->nodes[i].spare_a & 31);
    return kinds;
}
} // namespace

TEST(RteCalcRoute, GridRoutesGetTheirTurnsAndTotals)
{
    // Each route starts and ends halfway along a link: half a link, three links, half a link.
    struct Case
    {
        const char* what;
        CalcLinks_t fast;
        std::uint32_t from[2], to[2];
        bool turn_costs;
        std::vector<std::uint32_t> nodes;
        std::vector<int> kinds;
    };
    // Kinds: 0 straight on, 2 right, 6 left.
    const Case cases[] = {
        {"right turns on the fast roads",
         {{6, 7}, {7, 8}, {8, 5}, {5, 2}, {2, 1}},
         {6, 7},
         {2, 1},
         true,
         {7, 8, 5, 2},
         {0, 2, 0, 2}},
        {"left turns without turn costs",
         {{0, 1}, {1, 2}, {2, 5}, {5, 8}, {8, 7}},
         {0, 1},
         {8, 7},
         false,
         {1, 2, 5, 8},
         {0, 6, 0, 6}},
        // Two left turns between fast roads cost more than the slow roads round to the right.
        {"left turns avoided",
         {{0, 1}, {1, 2}, {2, 5}, {5, 8}, {8, 7}},
         {0, 1},
         {8, 7},
         true,
         {0, 3, 6, 7},
         {2, 0, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const mdbw::RoadNet_t net = CalcGrid(c.fast);
        CalcHost_t h(net);
        if (!c.turn_costs)
            h.cfg.turn_cost_unit = 0;
        ASSERT_EQ(0u, h.Run(CalcBetween(net, c.from[0], c.from[1], 0.5),
                            CalcBetween(net, c.to[0], c.to[1], 0.5)));
        const MDB_rte_type* route = h.req.route;
        ASSERT_NE(nullptr, route);
        EXPECT_EQ(static_cast<const void*>(route), h.req.buffer);
        EXPECT_EQ(c.nodes, h.Nodes());
        EXPECT_EQ(c.kinds, CalcKinds(route));
        std::uint32_t length = route->first_length, time = route->first_time,
                      fuel = route->first_time_cost + route->first_fuel;
        for (std::uint32_t i = 0; i < route->node_count; ++i)
        {
            const MDB_rte_node_id_type& n = route->nodes[i];
            length += n.length;
            time += n.time;
            fuel += n.fuel;
            EXPECT_NE(0u, n.time) << i;
            EXPECT_NE(0u, n.fuel) << i;
        }
        EXPECT_EQ(length, route->length);
        EXPECT_EQ(time, route->time);
        EXPECT_EQ(fuel, route->fuel);
        // Metres: 76 + 3 x 153 + 76 (the links' lengths come back from the maneuver builder in
        // metres, not in a 107th of them).
        EXPECT_EQ(76u, route->first_length);
        EXPECT_EQ(153u, route->nodes[1].length);
        EXPECT_EQ(76u, route->nodes[3].length);
        EXPECT_EQ(611u, route->length);
        // The last node's host time (in the speed bytes) is 0.
        std::uint32_t extra = 1;
        std::memcpy(&extra, &route->nodes[3].speed_cat, sizeof extra);
        EXPECT_EQ(0u, extra);
    }
}

TEST(RteCalcRoute, EndsFarFromEveryRoadGiveFiveAndSix)
{
    const mdbw::RoadNet_t net = CalcGrid({});
    const scposn_type on_road = CalcBetween(net, 0, 1, 0.5);
    // About 1.5 km beyond the grid's north-east corner, three times the search radius.
    const scposn_type far = CalcAt(0x480 + 0x280, 0x480 + 0x280);
    struct Case
    {
        scposn_type start, dest;
        std::uint32_t status;
    } const cases[] = {{on_road, CalcBetween(net, 4, 5, 0.25), 0},
                       {far, on_road, 5},
                       {on_road, far, 6},
                       {far, far, 5}};
    for (const Case& c : cases)
    {
        CalcHost_t h(net);
        EXPECT_EQ(c.status, h.Run(c.start, c.dest));
        EXPECT_EQ(c.status == 0, h.req.route != nullptr);
    }
}
