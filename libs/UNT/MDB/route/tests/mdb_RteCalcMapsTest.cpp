// Route calculations on written maps that exercise the choice of maps: which of two base maps
// bridges the tiles, the host's link for the start, the box test that decides whether the first
// attempt searches without the base map, the base-map fallback's attempts, and the log's route
// nodes.

#include "mdb_RteCalcTestHost.h"

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
// A link of the description in map `tile`.
mdbw::RoadLink_t MapsLink(std::uint32_t a, std::uint32_t b, int tile, std::uint8_t level = 0)
{
    mdbw::RoadLink_t l(a, b);
    l.tile = tile;
    l.level = level;
    if (level != 0)
    {
        l.road_class = 4;
        l.speed_class = 7;
    }
    return l;
}

std::uint32_t MapsNode(mdbw::RoadNet_t& net, std::int32_t lon, std::int32_t lat, std::uint32_t tile,
                       bool border = false)
{
    net.nodes.push_back({lon, lat, tile});
    net.nodes.back().border = border;
    return static_cast<std::uint32_t>(net.nodes.size() - 1);
}

// The middle of the link from node a to node b.
scposn_type MapsMid(const mdbw::RoadNet_t& net, std::uint32_t a, std::uint32_t b)
{
    return CalcAt((net.nodes[a].lon + net.nodes[b].lon) / 2,
                  (net.nodes[a].lat + net.nodes[b].lat) / 2);
}

// A west tile (0x3001) and an east tile (0x3002) of one series, each with one local road
// (W0-W1, E0-E1) and apart; the base map (0x3009, series 2) carries a highway from B0 over M to
// B1. B0 is a border node of the west tile, B1 of the east tile. With `west_joined` the west
// road runs on to B0, with `east_joined` the east road comes from B1; without, that end's road
// is joined to nothing in its tile, and the base map's own road beside it (a base-only node
// near the road's middle, linked to the highway) is the only way on.
struct MapsNet_t
{
    mdbw::RoadNet_t net;
    std::uint32_t w0 = 0, w1 = 0, e0 = 0, e1 = 0, b0 = 0, b1 = 0;
};

MapsNet_t MapsApart(bool west_joined, bool east_joined)
{
    MapsNet_t t;
    mdbw::RoadNet_t& net = t.net;
    net.tiles = {{0x3001}, {0x3002}, {0x3009}};
    net.tiles[2].base = true;
    net.tiles[2].series = 2;
    t.w0 = MapsNode(net, 0x400, 0x400, 0);
    t.w1 = MapsNode(net, 0x440, 0x400, 0);
    t.e0 = MapsNode(net, 0xA00, 0x400, 1);
    t.e1 = MapsNode(net, 0xA40, 0x400, 1);
    t.b0 = MapsNode(net, 0x500, 0x400, 0, true);
    const std::uint32_t m = MapsNode(net, 0x700, 0x400, 2);
    t.b1 = MapsNode(net, 0x900, 0x400, 1, true);
    net.links = {MapsLink(t.w0, t.w1, 0), MapsLink(t.e0, t.e1, 1), MapsLink(t.b0, m, 2, 2),
                 MapsLink(m, t.b1, 2, 2)};
    const auto end =
        [&](bool joined, std::uint32_t near, std::uint32_t border, int tile, std::int32_t lon)
    {
        if (joined)
        {
            net.links.push_back(MapsLink(near, border, tile, 2));
            net.links.push_back(MapsLink(near, border, 2, 2));
            return;
        }
        // About 20 m north of the road's middle.
        const std::uint32_t side = MapsNode(net, lon, 0x408, 2);
        net.links.push_back(MapsLink(side, border, 2, 2));
    };
    end(west_joined, t.w1, t.b0, 0, 0x420);
    end(east_joined, t.e0, t.b1, 1, 0xA20);
    return t;
}
} // namespace

