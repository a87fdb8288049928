#include "UNT/MDB/mdb_RteTopology.h"

#include "UNT/MDB/mdb_RteConfig.h"
#include "UNT/MDB/mdb_Seams.h"

#include "mapwriter/mdbw_Nod.h"
#include "mdb_NrstTestSupport.h"
#include "mdb_RteRestrTestJunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The next tile: one road going north from the junction's node V (24-bit 0, 0x80) to 0x180,
// with routing nodes 100 (south, at V) and 101 (north).
mdbw::Tile_t MapJumpTile(std::uint32_t* link)
{
    mdbw::NodRoad_t r;
    r.road_class = 2;
    r.speed_class = 4;
    r.first_node = 100;
    r.nodes = {true, true};
    mdbw::NetRoads_t roads(0);
    mdbw::NetRoad_t road;
    road.labels = {{0x21}};
    road.length = 4;
    road.lines = {{0x20001}};
    road.rte_size_code = 1;
    road.rte_pointer = 1;
    *link = roads.Add(road);
    mdbw::NrstCell_t c;
    c.lon = 0;
    c.lat = 0x100;
    c.lines = {{6, 0x800000 | *link, {{0, 0x80}, {0, 0x180}}}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(tile.Get("NET"), {{*link, 0}});
    mdbw::Bytes_t data = {0};
    const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
    data.insert(data.end(), bytes.begin(), bytes.end());
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    return tile;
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
