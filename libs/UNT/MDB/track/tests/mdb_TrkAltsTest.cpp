#include "UNT/MDB/track/mdb_TrkAlts.h"

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/route/mdb_RteInit.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_RoadHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <vector>

namespace
{

// The conversion's work area over the maps of a road network host, with room for the map
// records.
struct TrkAltsSearch
{
    explicit TrkAltsSearch(const mdbw::RoadNet_t& net)
        : host(mdbw::WriteRoadNet(net)), mem(1 + (sizeof(trk_wa_t) + 8192) / 8),
          map_area(
              static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(map_area);
        MDB_init_rte_srch_wa(&req);
        MDB_init_route_config(&cfg);
        req.start_info.radius = 40;
        req.cfg = &cfg;
        req.route_maps_cb = mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = &host;
        wa = reinterpret_cast<trk_wa_t*>(mem.data());
        wa->search_wa = &req;
        wa->map_area = map_area;
        wa->line_buf = &line.line;
        wa->cov_rec = &cov;
        trk_clear_kept(wa);
    }
    ~TrkAltsSearch()
    {
        if (map_area->id.map_id != 0)
            (void)MDB_close(map_area);
        MDB_destroy_work_area(map_area);
        ::operator delete(map_area);
    }
    TrkAltsSearch(const TrkAltsSearch&) = delete;
    TrkAltsSearch& operator=(const TrkAltsSearch&) = delete;

    // The search at (lon, lat) in semicircles with the direction; afterwards the first
    // sighting kept as the conversion keeps it.
    int At(std::int32_t lon, std::int32_t lat, std::uint8_t direction, std::uint8_t confirm = 1)
    {
        const scposn_type p{lat, lon};
        const int st = find_nrst_road_alternatives(wa, &p, space, sizeof space, direction, confirm);
        if (wa->kept_cnt == 0)
            wa->kept_first_line = wa->kept_line;
        return st;
    }

    mdbw::RoadHost_t host;
    std::vector<std::uint64_t> mem;
    MDB_work_area_tag_type* map_area;
    mdbt::NrstLine_t line;
    trk_cov_rec_t cov{};
    MDB_rte_cfg_type cfg{};
    MDB_rte_srch_wa_type req{};
    trk_wa_t* wa;
    alignas(8) std::uint8_t space[4096];
};

// One west-east road from (0x1000, 0x1000) to (0x1100, 0x1000), 24-bit units.
mdbw::RoadNet_t TrkAltsRoad()
{
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1100, 0x1000}};
    net.links = {{0, 1}};
    return net;
}

constexpr std::int32_t kAltsRoadLat = 0x1000 * 256;

TEST(TrkAltsTest, RankingBetweenMaps)
{
    MDB_rte_map_info_type a{}, b{};
    a.info.series = b.info.series = 3;
    a.info.family = 1;
    b.info.family = 2;
    trk_alt_t held{};
    held.goal.dist = 100;
    held.map_code = 3;
    held.map_num = 1;
    held.coverage = 1;
    struct Row
    {
        std::uint32_t dist;
        const MDB_rte_map_info_type* map;
        bool coverage, base, held_coverage, behind;
    };
    const std::vector<Row> rows{
        // Another map with coverage must be nearer by a quarter.
        {80, &b, true, false, true, true},
        {76, &b, true, false, true, true},
        {75, &b, true, false, true, false},
        {74, &b, true, false, true, false},
        // The same map, or a held map without coverage: the nearer goes ahead.
        {80, &a, true, false, true, false},
        {80, &b, true, false, false, false},
        // Equal distances on the same map keep the held one first.
        {100, &a, true, false, true, true},
        // A map without coverage behind one with; a base map behind another's.
        {10, &b, false, false, true, true},
        {10, &b, true, true, true, true},
        {101, &b, true, false, false, true},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        held.coverage = rows[i].held_coverage ? 1 : 0;
        EXPECT_EQ(trk_alt_behind(held, rows[i].dist, *rows[i].map, rows[i].coverage, rows[i].base),
                  rows[i].behind)
            << i;
    }
}

