/*
 * Checks how a node's adjacency list is decoded, mostly from format-1 bytes. List bytes, typed in
 * by hand or made by the writer, go into a one-block graph that is written and opened in memory,
 * and the decoded entries are compared with values worked out from those bytes. AdjListTestGraph_t
 * holds the shared block and does the node lookup that comes before a list is read. Later tests
 * reach the readers through the mdb_seams() table, through a road's node walk and with a format-2
 * block. A test that replaces an entry of that shared table copies the table first and puts it
 * back.
 */
#include "UNT/MDB/graph/mdb_RteAdjList.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_Subdivision.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A format-1 block of three nodes with external nodes 1000-1002, two links (references 0x123,
// one-way, and 0x124) and a distance shift of 5; the block longitude's low byte 1 makes link 0
// of kind 12.
//
// Node A: packed bearings (head bit 7 of its first record) 0xA3: low nibble first.
//   C2 40 | 00 | 10 | A3     level 2, forward, external 0, link 0, distance 0x10, bearing 0x30
//   42 41 | 08               the same link and direction: a second section, distance 8
//   81 C2 | 01 | 00          last, level 1, backward, external 2, link 1, distance 0 (8 after
//                            the shift rule), bearing 0xA0 from the high nibble
// Node B: every long distance form.
//   38 40 | 00 | 05 02 | 40 | 10 44         261 with straightness 0x80 towards 0x44
//   F8 41 | 01 | 85 03 | 50                 197, no straightness byte
//   B8 C2 | 00 | C1 02 01 | 60 | 45         16513, straightness 0xA0 towards 40
// Node C: an internal target one node back.
//   00 BF | FF | 00 | 01 | 10
const char* const kAdjListA = "C240 00 10 A3 4241 08 81C2 01 00";
// Worked distances: 05 02 has its top bit clear and gives 5 + (2 << 7) = 261; 85 03 uses six bits
// of its first byte, 5 + (3 << 6) = 197; C1 02 01 gives 1 + (2 << 6) + (1 << 14) = 16513. The
// straightness byte 10 means 0x10 * 8 = 0x80, while 45 packs both values: its low five bits times
// 8 are the bearing 40.
const char* const kAdjListB = "3840 00 0502 40 1044 F841 01 8503 50 B8C2 00 C10201 60 45";
// FF is a signed step of -1 from the node's own id, so no external node is involved.
const char* const kAdjListC = "00BF FF 00 01 10";

// Owns a graph of one format-1 block in which each byte string passed in is the adjacency list of
// one node, so index i in Node and Read means the i-th string.
class AdjListTestGraph_t
{
public:
    explicit AdjListTestGraph_t(const std::vector<mdbw::Bytes_t>& lists = {mdbw::NodHex(kAdjListA),
                                                                           mdbw::NodHex(kAdjListB),
                                                                           mdbw::NodHex(kAdjListC)})
    {
        mdbw::NodGraph_t g;
        g.format2 = false;
        g.blk_shift = 4;
        g.node_shift = 0;
        // Has to agree with link_records below, where each record takes five bytes.
        g.fmt1_link_rec_size = 5;
        g.nod_flags = 5u << 5;
        mdbw::NodBlock1_t b;
        b.lon = 0x101;
        b.flags = 4;
        b.n_links = 2;
        // Each record is a three-byte reference, low byte first (23 01 00 is 0x123), a byte that
        // makes link 0 one-way with 08, and the link word that shows up from bit 17 of adj_flags.
        // The number of records has to match n_links.
        b.link_records = mdbw::NodHex("230100 08 55 240100 00 66");
        // Sections with an index byte pick from here by position. The second section in list A has
        // no such byte and takes the next entry, 1001 after 1000.
        b.ext_nodes = {1000, 1001, 1002};
        for (const mdbw::Bytes_t& list : lists)
        {
            mdbw::NodNode1_t n;
            n.has_adj = true;
            n.tail = list;
            b.nodes.push_back(n);
        }
        g.blocks1 = {b};
        mGraph = std::make_unique<NodTestGraph_t>(g);
    }
    MDB_rte_nod_wa_type* Wa() { return mGraph->Wa(); }
    std::uint32_t Node(std::size_t i) const { return mGraph->Layout().node_ids[0][i]; }

