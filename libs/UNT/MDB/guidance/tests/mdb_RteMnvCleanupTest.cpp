#include "UNT/MDB/guidance/mdb_RteMnvCleanup.h"

#include "mdb_RteMnvTestMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A route of hand-made records in a buffer with room for natural-guidance records at its end.
struct MnvCleanRoute_t
{
    // Per node: maneuver byte and link part (metres, or units before the accounting).
    MnvCleanRoute_t(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& nodes)
        : bytes(nodes.size() * gcMdbRteNodeSize + 4 * gcMdbRteMnvSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = static_cast<std::uint32_t>(nodes.size());
        route.mnvs = reinterpret_cast<MDB_rte_mnv_type*>(bytes.data() + bytes.size());
        for (std::uint32_t i = 0; i < route.node_count; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            n.spare_a = nodes[i].first;
            n.length = nodes[i].second;
            n.map_id = 7;
            mdb_rte_node_set_link_id(&n, 100 + i);
            mdb_rte_node_set_ofs(&n, 200 + i);
            n.elev = 0x8000;
        }
    }
    std::vector<int> Kinds() const
    {
        std::vector<int> out;
        for (std::uint32_t i = 0; i < route.node_count; ++i)
            out.push_back(route.nodes[i].spare_a);
        return out;
    }
    const void* End() const { return bytes.data() + bytes.size(); }
    std::vector<std::uint8_t> bytes;
    MDB_rte_type route{};
};

std::uint8_t MnvCleanLaneOf(const MDB_rte_node_id_type& n)
{
    return static_cast<std::uint8_t>(n.flags >> 10 & 3);
}
} // namespace

TEST(RteMnvCleanup, AKeepJustBeforeATurnGoes)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<std::uint8_t, std::uint32_t>> nodes;
        std::vector<int> kinds;
    } cases[] = {
        {"keep right 50 m before a right turn", {{25, 20}, {0, 20}, {0, 10}, {2, 5}}, {0, 0, 0, 2}},
        {"keep right 70 m before", {{25, 30}, {0, 30}, {0, 10}, {2, 5}}, {25, 0, 0, 2}},
        {"keep left before a left turn", {{24, 30}, {6, 5}}, {0, 6}},
        {"keep right before a left turn", {{25, 30}, {6, 5}}, {25, 6}},
        {"another maneuver between", {{25, 20}, {8, 20}, {2, 5}}, {25, 8, 2}},
    };
    for (const auto& c : cases)
    {
        MnvCleanRoute_t r(c.nodes);
        rte_mnv_keeps_before_turn(&r.route);
        EXPECT_EQ(c.kinds, r.Kinds()) << c.name;
    }
}

TEST(RteMnvCleanup, ADualCarriagewayJogBecomesAKeep)
{
    const auto jog = [](std::uint8_t p, std::uint8_t a, std::uint8_t t, std::uint8_t b,
                        std::uint32_t metres, bool seg)
    {
        MnvCleanRoute_t r({{p, metres}, {t, 50}});
        r.route.nodes[0].flags = a >> 2 | (seg ? gcRteNodeSegBit0 : 0u);
        r.route.nodes[1].flags = b >> 2;
        rte_mnv_jog_pass(&r.route);
        return r.Kinds();
    };
    // Right 40, then left 216 across the central reserve: a keep right.
    EXPECT_EQ((std::vector<int>{25 | 0x20, 0}), jog(2, 40, 6, 216, 20, true));
    EXPECT_EQ((std::vector<int>{24 | 0x20, 0}), jog(6, 216, 2, 40, 20, true));
    // Too long, not a carriageway pair, or turns that do not cancel.
    EXPECT_EQ((std::vector<int>{2, 6}), jog(2, 40, 6, 216, 31, true));
    EXPECT_EQ((std::vector<int>{2, 6}), jog(2, 40, 6, 216, 20, false));
    EXPECT_EQ((std::vector<int>{2, 6}), jog(2, 40, 6, 180, 20, true));
}

