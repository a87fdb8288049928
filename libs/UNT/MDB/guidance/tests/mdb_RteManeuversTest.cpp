#include "UNT/MDB/guidance/mdb_RteManeuvers.h"
#include "UNT/MDB/guidance/mdb_RteMnvAdjust.h"

#include "mdb_RteMnvTestMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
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

TEST(RteManeuvers, TurnsAtEveryJunctionOfTheGrid)
{
    MnvTestMap_t map(MnvGridNodes(), MnvGridLinks());
    MnvTestSearch_t s({&map});
    const struct
    {
        std::vector<std::uint32_t> path;
        std::vector<int> kinds;
    } cases[] = {
        // Through the centre crossing, right down the east side, right along the bottom.
        {{3, 4, 5, 2, 1, 0}, {0, 2, 2, 0}},
        // Up the west side, right at the top corner, right into the centre, left at it.
        {{0, 3, 6, 7, 4, 5}, {0, 2, 2, 6}},
        // Straight through the centre both ways.
        {{1, 4, 7}, {0}},
        {{5, 4, 3, 0}, {0, 6}},
    };
    for (const auto& c : cases)
    {
        MnvTestRoute_t r(map, c.path);
        ASSERT_EQ(0, s.Run(r));
        EXPECT_EQ(c.kinds, r.Kinds()) << c.path[1];
    }
}

TEST(RteManeuvers, StatusesOfTheRouteAndTheScratchBuffer)
{
    MnvTestMap_t map(MnvGridNodes(), MnvGridLinks());
    MnvTestSearch_t s({&map});
    // An empty route: the totals are the start values.
    MDB_rte_type empty{};
    empty.first_length = 12;
    empty.first_time = 4;
    empty.first_time_cost = 30;
    empty.first_fuel = 5;
    std::vector<std::uint8_t> buffer(256);
    ASSERT_EQ(0, RTE_get_route_maneuvers(&s.wa, &empty, nullptr, nullptr, 0xFFFFFFFF,
                                         buffer.data() + buffer.size()));
    EXPECT_EQ(12u, empty.length);
    EXPECT_EQ(4u, empty.time);
    EXPECT_EQ(35u, empty.fuel);
    // A first node that is neither end of the start link.
    MnvTestRoute_t bad(map, {0, 1, 2, 5});
    bad.start.node2 = map.Node(8);
    EXPECT_EQ(1, s.Run(bad));
    // The scratch buffer one byte short, and of its exact size.
    s.host.scratch_size = gcRteManeuverWaSize - 1;
    MnvTestRoute_t r(map, {0, 1, 2, 5});
    EXPECT_EQ(2, s.Run(r));
    s.host.scratch_size = gcRteManeuverWaSize;
    EXPECT_EQ(0, s.Run(r));
    s.host.scratch = nullptr;
    EXPECT_EQ(2, s.Run(r));
    // A map missing from the route map cache.
    s.host.scratch = s.Scratch();
    MnvTestRoute_t lost(map, {0, 1, 2, 5});
    lost.route.nodes[1].map_id = 99;
    EXPECT_EQ(1, s.Run(lost));
}

namespace
{
// Nodes 0..5 along a road east; links 1-2, 2-3 and 3-4 are one road through routing nodes 2 and
// 3.
MnvTestMap_t* MnvLineMap()
{
    std::vector<MnvTestNode_t> nodes;
    for (std::int32_t k = 0; k < 6; ++k)
        nodes.push_back({0x400 + k * 0x20, 0x400});
    std::vector<MnvTestLink_t> links = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
    links[2].road = links[3].road = 1;
    return new MnvTestMap_t(nodes, links);
}
} // namespace