TEST(RteCalcMaps, TheFallbackTriesTheBaseMapAtEachUnjoinedEnd)
{
    // The fallback's first attempt starts on the base map, its second ends there, its third
    // does both; each takes the base map's end point for the ends it moved.
    struct Case
    {
        const char* what;
        bool west_joined, east_joined;
        std::uint32_t start_map, goal_map, fallback_attempts;
    } const cases[] = {
        {"start unjoined", false, true, 0x3009, 0x3002, 1},
        {"destination unjoined", true, false, 0x3001, 0x3009, 2},
        {"both unjoined", false, false, 0x3009, 0x3009, 3},
    };
    {
        const MapsNet_t t = MapsApart(true, true);
        CalcHost_t h(t.net);
        ASSERT_EQ(0u, h.Run(MapsMid(t.net, t.w0, t.w1), MapsMid(t.net, t.e0, t.e1)));
        EXPECT_EQ((std::vector<std::uint32_t>{0x3001, 0x3009, 0x3002}), h.MapRuns());
        EXPECT_EQ(2u, h.req.attempts);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const MapsNet_t t = MapsApart(c.west_joined, c.east_joined);
        CalcHost_t h(t.net);
        ASSERT_EQ(0u, h.Run(MapsMid(t.net, t.w0, t.w1), MapsMid(t.net, t.e0, t.e1)));
        EXPECT_EQ(c.start_map, h.req.start_map_id);
        EXPECT_EQ(c.goal_map, h.req.goal_map_id);
        EXPECT_EQ(c.start_map, h.req.start_goal.map_id);
        EXPECT_EQ(c.goal_map, h.req.dest_goal.map_id);
        const std::vector<std::uint32_t> runs = h.MapRuns();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(c.start_map, runs.front());
        EXPECT_EQ(c.goal_map, runs.back());
        // Before the fallback: the tiles alone, with the base map, then the five relaxations
        // the default configuration allows (car pools, access, U-turns and restrictions,
        // blocked roads, access of every vehicle).
        EXPECT_EQ(7u + c.fallback_attempts, h.req.attempts);
        EXPECT_EQ((std::vector<std::uint8_t>{0x26, 0x90, 0}),
                  std::vector<std::uint8_t>(h.req.relax_flags, h.req.relax_flags + 3));
    }
}

namespace
{
// MapsApart with both ends joined and a second base map (0x300A) with its own highway; each base
// map gets a road of its own, joined to nothing, that sets its box: `big` spans west to 0x300
// and 0x200-0x700 north, `small` 0x380-0x480 north only, `flat` west to 0x300 but only
// 0x3C0-0x440 north (smaller than `big` in one extent).
enum class MapsBox_t
{
    big,
    small,
    flat
};

void MapsBoxRoad(mdbw::RoadNet_t& net, std::uint32_t tile, MapsBox_t box)
{
    const std::int32_t lon = box == MapsBox_t::small ? 0x600 : 0x300;
    const std::int32_t south = box == MapsBox_t::big     ? 0x200
                               : box == MapsBox_t::small ? 0x380
                                                         : 0x3C0;
    const std::int32_t north = box == MapsBox_t::big     ? 0x700
                               : box == MapsBox_t::small ? 0x480
                                                         : 0x440;
    const std::uint32_t a = MapsNode(net, lon, south, tile), b = MapsNode(net, lon, north, tile);
    net.links.push_back(MapsLink(a, b, static_cast<int>(tile)));
}

MapsNet_t MapsTwoBases(MapsBox_t first, MapsBox_t second, std::int32_t middle_lat = 0x3F0)
{
    MapsNet_t t = MapsApart(true, true);
    mdbw::RoadNet_t& net = t.net;
    net.tiles.push_back({0x300A});
    net.tiles[3].base = true;
    net.tiles[3].series = 2;
    // The second base map's highway over its own middle node.
    const std::uint32_t m = MapsNode(net, 0x700, middle_lat, 3);
    for (const auto& [a, b] :
         {std::pair{t.w1, t.b0}, std::pair{t.b0, m}, std::pair{m, t.b1}, std::pair{t.b1, t.e0}})
        net.links.push_back(MapsLink(a, b, 3, 2));
    MapsBoxRoad(net, 2, first);
    MapsBoxRoad(net, 3, second);
    return t;
}
} // namespace