TEST(TrkAltsTest, MapOrder)
{
    std::vector<MDB_rte_map_info_type> m(5);
    m[0].is_base_map = 1;
    m[0].info.priority = 9;
    m[1].info.series = 40;
    m[2].info.series = 22;
    m[3].info.series = 17;
    m[4].info.series = 17;
    m[4].info.priority = 1;
    std::vector<int> order{0, 1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(),
                     [&m](int a, int b) { return cmp_maps(&m[a], &m[b]) < 0; });
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1, 0}));
    // Equal codes of two map numbers: the greater sequence value first. The route
    // calculation's order puts the host's preferred map first instead.
    MDB_rte_map_info_type x{}, y{};
    x.info.family = 1;
    x.info.order_key = 1;
    x.preferred = 1;
    y.info.family = 2;
    y.info.order_key = 5;
    EXPECT_GT(cmp_maps(&x, &y), 0);
    EXPECT_LT(rte_cmp_maps(&x, &y), 0);
    y.info.family = 1;
    EXPECT_EQ(cmp_maps(&x, &y), 0);
}

TEST(TrkAltsTest, StartNeedsTwoSightings)
{
    // 500 units north of the road; the road's direction is 64 (east) or 192.
    const std::int32_t lat = kAltsRoadLat + 500;
    struct Row
    {
        std::uint8_t first_direction, second_direction;
        std::int32_t second_north;
        bool remembered, candidate;
    };
    const std::vector<Row> rows{
        {64 + 31, 64 + 25, 500, true, true},
        {64 + 31, 64 + 26, 500, true, false},
        {64 - 31, 192 + 20, 500, true, true},
        {64 + 32, 64, 500, false, false},
        // Seen again nearer but 536 units or farther: remembered anew.
        {64, 64, 536, true, false},
        {64, 64, 535, true, true},
        // Farther than at the first sighting.
        {64, 64, 700, true, true},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        TrkAltsSearch s(TrkAltsRoad());
        ASSERT_EQ(s.At(0x1040 * 256, lat, rows[i].first_direction), 0) << i;
        EXPECT_EQ(s.wa->alt_cnt, 0) << i;
        EXPECT_EQ(s.wa->kept_cnt, rows[i].remembered ? 0 : -1) << i;
        const std::int32_t north = rows[i].second_north == 536 ? 600 : rows[i].second_north;
        if (rows[i].second_north == 536)
        {
            // The first sighting at 600, the second at 536.
            TrkAltsSearch t(TrkAltsRoad());
            ASSERT_EQ(t.At(0x1040 * 256, kAltsRoadLat + 600, 64), 0);
            ASSERT_EQ(t.At(0x1050 * 256, kAltsRoadLat + 536, 64), 0);
            EXPECT_EQ(t.wa->alt_cnt, 0) << i;
            EXPECT_EQ(t.wa->kept_cnt, 1) << i;
            EXPECT_EQ(t.wa->kept_line.dist, 536u) << i;
            continue;
        }
        ASSERT_EQ(s.At(0x1050 * 256, kAltsRoadLat + north, rows[i].second_direction), 0) << i;
        EXPECT_EQ(s.wa->alt_cnt, rows[i].candidate ? 1 : 0) << i;
        if (rows[i].candidate)
        {
            // The road position of the first sighting.
            EXPECT_NEAR(s.wa->alts[0].goal.posn.lon, 0x1040 * 256, 2) << i;
            EXPECT_EQ(s.wa->alts[0].goal.link_id, s.host.Maps()[0].link_id[0]) << i;
        }
    }
}

TEST(TrkAltsTest, NearRivalIsPassedOverForTheNextLine)
{
    // A north-south road crossing the west-east one at node 1.
    mdbw::RoadNet_t net;
    net.nodes = {{0x1000, 0x1000}, {0x1080, 0x1000}, {0x1100, 0x1000}, {0x1080, 0x1080}};
    net.links = {{0, 1}, {1, 2}, {1, 3}};
    for (const auto& [north, remembered] :
         std::vector<std::pair<std::int32_t, bool>>{{700, true}, {900, false}})
    {
        TrkAltsSearch s(net);
        // 300 units east of the north-south road, heading east.
        ASSERT_EQ(s.At(0x1080 * 256 + 300, kAltsRoadLat + north, 64), 0);
        EXPECT_EQ(s.wa->kept_cnt, remembered ? 0 : -1) << north;
        if (remembered)
        {
            EXPECT_EQ(s.wa->kept_line.lnk_id, s.host.Maps()[0].link_id[1]);
        }
    }
}