TEST(RteManeuvers, NodesOnOneLinkMergeIntoOneRecord)
{
    std::unique_ptr<MnvTestMap_t> map(MnvLineMap());
    MnvTestSearch_t s({map.get()});
    // The length of a link part between two routing nodes of the road.
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    ASSERT_EQ(0,
              MDB_get_node_adj_list(map->Wa(), map->Node(2), adjs, 4, &count, nullptr, nullptr, 0));
    const std::uint32_t part = adjs[0].raw_dist;
    ASSERT_NE(0u, part);
    // The route lists every routing node of the road, with times and fuel of its own.
    MnvTestRoute_t r(*map, {0, 1, 2, 3, 4, 5}, 16, part);
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        r.route.nodes[i].time = 10 + i;
        r.route.nodes[i].fuel = 100 + i;
    }
    ASSERT_EQ(0, s.Run(r));
    ASSERT_EQ(2u, r.route.node_count);
    EXPECT_EQ(map->Node(1), mdb_rte_node_ofs(&r.route.nodes[0]));
    EXPECT_EQ(map->Node(4), mdb_rte_node_ofs(&r.route.nodes[1]));
    // The same road as one record of the summed link parts: the routing nodes it passes are
    // visited and merged again.
    const auto skip = [&](std::uint32_t spare)
    {
        auto one = std::make_unique<MnvTestRoute_t>(
            *map, std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}, spare, part);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(0, rte_remove_node_record(&one->route, 1));
        one->route.nodes[0].length = 3 * part;
        one->route.nodes[0].time = 33;
        one->route.nodes[0].fuel = 303;
        one->route.nodes[1].time = 13;
        one->route.nodes[1].fuel = 103;
        return one;
    };
    auto one = skip(16);
    ASSERT_EQ(0, s.Run(*one));
    ASSERT_EQ(2u, one->route.node_count);
    EXPECT_EQ(one->route.nodes[0].length, r.route.nodes[0].length);
    EXPECT_EQ(one->route.nodes[0].time, r.route.nodes[0].time);
    EXPECT_EQ(one->route.nodes[0].fuel, r.route.nodes[0].fuel);
    EXPECT_EQ(one->route.time, r.route.time);
    EXPECT_EQ(one->route.fuel, r.route.fuel);
    // Without merging, the routing nodes the route passes stay.
    s.cfg.no_route_compaction = 1;
    auto kept = skip(16);
    ASSERT_EQ(0, s.Run(*kept));
    ASSERT_EQ(4u, kept->route.node_count);
    EXPECT_EQ(map->Node(2), mdb_rte_node_ofs(&kept->route.nodes[1]));
    EXPECT_EQ(map->Node(3), mdb_rte_node_ofs(&kept->route.nodes[2]));
    // Without room for them.
    auto tight = skip(0);
    EXPECT_EQ(2, RTE_get_route_maneuvers(&s.wa, &tight->route, &tight->start, &tight->end,
                                         0xFFFFFFFF, tight->route.nodes + 2));
}

namespace
{
std::uint32_t gMnvCallbackUnknown = 0;

// The host's time: 7 s per link part, all ones on the link given.
std::uint32_t MnvLinkTime(MDB_work_area_tag_type*, MDB_rte_nod_wa_type*,
                          const MDB_ulnk_hdr_type* link, std::uint32_t, std::uint32_t,
                          std::uint32_t, const scposn_type*, const scposn_type*, const scposn_type*,
                          MDB_uline_type*, std::uint32_t, std::uint8_t, void*)
{
    return link->link_id == gMnvCallbackUnknown ? 0xFFFFFFFFu : 7u;
}

std::uint32_t MnvExtra(const MDB_rte_node_id_type& n)
{
    std::uint32_t extra = 0;
    std::memcpy(&extra, &n.speed_cat, sizeof extra);
    return extra;
}
} // namespace

TEST(RteManeuvers, TheHostsLinkTimes)
{
    MnvTestMap_t map(MnvGridNodes(), MnvGridLinks());
    MnvTestSearch_t s({&map});
    s.host.link_cb = MnvLinkTime;
    gMnvCallbackUnknown = 0xFFFFFF;
    MnvTestRoute_t r(map, {0, 1, 2, 5, 8, 7});
    ASSERT_EQ(0, s.Run(r));
    for (std::uint32_t i = 0; i + 1 < r.route.node_count; ++i)
        EXPECT_EQ(7u, MnvExtra(r.route.nodes[i])) << i;
    EXPECT_EQ(0u, MnvExtra(r.route.nodes[r.route.node_count - 1]));
    EXPECT_NE(0xFFFFFFFFu, r.route.time);
    // One link of unknown time makes the total unknown.
    MnvTestRoute_t u(map, {0, 1, 2, 5, 8, 7});
    gMnvCallbackUnknown = mdb_rte_node_link_id(&u.route.nodes[1]);
    ASSERT_EQ(0, s.Run(u));
    EXPECT_EQ(0xFFFFFFFFu, MnvExtra(u.route.nodes[1]));
    EXPECT_EQ(0xFFFFFFFFu, u.route.time);
    EXPECT_EQ(0u, MnvExtra(u.route.nodes[u.route.node_count - 1]));
}

