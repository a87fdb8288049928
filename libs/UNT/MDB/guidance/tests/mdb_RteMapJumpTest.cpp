#include "UNT/MDB/guidance/mdb_RteTopology.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"

#include "UNT/MDB/route/tests/mdb_RteRestrTestJunction.h"
#include "UNT/MDB/search/tests/mdb_NrstTestSupport.h"
#include "mapwriter/mdbw_Nod.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The next tile: one road going north from the junction's node V (24-bit 0, 0x80) to 0x180,
// with routing nodes 100 (south, at V) and 101 (north).
mdbw::Tile_t MapJumpTile(std::uint32_t* link)
{
    return mdbw::NrstOneRoadTile(0, 0x100, {{0, 0x80}, {0, 0x180}}, {true, true}, link);
}

std::uint32_t gMapJumpLink = 0;

// The next tile's routing graph: 100 leads north to 101 on the road, 101 back south.
int MapJumpAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                     std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    *count = 1;
    adj[0] = {};
    adj[0].node_id = node == 100 ? 101 : 100;
    adj[0].link_ref = gMapJumpLink;
    adj[0].bearing = node == 100 ? 0 : 128;
    adj[0].adj_flags = node == 100 ? 4 : 0;
    adj[0].dist = 300;
    return 0;
}
} // namespace

// The route arrives at V from B (travelling north), has no link there (a change of map) and
// goes on from node 101 of the next tile.
TEST(RteMapJump, AJumpAcrossTwoTilesFindsTheContinuation)
{
    using J = RestrJunction_t;
    RestrJunction_t j([](const J::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; });
    ASSERT_EQ(0, j.Status());
    mdbt::OpenedTile_t next(MapJumpTile(&gMapJumpLink), false);
    ASSERT_EQ(0, next.Open());
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    mdb_seams().get_node_adj_list = MapJumpAdjacency;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 0; };
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), nullptr, nullptr, nullptr, -1);
    mwa->nod = j.Wa();
    mwa->rte_cfg = &cfg;

    struct Case_t
    {
        std::uint32_t next_node;
        int status;
    } cases[] = {{101, 0}, {100, 0}, {555, 1}};
    for (const Case_t& c : cases)
    {
        std::vector<std::uint8_t> bytes(3 * gcMdbRteNodeSize);
        MDB_rte_type route{};
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 3;
        mdb_rte_node_set_ofs(&route.nodes[0], j.Id(J::B));
        mdb_rte_node_set_link_id(&route.nodes[0], 1001);
        route.nodes[0].flags = 0x40;
        mdb_rte_node_set_ofs(&route.nodes[1], j.Id(J::V));
        mdb_rte_node_set_link_id(&route.nodes[1], 0xFFFFFF);
        mdb_rte_node_set_ofs(&route.nodes[2], c.next_node);
        MDB_rte_jump_type jump{};
        std::uint8_t angle = 0;
        EXPECT_EQ(c.status,
                  setup_to_map_jump(mwa.get(), next.Wa(), 100, &jump, &route, 1, nullptr, &angle))
            << c.next_node;
        if (c.status != 0)
            continue;
        // The node takes the road of the next tile; the jump record the goal on it.
        EXPECT_EQ(gMapJumpLink & 0xFFFFFF, mdb_rte_node_link_id(&route.nodes[1])) << c.next_node;
        EXPECT_EQ(c.next_node == 101 ? 0x40u : 0u, jump.flags) << c.next_node;
        EXPECT_NE(0, jump.position.lat) << c.next_node;
    }
    mdb_seams() = saved;
}

namespace
{
// The route B -(1001)-> V -(none)-> N with maps per node; room for one jump record.
struct MapJumpRoute_t
{
    MapJumpRoute_t(RestrJunction_t& j, std::uint32_t next_map, std::uint32_t next_node)
        : bytes(3 * gcMdbRteNodeSize)
    {
        route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(bytes.data());
        route.node_count = 3;
        const std::uint32_t ids[] = {j.Id(RestrJunction_t::B), j.Id(RestrJunction_t::V), next_node};
        const std::uint32_t links[] = {1001, 0xFFFFFF, 0xFFFFFF};
        const std::uint32_t maps[] = {1, 1, next_map};
        for (int i = 0; i < 3; ++i)
        {
            mdb_rte_node_set_ofs(&route.nodes[i], ids[i]);
            mdb_rte_node_set_link_id(&route.nodes[i], links[i]);
            route.nodes[i].map_id = maps[i];
        }
        route.nodes[0].flags = 0x40 | 0x100;
        route.map_changes = reinterpret_cast<MDB_rte_map_change_type*>(&jump);
        route.map_change_count = 1;
    }
    std::vector<std::uint8_t> bytes;
    MDB_rte_jump_type jump{};
    MDB_rte_type route{};
};
} // namespace

