#include "UNT/MDB/track/mdb_TrkRoute.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/track/mdb_TrkWorkArea.h"

#include "mapwriter/mdbw_RoadHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// A request with no routable maps around and a buffer of the given size.
struct TrkOffRoadRequest
{
    explicit TrkOffRoadRequest(std::uint32_t size = 1 << 20) : buffer(size)
    {
        MDB_init_rte_srch_wa(&req);
        req.buffer = buffer.data();
        req.buffer_size = size;
        req.start_info.radius = 50;
        req.route_maps_cb = [](std::uint8_t, MDB_rte_map_info_type*, const MDB_bbox_type*,
                               const MDB_bbox_type*, MDB_rte_cfg_type*, void*) { return 1; };
    }
    std::vector<std::uint8_t> buffer;
    MDB_rte_srch_wa_type req{};
};

std::vector<scposn_type> TrkNodePositions(const MDB_rte_type* route)
{
    std::vector<scposn_type> out;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
        out.push_back(route->nodes[i].posn);
    return out;
}

TEST(TrkRouteTest, OnePointGivesTwoOffRoadNodes)
{
    TrkOffRoadRequest r;
    const scposn_type p{0x100000, 0x200000};
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, &p, 1, nullptr), 0u);
    const MDB_rte_type* route = r.req.route;
    ASSERT_EQ(static_cast<void*>(const_cast<MDB_rte_type*>(route)), r.buffer.data());
    ASSERT_EQ(route->node_count, 2u);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        const MDB_rte_node_id_type& n = route->nodes[i];
        EXPECT_EQ(mdb_rte_node_link_id(&n), gcTrkNone24);
        EXPECT_EQ(mdb_rte_node_ofs(&n), gcTrkNone24);
        EXPECT_EQ(n.spare_a, gcTrkTurnArrival);
        EXPECT_EQ(n.posn, p);
        EXPECT_EQ(n.elev, 0);
    }
    EXPECT_EQ(route->length, 0u);
}

TEST(TrkRouteTest, AllOffRoadTrackIsThinned)
{
    // A zigzag whose teeth stand 4 units of 128 off the line are dropped; teeth of 16 are all kept.
    for (const std::int32_t tooth : {4, 16})
    {
        std::vector<scposn_type> track;
        for (std::int32_t i = 0; i < 9; ++i)
            track.push_back({0x100000 + (i % 2) * tooth * 128, 0x200000 + i * 0x4000});
        track.push_back({0x100000, 0x200000 + 9 * 0x4000});
        TrkOffRoadRequest r;
        ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), static_cast<std::uint32_t>(track.size()),
                                     nullptr),
                  0u);
        const std::vector<scposn_type> got = TrkNodePositions(r.req.route);
        // First point, the run from the first to the second-to-last point, the last point.
        std::vector<scposn_type> want{track[0]};
        if (tooth == 4)
            want.insert(want.end(), {track[0], track[8]});
        else
            want.insert(want.end(), track.begin(), track.end() - 1);
        want.push_back(track.back());
        EXPECT_EQ(got, want) << tooth;
    }
}

TEST(TrkRouteTest, ShortRunsGiveNoNodes)
{
    // Two points: the run 0..0 has one point; three points: 0..1 has two.
    for (std::uint32_t n : {2u, 3u})
    {
        std::vector<scposn_type> track;
        for (std::uint32_t i = 0; i < n; ++i)
            track.push_back({0x100000 + static_cast<std::int32_t>(i) * 0x8000, 0x200000});
        TrkOffRoadRequest r;
        ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), n, nullptr), 0u);
        const std::vector<scposn_type> want{track.front(), track.back()};
        EXPECT_EQ(TrkNodePositions(r.req.route), want);
    }
}