namespace
{
// Three tiles of one family and series meeting at (0x420, 0x400): the route comes along the
// first tile's road, touches the second tile at a single node and goes on on the third.
struct MnvThreeTiles_t
{
    MnvThreeTiles_t()
        : first({{0x400, 0x400}, {0x420, 0x400}}, {{0, 1}}, 7),
          second({{0x420, 0x400}, {0x420, 0x420}}, {{0, 1}}, 8),
          third({{0x420, 0x400}, {0x440, 0x400}}, {{0, 1}}, 9), search({&first, &second, &third})
    {
    }
    // The route A (first tile), Y (second), Z (third) in a buffer of `records` node records.
    void Route(std::uint32_t records)
    {
        bytes.assign(records * gcMdbRteNodeSize, 0);
        route = {};
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 3;
        MnvTestMap_t* maps[] = {&first, &second, &third};
        for (std::uint32_t i = 0; i < 3; ++i)
        {
            MDB_rte_node_id_type& n = route.nodes[i];
            n.map_id = maps[i]->MapId();
            mdb_rte_node_set_ofs(&n, maps[i]->Node(i == 0 ? 1 : 0));
            mdb_rte_node_set_link_id(&n, 0xFFFFFF);
            n.length = 2000;
            n.speed_cat = 4;
            n.elev = 0x8000;
        }
        MnvTestRoute_t::Goal(first, 0, 1, &start, true);
        MnvTestRoute_t::Goal(third, 0, 1, &end, false);
    }
    int Run()
    {
        return RTE_get_route_maneuvers(&search.wa, &route, &start, &end, 0xFFFFFFFF,
                                       bytes.data() + bytes.size());
    }
    MnvTestMap_t first, second, third;
    MnvTestSearch_t search;
    std::vector<std::uint8_t> bytes;
    MDB_rte_type route{};
    MDB_rte_goal_type start{}, end{};
};
} // namespace

TEST(RteManeuvers, ALoneNodeBetweenTwoMapsIsDuplicated)
{
    MnvThreeTiles_t t;
    t.Route(8);
    ASSERT_EQ(0, t.Run());
    ASSERT_EQ(4u, t.route.node_count);
    // The node of the second tile twice: the first copy without a link part, both jumps.
    EXPECT_EQ(t.second.MapId(), t.route.nodes[1].map_id);
    EXPECT_EQ(t.second.MapId(), t.route.nodes[2].map_id);
    EXPECT_EQ(0u, t.route.nodes[1].length);
    EXPECT_EQ(19u, t.route.nodes[2].length);
    EXPECT_EQ(20, t.route.nodes[0].spare_a);
    EXPECT_EQ(21, t.route.nodes[1].spare_a);
    EXPECT_EQ(20, t.route.nodes[2].spare_a);
    EXPECT_EQ(0, t.route.nodes[3].spare_a & 31);
    // No room for the copy.
    t.Route(3);
    EXPECT_EQ(2, t.Run());
    EXPECT_EQ(3u, t.route.node_count);
}

TEST(RteManeuvers, TurnsOffFastBasemapRoads)
{
    // An L: a road of speed class 6 (or 5) north, then east on a slower road.
    for (const std::uint8_t speed : {6, 5})
    {
        std::vector<MnvTestLink_t> links = {{0, 1}, {1, 2}, {2, 3}};
        links[0].speed_class = links[1].speed_class = speed;
        links[2].speed_class = 2;
        MnvTestMap_t map({{0x400, 0x400}, {0x400, 0x420}, {0x400, 0x440}, {0x420, 0x440}}, links);
        MnvTestSearch_t s({&map});
        // The map is the open basemap.
        auto wa = std::make_unique<MDB_work_area_tag_type>();
        ASSERT_EQ(0, MDB_open(wa.get(), map.Wa()->name, nullptr, map.Host().Handle()));
        s.host.basemap = wa.get();
        s.host.basemap_idx = s.Index(0);
        MnvTestRoute_t r(map, {0, 1, 2, 3});
        ASSERT_EQ(0, s.Run(r));
        EXPECT_EQ((std::vector<int>{0, 17}), r.Kinds()) << int(speed);
        EXPECT_EQ(speed == 6 ? 17 | 0x40 : 17, r.route.nodes[1].spare_a) << int(speed);
        MDB_close(wa.get());
    }
}

