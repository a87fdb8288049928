#include "UNT/MDB/mdb_RteManeuvers.h"

#include "mdb_RteMnvTestMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A 3 x 3 grid: node r * 3 + c at column c, row r (north is up), 0x40 map units apart, every
// neighbour linked.
std::vector<MnvTestNode_t> MnvGridNodes()
{
    std::vector<MnvTestNode_t> nodes;
    for (std::int32_t r = 0; r < 3; ++r)
        for (std::int32_t c = 0; c < 3; ++c)
            nodes.push_back({0x400 + c * 0x40, 0x400 + r * 0x40});
    return nodes;
}

std::vector<MnvTestLink_t> MnvGridLinks()
{
    std::vector<MnvTestLink_t> links;
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
        {
            if (c < 2)
                links.push_back({r * 3 + c, r * 3 + c + 1});
            if (r < 2)
                links.push_back({r * 3 + c, r * 3 + c + 3});
        }
    return links;
}
} // namespace

TEST(RteManeuvers, AGridRouteGetsItsTurnsAndItsTotals)
{
    MnvTestMap_t map(MnvGridNodes(), MnvGridLinks());
    MnvTestSearch_t s({&map});
    // From the south-west corner east, north up the east side, west along the top.
    MnvTestRoute_t r(map, {0, 1, 2, 5, 8, 7});
    r.route.first_length = 11;
    r.route.first_time = 3;
    ASSERT_EQ(0, s.Run(r));
    EXPECT_EQ((std::vector<int>{0, 6, 0, 6}), r.Kinds());
    std::uint32_t length = 11, time = 3, fuel = 0;
    for (std::uint32_t i = 0; i < r.route.node_count; ++i)
    {
        length += r.route.nodes[i].length;
        time += r.route.nodes[i].time;
        fuel += r.route.nodes[i].fuel;
        EXPECT_NE(0, r.route.nodes[i].posn.lat) << i;
    }
    EXPECT_EQ(length, r.route.length);
    EXPECT_EQ(time, r.route.time);
    EXPECT_EQ(fuel, r.route.fuel);
    // 10700 units are 100 m.
    EXPECT_EQ(100u, r.route.nodes[0].length);
    EXPECT_NE(0u, r.route.nodes[0].time);
}