TEST(RteCalcMaps, ALaterBaseMapWinsOnlyWhenSmallerInBothExtents)
{
    // The base maps are sorted by priority (the higher first); the one chosen carries the
    // route's middle.
    struct Case
    {
        const char* what;
        MapsBox_t box_9, box_a;
        std::uint8_t priority_9, priority_a;
        std::uint32_t chosen;
    } const cases[] = {
        {"a smaller later map replaces", MapsBox_t::big, MapsBox_t::small, 1, 0, 0x300A},
        {"a larger later map does not", MapsBox_t::small, MapsBox_t::big, 1, 0, 0x3009},
        {"smaller in one extent is not enough", MapsBox_t::big, MapsBox_t::flat, 1, 0, 0x3009},
        {"the order, not the host's list, makes a map later", MapsBox_t::small, MapsBox_t::big, 0,
         1, 0x3009},
        {"the smaller map sorted first stays", MapsBox_t::big, MapsBox_t::small, 0, 1, 0x300A},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MapsNet_t t = MapsTwoBases(c.box_9, c.box_a);
        t.net.tiles[2].priority = c.priority_9;
        t.net.tiles[3].priority = c.priority_a;
        CalcHost_t h(t.net);
        ASSERT_EQ(0u, h.Run(MapsMid(t.net, t.w0, t.w1), MapsMid(t.net, t.e0, t.e1)));
        EXPECT_EQ((std::vector<std::uint32_t>{0x3001, c.chosen, 0x3002}), h.MapRuns());
    }
    // A later, larger base map replaces the chosen one when it holds the start's end point: the
    // start lies beside its highway's middle node, 600 m south of the other base map's roads
    // and far from the tiles.
    MapsNet_t t = MapsTwoBases(MapsBox_t::small, MapsBox_t::big, 0x300);
    t.net.tiles[2].priority = 1;
    CalcHost_t h(t.net);
    ASSERT_EQ(0u, h.Run(CalcAt(0x700, 0x308), MapsMid(t.net, t.e0, t.e1)));
    EXPECT_EQ(0x300Au, h.req.start_goal.map_id);
    EXPECT_EQ((std::vector<std::uint32_t>{0x300A, 0x3002}), h.MapRuns());
}