namespace
{
// A roundabout of ten ring nodes around (0x800, 0x800), each with a spoke out to an outer node
// (ring node k is node k, its outer node 10 + k). Driving on the left the ring runs clockwise.
MnvTestMap_t* MnvRoundaboutMap()
{
    std::vector<MnvTestNode_t> nodes(20);
    const double pi = 3.14159265358979323846;
    for (int k = 0; k < 10; ++k)
    {
        const double a = 2 * pi * k / 10;
        nodes[k] = {0x800 + static_cast<std::int32_t>(std::lround(0x40 * std::sin(a))),
                    0x800 + static_cast<std::int32_t>(std::lround(0x40 * std::cos(a)))};
        nodes[10 + k] = {0x800 + static_cast<std::int32_t>(std::lround(0x90 * std::sin(a))),
                         0x800 + static_cast<std::int32_t>(std::lround(0x90 * std::cos(a)))};
    }
    std::vector<MnvTestLink_t> links;
    for (std::uint32_t k = 0; k < 10; ++k)
    {
        MnvTestLink_t ring{k, (k + 1) % 10};
        ring.kind = 2;
        links.push_back(ring);
        links.push_back({10 + k, k});
    }
    return new MnvTestMap_t(nodes, links, 7, 1, 1, true);
}
} // namespace

TEST(RteManeuvers, RoundaboutExitsAreCounted)
{
    std::unique_ptr<MnvTestMap_t> map(MnvRoundaboutMap());
    MnvTestSearch_t s({map.get()});
    const struct
    {
        std::uint32_t exit;
        int maneuver;
    } cases[] = {{1, 16}, {2, 16 | 1 << 6}, {4, 16 | 3 << 6}, {5, 19}, {8, 19 | 3 << 6}, {9, 6}};
    for (const auto& c : cases)
    {
        // In from the outer node of ring node 0, clockwise round to the exit's ring node, out.
        std::vector<std::uint32_t> path = {10};
        for (std::uint32_t k = 0; k <= c.exit; ++k)
            path.push_back(k);
        path.push_back(10 + c.exit);
        MnvTestRoute_t r(*map, path);
        ASSERT_EQ(0, s.Run(r)) << c.exit;
        EXPECT_EQ(14, r.route.nodes[0].spare_a & 31) << c.exit;
        EXPECT_EQ(c.maneuver, r.route.nodes[r.route.node_count - 1].spare_a) << c.exit;
    }
}

TEST(RteManeuvers, NaturalGuidanceKeepsTheCuesOfTurns)
{
    MnvTestMap_t map(MnvGridNodes(), MnvGridLinks());
    MnvTestSearch_t s({&map});
    // Down from the centre to the bottom T and left there (a plain crossing: a cue), then left
    // again at the corner (no cue).
    MnvTestRoute_t r(map, {4, 1, 2, 5});
    ASSERT_EQ(0, s.Run(r));
    EXPECT_EQ((std::vector<int>{6, 6}), r.Kinds());
    ASSERT_EQ(1u, r.route.mnv_count);
    const MDB_rte_natural_guidance_route_info_type g = rte_get_ng_record(&r.route, 0);
    EXPECT_EQ(0, g.node_index);
    ASSERT_EQ(1, g.entry_cnt);
    EXPECT_EQ(8, g.entries[0].ng_kind);
    EXPECT_EQ(map.Node(1), g.entries[0].node);
    // Natural guidance off.
    s.cfg.mnv_opt_h = 0;
    MnvTestRoute_t off(map, {4, 1, 2, 5});
    ASSERT_EQ(0, s.Run(off));
    EXPECT_EQ(0u, off.route.mnv_count);
}