    // Looks the node up first, because the list reader works from the filled blk and node. If the
    // lookup fails, its status is returned and out ends up empty; if the list does not fit, out
    // keeps the entries that were stored.
    int Read(std::size_t i, const MDB_rte_adj_filter_type* filter,
             std::vector<MDB_adj_node_info_type>* out, std::uint32_t capacity = 16)
    {
        MDB_rte_node_block_type blk{};
        MDB_rte_node_info_type node{};
        node.node_id = Node(i);
        int status = MDB_get_node_info(Wa(), &blk, &node);
        // Zeroed entries for the full capacity: nothing from an earlier read survives, and the
        // buffer is as large as the reader is told.
        out->assign(capacity, {});
        std::uint32_t count = 0;
        if (status == 0)
            status = MDB_rte_get_node_adj_list(Wa(), nullptr, nullptr, &node, &blk, out->data(),
                                               capacity, &count, nullptr, filter);
        out->resize(count);
        return status;
    }

private:
    // Held by pointer because NodTestGraph_t has no default constructor and g must be complete
    // before it is written.
    std::unique_ptr<NodTestGraph_t> mGraph;
};

// Converts map units to metres, 2^32 units being 40076594 m, rounded to the nearest metre by
// adding half before the shift. For 2048 units the quotient is 19.11, so 19. The 64-bit parameter
// keeps the product from overflowing.
std::uint32_t AdjListTestMetres(std::uint64_t raw)
{
    return static_cast<std::uint32_t>((raw * 40076594u + (1ull << 31)) >> 32);
}
} // namespace

TEST(RteAdjList, FormatOneSectionsBearingsAndDistances)
{
    AdjListTestGraph_t g;
    ASSERT_EQ(g.Wa()->nod.value103, 0u) << "a format-1 graph";
    std::vector<MDB_adj_node_info_type> a;
    ASSERT_EQ(g.Read(0, nullptr, &a), 0);
    ASSERT_EQ(a.size(), 2u);
    // The second section is folded into the first: (0x10 + 8) << 5.
    EXPECT_EQ(a[0].node_id, 1000u);
    EXPECT_EQ(a[0].link_ref, 0x123u);
    // 0x18 * 32 * 256 = 196608 map units, which is 1834.56 m and rounds to 1835.
    EXPECT_EQ(a[0].raw_dist, (0x18u << 5) << 8);
    EXPECT_EQ(a[0].dist, AdjListTestMetres((0x18u << 5) << 8));
    // From the packed byte A3: the low nibble 3 times 16. The last record takes the high nibble
    // and gets 0xA0.
    EXPECT_EQ(a[0].bearing, 0x30);
    EXPECT_EQ(a[0].straightness, 0xFF);
    EXPECT_EQ(a[0].straight_bearing, 0x30);
    // Forward on a one-way link: bits 0 and 2; level 2; link word 0x55; link kind 12.
    EXPECT_EQ(a[0].adj_flags, 1u | 4u | 2u << 11 | 0x55u << 17);
    EXPECT_EQ(a[0].link_attr, 7 | 12 << 10);
    // Raw distance 0 with shift 5: running distance 8, 2048, 19 m.
    EXPECT_EQ(a[1].node_id, 1002u);
    // The replacement value 8 is not shifted by 5, only by the final 8 bits: 8 << 8 = 2048.
    EXPECT_EQ(a[1].raw_dist, 2048u);
    EXPECT_EQ(a[1].dist, 19u);
    EXPECT_EQ(a[1].bearing, 0xA0);
    EXPECT_EQ(a[1].adj_flags, 1u << 11 | 0x66u << 17);
    EXPECT_EQ(a[1].principal_ndx, 1);

    // Kept: the second section appears with bit 5 and its running distance.
    MDB_rte_adj_filter_type keep{};
    // Unfolded, each section is an entry of its own, and the first one shows only its own
    // distance.
    keep.keep_low_levels = 1;
    ASSERT_EQ(g.Read(0, &keep, &a), 0);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].raw_dist, (0x10u << 5) << 8);
    EXPECT_EQ(a[1].adj_flags >> 5 & 1, 1u);
    EXPECT_EQ(a[1].node_id, 1001u);
    EXPECT_EQ(a[1].principal_node, 1000u);
    EXPECT_EQ(a[1].raw_dist, (0x18u << 5) << 8);
    // A second section repeats the bearing of its principal and uses up no nibble; otherwise the
    // record after it would read the wrong one.
    EXPECT_EQ(a[1].bearing, 0x30);

    ASSERT_EQ(g.Read(1, nullptr, &a), 0);
    ASSERT_EQ(a.size(), 3u);
    const std::uint32_t raws[] = {261, 197, 16513};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(a[i].raw_dist, (raws[i] << 5) << 8) << i;
    EXPECT_EQ(a[0].straightness, 0x80);
    EXPECT_EQ(a[0].straight_bearing, 0x44);
    // Bit 31 marks an entry whose straight-line data was stored. Without it, straightness reads
    // 0xFF.
    EXPECT_EQ(a[0].adj_flags >> 31, 1u);
    EXPECT_EQ(a[1].straightness, 0xFF);
    EXPECT_EQ(a[1].bearing, 0x50);
    EXPECT_EQ(a[2].straightness, 0xA0);
    EXPECT_EQ(a[2].straight_bearing, 40);
    EXPECT_EQ(a[2].bearing, 0x60);

    ASSERT_EQ(g.Read(2, nullptr, &a), 0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].node_id, g.Node(2) - 1);
}

