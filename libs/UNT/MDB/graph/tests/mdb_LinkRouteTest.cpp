#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_RteGeom.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcRouteTestNone = 0xFFFFFFFF;

struct RouteTestMap_t
{
    std::map<std::string, std::uint32_t> links;
    std::map<std::string, std::uint32_t> guidance;
    // Each routing record's offset in the road-data section.
    std::map<std::string, std::uint32_t> records;
    mdbw::Tile_t tile;
};

// Line 0x20001 has type 6, line 0x20002 type 11. Routing records: "eight" (classes 2/3, nodes
// at segment points 0 and 7, guidance size 1), "three" (nodes at 0, 1 and 2, block 1 and size 3
// guidance), "code2" (size 2 guidance, no nodes); "plain" has none.
RouteTestMap_t RouteTestMakeMap()
{
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    s[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}})),
        mdbw::ShapeRecord(0x0B, 1, 0, 0x10, mdbw::EncodeDeltas({{0x80, 0}})),
    });
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0, 11, 0, 0};
    v.net = true;
    v.nod = true;

    RouteTestMap_t m;
    mdbw::Bytes_t data = {0};
    const auto record = [&](const char* name, const mdbw::NodRoad_t& r)
    {
        const auto at = static_cast<std::uint32_t>(data.size());
        const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
        data.insert(data.end(), bytes.begin(), bytes.end());
        return std::make_pair(std::string(name), at);
    };
    mdbw::NodRoad_t eight;
    eight.road_class = 2;
    eight.speed_class = 3;
    eight.first_node = 100;
    eight.nodes = {true, false, false, false, false, false, false, true};
    eight.guidance_size = 1;
    eight.guidance = {0xF2};
    mdbw::NodRoad_t three;
    three.road_class = 1;
    three.speed_class = 5;
    three.first_node = 200;
    three.nodes = {true, true, true};
    three.with_blocks[0] = true;
    three.blocks[0] = {7, 7, 7};
    three.guidance_size = 3;
    // Index width 4, entries of 2 bytes carrying attributes 1 and 6.
    three.guidance = mdbw::NodGuidance3(4, 2, 0x42, {{1, 0x1}, {2, 0x3}, {5, 0x2}}, false);
    mdbw::NodRoad_t code2;
    code2.road_class = 4;
    code2.speed_class = 7;
    code2.guidance_size = 2;
    code2.guidance = {0x03, 0xA5};
    const std::map<std::string, std::uint32_t> pointers = {
        record("eight", eight), record("three", three), record("code2", code2)};
    m.records = pointers;

    mdbw::NetRoads_t roads;
    for (const auto& [name, pointer] : pointers)
    {
        mdbw::NetRoad_t road;
        road.labels = {{0x10}};
        road.lines = {{0x20001, 0x20002}};
        road.rte_size_code = name == "three" ? 2 : 1;
        road.rte_pointer = pointer;
        road.road_kind = 5;
        m.links[name] = roads.Add(road);
    }
    mdbw::NetRoad_t plain;
    plain.labels = {{0x10}};
    plain.lines = {{0x20002}};
    m.links["plain"] = roads.Add(plain);
    mdbw::NetRoad_t bad = plain;
    bad.rte_size_code = 1;
    bad.rte_pointer = 0x7000;
    m.links["bad"] = roads.Add(bad);
    m.tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(m.tile.Get("NET"), roads);
    mdbw::PutNodRoadData(m.tile.Get("NOD"), data);
    return m;
}

// The adjacency of each node along this test's links: the next node, after one entry without
// the direction bit.
int RouteTestAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                       std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    adj[0] = {};
    adj[0].adj_flags = 0x08000000u | 0x15u << 17;
    adj[0].node_id = 999;
    adj[0].link_attr2 = 0x6B;
    adj[1] = {};
    adj[1].adj_flags = 4;
    adj[1].node_id = node + 1;
    *count = node == 101 ? 1 : 2;
    return 0;
}