TEST(TrkRouteTest, NearEqualPointsAreOneInTheStartSearch)
{
    // Points equal but for the low eight bits add no point to the run.
    const std::vector<scposn_type> track{{0x100000, 0x200000},
                                         {0x1000FF, 0x2000FF},
                                         {0x180000, 0x200000},
                                         {0x1800FF, 0x200010},
                                         {0x200000, 0x200000}};
    TrkOffRoadRequest r;
    std::vector<std::uint8_t> percents;
    r.req.progress_ctx = &percents;
    r.req.progress_cb = [](std::uint8_t kind, const MDB_rte_node_id_type*,
                           const MDB_rte_node_id_type*, std::uint8_t percent, void* ctx)
    {
        EXPECT_EQ(kind, 7);
        static_cast<std::vector<std::uint8_t>*>(ctx)->push_back(percent);
        return 1;
    };
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 5, nullptr), 0u);
    // Searched at 2 and 4 only.
    EXPECT_EQ(percents, (std::vector<std::uint8_t>{40, 80}));
}

TEST(TrkRouteTest, ProgressScaleAndCancel)
{
    std::vector<scposn_type> track;
    for (std::int32_t i = 0; i < 40; ++i)
        track.push_back({0x100000 + i * 0x1000, 0x200000});
    TrkOffRoadRequest r;
    std::vector<std::uint8_t> percents;
    r.req.progress_ctx = &percents;
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t percent, void* ctx)
    {
        static_cast<std::vector<std::uint8_t>*>(ctx)->push_back(percent);
        return 1;
    };
    ASSERT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 40 | gcTrkProgressQuarter, nullptr), 0u);
    ASSERT_FALSE(percents.empty());
    for (std::uint8_t p : percents)
        EXPECT_LE(p, 25);
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t, void*) { return 0; };
    EXPECT_EQ(MDB_trk_2_arte_opt(&r.req, track.data(), 40, nullptr), 1u);
}

TEST(TrkRouteTest, SmallBufferGivesTwoAtOnce)
{
    TrkOffRoadRequest r(sizeof(trk_wa_t) + 64);
    const scposn_type p{0, 0};
    EXPECT_EQ(MDB_trk_2_arte_opt(&r.req, &p, 1, nullptr), 2u);
    EXPECT_EQ(r.req.route, nullptr);
}

TEST(TrkRouteTest, OptionsAndAngles)
{
    MDB_rte_trk_2_arte_opts_type o{1};
    EXPECT_EQ(MDB_trk_2_arte_init_opts(&o), &o);
    EXPECT_EQ(o.sparse_mode, 0);
    constexpr std::int32_t one = 0x7FFFFFFF;
    EXPECT_EQ(mdb_cmpt_angle(0, 1000, one), 0);
    EXPECT_EQ(mdb_cmpt_angle(1000, 0, one), 64);
    EXPECT_EQ(mdb_cmpt_angle(0, -1000, one), 128);
    EXPECT_EQ(mdb_cmpt_angle(-1000, 0, one), 192);
    EXPECT_EQ(trk_fold_angle(10, 250), 16);
    EXPECT_EQ(trk_fold_angle(0, 128), 128);
}

} // namespace

namespace
{

// A request over the maps of a road network host.
struct TrkRoadRequest
{
    explicit TrkRoadRequest(const mdbw::RoadNet_t& net)
        : host(mdbw::WriteRoadNet(net)), buffer(1 << 22)
    {
        MDB_init_rte_srch_wa(&req);
        MDB_init_route_config(&cfg);
        req.buffer = buffer.data();
        req.buffer_size = static_cast<std::uint32_t>(buffer.size());
        req.start_info.radius = 40;
        req.cfg = &cfg;
        req.route_maps_cb = mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = &host;
        req.find_maps_cb = mdbw::RoadHost_t::FindMaps;
        req.find_maps_ctx = &host;
    }
    std::uint32_t Run(const std::vector<scposn_type>& track,
                      const MDB_rte_trk_2_arte_opts_type* options = nullptr)
    {
        return MDB_trk_2_arte_opt(&req, track.data(), static_cast<std::uint32_t>(track.size()),
                                  options);
    }
    mdbw::RoadHost_t host;
    std::vector<std::uint8_t> buffer;
    MDB_rte_cfg_type cfg{};
    MDB_rte_srch_wa_type req{};
};

// Track points from (lon, lat) to (lon2, lat2), 24-bit units, in n steps, shifted north by
// `north` semicircles; the low five bits of each coordinate clear (no marks).
void TrkLine(std::vector<scposn_type>& out, std::int32_t lon, std::int32_t lat, std::int32_t lon2,
             std::int32_t lat2, int n, std::int32_t north = 0x200)
{
    for (int i = 0; i <= n; ++i)
        out.push_back({(lat * 256 + (lat2 - lat) * 256 * i / n + north) & ~31,
                       (lon * 256 + (lon2 - lon) * 256 * i / n) & ~31});
}

std::string TrkDescribe(const MDB_rte_type* route)
{
    std::string s;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        const MDB_rte_node_id_type& n = route->nodes[i];
        s += std::to_string(n.spare_a & 31) + "/" +
             (mdb_rte_node_link_id(&n) == gcTrkNone24 ? std::string("off")
                                                      : std::to_string(mdb_rte_node_link_id(&n))) +
             "/" + std::to_string(n.length) + " ";
    }
    return s;
}