TEST(RteMnvCleanup, LaneRunsWithoutATurnAreReduced)
{
    const auto run =
        [](const std::vector<std::uint8_t>& states, const std::vector<std::uint8_t>& kinds)
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> nodes;
        for (const std::uint8_t k : kinds)
            nodes.push_back({k, 10});
        MnvCleanRoute_t r(nodes);
        for (std::uint32_t i = 0; i < states.size(); ++i)
            r.route.nodes[i].flags = std::uint32_t{states[i]} << 10;
        rte_mnv_lane_runs(&r.route);
        std::vector<std::uint8_t> out;
        for (std::uint32_t i = 0; i < r.route.node_count; ++i)
            out.push_back(MnvCleanLaneOf(r.route.nodes[i]));
        return out;
    };
    using V = std::vector<std::uint8_t>;
    // A run without a turn disappears with the state 3 after it and before it.
    EXPECT_EQ((V{0, 0, 0, 0, 0}), run({3, 1, 2, 2, 3}, {0, 0, 0, 0, 0}));
    // After a node with lanes of its own, the run's first node keeps state 3.
    EXPECT_EQ((V{1, 3, 0, 0}), run({1, 1, 2, 3}, {2, 0, 0, 0}));
    // With a turn in the run it stays, and the node before gets state 3.
    EXPECT_EQ((V{3, 1, 2, 3}), run({0, 1, 2, 3}, {0, 0, 6, 0}));
    // A state 3 before a run stays when lanes run two before it.
    EXPECT_EQ((V{0, 0, 0}), run({3, 1, 3}, {8, 0, 0}));
    EXPECT_EQ((V{1, 2, 3, 0, 0}), run({1, 2, 3, 1, 3}, {6, 0, 0, 0, 0}));
}

TEST(RteMnvCleanup, NodesWhereNothingHappensMerge)
{
    rte_mnv_switches_type sw{};
    sw.merge = 1;
    sw.elev_threshold = 20;
    MnvCleanRoute_t r({{2, 1000}, {0, 2000}, {0, 3000}, {0, 10}});
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        mdb_rte_node_set_link_id(&r.route.nodes[i], 100);
        r.route.nodes[i].time = i + 1;
        r.route.nodes[i].fuel = 10 * (i + 1);
        r.route.nodes[i].hist_delta = 5;
    }
    r.route.nodes[1].hist_speed = 30;
    r.route.nodes[2].hist_speed = 60;
    // A record of node 2 goes with it; one of node 3 follows its node down.
    for (const std::uint16_t node : {2, 3})
    {
        MDB_rte_natural_guidance_route_info_type g{};
        g.node_index = node;
        g.entry_cnt = 1;
        ASSERT_EQ(0, rte_push_ng_record(&r.route, &g, r.End()));
    }
    // What keeps node 1 apart: each condition alone.
    for (int k = 0; k < 7; ++k)
    {
        MnvCleanRoute_t x = r;
        x.route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(x.bytes.data());
        MDB_rte_node_id_type& n = x.route.nodes[1];
        if (k == 0)
            mdb_rte_node_set_link_id(&n, 101);
        else if (k == 1)
            n.speed_cat = 3;
        else if (k == 2)
            n.spare_a = 6;
        else if (k == 3)
            x.route.nodes[0].spare_a = 20;
        else if (k == 4)
            n.flags = 1u << 10;
        else if (k == 5)
            n.flags = 1u << 12;
        else
            n.elev = 25;
        EXPECT_FALSE(rte_mnv_can_merge(&sw, &x.route, 1, false)) << k;
    }
    EXPECT_FALSE(rte_mnv_can_merge(&sw, &r.route, 0, false));
    EXPECT_FALSE(rte_mnv_can_merge(&sw, &r.route, 3, false));
    rte_mnv_switches_type off = sw;
    off.merge = 0;
    EXPECT_FALSE(rte_mnv_can_merge(&off, &r.route, 1, false));
    // Both middle nodes merge into the first.
    rte_mnv_merge_pass(&sw, &r.route);
    ASSERT_EQ(2u, r.route.node_count);
    const MDB_rte_node_id_type& m = r.route.nodes[0];
    EXPECT_EQ(6000u, m.length);
    EXPECT_EQ(6u, m.time);
    EXPECT_EQ(60u, m.fuel);
    EXPECT_EQ(15u, m.hist_delta);
    EXPECT_GT(m.hist_speed, 30);
    EXPECT_LT(m.hist_speed, 60);
    ASSERT_EQ(1u, r.route.mnv_count);
    EXPECT_EQ(1, rte_get_ng_record(&r.route, 0).node_index);
    // A preset node whose road is named is never merged by the pass after the lanes.
    MnvCleanRoute_t p({{2, 10}, {0x40, 10}, {0, 10}});
    for (std::uint32_t i = 0; i < 3; ++i)
        mdb_rte_node_set_link_id(&p.route.nodes[i], 100);
    EXPECT_TRUE(rte_mnv_can_merge(&sw, &p.route, 1, false));
    EXPECT_FALSE(rte_mnv_can_merge(&sw, &p.route, 1, true));
    p.route.nodes[1].spare_a = 0x60;
    EXPECT_TRUE(rte_mnv_can_merge(&sw, &p.route, 1, true));
}

