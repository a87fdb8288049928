/*
 * Checks how a node's elevation is found and decoded, first from bare bits and then through whole
 * graphs built in memory. The value is a signed difference added to a base kept in the node's
 * block, with a separate base for each of three kinds. Reaching it means stepping over what lies
 * before it in the node's data: adjacencies, restriction references, then extended information
 * with references of its own. A length misread on the way ends in a wrong elevation or status.
 */
#include "UNT/MDB/graph/mdb_RteElev.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteAdjList.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Elevation fields, least significant bit first: (size, sign, magnitude).
struct ElevField_t
{
    std::uint32_t size, sign, magnitude;
};

// Packs the fields without gaps, so one may start in the middle of a byte. A field takes 2 + 4 *
// size bits: {1, 0, 5} becomes 1 | 0 << 2 | 5 << 3 = 0x29 in six bits. Size 0 writes neither sign
// nor magnitude.
mdbw::Bytes_t ElevFieldBytes(const std::vector<ElevField_t>& fields)
{
    mdbw::Bytes_t out;
    std::uint32_t bit = 0;
    auto put = [&](std::uint32_t value, std::uint32_t width)
    {
        for (std::uint32_t i = 0; i < width; ++i, ++bit)
        {
            if (bit % 8 == 0)
                out.push_back(0);
            out.back() |= static_cast<std::uint8_t>((value >> i & 1) << (bit % 8));
        }
    };
    for (const ElevField_t& f : fields)
    {
        put(f.size, 2);
        if (f.size > 0)
        {
            put(f.sign, 1);
            put(f.magnitude, 4 * f.size - 1);
        }
    }
    // Four zero bytes follow, so the data does not end right behind the last field.
    out.resize(out.size() + 4, 0);
    return out;
}
} // namespace

TEST(RteElev, FieldsAreReadInKindOrderAndAddedToTheirBlocksBase)
{
    struct Case_t
    {
        const char* name;
        std::uint8_t ext_byte1, ext_byte2;
        std::vector<ElevField_t> fields;
        std::uint8_t kind;
        int status;
        std::int16_t elev;
    };
    // Bits 5 and 6 of ext_byte1 announce kinds 0 and 1, and bit 0 of ext_byte2 kind 2. Fields
    // carry no kind of their own, so those of lower kinds must be skipped by their size: kind 2
    // below starts after 6 + 2 bits. An unannounced kind answers MDB_STATUS_NOTHING even though
    // another field is there.
    const Case_t cases[] = {
        {"kind 1 alone", 0x40, 0, {{1, 0, 5}}, 1, MDB_STATUS_SUCCESS, 1005},
        {"kind 1 alone, kind 0 asked", 0x40, 0, {{1, 0, 5}}, 0, MDB_STATUS_NOTHING, 0},
        {"kind 1 alone, kind 2 asked", 0x40, 0, {{1, 0, 5}}, 2, MDB_STATUS_NOTHING, 0},
        {"size 2 negative", 0x20, 0, {{2, 1, 0x7F}}, 0, MDB_STATUS_SUCCESS, 500 - 127},
        {"size 0 is the base", 0x20, 0, {{0, 0, 0}}, 0, MDB_STATUS_SUCCESS, 500},
        {"size 3, 11 bits", 0x20, 0, {{3, 0, 0x7FF}}, 0, MDB_STATUS_SUCCESS, 500 + 2047},
        {"kind 2 after 0 and 1",
         0xE0,
         0x01,
         {{1, 1, 3}, {0, 0, 0}, {2, 0, 9}},
         2,
         MDB_STATUS_SUCCESS,
         -100 + 9},
        {"kind 1 after kind 0", 0x60, 0, {{3, 1, 1000}, {1, 1, 2}}, 1, MDB_STATUS_SUCCESS, 998},
    };
    MDB_rte_node_block_type block{};
    block.elev_base0 = 500;
    block.elev_base1 = 1000;
    // The base is held unsigned, so -100 is stored as 65436 and the sum must come back as a signed
    // 16-bit value, here -91.
    block.elev_base2 = static_cast<std::uint16_t>(-100);
    for (const Case_t& c : cases)
    {
        const mdbw::Bytes_t bytes = ElevFieldBytes(c.fields);
        // Reading moves the reader forward, so each case gets a new one. It draws its bytes
        // through user, which has to live as long as the reader.
        mdb_fbitbuf_in_mem_user_type user{bytes.data(), static_cast<std::uint32_t>(bytes.size())};
        mdb_fbitbuf_tag_type reader{};
        ASSERT_EQ(mdb_fbitbuf_init_custom(nullptr, 0, 0, mdb_fbitbuf_in_mem_rebuf, &user, &reader),
                  0);
        std::int16_t elev = 0;
        EXPECT_EQ(
            mdb_get_node_elev_from_buffer(&reader, c.kind, c.ext_byte1, c.ext_byte2, &block, &elev),
            c.status)
            << c.name;
        if (c.status == MDB_STATUS_SUCCESS)
        {
            EXPECT_EQ(elev, c.elev) << c.name;
        }
    }
}