TEST(RteMapJump, JumpNodesByTheirMaps)
{
    using J = RestrJunction_t;
    const auto none = [](const J::Refs_t&) { return std::vector<mdbw::Bytes_t>{}; };
    RestrJunction_t j(none), other(none), far(none);
    j.Wa()->map_id = 1;
    other.Wa()->map_id = 2;
    far.Wa()->map_id = 3;
    j.Wa()->series = other.Wa()->series = 1;
    far.Wa()->series = 2;
    JunctionTestMaps_t maps(j.Wa());
    ASSERT_EQ(0, maps.Status());
    MDB_rte_cfg_type cfg = JunctionTestCfg();
    cfg.max_maps = 4;
    cfg.node_id_shift = 24;
    std::int16_t other_idx = -1, far_idx = -1;
    ASSERT_EQ(0, RTE_add_map(maps.Cache(), &cfg, other.Wa(), &other_idx, false));
    ASSERT_EQ(0, RTE_add_map(maps.Cache(), &cfg, far.Wa(), &far_idx, false));

    mdbt::OpenedTile_t basemap(MapJumpTile(&gMapJumpLink), false);
    ASSERT_EQ(0, basemap.Open());
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    mdb_seams().get_node_adj_list = MapJumpAdjacency;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 0; };
    MDB_rte_cfg_type rte_cfg{};
    MDB_init_route_config(&rte_cfg);
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), maps.Cache(), nullptr, basemap.Wa(), -1);
    mwa->nod = j.Wa();
    mwa->rte_cfg = &rte_cfg;
    std::uint32_t counter = 0;
    const rte_map_jump_args_type args{nullptr, 100, nullptr, &counter, 0, nullptr};

    // A neighbouring tile of the same family and series: kind 20, jump kind 0, no record.
    MapJumpRoute_t tile(j, 2, 101);
    ASSERT_EQ(0, rte_map_jump(mwa.get(), &tile.route, 1, &args));
    EXPECT_EQ(20, tile.route.nodes[1].spare_a);
    EXPECT_EQ(0x100u, tile.route.nodes[1].flags & 0x100);
    EXPECT_EQ(0u, tile.jump.flags);

    // Into the basemap (map 2 as the basemap): the record comes from the basemap's road.
    mwa->basemap_idx = other_idx;
    MapJumpRoute_t into(j, 2, 101);
    ASSERT_EQ(0, rte_map_jump(mwa.get(), &into.route, 1, &args));
    EXPECT_EQ(20 | 1 << 5, into.route.nodes[1].spare_a);
    EXPECT_EQ(gMapJumpLink & 0xFFFFFF, mdb_rte_node_link_id(&into.route.nodes[1]));
    EXPECT_EQ(0x40u, into.jump.flags);
    // Landing off the next route node's link.
    MapJumpRoute_t off(j, 2, 555);
    EXPECT_EQ(1, rte_map_jump(mwa.get(), &off.route, 1, &args));
    // Another series without a map work area for it.
    mwa->basemap_idx = -1;
    MapJumpRoute_t series(j, 3, 101);
    EXPECT_EQ(1, rte_map_jump(mwa.get(), &series.route, 1, &args));
    EXPECT_EQ(20 | 3 << 5, series.route.nodes[1].spare_a);

    // Inside one map the node must repeat the next one: kind 21 with the link before it.
    MapJumpRoute_t same(j, 1, j.Id(J::V));
    same.route.nodes[0].spare_a = 20 | 2 << 5;
    std::vector<std::uint8_t> more(4 * gcMdbRteNodeSize);
    std::memcpy(more.data(), same.bytes.data(), same.bytes.size());
    same.route.nodes = reinterpret_cast<MDB_rte_node_id_type*>(more.data());
    same.route.node_count = 4;
    ASSERT_EQ(0, rte_map_jump(mwa.get(), &same.route, 1, &args));
    EXPECT_EQ(21 | 2 << 5, same.route.nodes[1].spare_a);
    EXPECT_EQ(1001u, mdb_rte_node_link_id(&same.route.nodes[1]));
    EXPECT_EQ(1u, counter);
    MapJumpRoute_t lone(j, 1, j.Id(J::C));
    EXPECT_EQ(1, rte_map_jump(mwa.get(), &lone.route, 1, &args));
    mdb_seams() = saved;
}