TEST(TrkRouteTest, TJunctionTrackFollowsTheRoads)
{
    // West-east road 0-1-2 with a branch 1-3 to the north.
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}, {0x1080, 0x1080}};
    net.links = {{0, 1}, {1, 2}, {1, 3}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1000, 0x107C, 0x1000, 12);
    TrkLine(track, 0x1080, 0x1004, 0x1080, 0x1078, 12);
    ASSERT_EQ(r.Run(track), 0u);
    const MDB_rte_type* route = r.req.route;
    std::uint64_t length = 0, time = 0;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
    {
        length += route->nodes[i].length;
        time += route->nodes[i].time;
    }
    EXPECT_EQ(route->length, length);
    EXPECT_EQ(route->time, time);
    std::set<std::uint32_t> links;
    for (std::uint32_t i = 0; i < route->node_count; ++i)
        links.insert(mdb_rte_node_link_id(&route->nodes[i]));
    const mdbw::RoadMap_t& m = r.host.Maps()[0];
    EXPECT_EQ(links.count(m.link_id[0]), 1u) << TrkDescribe(route);
    EXPECT_EQ(links.count(m.link_id[2]), 1u) << TrkDescribe(route);
    EXPECT_EQ(links.count(m.link_id[1]), 0u) << TrkDescribe(route);
    // The off-road nodes of the first and the last point around one section on the roads.
    ASSERT_GE(route->node_count, 4u);
    EXPECT_EQ(route->nodes[0].posn, track.front());
    EXPECT_EQ(route->nodes[route->node_count - 1].posn, track.back());
    for (std::uint32_t i = 1; i + 1 < route->node_count; ++i)
        EXPECT_NE(mdb_rte_node_link_id(&route->nodes[i]), gcTrkNone24) << TrkDescribe(route);
    // The section starts on the road at the first sighting (the middle of the first pair),
    // although the second sighting confirmed it.
    EXPECT_EQ(route->nodes[1].spare_a, gcTrkTurnStart);
    EXPECT_NEAR(route->nodes[1].posn.lon, (track[0].lon + track[1].lon) / 2, 256);
    EXPECT_EQ(route->nodes[1].posn.lat, 0x1000 * 256);
    EXPECT_EQ(route->nodes[route->node_count - 2].spare_a, gcTrkTurnArrival);
    // The request's start and goal records are the section's ends on the roads.
    EXPECT_EQ(r.req.start_goal.link_id, m.link_id[0]);
    EXPECT_EQ(r.req.start_goal.posn, route->nodes[1].posn);
    EXPECT_EQ(r.req.dest_goal.link_id, m.link_id[2]);
    EXPECT_EQ(r.req.dest_goal.posn, route->nodes[route->node_count - 2].posn);
}