namespace
{
// Two tiles of different families meeting at (0x420, 0x400): the route comes east along the
// first tile's road to A and goes on from A' on the second tile, whose road east to B lies
// beside one north to C.
struct MnvFamilies_t
{
    MnvFamilies_t()
        : first({{0x400, 0x400}, {0x420, 0x400}}, {{0, 1}}, 7, 1, 1, false, true),
          second({{0x420, 0x400}, {0x420, 0x420}, {0x440, 0x400}}, {{0, 1}, {0, 2}}, 8, 2, 1, false,
                 true),
          search({&first, &second})
    {
        bytes.assign(8 * gcMdbRteNodeSize, 0);
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 2;
        route.map_changes = reinterpret_cast<MDB_rte_map_change_type*>(jumps);
        route.map_change_count = 1;
        MDB_rte_node_id_type& a = route.nodes[0];
        a.map_id = first.MapId();
        mdb_rte_node_set_ofs(&a, first.Node(1));
        mdb_rte_node_set_link_id(&a, 0xFFFFFF);
        MDB_rte_node_id_type& b = route.nodes[1];
        b.map_id = second.MapId();
        mdb_rte_node_set_ofs(&b, second.Node(0));
        a.elev = b.elev = 0x8000;
        MnvTestRoute_t::Goal(first, 0, 1, &start, true);
        MnvTestRoute_t::Goal(second, 0, 2, &end, false);
    }
    int Run(std::uint32_t meeting)
    {
        return RTE_get_route_maneuvers(&search.wa, &route, &start, &end, meeting,
                                       bytes.data() + bytes.size());
    }
    // The maneuver bytes of the route.
    std::vector<int> Bytes() const
    {
        std::vector<int> out;
        for (std::uint32_t i = 0; i < route.node_count; ++i)
            out.push_back(route.nodes[i].spare_a);
        return out;
    }
    MnvTestGraphSeam_t seam;
    MnvTestMap_t first, second;
    MnvTestSearch_t search;
    std::vector<std::uint8_t> bytes;
    MDB_rte_jump_type jumps[1]{};
    MDB_rte_type route{};
    MDB_rte_goal_type start{}, end{};
};
} // namespace

TEST(RteManeuvers, AJumpIntoAnotherFamilyAtTheMeetingNode)
{
    for (const bool meeting : {false, true})
    {
        MnvFamilies_t f;
        ASSERT_EQ(0, f.Run(meeting ? f.first.Node(1) | 3u << 24 : 0xFFFFFFFFu)) << meeting;
        // The jump record becomes a node record: the jump node and the node after it keep their
        // jump kind, 4 at the meeting node and 3 elsewhere. Kind 4 puts the record before the
        // jump node, kind 3 after it.
        const std::vector<int> bytes = f.Bytes();
        ASSERT_EQ(3u, bytes.size()) << meeting;
        if (meeting)
        {
            EXPECT_EQ(20 | 4 << 5, bytes[1]);
            EXPECT_EQ(21 | 4 << 5, bytes[2]);
            // The record takes the road it came along in the first tile.
            EXPECT_EQ(f.first.Link(0), mdb_rte_node_link_id(&f.route.nodes[0]));
        }
        else
        {
            EXPECT_EQ(20 | 3 << 5, bytes[0]);
            EXPECT_EQ(21 | 3 << 5, bytes[1]);
            // The search in the other tile looked in the direction of travel: east, not north.
            EXPECT_EQ(f.second.Link(1), mdb_rte_node_link_id(&f.route.nodes[1]));
        }
        EXPECT_EQ(0x400 * 256, f.jumps[0].position.lat) << meeting;
    }
}