TEST(RteAdjList, WrittenListsReadBack)
{
    // Four sections with packed bearings: the third reads a new byte.
    std::vector<mdbw::NodAdj1_t> list(4);
    list[0].ext = 0;
    list[0].link = 0;
    list[0].raw = 5;
    list[0].bearing = 0x10;
    list[1].ext = 1;
    list[1].link = 1;
    list[1].raw = 300;
    list[1].form = 2;
    list[1].bearing = 0x20;
    list[1].straight = {0x10, 0x44};
    list[2].ext = 2;
    list[2].link = 0;
    list[2].dir = 0;
    list[2].raw = 20000;
    list[2].form = 4;
    list[2].bearing = 0x30;
    list[2].straight = {0x45};
    list[3].node_diff = -1;
    list[3].link = 1;
    list[3].dir = 0;
    list[3].raw = 70;
    list[3].form = 3;
    list[3].bearing = 0x40;
    // With packed bearings two sections share a byte, carried by the first of the pair. Section 0
    // is 2 head bytes, index, distance and bearings, 5 in all; section 1 has a two-byte distance
    // and two straight-line bytes but no bearing byte, so 7; section 2 has three distance bytes, a
    // new bearing byte and one straight-line byte, so 8.
    const mdbw::Bytes_t bytes = mdbw::NodAdj1Bytes(list, true);
    // Two bearing bytes for four sections.
    EXPECT_EQ(bytes.size(), 5u + 7 + 8 + 6);
    // The list under test is node 1, behind a node with a different list, so its position in the
    // block matters too.
    AdjListTestGraph_t g({mdbw::NodHex(kAdjListC), bytes});
    std::vector<MDB_adj_node_info_type> a;
    ASSERT_EQ(g.Read(1, nullptr, &a), 0);
    ASSERT_EQ(a.size(), 4u);
    const std::uint32_t nodes[] = {1000, 1001, 1002, g.Node(1) - 1};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a[i].node_id, nodes[i]) << i;
        EXPECT_EQ(a[i].bearing, list[i].bearing) << i;
        EXPECT_EQ(a[i].raw_dist, (list[i].raw << 5) << 8) << i;
        EXPECT_EQ(a[i].adj_flags >> 31, list[i].straight.empty() ? 0u : 1u) << i;
    }
}

TEST(RteAdjList, FiltersRoomAndDamage)
{
    AdjListTestGraph_t g;
    std::vector<MDB_adj_node_info_type> a;
    const std::uint8_t backward = 0;
    MDB_rte_adj_filter_type f{};
    // Filters are passed as pointers, since 0 is itself a direction: null means no filter. The
    // value pointed to has to live until the call returns.
    f.want_dir = &backward;
    ASSERT_EQ(g.Read(0, &f, &a), 0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].node_id, 1002u);
    // Cleared before each new case, or the filters would add up.
    f = {};
    f.min_level = 2;
    ASSERT_EQ(g.Read(0, &f, &a), 0);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].node_id, 1000u);
    const std::uint32_t link = 0x124;
    f = {};
    f.want_link_ref = &link;
    ASSERT_EQ(g.Read(0, &f, &a), 0);
    ASSERT_EQ(a.size(), 1u);
    // Node A has two entries but there is room for one: status 2, with the first entry kept.
    EXPECT_EQ(g.Read(0, nullptr, &a, 1), 2);
    EXPECT_EQ(a.size(), 1u);
}