TEST(TrkRouteTest, GridTrackTurnsAtTheCentre)
{
    // A 3 x 3 grid, 0x40 units apart; node r * 3 + c.
    mdbw::RoadNet_t net;
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t col = 0; col < 3; ++col)
            net.nodes.push_back({0x1000 + col * 0x40, 0x1000 + row * 0x40});
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> link_of;
    for (std::uint32_t n = 0; n < 9; ++n)
        for (const std::uint32_t m : {n % 3 < 2 ? n + 1 : 9u, n + 3})
            if (m < 9)
            {
                link_of[{n, m}] = net.links.size();
                net.links.push_back({n, m});
            }
    TrkRoadRequest r(net);
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t, void*) { return 1; };
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1040, 0x103C, 0x1040, 10);
    TrkLine(track, 0x1040, 0x1044, 0x1040, 0x1078, 10);
    ASSERT_EQ(r.Run(track), 0u);
    std::set<std::uint32_t> links;
    for (std::uint32_t i = 1; i + 1 < r.req.route->node_count; ++i)
        links.insert(mdb_rte_node_link_id(&r.req.route->nodes[i]));
    const mdbw::RoadMap_t& m = r.host.Maps()[0];
    EXPECT_EQ(links,
              (std::set<std::uint32_t>{m.link_id[link_of[{3, 4}]], m.link_id[link_of[{4, 7}]]}))
        << TrkDescribe(r.req.route);
}

TEST(TrkRouteTest, SparseModeFollowsTheSameRoads)
{
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}, {0x1080, 0x1080}};
    net.links = {{0, 1}, {1, 2}, {1, 3}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1000, 0x107C, 0x1000, 12);
    TrkLine(track, 0x1080, 0x1004, 0x1080, 0x1078, 12);
    // Without a progress callback, where a failing restriction check or leg ends the section:
    // the second section's legs start on the junction node and check the dead-end link, on the
    // routing graph that the first section's end closed.
    const MDB_rte_trk_2_arte_opts_type sparse{1};
    ASSERT_EQ(r.Run(track, &sparse), 0u);
    std::set<std::uint32_t> links;
    for (std::uint32_t i = 1; i + 1 < r.req.route->node_count; ++i)
        links.insert(mdb_rte_node_link_id(&r.req.route->nodes[i]));
    const mdbw::RoadMap_t& m = r.host.Maps()[0];
    EXPECT_EQ(links, (std::set<std::uint32_t>{m.link_id[0], m.link_id[2]}))
        << TrkDescribe(r.req.route);
}

TEST(TrkRouteTest, PointsOnTheLinkPassWithoutSteps)
{
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1100, 0x1000}};
    net.links = {{0, 1}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1000, 0x10F8, 0x1000, 30);
    // Every step's head reports progress once: a step per point would report about 30 times.
    int reports = 0;
    r.req.progress_ctx = &reports;
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t, void* ctx)
    {
        ++*static_cast<int*>(ctx);
        return 1;
    };
    ASSERT_EQ(r.Run(track), 0u);
    EXPECT_LT(reports, 10);
    const MDB_rte_type* route = r.req.route;
    ASSERT_EQ(route->node_count, 4u) << TrkDescribe(route);
    EXPECT_EQ(route->nodes[1].spare_a, gcTrkTurnStart);
    EXPECT_EQ(route->nodes[2].spare_a, gcTrkTurnArrival);
    // Along the road from the first sighting (half a pair from the first point) to the last
    // point: 0xF0 units of 2.387 m less 4.
    EXPECT_NEAR(route->length, (0xF0 - 4) * 2.387, 10) << TrkDescribe(route);
}