TEST(RteManeuvers, TwoLeftTurnsOverAShortLinkBecomeOneUTurn)
{
    // East to A, left by 200 onto a short link to B, left by 192 onto a road with extended
    // routing byte 13. The node costs are recomputed, which gives the nodes their turn angles.
    const struct
    {
        std::uint32_t length;
        bool byte13;
        std::vector<int> maneuvers;
    } cases[] = {
        {2143, true, {4 | 0x20, 0}},
        {3430, true, {6, 6}},
        {2143, false, {6, 6}},
    };
    for (const auto& c : cases)
    {
        std::vector<MnvTestLink_t> links = {{0, 1}, {1, 2}, {2, 3}};
        links[2].special = c.byte13;
        MnvTestMap_t map({{0x3C0, 0x400}, {0x400, 0x400}, {0x40C, 0x43F}, {0x3CD, 0x44B}}, links);
        MnvTestSearch_t s({&map});
        MnvTestRoute_t r(map, {0, 1, 2, 3}, 16, c.length);
        ASSERT_EQ(0, s.Run(r, 0));
        EXPECT_EQ(200, (r.route.nodes[0].flags & 63) << 2);
        EXPECT_EQ(192, (r.route.nodes[1].flags & 63) << 2);
        const std::vector<int> maneuvers = {r.route.nodes[0].spare_a, r.route.nodes[1].spare_a};
        EXPECT_EQ(c.maneuvers, maneuvers) << c.length << c.byte13;
    }
}

namespace
{
// A road north through 150 routing nodes 4 map units apart (node 0 to 1 its own link, 1 to 150
// one link), ending at a T with roads east (node 151) and west (152).
MnvTestMap_t* MnvLongRoadMap()
{
    std::vector<MnvTestNode_t> nodes;
    for (std::int32_t k = 0; k <= 150; ++k)
        nodes.push_back({0x400, 0x400 + 4 * k});
    nodes.push_back({0x420, 0x400 + 600});
    nodes.push_back({0x3E0, 0x400 + 600});
    std::vector<MnvTestLink_t> links;
    for (std::uint32_t k = 0; k < 150; ++k)
    {
        links.push_back({k, k + 1});
        if (k > 1)
            links.back().road = 1;
    }
    links.push_back({150, 151});
    links.push_back({150, 152});
    return new MnvTestMap_t(nodes, links);
}
} // namespace

TEST(RteManeuvers, ALongRouteMergesAndKeepsItsCueRecord)
{
    std::unique_ptr<MnvTestMap_t> map(MnvLongRoadMap());
    MnvTestSearch_t s({map.get()});
    MDB_adj_node_info_type adjs[4];
    std::uint32_t count = 0;
    ASSERT_EQ(0,
              MDB_get_node_adj_list(map->Wa(), map->Node(2), adjs, 4, &count, nullptr, nullptr, 0));
    const std::uint32_t part = adjs[0].raw_dist;
    std::vector<std::uint32_t> path;
    for (std::uint32_t k = 0; k <= 151; ++k)
        path.push_back(k);
    // Every routing node listed, or only the two ends of the road with just a few records of
    // room: the same two records, the T's cue record following its node.
    for (const bool listed : {true, false})
    {
        MnvTestRoute_t r(*map, path, 4, part);
        void* end = r.HeapEnd();
        if (!listed)
        {
            r.route.node_count = 2;
            r.route.nodes[1] = r.route.nodes[149];
            r.route.nodes[0].length = 149 * part;
            end = reinterpret_cast<std::uint8_t*>(r.route.nodes + 6) + 4 * gcMdbRteMnvSize;
        }
        ASSERT_EQ(0, RTE_get_route_maneuvers(&s.wa, &r.route, &r.start, &r.end, 0xFFFFFFFF, end))
            << listed;
        ASSERT_EQ(2u, r.route.node_count) << listed;
        EXPECT_EQ(map->Node(150), mdb_rte_node_ofs(&r.route.nodes[1])) << listed;
        EXPECT_EQ(rte_mnv_metres(149 * part), r.route.nodes[0].length) << listed;
        EXPECT_EQ((std::vector<int>{0, 2}), r.Kinds()) << listed;
        ASSERT_EQ(1u, r.route.mnv_count) << listed;
        EXPECT_EQ(1, rte_get_ng_record(&r.route, 0).node_index) << listed;
        EXPECT_EQ(8, rte_get_ng_record(&r.route, 0).entries[0].ng_kind) << listed;
    }
}