TEST(RteCalcMaps, TheFirstAttemptTakesTheBaseMapWhenJumpsAndTheTilesBoxesDoNotJoin)
{
    // With jumps (the maps' routing graphs flag them, the configuration uses them) the first
    // attempt searches with the base map unless the detailed maps' boxes join start to
    // destination; then it searches the tiles alone, and with the jump block there is neither
    // a second attempt with the base map nor a fallback.
    struct Case
    {
        const char* what;
        bool jumps, boxes_join;
        std::uint32_t status, attempts;
    } const cases[] = {
        {"without jumps the tiles come first", false, false, 0, 2},
        {"with jumps the base map comes at once", true, false, 0, 1},
        {"boxes that join keep the tiles alone", true, true, 7, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MapsNet_t t = MapsApart(true, true);
        if (c.jumps)
            for (mdbw::RoadTile_t& tile : t.net.tiles)
                tile.nod_flags |= 1u << 22;
        if (c.boxes_join)
        {
            // A west-tile road, joined to nothing, inside the east tile's box.
            const std::uint32_t a = MapsNode(t.net, 0x910, 0x380, 0);
            const std::uint32_t b = MapsNode(t.net, 0x910, 0x480, 0);
            t.net.links.push_back(MapsLink(a, b, 0));
        }
        CalcHost_t h(t.net);
        EXPECT_EQ(c.status, h.Run(MapsMid(t.net, t.w0, t.w1), MapsMid(t.net, t.e0, t.e1)));
        EXPECT_EQ(c.attempts, h.req.attempts);
    }
}

namespace
{
// The host's link for the start and the map it names, for the request's preparation.
MDB_nrst_linfo_type gMapsLinfo{};
std::uint32_t gMapsLinfoMap = 0;

// The nearest link of map `tile` to the position, as a host would hand it over.
MDB_nrst_linfo_type MapsLinkInfo(CalcHost_t& h, std::size_t tile, const scposn_type& posn)
{
    auto wa = std::make_unique<MDB_work_area_tag_type>();
    MDB_create_work_area(wa.get());
    MDB_init_work_area(wa.get());
    MDB_nrst_linfo_type linfo{};
    MDB_rte_goal_type goal{};
    auto line = std::make_unique<MDB_uline_type>();
    MDB_rte_start_info_type si{};
    si.posn = posn;
    si.radius = 500;
    si.cfg = &h.cfg;
    si.apply_one_way = 1;
    EXPECT_EQ(0,
              MDB_open(wa.get(), h.host.Maps()[tile].spec.name.c_str(), nullptr, h.host.Handle()));
    EXPECT_EQ(0, MDB_get_nrst_nodes(wa.get(), &si, line.get(), 257, &linfo, &goal));
    mdb_free_ual(&line->ual);
    (void)MDB_close(wa.get());
    MDB_destroy_work_area(wa.get());
    return linfo;
}
} // namespace

TEST(RteCalcMaps, TheHostsLinkForTheStartEndsTheStartsSearchAtItsMap)
{
    // Map A (0x3001, sorted first) has a road about 30 m north of the start, map B (0x3002, of
    // the same series and family) a road through the start that joins A's road at a1: without
    // the host's link B's nearer road wins; with A's link for A the start stays on A.
    mdbw::RoadNet_t net;
    net.tiles = {{0x3001}, {0x3002}};
    net.tiles[0].priority = 1;
    const std::uint32_t a0 = MapsNode(net, 0x400, 0x410, 0), a1 = MapsNode(net, 0x480, 0x410, 0),
                        a2 = MapsNode(net, 0x500, 0x410, 0), b = MapsNode(net, 0x400, 0x400, 1);
    net.links = {MapsLink(a0, a1, 0), MapsLink(a1, a2, 0), MapsLink(b, a1, 1)};
    const scposn_type start = CalcAt(0x410, 0x402);
    const scposn_type dest = MapsMid(net, a1, a2);
    struct Case
    {
        const char* what;
        bool linfo;
        std::uint32_t linfo_map, start_map;
    } const cases[] = {
        {"without the host's link", false, 0, 0x3002},
        {"with A's link", true, 0x3001, 0x3001},
        {"with A's link named for another map", true, 0x3005, 0x3002},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CalcHost_t h(net);
        gMapsLinfo = MapsLinkInfo(h, 0, start);
        gMapsLinfoMap = c.linfo_map;
        if (c.linfo)
            h.prepare = [](MDB_rte_srch_wa_type& req)
            {
                req.start_info.cand = &gMapsLinfo;
                req.start_linfo_map_id = gMapsLinfoMap;
            };
        ASSERT_EQ(0u, h.Run(start, dest));
        EXPECT_EQ(c.start_map, h.req.start_map_id);
        EXPECT_EQ(c.start_map, h.MapRuns().front());
    }
}

namespace
{
std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>>* gMapsLog = nullptr;

int MapsLogWriter(std::uint8_t kind, const void* data, std::uint32_t length)
{
    const auto* b = static_cast<const std::uint8_t*>(data);
    gMapsLog->emplace_back(kind, std::vector<std::uint8_t>(b, b + length));
    return 0;
}

std::uint32_t MapsU32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
} // namespace

TEST(RteCalcMaps, TheLogEndsWithTheNodesOfAFoundRoute)
{
    struct Case
    {
        const char* what;
        bool nodes, base_listed;
        std::uint32_t status;
    } const cases[] = {
        {"a route with node records", true, true, 0},
        {"a route without", false, true, 0},
        {"no route", true, false, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const MapsNet_t t = MapsApart(true, true);
        CalcHost_t h(t.net);
        if (!c.base_listed)
            h.host.listing = {0, 1};
        h.cfg.log_detail = 1;
        h.cfg.log_nodes = c.nodes ? 1 : 0;
        std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> got;
        gMapsLog = &got;
        h.prepare = [](MDB_rte_srch_wa_type& req) { req.log_cb = MapsLogWriter; };
        ASSERT_EQ(c.status, h.Run(MapsMid(t.net, t.w0, t.w1), MapsMid(t.net, t.e0, t.e1)));
        gMapsLog = nullptr;
        // Each attempt: begin, configuration, request, end; then the route's nodes.
        std::vector<std::uint8_t> want;
        for (std::uint32_t i = 0; i < h.req.attempts; ++i)
            want.insert(want.end(), {0, 4, 5, 1});
        const std::uint32_t nodes = c.nodes && h.req.route != nullptr ? h.req.route->node_count : 0;
        want.insert(want.end(), nodes, 22);
        std::vector<std::uint8_t> kinds;
        for (const auto& [kind, bytes] : got)
            kinds.push_back(kind);
        EXPECT_EQ(want, kinds);
        const std::size_t first = got.size() - nodes;
        for (std::uint32_t i = 0; i < nodes; ++i)
        {
            const std::vector<std::uint8_t>& r = got[first + i].second;
            const MDB_rte_node_id_type& n = h.req.route->nodes[i];
            ASSERT_EQ(48u, r.size());
            EXPECT_EQ(n.map_id, MapsU32(r, 0)) << i;
            EXPECT_EQ(mdb_rte_node_ofs(&n), MapsU32(r, 8) & 0xFFFFFF) << i;
            EXPECT_EQ(n.spare_a, r[7]) << i;
            EXPECT_EQ(n.length, MapsU32(r, 16)) << i;
            EXPECT_EQ(n.time, MapsU32(r, 20)) << i;
        }
    }
}
