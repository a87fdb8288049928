// The written road maps as the engine reads them: the nearest-road search, the classic routing
// records, the routing graph and the map callbacks of the host see one network.

#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteDriver.h"
#include "UNT/MDB/route/mdb_RteEdge.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"

#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_RoadHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>

namespace
{
// A map work area of the host's map k, opened by its base name.
class RoadNetOpened_t
{
public:
    RoadNetOpened_t(mdbw::RoadHost_t& host, std::size_t k)
        : mWa(static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type))))
    {
        MDB_create_work_area(mWa);
        status = MDB_open(mWa, host.Maps()[k].spec.name.c_str(), nullptr, host.Handle());
    }
    ~RoadNetOpened_t()
    {
        (void)MDB_close_rte_nod_work_area(&nod);
        if (status == 0)
            (void)MDB_close(mWa);
        MDB_destroy_work_area(mWa);
        ::operator delete(mWa);
    }
    RoadNetOpened_t(const RoadNetOpened_t&) = delete;
    RoadNetOpened_t& operator=(const RoadNetOpened_t&) = delete;
    MDB_work_area_tag_type* Wa() { return mWa; }
    // The adjacencies of a node: (other node, link id, direction bit, one-way bits).
    std::set<std::tuple<std::uint32_t, std::uint32_t, int, int>> Adjs(std::uint32_t node)
    {
        MDB_rte_node_block_type block{};
        MDB_rte_node_info_type info{};
        info.node_id = node;
        MDB_adj_node_info_type adjs[30];
        std::uint32_t count = 0;
        std::set<std::tuple<std::uint32_t, std::uint32_t, int, int>> out;
        if (RTE_get_node_info(&nod, &block, &info, nullptr) != 0 ||
            RTE_get_node_adj_list(&nod, nullptr, &info, &block, 0, adjs, 30, &count, nullptr,
                                  nullptr, nullptr, 0) != 0)
            return out;
        for (std::uint32_t i = 0; i < count; ++i)
            out.emplace(adjs[i].node_id, adjs[i].link_ref & 0xFFFFFF,
                        static_cast<int>(adjs[i].adj_flags >> 2 & 1),
                        static_cast<int>(adjs[i].adj_flags & 3));
        return out;
    }

    int status = 1;
    MDB_rte_nod_wa_type nod{};

private:
    MDB_work_area_tag_type* mWa;
};

// Two tiles side by side (series 3, family 2), 0x100 units apart: tile 0 holds nodes 0-3 (a
// square, 0-1 one-way east), tile 1 nodes 4-5; node 1 is the border, where link 1-4 crosses
// into tile 1. Blocks of two nodes, so that links run between blocks.
mdbw::RoadNet_t RoadNetStrip()
{
    mdbw::RoadNet_t net;
    net.tiles = {{0x2001}, {0x2002}};
    for (auto& t : net.tiles)
    {
        t.series = 3;
        t.family = 2;
    }
    net.nodes = {{0x1000, 0x1000, 0}, {0x1100, 0x1000, 0}, {0x1000, 0x1100, 0},
                 {0x1100, 0x1100, 0}, {0x1200, 0x1000, 1}, {0x1200, 0x1100, 1}};
    net.links = {{0, 1}, {0, 2}, {2, 3}, {1, 3}, {1, 4}, {4, 5}};
    net.links[0].one_way = true;
    net.links[0].name = "MAIN ST";
    net.links[4].tile = 1;
    net.block_nodes = 2;
    return net;
}
} // namespace

