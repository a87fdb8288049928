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

namespace
{
// Two detailed tiles (map ids 0x3001 and 0x3002, series 1) with a gap between them that only the
// base map (0x3009, series 2) bridges: a 3 x 3 grid of local roads in each tile, a highway
// (routing level 2) from the west grid's east side to the west tile's border node B0, over the
// base map's node M to the east tile's border node B1 and on to the east grid's west side; the
// base map carries the whole highway. With `middle` a third tile (0x3003) lies between the west
// tile and the gap: the highway runs through it.
struct CalcTiles_t
{
    mdbw::RoadNet_t net;
    std::uint32_t west = 0, east = 0, b0 = 0, b1 = 0, m = 0;
};

CalcTiles_t CalcTwoTilesAndBase(bool middle)
{
    CalcTiles_t t;
    mdbw::RoadNet_t& net = t.net;
    net.tiles = {{0x3001}, {0x3002}, {0x3009}};
    net.tiles[2].base = true;
    net.tiles[2].series = 2;
    if (middle)
        net.tiles.push_back({0x3003});
    const auto grid = [&](std::int32_t lon, std::uint32_t tile)
    {
        const auto first = static_cast<std::uint32_t>(net.nodes.size());
        for (std::int32_t r = 0; r < 3; ++r)
            for (std::int32_t c = 0; c < 3; ++c)
                net.nodes.push_back({lon + c * 0x40, 0x400 + r * 0x40, tile});
        for (std::uint32_t r = 0; r < 3; ++r)
            for (std::uint32_t c = 0; c < 3; ++c)
            {
                if (c < 2)
                    net.links.push_back({first + r * 3 + c, first + r * 3 + c + 1});
                if (r < 2)
                    net.links.push_back({first + r * 3 + c, first + r * 3 + c + 3});
            }
        return first;
    };
    const auto node = [&](std::int32_t lon, std::uint32_t tile)
    {
        net.nodes.push_back({lon, 0x440, tile});
        return static_cast<std::uint32_t>(net.nodes.size() - 1);
    };
    const auto highway = [&](std::uint32_t a, std::uint32_t b, int tile)
    {
        mdbw::RoadLink_t l(a, b);
        l.level = 2;
        l.road_class = 4;
        l.speed_class = 7;
        l.tile = tile;
        l.name = "HIGHWAY";
        net.links.push_back(l);
    };
    t.west = grid(0x400, 0);
    t.east = grid(0xA00, 1);
    std::uint32_t from = t.west + 5;
    if (middle)
    {
        const std::uint32_t a = node(0x500, 3), b = node(0x580, 3);
        highway(from, a, 3);
        highway(a, b, 3);
        from = b;
    }
    t.b0 = node(middle ? 0x600 : 0x500, middle ? 3 : 0);
    net.nodes[t.b0].border = true;
    highway(from, t.b0, -1);
    t.m = node(0x700, 2);
    t.b1 = node(0x900, 1);
    net.nodes[t.b1].border = true;
    highway(t.b0, t.m, 2);
    highway(t.m, t.b1, 2);
    highway(t.b1, t.east + 3, 1);
    // The base map carries the highway over its whole length.
    highway(t.west + 5, middle ? from : t.b0, 2);
    if (middle)
        highway(from, t.b0, 2);
    highway(t.b1, t.east + 3, 2);
    return t;
}
} // namespace

// The route's nodes of the description, those the maneuver builder inserts without a node
// left out.
std::vector<std::uint32_t> CalcKnownNodes(const CalcHost_t& h)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t n : h.Nodes())
        if (n != 0xFFFFFFFFu)
            out.push_back(n);
    return out;
}

TEST(RteCalcRoute, TheBaseMapBridgesTilesThatDoNotMeet)
{
    for (const bool middle : {false, true})
    {
        SCOPED_TRACE(middle ? "three tiles" : "two tiles");
        const CalcTiles_t t = CalcTwoTilesAndBase(middle);
        CalcHost_t h(t.net);
        ASSERT_EQ(0u, h.Run(CalcBetween(t.net, t.west + 0, t.west + 1, 0.5),
                            CalcBetween(t.net, t.east + 7, t.east + 8, 0.5)));
        // The first attempt searches the tiles alone and finds nothing; the base map comes
        // with the second.
        EXPECT_EQ(2u, h.req.attempts);
        const MDB_rte_type* route = h.req.route;
        ASSERT_NE(nullptr, route);
        EXPECT_EQ(middle ? (std::vector<std::uint32_t>{0x3001, 0x3003, 0x3009, 0x3002})
                         : (std::vector<std::uint32_t>{0x3001, 0x3009, 0x3002}),
                  h.MapRuns());
        // Along the highway: onto the base map at B0, its node M, off it at B1, into the east
        // grid at its west side, to the destination's link.
        const std::vector<std::uint32_t> nodes = CalcKnownNodes(h);
        const std::vector<std::uint32_t> want = {t.west + 5, t.b0,       t.m,
                                                 t.b1,       t.east + 3, t.east + 7};
        auto at = nodes.begin();
        for (std::uint32_t n : want)
        {
            at = std::find(at, nodes.end(), n);
            ASSERT_NE(nodes.end(), at) << n;
        }
        EXPECT_EQ(t.east + 7, nodes.back());
        // The map changes: the jump records onto the base map (jump kind 1) and off it (2),
        // between two tiles of one series a jump of kind 0; the base map's nodes are basemap
        // turns.
        std::vector<std::pair<int, int>> jumps;
        for (std::uint32_t i = 0; i < route->node_count; ++i)
        {
            const std::uint8_t b = route->nodes[i].spare_a;
            if ((b & 31) == 20 || (b & 31) == 21)
                jumps.push_back({b & 31, b >> 5});
            if (route->nodes[i].map_id == 0x3009 && mdb_rte_node_ofs(&route->nodes[i]) != 0xFFFFFF)
            {
                EXPECT_EQ(17, b & 31) << i;
            }
        }
        std::vector<std::pair<int, int>> want_jumps = {{20, 1}, {21, 1}, {20, 2}, {21, 2}};
        if (middle)
            want_jumps.insert(want_jumps.begin(), {20, 0});
        EXPECT_EQ(want_jumps, jumps);
        EXPECT_EQ(2u, route->map_change_count);
        std::uint32_t length = route->first_length;
        for (std::uint32_t i = 0; i < route->node_count; ++i)
            length += route->nodes[i].length;
        EXPECT_EQ(length, route->length);
    }
}

TEST(RteCalcRoute, TilesThatDoNotMeetWithoutABaseMapHaveNoRoute)
{
    const CalcTiles_t t = CalcTwoTilesAndBase(false);
    CalcHost_t h(t.net);
    h.host.listing = {0, 1};
    EXPECT_EQ(7u, h.Run(CalcBetween(t.net, t.west + 0, t.west + 1, 0.5),
                        CalcBetween(t.net, t.east + 7, t.east + 8, 0.5)));
    EXPECT_EQ(nullptr, h.req.route);
}