TEST(TrkRouteTest, ExactDuplicatesGiveTheSameRoads)
{
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}, {0x1080, 0x1080}};
    net.links = {{0, 1}, {1, 2}, {1, 3}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1000, 0x107C, 0x1000, 12);
    TrkLine(track, 0x1080, 0x1004, 0x1080, 0x1078, 12);
    const auto shape = [](const MDB_rte_type* route)
    {
        std::vector<std::pair<int, std::uint32_t>> out;
        for (std::uint32_t i = 0; i < route->node_count; ++i)
            out.emplace_back(route->nodes[i].spare_a, mdb_rte_node_link_id(&route->nodes[i]));
        return out;
    };
    ASSERT_EQ(r.Run(track), 0u);
    const auto once = shape(r.req.route);
    const std::uint32_t length = r.req.route->length;
    std::vector<scposn_type> doubled;
    for (const scposn_type& p : track)
        doubled.insert(doubled.end(), {p, p});
    ASSERT_EQ(r.Run(doubled), 0u);
    EXPECT_EQ(shape(r.req.route), once) << TrkDescribe(r.req.route);
    EXPECT_NEAR(r.req.route->length, length, length / 50.0);
}

TEST(TrkRouteTest, BackAndForthSectionBecomesOffRoad)
{
    // Targets alternate between two places on the road: every joint is a U-turn, and the short
    // section with three of them in a row is dropped for the thinned points between its ends.
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1100, 0x1000}};
    net.links = {{0, 1}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    for (const int x : {0, 20, 40, -20, 80, -60, 160})
        track.push_back({(0x1000 * 256 + 0x200) & ~31, (0x1080 + x / 2) * 256});
    ASSERT_EQ(r.Run(track), 0u);
    const std::vector<scposn_type> want{track[0], track[1], track[5], track[6]};
    EXPECT_EQ(TrkNodePositions(r.req.route), want) << TrkDescribe(r.req.route);
    EXPECT_EQ(r.req.route->length, 0u);
    EXPECT_EQ(r.req.route->time, 0u);
}

TEST(TrkRouteTest, MarkedRunWithoutItsClosingPointGivesOne)
{
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1100, 0x1000}};
    net.links = {{0, 1}};
    TrkRoadRequest r(net);
    std::vector<scposn_type> track;
    TrkLine(track, 0x1008, 0x1000, 0x10F8, 0x1000, 16);
    track[6].lat |= 4;
    track[8].lat |= 8;
    EXPECT_EQ(r.Run(track), 1u);
    // With the closing point the run is one step and the route is made.
    track[12].lat |= 16;
    ASSERT_EQ(r.Run(track), 0u);
    // The marked position is visited: an arrival there between two nodes on the road.
    const MDB_rte_type* route = r.req.route;
    std::uint32_t at = 0;
    while (at < route->node_count && !(route->nodes[at].posn == track[7]))
        ++at;
    ASSERT_LT(at + 1, route->node_count) << TrkDescribe(route);
    EXPECT_EQ(route->nodes[at].spare_a, gcTrkTurnArrival);
    EXPECT_EQ(route->nodes[at - 1].spare_a, gcTrkTurnArrival);
    EXPECT_EQ(route->nodes[at + 1].spare_a, gcTrkTurnStart);
}

} // namespace