TEST(RteManeuvers, AKeepMovesBackToTheSplitWithTheRamp)
{
    // North along a road (S, A, X, B) whose link passes X, where a ramp leaves to the left
    // (to M); at B the road forks into a road north-west (to L, then Lx) and one north-east (R).
    const std::vector<MnvTestNode_t> nodes = {{0x400, 0x3E0}, {0x400, 0x400}, {0x400, 0x420},
                                              {0x400, 0x440}, {0x3F4, 0x470}, {0x3F4, 0x4A0},
                                              {0x40C, 0x470}, {0x3F0, 0x440}};
    enum
    {
        S,
        A,
        X,
        B,
        L,
        Lx,
        R,
        M
    };
    std::vector<MnvTestLink_t> links = {{S, A}, {A, X}, {X, B}, {B, L}, {L, Lx}, {B, R}, {X, M}};
    for (MnvTestLink_t& l : links)
        l.road_class = 3;
    links[2].road = 1;
    links[3].label = links[4].label = 0x20;
    links[5].label = 0x30;
    links[6].kind = 3;
    links[6].label = 0x40;
    MnvTestMap_t map(nodes, links);
    MnvTestSearch_t s({&map});
    MnvTestRoute_t r(map, {S, A, X, B, L, Lx});
    ASSERT_EQ(0, s.Run(r));
    // X merged away, then back as the split that the keep at B belongs to: keep right past
    // the ramp there.
    ASSERT_EQ(4u, r.route.node_count);
    EXPECT_EQ(map.Node(X), mdb_rte_node_ofs(&r.route.nodes[1]));
    EXPECT_EQ((std::vector<int>{0, 25, 24, 0}), r.Kinds());
}

TEST(RteManeuvers, LaneInformationAroundALaneCheck)
{
    // North from S along one road through A and B to V, on to C and D (straight, or east at V
    // when turning). V, last in its block, has a lane check on the link arriving from B.
    enum
    {
        S,
        A,
        B,
        C,
        D,
        V
    };
    const auto states = [](bool turn, std::uint8_t reduce, bool listed)
    {
        const std::vector<MnvTestNode_t> nodes = {{0x400, 0x3E0},
                                                  {0x400, 0x400},
                                                  {0x400, 0x420},
                                                  {turn ? 0x420 : 0x400, turn ? 0x440 : 0x460},
                                                  {turn ? 0x440 : 0x400, turn ? 0x440 : 0x480},
                                                  {0x400, 0x440}};
        std::vector<MnvTestLink_t> links = {{S, A}, {A, B}, {B, V}, {V, C}, {C, D}};
        // Ordinary links of a newer map (kind 1): their nodes' restrictions are read.
        for (MnvTestLink_t& l : links)
            l.kind = 1;
        links[2].road = 1;
        MnvTestMap_t map(nodes, links, 7, 1, 1, false, false,
                         [](const std::vector<std::uint16_t>& refs)
                         {
                             mdbw::Restr_t r;
                             r.kind = 13;
                             r.nodes = {refs[V], refs[B]};
                             r.links = {2};
                             return std::vector<mdbw::Bytes_t>{mdbw::LinkRestr(r)};
                         });
        MnvTestSearch_t s({&map});
        s.cfg.mnv_opt_a = 1;
        s.cfg.mnv_opt_b = reduce;
        MnvTestRoute_t r(map, {S, A, B, V, C, D});
        if (!listed)
        {
            // B is left for the walk to find (and merge away again).
            EXPECT_EQ(0, rte_remove_node_record(&r.route, 1));
            r.route.nodes[0].length *= 2;
        }
        EXPECT_EQ(0, s.Run(r));
        std::vector<int> out;
        for (std::uint32_t i = 0; i < r.route.node_count; ++i)
            out.push_back(r.route.nodes[i].flags >> 10 & 3);
        return out;
    };
    using V_t = std::vector<int>;
    // The check at V; the node after it closes the run; B before it gets its state back after
    // it merged away.
    EXPECT_EQ((V_t{0, 3, 1, 3}), states(false, 0, true));
    EXPECT_EQ((V_t{0, 3, 1, 3}), states(false, 0, false));
    // Reduced: a run without a turn goes with the states around it, and B merges away again;
    // with a turn at V it stays.
    EXPECT_EQ((V_t{0, 0, 0}), states(false, 1, true));
    EXPECT_EQ((V_t{0, 3, 1, 3}), states(true, 1, true));
}