TEST(RteAdjList, EngineCallsReachTheReaders)
{
    AdjListTestGraph_t g;
    MDB_adj_node_info_type adjs[gcMdbAdjCapacity] = {};
    std::uint16_t count = 0;
    ASSERT_EQ(
        mdb_seams().get_node_adj_list(g.Wa(), g.Node(0), adjs, 0, &count, nullptr, 0xFFFFFFFFu, 0),
        0);
    EXPECT_EQ(count, 2);
    // 0xFFFFFFFF in the call above accepts any link; 0x124 leaves only the entry on link 1.
    ASSERT_EQ(mdb_seams().get_node_adj_list(g.Wa(), g.Node(0), adjs, 0, &count, nullptr, 0x124, 0),
              0);
    EXPECT_EQ(count, 1);
    MDB_rte_node_block_type blk{};
    MDB_rte_node_info_type node{};
    // Here the node is identified by offset, and node_id is what the call fills in.
    node.offset = g.Node(1);
    ASSERT_EQ(mdb_seams().get_node_info(g.Wa(), &blk, &node), 0);
    EXPECT_EQ(node.node_id, g.Node(1));
    EXPECT_EQ(node.rec_len, 5);
}

TEST(RteAdjList, AccessDefaultsMoneyAndTransit)
{
    struct Case_t
    {
        std::uint8_t mode;
        std::uint16_t bits, mask;
        std::uint8_t expected;
    };
    // Mode 3 tests bits against mask. Modes 4 and 9 give 0 and mode 11 gives 1 with a mask of 0,
    // while mode 2 follows bits even though its mask is 0.
    for (const Case_t& c :
         {Case_t{3, 0x08, 0x08, 1}, Case_t{3, 0x00, 0x08, 0}, Case_t{4, 1, 0, 0},
          Case_t{9, 1, 0, 0}, Case_t{11, 0, 0, 1}, Case_t{2, 1, 0, 1}, Case_t{2, 0, 0, 0}})
        EXPECT_EQ(mdb_is_access_flag_set(c.mode, c.bits, c.mask), c.expected) << int{c.mode};

    MDB_rte_monetary_cost_wa_t money;
    MDB_rte_init_monetary_cost_wa(&money);
    money.total = 42;
    money.items = static_cast<std::uint32_t*>(std::malloc(4 * sizeof(std::uint32_t)));
    money.capacity = 4;
    EXPECT_EQ(MDB_rte_destroy_monetary_cost_wa(&money), 42u);
    EXPECT_EQ(money.items, nullptr);

    AdjListTestGraph_t g;
    _MDB_rte_node_access_type acc[2] = {};
    // Starts at 9 so that the 0 expected below has to come from the call.
    std::uint32_t count = 9;
    ASSERT_EQ(MDB_get_node_access_adjs(g.Wa(), g.Node(0), acc, 2, &count), 0);
    EXPECT_EQ(count, 0u);
    const MDB_seams_type saved = mdb_seams();
    // Reports three entries numbered by link_ref, one more than acc holds and exactly as many as
    // more holds.
    mdb_seams().get_multimodal_adjs = [](MDB_rte_nod_wa_type*, const MDB_rte_node_info_type* node,
                                         _MDB_rte_node_access_type* out, std::uint32_t,
                                         std::uint32_t* n) -> int
    {
        for (std::uint32_t i = 0; i < 3; ++i)
            out[i] = {node->node_id, i, 0, 0, 1, 0};
        *n = 3;
        return 0;
    };
    EXPECT_EQ(MDB_get_node_access_adjs(g.Wa(), g.Node(0), acc, 2, &count), 2);
    _MDB_rte_node_access_type more[3] = {};
    ASSERT_EQ(MDB_get_node_access_adjs(g.Wa(), g.Node(0), more, 3, &count), 0);
    EXPECT_EQ(more[2].link_ref, 2u);
    mdb_seams() = saved;
}

namespace
{
// The routing graph the walk's work area is opened on.
MDB_nod_wa_type gAdjListWalkNod{};
} // namespace