TEST(RoadNet, TheNearestRoadAndTheRoutingGraphReadOneNetwork)
{
    mdbw::RoadHost_t host(mdbw::WriteRoadNet(RoadNetStrip()));
    const mdbw::RoadMap_t& m = host.Maps()[0];
    RoadNetOpened_t t(host, 0);
    ASSERT_EQ(0, t.status);
    ASSERT_EQ(0, MDB_open_rte_nod_work_area(t.Wa(), &t.nod, true, false));
    // The routing graph's series is the map's series code, its family the map's.
    EXPECT_EQ(3, t.nod.series);
    EXPECT_EQ(2, t.nod.family);
    EXPECT_EQ(0x2001u, t.nod.map_id);

    // A point 4 m north of the middle of link 0-1 lies on its road, between its two nodes.
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    MDB_rte_start_info_type start{};
    start.posn = mdbt::NrstAt(0x1080, 0x1000);
    start.posn.lat += 430;
    start.radius = 100;
    start.guidance = 0xFFFFFFFFu;
    start.cfg = &cfg;
    mdbt::NrstLine_t line;
    MDB_nrst_linfo_type linfo{};
    MDB_rte_goal_type goal{};
    ASSERT_EQ(0, MDB_get_nrst_nodes(t.Wa(), &start, &line.line, 100, &linfo, &goal));
    EXPECT_EQ(m.link_id[0], goal.link_id);
    EXPECT_EQ(m.node_id[0], goal.node1);
    EXPECT_EQ(m.node_id[1], goal.node2);
    EXPECT_NE(0u, goal.label);
    // Half the link's length to each node (0x80 units, about 306 m, in 1/107 m).
    EXPECT_NEAR(0x80 * 256.0 * 40076594 / 4294967296.0 * 107, goal.dist1, 300);
    EXPECT_NEAR(goal.dist1, goal.dist2, 10);

    // Every node's adjacencies are the links the description gives it, by NET id, within and
    // across blocks, with the one-way link's direction; link 1-4 is tile 1's.
    const auto id = [&](std::uint32_t n) { return m.node_id[n]; };
    const auto link = [&](std::uint32_t k) { return m.link_id[k]; };
    using A = std::set<std::tuple<std::uint32_t, std::uint32_t, int, int>>;
    EXPECT_EQ((A{{id(1), link(0), 1, 1}, {id(2), link(1), 1, 0}}), t.Adjs(id(0)));
    EXPECT_EQ((A{{id(0), link(0), 0, 2}, {id(3), link(3), 1, 0}}), t.Adjs(id(1)));
    EXPECT_EQ((A{{id(1), link(3), 0, 0}, {id(2), link(2), 0, 0}}), t.Adjs(id(3)));
    // The border node is listed in the edge tables of both tiles under its own ids.
    std::uint32_t edge = 0;
    const scposn_type border = mdbt::NrstAt(0x1100, 0x1000);
    ASSERT_EQ(0, RTE_find_edge_node(&t.nod, &border, &edge, 0));
    EXPECT_EQ(id(1), edge);
    RoadNetOpened_t t1(host, 1);
    ASSERT_EQ(0, t1.status);
    ASSERT_EQ(0, MDB_open_rte_nod_work_area(t1.Wa(), &t1.nod, true, false));
    ASSERT_EQ(0, RTE_find_edge_node(&t1.nod, &border, &edge, 0));
    EXPECT_EQ(host.Maps()[1].node_id[1], edge);
    EXPECT_EQ(0xFFFFFFFFu, host.Maps()[1].node_id[0]);
    const mdbw::RoadMap_t& m1 = host.Maps()[1];
    EXPECT_EQ((A{{m1.node_id[4], m1.link_id[4], 1, 0}}), t1.Adjs(m1.node_id[1]));
}