namespace
{

// A route of off-road nodes then section nodes (kind, length in metres), in a byte buffer.
struct TrkSectionRoute
{
    TrkSectionRoute(std::uint32_t off_nodes, std::int32_t off_step,
                    const std::vector<std::pair<std::uint8_t, std::uint32_t>>& section)
        : mem(1 + (sizeof(trk_wa_t) + gcMdbRteHdrSize + 64 * gcMdbRteNodeSize) / 8)
    {
        auto* base = reinterpret_cast<std::uint8_t*>(mem.data());
        wa = reinterpret_cast<trk_wa_t*>(base);
        wa->route = reinterpret_cast<MDB_rte_type*>(base + sizeof(trk_wa_t));
        wa->route_end = base + sizeof(trk_wa_t) + gcMdbRteHdrSize;
        wa->route->nodes = reinterpret_cast<MDB_rte_node_id_type*>(wa->route_end);
        wa->free_bytes = 64 * gcMdbRteNodeSize;
        for (std::uint32_t i = 0; i < off_nodes; ++i)
            EXPECT_EQ(trk_add_off_road_node(wa, {0, static_cast<std::int32_t>(i) * off_step}), 0);
        k0 = wa->route->node_count;
        for (const auto& [kind, length] : section)
        {
            MDB_rte_node_id_type n{};
            n.map_id = 5;
            mdb_rte_node_set_link_id(&n, 7);
            n.spare_a = kind;
            n.length = length;
            n.time = length;
            std::memcpy(wa->route_end, &n, sizeof n);
            wa->route_end += gcMdbRteNodeSize;
            wa->free_bytes -= gcMdbRteNodeSize;
            ++wa->route->node_count;
        }
    }
    std::vector<std::uint64_t> mem;
    trk_wa_t* wa;
    std::uint32_t k0;
};

TEST(TrkRouteTest, SectionValidation)
{
    // 100 m of off-road nodes before the section (ten steps of 1070 units, 107 to the metre).
    struct Row
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> section;
        bool plausible;
    };
    const std::vector<Row> rows{
        // Three U-turns in a row in a short section.
        {{{22, 30}, {4, 30}, {4, 30}, {4, 30}, {23, 30}}, false},
        {{{22, 30}, {4, 30}, {4, 30}, {1, 30}, {4, 30}, {23, 30}}, true},
        // No turns and less than half the off-road length.
        {{{22, 20}, {0, 20}, {23, 9}}, false},
        {{{22, 20}, {0, 20}, {23, 11}}, true},
        // Two U-turns in a row and less than an eighth.
        {{{22, 5}, {4, 1}, {4, 1}, {2, 5}}, false},
        {{{22, 5}, {4, 1}, {4, 1}, {2, 6}}, true},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        TrkSectionRoute r(11, 1070, rows[i].section);
        EXPECT_EQ(trk_section_plausible(r.wa, r.k0), rows[i].plausible) << i;
    }
    // Twenty nodes or more are not checked for U-turn runs.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> longer(17, {1, 30});
    longer.insert(longer.begin() + 5, 3, {4, 30});
    TrkSectionRoute r(11, 1070, longer);
    EXPECT_TRUE(trk_section_plausible(r.wa, r.k0));
}

TEST(TrkRouteTest, TinyTurnsBecomeStraight)
{
    // A 6 m turn, a 6 m U-turn and the same turn again: straight, the first two without length.
    TrkSectionRoute r(1, 0, {{22, 40}, {5, 6}, {4, 6}, {5, 50}, {23, 0}});
    const std::uint32_t k0 = r.k0;
    trk_clean_section(r.wa, k0);
    const MDB_rte_type* route = r.wa->route;
    // The straight pieces on the same link merge into the start: start, arrival.
    ASSERT_EQ(route->node_count, k0 + 2);
    EXPECT_EQ(route->nodes[k0].spare_a, 22);
    EXPECT_EQ(route->nodes[k0].length, 90u);
    EXPECT_EQ(route->nodes[k0 + 1].spare_a, 23);
    EXPECT_EQ(r.wa->route_end, reinterpret_cast<std::uint8_t*>(route->nodes + k0 + 2));
    // A 10 m turn stays.
    TrkSectionRoute r2(1, 0, {{22, 40}, {5, 10}, {4, 10}, {5, 50}, {23, 0}});
    trk_clean_section(r2.wa, r2.k0);
    EXPECT_EQ(r2.wa->route->node_count, r2.k0 + 5);
}

} // namespace