TEST(RteAdjList, ARoadsNodesAndSpeedReportOnTheRealReaders)
{
    // A road whose routing record has nodes at segment points 0 and 1, the first node A; A's
    // format-1 list has one forward adjacency on the road's link, to external node 777.
    mdbw::NetRoads_t roads;
    mdbw::NetRoad_t road;
    road.labels = {{0x10}};
    road.lines = {{0x20001}};
    road.rte_size_code = 1;
    // An offset into the NOD road data. It is 1 because data below starts with one filler byte
    // ahead of the record.
    road.rte_pointer = 1;
    const std::uint32_t link_id = roads.Add(road);

    mdbw::NodGraph_t g;
    g.format2 = false;
    g.blk_shift = 4;
    g.fmt1_link_rec_size = 5;
    mdbw::NodBlock1_t b;
    b.n_links = 1;
    b.link_records = mdbw::NodHex("000000 00 00");
    // Puts the id that roads.Add returned into the reference field, low byte first. The adjacency
    // has to carry the road's own link for the walk to follow it to 777.
    b.link_records[0] = static_cast<std::uint8_t>(link_id);
    b.link_records[1] = static_cast<std::uint8_t>(link_id >> 8);
    b.ext_nodes = {777};
    mdbw::NodNode1_t a;
    a.has_adj = true;
    // Last, forward, external 0, link 0, distance 0x10, bearing 0x20.
    a.tail = mdbw::NodHex("40C0 00 10 20");
    b.nodes = {a};
    g.blocks1 = {b};
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    // The hook below captures nothing and takes the opened graph from this global, so it must be
    // set before the walk starts, and graph must outlive the walk because its destructor closes
    // the work area.
    gAdjListWalkNod = *graph.Nod();

    std::vector<mdbw::SubdivSpec_t> subdivs(2);
    subdivs[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    subdivs[1] = {0, 1, 0, 0x1000, 0x800, 0x800, {}, 0};
    subdivs[0].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x20, 0}}));
    subdivs[1].sections[2] = mdbw::ShapeRecord(0x06, 1, 0, 0, mdbw::EncodeDeltas({{0x40, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, subdivs);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    v.nod = true;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::NodRoad_t record;
    record.first_node = graph.Layout().node_ids[0][0];
    record.nodes = {true, true};
    record.speed_class = 4;
    mdbw::Bytes_t data = {0};
    const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(record);
    data.insert(data.end(), bytes.begin(), bytes.end());
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    mdbt::OpenedTile_t opened(tile, false);
    ASSERT_EQ(opened.Open(), 0);
    opened.Wa()->search.rsltn_level = 0;

    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type* wa)
    {
        wa->nod = gAdjListWalkNod;
        wa->map_id = 7;
        return 0;
    };
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    ASSERT_EQ(MDB_get_lnk_hdr(opened.Wa(), &h, 0), 0);
    mdb_lnk_node_walk_type walk{};
    std::vector<std::uint32_t> nodes;
    std::uint32_t node = 0;
    // Node A comes from the road's own record and 777 from A's adjacency list. The walk structure
    // carries the position from call to call, and status 3 is the normal end.
    int status = mdb_get_1st_lnk_node(opened.Wa(), &h, &walk, &node);
    for (; status == 0; status = mdb_get_nxt_lnk_node(opened.Wa(), &walk, &node))
        nodes.push_back(node);
    // The road's speed report: category 4 without a sub-limit in km/h.
    MDB_speed_lmt_info_type info{};
    const int report = MDB_get_link_speed_lmt_info(opened.Wa(), link_id, &info);
    mdb_seams() = saved;
    EXPECT_EQ(status, 3);
    EXPECT_EQ(nodes, (std::vector<std::uint32_t>{graph.Layout().node_ids[0][0], 777}));
    ASSERT_EQ(report, 0);
    EXPECT_EQ(info.min_speed, 71);
    EXPECT_EQ(info.max_speed, 90);
    EXPECT_EQ(info.restr_speed, 255);
}

TEST(RteAdjList, FormatTwoListsThroughTheSameReaders)
{
    // Three nodes of one format-2 block with sequential lists: links 0 (node 0 to 1) and 1
    // (node 0 to 2).
    mdbw::NodGraph_t g;
    g.blocks2 = {NodThreeNodeBlock()};
    mdbw::NodGraphLayout_t layout;
    // Writes the lists into g, so it has to run before NodTestGraph_t turns g into bytes. The
    // layout it returns gives the node ids to compare with.
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 0}, {0, 0, 0, 2, 1, 0}}, true, &layout);
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    MDB_adj_node_info_type adjs[4] = {};
    std::uint32_t count = 0, end = 0;
    ASSERT_EQ(
        MDB_get_node_adj_list(graph.Wa(), layout.node_ids[0][0], adjs, 4, &count, &end, nullptr, 0),
        0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(adjs[0].node_id, layout.node_ids[0][1]);
    EXPECT_NE(end, 0u);
    // Reference 1001 belongs to link 1, the one to node 2. The next call also shows that the end
    // pointer may be null.
    const std::uint32_t want = 1001;
    ASSERT_EQ(MDB_get_node_adj_list(graph.Wa(), layout.node_ids[0][0], adjs, 4, &count, nullptr,
                                    &want, 0),
              0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(adjs[0].node_id, layout.node_ids[0][2]);
    EXPECT_EQ(MDB_get_node_adj_list(graph.Wa(), layout.node_ids[0][0], adjs, 1, &count, nullptr,
                                    nullptr, 0),
              2);
}