namespace
{
// A 3 x 3 grid as in the walk's tests: node r * 3 + c, 0x40 map units apart.
MnvTestMap_t* MnvCleanGrid()
{
    std::vector<MnvTestNode_t> nodes;
    std::vector<MnvTestLink_t> links;
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::uint32_t c = 0; c < 3; ++c)
        {
            nodes.push_back({static_cast<std::int32_t>(0x400 + c * 0x40),
                             static_cast<std::int32_t>(0x400 + r * 0x40)});
            if (c < 2)
                links.push_back({r * 3 + c, r * 3 + c + 1});
            if (r < 2)
                links.push_back({r * 3 + c, r * 3 + c + 3});
        }
    return new MnvTestMap_t(nodes, links);
}

// The maneuver work area of the passes over the map.
struct MnvCleanPass_t
{
    explicit MnvCleanPass_t(MnvTestSearch_t& s)
    {
        rte_mnv_wa_init(&mwa, s.Cache(), own.get(), nullptr, -1);
        mwa.cfg = rte_mnv_switches(&s.cfg);
    }
    ~MnvCleanPass_t()
    {
        if (mwa.map)
            MDB_close(mwa.map);
    }
    MnvCleanPass_t(const MnvCleanPass_t&) = delete;
    MnvCleanPass_t& operator=(const MnvCleanPass_t&) = delete;
    std::unique_ptr<MDB_work_area_tag_type> own = std::make_unique<MDB_work_area_tag_type>();
    rte_mnv_wa_type mwa{};
    MDB_ulnk_hdr_type link{};
};
} // namespace

TEST(RteMnvCleanup, TurnsOverShortLinksByTheirBearings)
{
    std::unique_ptr<MnvTestMap_t> map(MnvCleanGrid());
    MnvTestSearch_t s({map.get()});
    const auto run = [&](const std::vector<std::uint32_t>& path, std::uint8_t first,
                         std::uint8_t second, std::uint32_t flags, std::uint32_t metres,
                         std::uint8_t u_turn, bool slight)
    {
        MnvTestRoute_t r(*map, path);
        r.route.nodes[0].spare_a = first;
        r.route.nodes[1].spare_a = second;
        r.route.nodes[0].flags |= flags;
        r.route.nodes[0].length = metres;
        mdb_rte_node_set_link_id(&r.route.nodes[1], r.end.link_id);
        s.cfg.allow_u_turns = u_turn;
        MnvCleanPass_t p(s);
        const rte_mnv_pass_type pass{&p.mwa, &r.start, &r.end, &p.link, 1};
        EXPECT_EQ(0, slight ? rte_mnv_slight_turn_pass(&pass, &r.route)
                            : rte_mnv_uturn_pass(&pass, &r.route));
        return std::vector<int>{r.route.nodes[0].spare_a, r.route.nodes[1].spare_a};
    };
    using V = std::vector<int>;
    // East to the centre, north, then west: turning back with U-turns allowed and flag 17 on.
    EXPECT_EQ((V{4 | 0x20 | 0x80, 0}), run({3, 4, 7, 6}, 6, 6 | 0x20, 1u << 17, 50, 1, false));
    EXPECT_EQ((V{4 | 0x20, 0}), run({3, 4, 7, 6}, 6, 6, 1u << 17 | 1u << 21, 50, 1, false));
    EXPECT_EQ((V{6, 6}), run({3, 4, 7, 6}, 6, 6, 1u << 17, 50, 0, false));
    EXPECT_EQ((V{6, 6}), run({3, 4, 7, 6}, 6, 6, 0, 50, 1, false));
    // East through the centre and south at the east side: a slight right and a right become
    // one right over a link part of at most 99 m with guidance bit 4.
    EXPECT_EQ((V{2 | 0x20, 0}), run({3, 4, 5, 2}, 1, 2, 1u << 18, 99, 0, true));
    EXPECT_EQ((V{1, 2}), run({3, 4, 5, 2}, 1, 2, 1u << 18, 100, 0, true));
    EXPECT_EQ((V{1, 2}), run({3, 4, 5, 2}, 1, 2, 0, 50, 0, true));
    EXPECT_EQ((V{0, 2}), run({3, 4, 5, 2}, 0, 2, 1u << 18, 50, 0, true));
}