TEST(RoadNet, TheHostListsTheMapsAroundBothEndsAndOpensNewOnesOfASeries)
{
    mdbw::RoadNet_t net = RoadNetStrip();
    net.tiles.push_back({0x2003});
    net.tiles.back().base = true;
    net.nodes.push_back({0x1000, 0x1000, 2});
    net.nodes.push_back({0x1200, 0x1100, 2});
    net.links.push_back({6, 7});
    mdbw::RoadHost_t host(mdbw::WriteRoadNet(net));
    // The map record has the map's box as the engine reads it from the map.
    RoadNetOpened_t t(host, 1);
    ASSERT_EQ(0, t.status);
    const MDB_rte_map_info_type info = host.Info(1);
    EXPECT_EQ(t.Wa()->id.bbox.north, info.info.bbox.north);
    EXPECT_EQ(t.Wa()->id.bbox.west, info.info.bbox.west);
    EXPECT_EQ(1u << 14, info.info.flags);

    // Around tile 0's west edge only tile 0 and the base map.
    const MDB_bbox_type west{0x1080 * 256, 0x1010 * 256, 0xFF0 * 256, 0xF00 * 256};
    std::vector<std::uint32_t> ids;
    MDB_rte_map_info_type m{};
    for (std::uint8_t first = 1;
         mdbw::RoadHost_t::RouteMaps(first, &m, &west, &west, nullptr, &host) == 0; first = 0)
        ids.push_back(m.info.map_id);
    EXPECT_EQ((std::vector<std::uint32_t>{0x2001, 0x2003}), ids);

    // The maps of series 3 at the border: both tiles unless the cache knows one; never the base
    // map.
    std::vector<std::uint64_t> block(8192);
    mdb_blk_heap_wa_type heap{};
    RTE_map_cache_type cache{};
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    ASSERT_EQ(0, mdb_create_blk_heap(&heap, block.data(), 16 * 1024, 64));
    ASSERT_EQ(0, rte_init_map_cache(&cache, block.data(), 64 * 1024, &heap, 8, 2));
    const scposn_type border = mdbt::NrstAt(0x1100, 0x1000);
    MDB_rte_nod_wa_type found[4]{};
    ASSERT_EQ(2, mdbw::RoadHost_t::FindMaps(&border, &cache, found, 4, 3, &host));
    EXPECT_EQ(0x2001u, found[0].map_id);
    EXPECT_EQ(3, found[0].flags);
    EXPECT_EQ(0x2002u, found[1].map_id);
    EXPECT_EQ(3, found[1].series);
    ASSERT_EQ(0, RTE_add_map(&cache, &cfg, &found[0], nullptr, false));
    EXPECT_EQ(0, mdbw::RoadHost_t::FindMaps(&border, &cache, found + 2, 4, 4, &host));
    ASSERT_EQ(1, mdbw::RoadHost_t::FindMaps(&border, &cache, found + 2, 1, 0, &host));
    EXPECT_EQ(0x2002u, found[2].map_id);
    for (MDB_rte_nod_wa_type& f : found)
        (void)MDB_close_rte_nod_work_area(&f);
    EXPECT_EQ(3, host.find_maps_calls);
}

TEST(RoadNet, MidpointsFarIntoALargeGridLieBetweenTheirLinksNodes)
{
    // 48 x 48 nodes 0x40 units apart: more lines than one subdivision can name, and NET ids
    // past 16 bits.
    constexpr std::uint32_t kSide = 48;
    mdbw::RoadNet_t net;
    for (std::uint32_t r = 0; r < kSide; ++r)
        for (std::uint32_t c = 0; c < kSide; ++c)
            net.nodes.push_back({static_cast<std::int32_t>(0x1000 + c * 0x40),
                                 static_cast<std::int32_t>(0x1000 + r * 0x40)});
    for (std::uint32_t r = 0; r < kSide; ++r)
        for (std::uint32_t c = 0; c < kSide; ++c)
        {
            if (c + 1 < kSide)
                net.links.push_back({r * kSide + c, r * kSide + c + 1});
            if (r + 1 < kSide)
                net.links.push_back({r * kSide + c, (r + 1) * kSide + c});
        }
    mdbw::RoadHost_t host(mdbw::WriteRoadNet(net));
    const mdbw::RoadMap_t& m = host.Maps()[0];
    ASSERT_GE(m.link_id.back(), 0x10000u);
    RoadNetOpened_t t(host, 0);
    ASSERT_EQ(0, t.status);
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    const auto last = static_cast<std::uint32_t>(net.links.size() - 1);
    for (const std::uint32_t k : {0u, 254u, 255u, 256u, 1000u, last - 1, last})
    {
        SCOPED_TRACE(k);
        const mdbw::RoadLink_t& l = net.links[k];
        const mdbw::RoadNode_t& a = net.nodes[l.from];
        const mdbw::RoadNode_t& b = net.nodes[l.to];
        MDB_rte_start_info_type start{};
        start.posn = mdbt::NrstAt((a.lon + b.lon) / 2, (a.lat + b.lat) / 2);
        start.radius = 100;
        start.guidance = 0xFFFFFFFFu;
        start.cfg = &cfg;
        mdbt::NrstLine_t line;
        MDB_nrst_linfo_type linfo{};
        MDB_rte_goal_type goal{};
        ASSERT_EQ(0, MDB_get_nrst_nodes(t.Wa(), &start, &line.line, 100, &linfo, &goal));
        EXPECT_EQ(m.link_id[k], goal.link_id);
        EXPECT_EQ(m.node_id[l.from], goal.node1);
        EXPECT_EQ(m.node_id[l.to], goal.node2);
        // Half the link (0x20 units, about 76 m, in 1/107 m) to each node.
        EXPECT_NEAR(0x20 * 256.0 * 40076594 / 4294967296.0 * 107, goal.dist1, 300);
        EXPECT_NEAR(goal.dist1, goal.dist2, 10);
    }
}