int RouteTestOpen(MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
{
    return 0;
}

class LinkRoute : public ::testing::Test
{
protected:
    LinkRoute() : mMap(RouteTestMakeMap()), mTile(mMap.tile, false)
    {
        EXPECT_EQ(mTile.Open(), 0);
        Wa()->search.rsltn_level = 0;
        mSaved = mdb_seams();
        mdb_seams().get_node_adj_list = RouteTestAdjacency;
        mdb_seams().open_rte_nod_work_area = RouteTestOpen;
    }
    ~LinkRoute() override { mdb_seams() = mSaved; }
    MDB_work_area_tag_type* Wa() { return mTile.Wa(); }
    MDB_ulnk_hdr_type Header(const char* name)
    {
        MDB_ulnk_hdr_type h{};
        h.link_id = mMap.links.at(name);
        EXPECT_EQ(MDB_get_lnk_hdr(Wa(), &h, 0), 0) << name;
        return h;
    }

    RouteTestMap_t mMap;
    mdbt::OpenedTile_t mTile;
    MDB_seams_type mSaved{};
};

TEST_F(LinkRoute, ClassesKindsAndBothEnds)
{
    struct Case_t
    {
        const char* link;
        std::uint8_t road_class, speed_class, kind, both;
    };
    // Without bit 0 of the NET flags the road kind comes from the first line's type (6: 0).
    for (const Case_t& c : {Case_t{"eight", 2, 3, 0, 1}, Case_t{"three", 1, 5, 0, 1},
                            Case_t{"code2", 4, 7, 0, 0}, Case_t{"plain", 4, 6, 0, 0}})
    {
        MDB_ulnk_hdr_type h = Header(c.link);
        std::uint8_t road_class = 9, speed_class = 9, kind = 9, both = 9, special = 9;
        ASSERT_EQ(MDB_get_lnk_rte_info(Wa(), &h, &road_class, &speed_class, &kind, &both, &special),
                  0)
            << c.link;
        EXPECT_EQ(road_class, c.road_class) << c.link;
        EXPECT_EQ(speed_class, c.speed_class) << c.link;
        EXPECT_EQ(kind, c.kind) << c.link;
        EXPECT_EQ(both, c.both) << c.link;
        EXPECT_EQ(special, 0) << c.link;
    }
    MDB_ulnk_hdr_type h = Header("plain");
    EXPECT_EQ(MDB_get_lnk_rte_info(Wa(), &h, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
    // With bit 0 of the NET flags the pointer flags carry the road kind.
    Wa()->net.net_flags |= 1;
    h = Header("eight");
    std::uint8_t kind = 0;
    ASSERT_EQ(MDB_get_lnk_rte_info(Wa(), &h, nullptr, nullptr, &kind, nullptr, nullptr), 0);
    EXPECT_EQ(kind, 5);
    // A pointer past the road-data section.
    h = Header("bad");
    std::uint8_t speed = 0;
    EXPECT_EQ(MDB_get_lnk_rte_info(Wa(), &h, nullptr, &speed, nullptr, nullptr, nullptr), 1);

    std::uint8_t road_class = 0;
    for (const auto& [type, rc, sc] : std::vector<std::tuple<int, int, int>>{
             {11, 4, 6}, {1, 4, 6}, {5, 1, 3}, {10, 0, 1}, {12, 4, 1}, {40, 4, 0}})
    {
        mdb_dflt_lnk_classes(static_cast<std::uint16_t>(type), &road_class, &speed);
        EXPECT_EQ(road_class, rc) << type;
        EXPECT_EQ(speed, sc) << type;
    }
    EXPECT_EQ(mdb_road_kind_of_type(27), 4);
    EXPECT_EQ(mdb_road_kind_of_type(9), 3);

    MDB_lnk_rte_info_ex_wa_t a{};
    std::uint8_t both = 9;
    a.both_ends = &both;
    h = Header("three");
    ASSERT_EQ(MDB_get_lnk_rte_info_ex(Wa(), &h, &a), 0);
    EXPECT_EQ(a.speed_class, 5);
    EXPECT_EQ(a.value_w8, 7);
    EXPECT_EQ(a.flag_w7, 1);
    // Flag word bits 17-26, then bits 0-5 of the second link attribute word.
    EXPECT_EQ(a.node_value, 0x2B << 10 | 0x15);
    EXPECT_EQ(both, 1);
}

TEST_F(LinkRoute, GuidanceBySizeCode)
{
    struct Case_t
    {
        const char* link;
        std::uint16_t segment;
        std::uint8_t size, second, attributes;
    };
    for (const Case_t& c : {
             // Size code 1, 0xF2: segment 2 has bits 4-7, i.e. attributes 0, 3, 4 and 5.
             Case_t{"eight", 2, 1, 0, 0x39},
             Case_t{"eight", 3, 1, 0, 0},
             Case_t{"code2", 3, 2, 0, 0xA5},
             Case_t{"code2", 4, 2, 0, 0},
             // Entry bits in carried order: attribute 1, then attribute 6.
             Case_t{"three", 1, 3, 1, 0x02},
             Case_t{"three", 2, 3, 1, 0x42},
             Case_t{"three", 5, 3, 1, 0x40},
             // The entry of segment 5 is past 3: the scan stops with nothing.
             Case_t{"three", 3, 3, 1, 0},
             Case_t{"three", 9, 3, 1, 0},
         })
    {
        MDB_ulnk_hdr_type h = Header(c.link);
        std::uint32_t position = 0;
        std::uint8_t size = 9, second = 9, attributes = 9;
        ASSERT_EQ(MDB_get_seg_guidance_offset(Wa(), &h, &position, &size, &second), 0) << c.link;
        EXPECT_EQ(size, c.size) << c.link;
        EXPECT_EQ(second, c.second) << c.link;
        ASSERT_EQ(MDB_get_seg_guidance_attrs(Wa(), position, size, c.segment, &attributes), 0)
            << c.link;
        EXPECT_EQ(attributes, c.attributes) << c.link << " " << c.segment;
    }
    std::uint8_t attributes = 0;
    EXPECT_EQ(MDB_get_seg_guidance_attrs(Wa(), 0, 0, 0, &attributes), 1);
    // A size-3 length reaching past the section is an error.
    EXPECT_EQ(
        MDB_get_seg_guidance_attrs(
            Wa(), Wa()->nod_wa.section2_offset + Wa()->nod_wa.section2_size - 1, 3, 0, &attributes),
        1);
}

// The classic block entry of a node: the fake places entry 1 of block 0 on the byte after the
// "three" record's first byte (its first node 200 = 0xC8: categories 0 and 1).
std::uint32_t gRouteTestTable = 0;
std::uint16_t gRouteTestEntries = 2;

TEST_F(LinkRoute, RushHourCategoriesFromTheNodeBlock)
{
    gRouteTestTable = Wa()->nod_wa.section2_offset + mMap.records.at("three") - 13;
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type* graph)
    {
        graph->table_offset = gRouteTestTable;
        graph->record_size = 1;
        return 0;
    };
    mdb_seams().get_node_info =
        [](MDB_rte_nod_wa_type*, MDB_rte_node_block_type* block, MDB_rte_node_info_type* node)
    {
        *block = {};
        block->counts[0] = gRouteTestEntries;
        node->index = node->offset == 200 ? 1 : 0;
        return 0;
    };
    struct Case_t
    {
        const char* link;
        bool declared;
        std::uint16_t entries;
        int status;
        std::uint8_t c1, c2;
    };
    for (const Case_t& c : {
             // Without the graph's rush-hour flag both are the speed class.
             Case_t{"three", false, 2, 0, 5, 5},
             Case_t{"three", true, 2, 0, 0, 1},
             // An entry past the block's count.
             Case_t{"three", true, 1, 1, 5, 5},
             // No routing nodes: the speed class.
             Case_t{"code2", true, 2, 0, 7, 7},
         })
    {
        Wa()->nod_wa.flags = c.declared ? 1u << 14 : 0;
        gRouteTestEntries = c.entries;
        MDB_ulnk_hdr_type h = Header(c.link);
        std::uint8_t c1 = 9, c2 = 9;
        EXPECT_EQ(MDB_get_lnk_rush_hour_info(Wa(), &h, &c1, &c2), c.status) << c.link;
        EXPECT_EQ(c1, c.c1) << c.link << c.entries;
        EXPECT_EQ(c2, c.c2) << c.link << c.entries;
    }
}

TEST_F(LinkRoute, NodeWalksAndSegmentRanges)
{
    // Segment points 0 and 7 are nodes (bits 0 and 7 of the one bitmap byte).
    MDB_ulnk_hdr_type h = Header("eight");
    mdb_lnk_node_walk_type walk{};
    std::vector<std::uint32_t> nodes;
    std::uint32_t node = 0;
    int status = mdb_get_1st_lnk_node(Wa(), &h, &walk, &node);
    for (; status == 0; status = mdb_get_nxt_lnk_node(Wa(), &walk, &node))
        nodes.push_back(node);
    EXPECT_EQ(status, 3);
    std::vector<std::uint32_t> expected(8, gcRouteTestNone);
    expected[0] = 100;
    expected[7] = 101;
    EXPECT_EQ(nodes, expected);

    std::uint32_t before = 0, after = 0;
    ASSERT_EQ(MDB_get_lnk_seg_nodes(Wa(), &h, 2, 4, &before, &after), 0);
    EXPECT_EQ(before, 100u);
    EXPECT_EQ(after, 101u);
    EXPECT_EQ(MDB_get_lnk_seg_nodes(Wa(), &h, 4, 2, &before, &after), 1);
    std::uint16_t segpoint = 0, ordinal = 0;
    ASSERT_EQ(MDB_get_node_segpoint_idx(Wa(), 101, &h, &segpoint, &ordinal), 0);
    EXPECT_EQ(segpoint, 7);
    EXPECT_EQ(ordinal, 1);
    EXPECT_EQ(MDB_get_node_segpoint_idx(Wa(), 101, &h, nullptr, &ordinal), 1);

    std::uint32_t all[8];
    std::uint16_t count = 0;
    ASSERT_EQ(MDB_lnk_all_seg_nodes(Wa(), mMap.links.at("three"), 0, 2, all, &count, 8, false), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::vector<std::uint32_t>(all, all + 3),
              (std::vector<std::uint32_t>{200, 201, 202}));
    // Capacity 2 for three points: the array is full and the result says so.
    EXPECT_EQ(MDB_lnk_all_seg_nodes(Wa(), mMap.links.at("three"), 0, 2, all, &count, 2, false), 2);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(MDB_lnk_all_seg_nodes(Wa(), mMap.links.at("eight"), 1, 3, all, &count, 8, true), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(all[0], 100u);
    EXPECT_EQ(all[1], gcRouteTestNone);
    EXPECT_EQ(all[2], 101u);
    EXPECT_EQ(MDB_lnk_all_seg_nodes(Wa(), mMap.links.at("eight"), 3, 1, all, &count, 8, true), 1);

    // A node without a directed adjacency for the link is an error.
    h = Header("three");
    walk = {};
    ASSERT_EQ(mdb_get_1st_lnk_node(Wa(), &h, &walk, &node), 0);
    ASSERT_EQ(mdb_get_nxt_lnk_node(Wa(), &walk, &node), 0);
    EXPECT_EQ(node, 201u);
    // Segment point count cut to the section: the bitmap must fit.
    Wa()->nod_wa.section2_size = 2;
    h = Header("eight");
    EXPECT_EQ(mdb_get_1st_lnk_node(Wa(), &h, &walk, &node), 1);
}

// A format-2 link: its entry word, its link type 27, nodes at its first and last segment points.
unsigned gRouteTestNodeCalls = 0;

TEST(LinkRouteFrmt2, AttributesComeFromTheLinkEntry)
{
    mdbw::TileValues_t v;
    v.net = true;
    v.nod = true;
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::NetLinks2_t links;
    mdbw::NetLink2_t link;
    link.labels = {{0x10, false}};
    link.road_flag4 = true;
    link.guidance_size = 2;
    link.guidance = {0x05, 0x81};
    links.Add(link);
    mdbw::PutNetLinks2(t.Get("NET"), links);
    mdbw::PutNetLinkBlocks(t.Get("NET"), {0}, 1);
    // Rush-hour categories 6 and 2 at bit 6.
    mdbw::PutNodRoadData(t.Get("NOD"), {0x80, 0x05, 0});
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);

    const MDB_seams_type saved = mdb_seams();
    mdb_seams().get_lnk_node_info_frmt2 = [](MDB_work_area_tag_type*, std::uint32_t, std::uint32_t,
                                             std::uint16_t* index, std::uint16_t* lines)
    {
        *index = 3;
        if (lines)
            *lines = 1;
        return 0;
    };
    mdb_seams().open_rte_nod_work_area = RouteTestOpen;
    mdb_seams().get_blk_from_ndx_frmt2 =
        [](MDB_rte_nod_wa_type*, std::uint32_t block, MDB_rte_node_block_type* out)
    {
        *out = {};
        out->flags = 0x10;
        return block == 0 ? 0 : 1;
    };
    mdb_seams().get_link_info_frmt2 = [](MDB_rte_nod_wa_type*, const MDB_rte_node_block_type*,
                                         std::uint32_t entry, MDB_rte_link_info_frmt2_type* info)
    {
        *info = {};
        info->link_flags = 0x5 | 0x30 | 0x8 | 0x100 | 0x100000 | 0x40000000;
        info->link_flags2 = 0x1D;
        info->link_word = 0x77;
        info->link_flags3 = 9;
        return entry == 3 ? 0 : 1;
    };
    mdb_seams().find_link_type_frmt2 =
        [](MDB_rte_nod_wa_type*, const MDB_rte_node_block_type*, std::uint32_t, std::uint16_t* type)
    {
        *type = 27;
        return 0;
    };
    mdb_seams().rte_get_1st_node_frmt2 =
        [](MDB_work_area_tag_type*, MDB_rte_road_nodes_type* road, std::uint32_t* node)
    {
        gRouteTestNodeCalls = 0;
        // The walk is given the link's block and index.
        *node = road->blk_ndx == 0 && road->link_ndx == 3 ? 10 : 0xFFFFFFFF;
        return 0;
    };
    mdb_seams().rte_get_nxt_node_frmt2 =
        [](MDB_work_area_tag_type*, MDB_rte_road_nodes_type*, std::uint32_t* node)
    {
        ++gRouteTestNodeCalls;
        *node = gRouteTestNodeCalls == 1 ? 0xFFFFFFFF : 11;
        return gRouteTestNodeCalls > 2 ? 3 : 0;
    };

    MDB_ulnk_hdr_type h{};
    h.link_id = 0;
    ASSERT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 0);
    MDB_lnk_rte_info_ex_wa_t a{};
    std::uint8_t kind = 0, both = 0;
    a.road_kind = &kind;
    a.both_ends = &both;
    ASSERT_EQ(MDB_get_lnk_rte_info_ex2(tile.Wa(), &h, 5, &a), 0);
    EXPECT_EQ(a.speed_class, 5);
    EXPECT_EQ(a.road_class, 3);
    EXPECT_EQ(a.special_road, 1);
    EXPECT_EQ(a.value_w8, 1);
    // W bit 20 against bit 4 of the block's flags.
    EXPECT_EQ(a.flag_w20, 0);
    EXPECT_EQ(a.flag_w30, 1);
    EXPECT_EQ(a.value_e0, 1);
    EXPECT_EQ(a.flag_e2, 1);
    EXPECT_EQ(a.flag_e3, 1);
    EXPECT_EQ(a.flag_e4, 1);
    EXPECT_EQ(a.node_value, 0x77);
    EXPECT_EQ(a.link_bytes[2], 9);
    // Size code 2 guidance in the NET record: segment 5 has the high byte.
    EXPECT_EQ(a.guidance_attrs, 0x81);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(both, 1);
    std::uint8_t road_class = 0, speed = 0;
    ASSERT_EQ(MDB_get_lnk_rte_info(tile.Wa(), &h, &road_class, &speed, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(road_class, 3);
    EXPECT_EQ(speed, 5);

    // Rush-hour categories of entry 3: bit 3 × 12 + 3 + 20, plus 3 bits for the further value 5;
    // the fake table puts byte 62 / 8 + 1 + 19 of the block at the road-data section's start.
    tile.Wa()->nod_wa.flags = 1u << 14;
    gRouteTestTable = tile.Wa()->nod_wa.section2_offset - 27;
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type* graph)
    {
        graph->table_offset = gRouteTestTable;
        return 0;
    };
    mdb_seams().get_blk_from_ndx_frmt2 =
        [](MDB_rte_nod_wa_type*, std::uint32_t, MDB_rte_node_block_type* out)
    {
        *out = {};
        out->counts[0] = gRouteTestEntries;
        out->entry_bits = 12;
        out->layout = 3 << 2 | 1 << 11;
        out->further_value = 5;
        return 0;
    };
    std::uint8_t c1 = 0, c2 = 0;
    gRouteTestEntries = 4;
    ASSERT_EQ(MDB_get_lnk_rush_hour_info(tile.Wa(), &h, &c1, &c2), 0);
    EXPECT_EQ(c1, 6);
    EXPECT_EQ(c2, 2);
    gRouteTestEntries = 3;
    EXPECT_EQ(MDB_get_lnk_rush_hour_info(tile.Wa(), &h, &c1, &c2), 1);
    mdb_seams() = saved;
}
} // namespace