namespace
{

TEST(TrkRouteTest, LongGapLiftsTheSkippingOfTheNextStep)
{
    // A straight road 0-1-2. The look-ahead passes the track points on link 0-1 up to the one
    // just before node 1; the next step's short pair then centres a unit past node 1, where a
    // target is skipped. A stretch of 0x400 units (2.4 km) is a long gap, 0x200 is not; with
    // the caller's sparse mode there is no skipping at all, while the sparse mode that the
    // stretch itself switched on (it is above 50 m) leaves the skipping on.
    struct Row
    {
        std::int32_t stretch;
        std::uint8_t sparse;
        bool skipped;
    };
    for (const Row& row : {Row{0x200, 0, true}, Row{0x400, 0, false}, Row{0x200, 1, false}})
    {
        const std::int32_t end = 0x1000 + row.stretch;
        mdbw::RoadNet_t net;
        net.nodes = {{0x1000, 0x1000}, {end, 0x1000}, {end + 0x80, 0x1000}};
        net.links = {{0, 1}, {1, 2}};
        TrkRoadRequest r(net);
        std::vector<scposn_type> track;
        TrkLine(track, 0x1008, 0x1000, end - 0x10, 0x1000, (row.stretch - 0x18) / 0x20);
        // Half a unit before node 1, then half a unit and one and a half units past it.
        const auto before = static_cast<std::uint32_t>(track.size());
        for (const std::int32_t off : {-128, 128, 384})
            track.push_back({(0x1000 * 256 + 0x200) & ~31, end * 256 + off});
        TrkLine(track, end + 0x10, 0x1000, end + 0x70, 0x1000, 3);
        std::vector<std::uint8_t> percents;
        r.req.progress_ctx = &percents;
        r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*,
                               const MDB_rte_node_id_type*, std::uint8_t percent, void* ctx)
        {
            static_cast<std::vector<std::uint8_t>*>(ctx)->push_back(percent);
            return 1;
        };
        const MDB_rte_trk_2_arte_opts_type options{row.sparse};
        ASSERT_EQ(r.Run(track, &options), 0u);
        // Each step reports its last used point: the point before node 1 when the step there
        // is made, the point past node 1 when it was skipped.
        const auto percent = [&](std::uint32_t u)
        { return static_cast<std::uint8_t>(u * 100 / track.size()); };
        const auto reported = [&](std::uint32_t u)
        { return std::find(percents.begin(), percents.end(), percent(u)) != percents.end(); };
        EXPECT_EQ(reported(before), !row.skipped) << row.stretch << " " << int{row.sparse};
        EXPECT_EQ(reported(before + 1), row.skipped) << row.stretch << " " << int{row.sparse};
        const mdbw::RoadMap_t& m = r.host.Maps()[0];
        std::set<std::uint32_t> links;
        for (std::uint32_t i = 1; i + 1 < r.req.route->node_count; ++i)
            links.insert(mdb_rte_node_link_id(&r.req.route->nodes[i]));
        EXPECT_EQ(links, (std::set<std::uint32_t>{m.link_id[0], m.link_id[1]}))
            << TrkDescribe(r.req.route);
    }
}

} // namespace

namespace
{

TEST(TrkRouteTest, FollowingInAClipPolygonSearchesOnlyItsMap)
{
    // A zigzag about a road, so that every pair is a step, of 12 or 24 pairs, on a map with or
    // without a clip polygon around the track. In the polygon the following searches that map
    // alone: the maps are listed for the start search and the legs' map only, however long
    // the track.
    // By clip polygon and by length.
    int calls[2][2] = {};
    std::string routes[2][2];
    for (const bool clip : {false, true})
        for (const int pairs : {12, 24})
        {
            mdbw::RoadNet_t net;
            net.nodes = {{0x1000, 0x1000}, {0x1200, 0x1000}};
            net.links = {{0, 1}};
            if (clip)
                net.tiles[0].clip = {
                    {0xF00, 0xF00}, {0xF00, 0x1100}, {0x1300, 0x1100}, {0x1300, 0xF00}};
            TrkRoadRequest r(net);
            std::vector<scposn_type> track;
            for (int i = 0; i <= pairs; ++i)
                track.push_back({(0x1000 * 256 + (i % 2 == 0 ? 0x300 : -0x300)) & ~31,
                                 (0x1008 + i * 0x10) * 256});
            ASSERT_EQ(r.Run(track), 0u);
            calls[clip][pairs / 24] = r.host.route_maps_calls;
            routes[clip][pairs / 24] = TrkDescribe(r.req.route);
        }
    EXPECT_EQ(calls[1][0], calls[1][1]);
    EXPECT_LT(calls[0][0], calls[0][1]);
    EXPECT_EQ(routes[1][0], routes[0][0]);
    EXPECT_EQ(routes[1][1], routes[0][1]);
}

} // namespace