TEST(TrkAltsTest, RememberedLineMasksOtherMaps)
{
    mdbw::RoadNet_t net = TrkAltsRoad();
    net.tiles = {{0x3001}, {0x3002}};
    net.nodes.push_back({0x1000, 0x1001, 1});
    net.nodes.push_back({0x1100, 0x1001, 1});
    net.links.push_back({2, 3});
    TrkAltsSearch s(net);
    const MDB_rte_map_info_type other = s.host.Info(1);
    s.wa->srch_start.posn = {kAltsRoadLat + 500, 0x1040 * 256};
    s.wa->srch_start.radius = 40;
    s.wa->srch_start.guidance = 0xFFFFFFFF;
    s.wa->kept_cnt = 0;
    s.wa->kept_map = s.host.Info(0);
    ASSERT_EQ(find_nrst_node_segs(s.wa, &other, 64, 1, 0), 0);
    EXPECT_EQ(s.wa->alt_cnt, 0);
    ASSERT_EQ(find_nrst_node_segs(s.wa, &other, 64, 0, 0), 0);
    EXPECT_EQ(s.wa->alt_cnt, 1);
    EXPECT_EQ(s.wa->alts[0].goal.map_id, 0x3002u);
}

TEST(TrkAltsTest, BaseMapIsNotSearchedOnceACandidateIsHeld)
{
    mdbw::RoadNet_t net = TrkAltsRoad();
    net.tiles = {{0x3001}, {0x3009}};
    net.tiles[1].base = true;
    net.nodes.push_back({0x1000, 0x1000, 1});
    net.nodes.push_back({0x1100, 0x1000, 1});
    net.links.push_back({2, 3});
    TrkAltsSearch s(net);
    ASSERT_EQ(s.At(0x1040 * 256, kAltsRoadLat + 500, 64, 0), 0);
    ASSERT_EQ(s.wa->alt_cnt, 1);
    EXPECT_EQ(s.wa->alts[0].goal.map_id, 0x3001u);
    EXPECT_EQ(s.wa->alts[0].base_map, 0);
    // No routable map around: nothing (status 3); no room for a map record: 2.
    const scposn_type far{0x10000000, 0x10000000};
    EXPECT_EQ(find_nrst_road_alternatives(s.wa, &far, s.space, sizeof s.space, 0, 0), 3);
    const scposn_type p{kAltsRoadLat, 0x1040 * 256};
    EXPECT_EQ(find_nrst_road_alternatives(s.wa, &p, s.space, 16, 0, 0), 2);
}

TEST(TrkAltsTest, ClipPolygonsDecideCoverage)
{
    // Two maps of the same code, each a west-east road, the second's a unit farther north; the
    // first's clip polygon covers the west, the second's the east, overlapping at 0x1080.
    mdbw::RoadNet_t net = TrkAltsRoad();
    net.tiles = {{0x3001}, {0x3002}};
    net.tiles[0].family = 1;
    net.tiles[1].family = 2;
    net.tiles[0].clip = {{0xF00, 0xF00}, {0xF00, 0x1100}, {0x1088, 0x1100}, {0x1088, 0xF00}};
    net.tiles[1].clip = {{0x1078, 0xF00}, {0x1078, 0x1100}, {0x1200, 0x1100}, {0x1200, 0xF00}};
    net.nodes.push_back({0x1000, 0x1001, 1});
    net.nodes.push_back({0x1100, 0x1001, 1});
    net.links.push_back({2, 3});
    struct Row
    {
        std::int32_t lon;
        // The map of the first candidate, whether it had coverage, the remembered polygon's map.
        std::uint32_t first;
        bool coverage;
        std::uint32_t cov_map;
    };
    // 500 units north of the first road, 244 from the second. In the west only the first map
    // covers, so its farther road goes ahead; in the east only the second; where both cover,
    // the second's road is nearer by more than a quarter; the polygon remembered is that of
    // the first map searched that covers the position.
    for (const Row& row : {Row{0x1040, 0x3001, true, 0x3001}, Row{0x10C0, 0x3002, true, 0x3002},
                           Row{0x1080, 0x3002, true, 0x3001}})
    {
        TrkAltsSearch s(net);
        ASSERT_EQ(s.At(row.lon * 256, kAltsRoadLat + 500, 64, 0), 0) << row.lon;
        ASSERT_EQ(s.wa->alt_cnt, 2) << row.lon;
        EXPECT_EQ(s.wa->alts[0].goal.map_id, row.first) << row.lon;
        EXPECT_EQ(s.wa->alts[0].coverage, row.coverage ? 1 : 0) << row.lon;
        EXPECT_EQ(s.wa->cov_map.info.map_id, row.cov_map) << row.lon;
        EXPECT_NE(s.cov.count, 0u) << row.lon;
    }
}

} // namespace