TEST(RteElev, AnEscapedReferenceCountWrapsAt256)
{
    // The low five bits hold the count, and 31 there adds the second byte: 31 + 2 = 33, and 31 +
    // 230 = 261 wraps to 5. In 0x5E they are 30, so the second byte is ignored.
    EXPECT_EQ(mdb_node_ext_ref_count(0x9F, 2), 33u);
    EXPECT_EQ(mdb_node_ext_ref_count(0x1F, 230), 5u);
    EXPECT_EQ(mdb_node_ext_ref_count(0x5E, 230), 30u);
}

TEST(RteElev, ANodesElevationComesThroughItsExtendedInformation)
{
    // The map and the block carry kind 1 (base -20); the node has two restriction references
    // (2 bytes each: the area holds 200), then ext_byte1 with bit 6, one 1-byte reference,
    // and the field +6.
    mdbw::NodGraph_t g;
    g.nod_flags = 1u << 26;
    g.ext_tbl_len = 10;
    g.ext_tbl_rec_size = 1;
    mdbw::NodBlock2_t b;
    b.restr_width = 1;
    b.restr.assign(200, 0);
    b.ext_a = true;
    b.ext_b = true;
    b.elev_base1 = -20;
    mdbw::NodNode2_t n;
    // Bit 7 announces extended information and bit 4 restriction references.
    n.flags = 0x90;
    // The references are 0x0005 and 0x800A, low byte first, with the top bit marking the last. In
    // 0x41 bit 6 announces kind 1 and the low bits count one reference, the 07.
    n.tail = mdbw::NodHex("0500 0A80 41 07");
    const mdbw::Bytes_t field = ElevFieldBytes({{1, 0, 6}});
    n.tail.insert(n.tail.end(), field.begin(), field.end());
    b.nodes.push_back(n);
    g.blocks2.push_back(b);
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    const std::uint32_t node_id = graph.Layout().node_ids[0][0];
    // This node has no adjacencies, so their end is the start of the tail. Passing it spares the
    // search for it.
    const std::uint32_t adj_end = graph.Nod()->value103 + graph.Layout().node_offsets[0][0] + 4;
    std::int16_t elev = 0;
    ASSERT_EQ(MDB_get_node_elev(graph.Wa(), node_id, 1, &elev, nullptr, nullptr, &adj_end), 0);
    EXPECT_EQ(elev, -14);
    // The map lacks kind 0; kind 3 does not exist: neither reads anything.
    const std::uint64_t reads = graph.Reads();
    EXPECT_EQ(MDB_get_node_elev(graph.Wa(), node_id, 0, &elev, nullptr, nullptr, &adj_end), 3);
    EXPECT_EQ(MDB_get_node_elev(graph.Wa(), node_id, 3, &elev, nullptr, nullptr, &adj_end), 3);
    EXPECT_EQ(graph.Reads(), reads);
    // Without extended information the node has no elevation.
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = node_id;
    ASSERT_EQ(MDB_get_node_info(graph.Wa(), &block, &node), 0);
    // The cleared flag takes effect because the caller's block and node are used when given.
    node.node_flags &= 0x7F;
    EXPECT_EQ(MDB_get_node_elev(graph.Wa(), node_id, 1, &elev, &block, &node, &adj_end), 3);
}

TEST(RteElev, RestrictionReferencesWithoutTheirLastEntryFail)
{
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.restr_width = 1;
    b.restr.assign(3, 0);
    mdbw::NodNode2_t n;
    n.flags = 0x90;
    n.tail = mdbw::NodHex("01 02 03 04 85");
    b.nodes.push_back(n);
    g.blocks2.push_back(b);
    NodTestGraph_t graph(g);
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type node{};
    node.node_id = graph.Layout().node_ids[0][0];
    ASSERT_EQ(MDB_get_node_info(graph.Wa(), &block, &node), 0);
    const std::uint32_t start = graph.Nod()->value103 + graph.Layout().node_offsets[0][0] + 4;
    // Three 1-byte entries at most (the area's length): the fifth byte ends too late.
    std::uint32_t offset = start;
    // The bytes 01 02 03 use up the three entries before 85, whose top bit ends the list, is
    // reached. Starting two bytes later, 03 04 85 fits exactly and the offset lands behind it.
    EXPECT_EQ(mdb_move_past_restrictions(graph.Wa(), &block, &offset), MDB_STATUS_FAILURE);
    offset = start + 2;
    ASSERT_EQ(mdb_move_past_restrictions(graph.Wa(), &block, &offset), MDB_STATUS_SUCCESS);
    EXPECT_EQ(offset, start + 5);
}

TEST(RteElev, WithoutTheListsEndTheAdjacenciesAreReadToFindIt)
{
    // Link 0 from node 0 to node 1; node 1 (the last in its block) keeps its backward record
    // and then extended information with kind 0 (base 300): the field -5.
    mdbw::NodGraph_t g;
    g.nod_flags = 1u << 25;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    b.ext_a = true;
    b.ext_b = true;
    b.elev_base0 = 300;
    for (const int lat : {0, 0x40})
    {
        mdbw::NodNode2_t n;
        n.lat = lat << 8;
        b.nodes.push_back(n);
    }
    std::vector<mdbw::NodLink2_t> links(1);
    links[0].ref = 1000;
    mdbw::NodPutLinks2(b, links, false);
    mdbw::NodPutLinkTypes(b, {{3, 0}}, 2);
    g.blocks2 = {b};
    mdbw::NodGraphLayout_t layout;
    // Has to run before the tail is extended below, since the extended information must follow the
    // adjacency records this call writes.
    mdbw::NodAdjLists(g, {{0, 0, 0, 1, 0, 0}}, true, &layout);
    // The graph holds a copy of b, so the node is changed there and not in b.
    mdbw::NodNode2_t& last = g.blocks2[0].nodes[1];
    last.flags |= 0x80;
    // Bit 5 announces kind 0 and the low five bits count no references, so the field follows at
    // once: 300 - 5 = 295.
    last.tail.push_back(0x20);
    const mdbw::Bytes_t field = ElevFieldBytes({{1, 1, 5}});
    last.tail.insert(last.tail.end(), field.begin(), field.end());
    NodTestGraph_t graph(g);
    ASSERT_EQ(graph.OpenStatus(), 0);
    std::int16_t elev = 0;
    ASSERT_EQ(MDB_get_node_elev(graph.Wa(), graph.Layout().node_ids[0][1], 0, &elev, nullptr,
                                nullptr, nullptr),
              0);
    EXPECT_EQ(elev, 295);
    // Node 0 has no extended information.
    EXPECT_EQ(MDB_get_node_elev(graph.Wa(), graph.Layout().node_ids[0][0], 0, &elev, nullptr,
                                nullptr, nullptr),
              3);
}
