/*
 * Writes small NOD graphs, reads their links back and compares the decoded fields with the values
 * put in: format 2 bit fields, link types, link caches, activities, line splits and format 1
 * records. A test shapes a block, has NodPutLinks2 pack links into it and opens the result through
 * NodTestGraph_t or, where road data is needed too, through an OpenedTile_t. The link reader takes
 * its widths and masks from the block header, so RteLinkDecode fetches that header through
 * RteLinkBlock first. RteLinkBlock takes the last block of the layout, so RteLinkGraph has to add
 * the block with the links last.
 */
#include "UNT/MDB/graph/mdb_RteLink.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_Tile.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// One block holding the links, with every optional link field the block can ask for.
mdbw::NodGraph_t RteLinkGraph(const std::vector<mdbw::NodLink2_t>& links, bool rush_hour,
                              const std::function<void(mdbw::NodBlock2_t&)>& shape = {})
{
    mdbw::NodGraph_t g;
    g.blk_shift = 2;
    g.node_shift = 1;
    g.link_type_rec_size = 3;
    // This header bit and the rush_hour argument given to NodPutLinks2 below have to agree: one
    // tells the reader that links carry the field, the other makes the writer store it.
    g.nod_flags = rush_hour ? 1u << 14 : 0;
    mdbw::NodBlock2_t b;
    // w = 16 bits of reference, dw = 6 bits of node distance, speed coding 1.
    b.flags = 8u << 2 | 6u << 7 | 1u << 13;
    b.link_ref_base = 0x10000;
    b.link_words = {0x1111, 0x2222, 0x3333};
    // A link stores one flag bit per set bit of the mask. 0x81 has two, so flags1 = 0x3 in
    // RteLinkRelative sets both.
    b.link_flag_mask = 0x81;
    b.ext_a = true;
    b.ext_a_bits = 1u << 1 | 1u << 5; // 2-bit preferred rows, a link byte
    b.prfrd_rows = 3;
    b.prfrd_bits = 2;
    b.prfrd_mask = 0x3;
    b.prfrd_values = {1, 2, 3};
    b.link_flag_mask2 = 0xC4;
    b.ext_b = true;
    b.two_bit_field = true;
    // Two rows of 3-bit values, one value per set mask bit: 0x0410 names classes 4 and 10, so row
    // 1 is {1, 2} and row 2 is {4, 7}.
    b.veh_mods = mdbw::NodRowTable_t{2, 3, 0x0410, {1, 2, 4, 7}};
    b.ext_d = 1;
    b.link_flag_mask3 = 0x5;
    b.act_markers = mdbw::NodRowTable_t{1, 3, 0x0010, {6}};
    b.nodes.push_back({});
    // The shape runs before the links are packed, because NodPutLinks2 takes the field widths and
    // masks from the block. Changed afterwards, the header would no longer describe the records.
    if (shape)
        shape(b);
    mdbw::NodPutLinks2(b, links, rush_hour);
    // A block in front, so that the links' block lies far enough into the section for a
    // node distance.
    mdbw::NodBlock2_t front;
    // The links' block has to start at least 0x14 = 20 bytes into the section for RteLinkRelative,
    // yet less than 63 bytes in, or the failing distance in BadIndexesAndWidthsFail would become a
    // valid one.
    front.nodes.resize(8);
    g.blocks2.push_back(front);
    g.blocks2.push_back(b);
    return g;
}

mdbw::NodLink2_t RteLinkRelative()
{
    mdbw::NodLink2_t l;
    l.head = 0x5B; // speed class 3, one-way, road class 5
    l.head_high = 0x3;
    // Added to the block's base: 0x10000 + 0x234 = 0x10234.
    l.ref = 0x234;
    l.node_dist = 0x14;
    // Word indexes and table rows count from 1, and 0 means none, so 2 picks 0x2222.
    l.link_word_ndx = 2;
    l.rush_hour = 0x2A;
    l.speed_cat = 5;
    l.flags1 = 0x3;
    // Row 2 holds the value 2, binary 10. Spread over mask bits 0 and 1 it gives the 0x2 expected
    // in prfrd_mask.
    l.prfrd_row = 2;
    l.flags2 = 0x7;
    l.veh_mod_row = 1;
    l.two_bit = 2;
    l.link_byte = 0xA5;
    l.flags3 = 0x1;
    l.act_row = 1;
    return l;
}

// Reads the header of the block that holds the links, given nothing but its id. The check is an
// EXPECT because an ASSERT cannot be used in a function that returns a value.
MDB_rte_node_block_type RteLinkBlock(NodTestGraph_t& graph)
{
    MDB_rte_node_block_type b{};
    b.blk_id = graph.Layout().block_ids.back();
    EXPECT_EQ(0, mdb_get_node_block_header_cached_frmt2(graph.Nod(), &b));
    return b;
}

MDB_rte_link_info_frmt2_type RteLinkDecode(NodTestGraph_t& graph, std::uint8_t link, bool full,
                                           int expect = 0)
{
    const MDB_rte_node_block_type b = RteLinkBlock(graph);
    // Zeroed so that fields which the short form leaves alone compare equal to 0.
    MDB_rte_link_info_frmt2_type info{};
    info.link_ndx = link;
    EXPECT_EQ(expect, mdb_get_link_info_frmt2(graph.Nod(), &b, &info, full, true));
    return info;
}

// Runs with and without the rush hour field. The expected values are the same both times, so the
// field may not shift what is stored after it.
TEST(RteLink, RelativeLinkDecodesInFullAndShortForm)
{
    for (const bool rush : {false, true})
    {
        NodTestGraph_t graph(RteLinkGraph({RteLinkRelative()}, rush));
        ASSERT_EQ(0, graph.OpenStatus());
        const MDB_rte_node_block_type b = RteLinkBlock(graph);
        const MDB_rte_link_info_frmt2_type full = RteLinkDecode(graph, 0, true);
        EXPECT_EQ(0x10234u, full.link_ref);
        // The distance is in bytes back from the block's start, and node ids count units of 2
        // bytes (node_shift 1), hence the subtraction before the shift to the right.
        EXPECT_EQ(((b.blk_id << 2) - 0x14) >> 1, full.first_node);
        // Head, limit 5, mask-1 flags to bits 12 and 25, mask-2 bit 2 to bit 29, flags 3 (mask bit
        // 0).
        EXPECT_EQ(0x5Bu | 0x3u << 16 | 5u << 8 | 1u << 12 | 1u << 25 | 1u << 29, full.link_flags);
        EXPECT_EQ(0x3u, full.link_flags3);
        EXPECT_EQ(0x2222, full.link_word);
        EXPECT_EQ(0x2u, full.prfrd_mask);
        EXPECT_EQ(1, full.veh_mod_ndx);
        EXPECT_EQ(2u | 1u << 3, full.link_flags2);
        EXPECT_EQ(0xA5, full.link_byte);
        EXPECT_EQ(1, full.act_ndx);

        const MDB_rte_link_info_frmt2_type brief = RteLinkDecode(graph, 0, false);
        EXPECT_EQ(full.link_ref, brief.link_ref);
        EXPECT_EQ(full.link_flags, brief.link_flags);
        // The short form still gives the reference and the flags, but leaves the link word and the
        // second flags at their initial 0.
        EXPECT_EQ(0, brief.link_word);
        EXPECT_EQ(0u, brief.link_flags2);
    }
}

// The width of the index field follows from the number of link words, so a wrong width shows up in
// the fields behind it as well as in the word.
TEST(RteLink, LinkWordIndexesAndTheirWidth)
{
    struct Case_t
    {
        std::size_t words;
        std::uint32_t k;
        int status;
        std::uint16_t word;
    };
    // Index 0 means no word, so the field has to hold 0 up to the word count itself: 4 words need
    // 3 bits and 128 words need 8. With 3 bits an index of 5 can be stored for 4 words, and it has
    // to fail.
    for (const Case_t& c : {Case_t{4, 0, 0, 0}, Case_t{4, 4, 0, 4}, Case_t{4, 5, 1, 0},
                            Case_t{1, 1, 0, 1}, Case_t{128, 128, 0, 128}, Case_t{128, 1, 0, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.words << " words, index " << c.k);
        mdbw::NodLink2_t l;
        l.ref = 77;
        l.link_word_ndx = c.k;
        l.speed_cat = 6;
        const auto words = [&c](mdbw::NodBlock2_t& b)
        {
            b.link_words.clear();
            for (std::size_t i = 1; i <= c.words; ++i)
                b.link_words.push_back(static_cast<std::uint16_t>(i));
        };
        NodTestGraph_t graph(RteLinkGraph({l}, false, words));
        const MDB_rte_link_info_frmt2_type info = RteLinkDecode(graph, 0, true, c.status);
        // The reference is expected even when the index is bad, so it is decoded before the
        // failure. The block's base 0x10000 is not added to this link, unlike the one from
        // RteLinkRelative, which sets head_high.
        EXPECT_EQ(77u, info.link_ref);
        EXPECT_EQ(c.word, info.link_word);
        if (c.status == 0) // the field after the index sits where its width says
        {
            EXPECT_EQ(6u, info.link_flags >> 8 & 15);
        }
    }
}

TEST(RteLink, SpeedCategoryCodings)
{
    struct Case_t
    {
        unsigned coding;
        std::uint8_t stored;
        std::uint32_t limit;
    };
    // The same stored 3 gives limit 7, 3 or 11 under codings 0, 1 and 2, while coding 3 is tried
    // with a value that needs four bits.
    for (const Case_t& c : {Case_t{0, 3, 7}, Case_t{1, 3, 3}, Case_t{2, 3, 11}, Case_t{3, 13, 13}})
    {
        mdbw::NodLink2_t l;
        l.speed_cat = c.stored;
        l.flags1 = 1;
        NodTestGraph_t graph(RteLinkGraph(
            {l}, false,
            [&c](mdbw::NodBlock2_t& b)
            { b.flags = static_cast<std::uint16_t>((b.flags & ~0x6000u) | c.coding << 13); }));
        for (const bool full : {true, false})
        {
            const MDB_rte_link_info_frmt2_type info = RteLinkDecode(graph, 0, full);
            EXPECT_EQ(c.limit, info.link_flags >> 8 & 15) << c.coding;
            // This bit comes from flags1 and has to stay in place whatever the coding.
            EXPECT_EQ(1u, info.link_flags >> 12 & 1) << c.coding;
        }
    }
}

TEST(RteLink, BadIndexesAndWidthsFail)
{
    mdbw::NodLink2_t far = RteLinkRelative();
    far.node_dist = 63; // beyond the block's offset
    NodTestGraph_t graph(RteLinkGraph({RteLinkRelative(), far}, false));
    // The block has links 0 and 1, so 2 is the first index past the end and 255 the largest a byte
    // can hold.
    RteLinkDecode(graph, 2, true, 1);
    RteLinkDecode(graph, 255, true, 1);
    // Link 1 is in range, but a distance of 63 would put its node in front of the section's start.
    RteLinkDecode(graph, 1, true, 1);
    MDB_rte_node_block_type b = RteLinkBlock(graph);
    // 0x7FC covers both width fields: bits 2 to 6 hold the reference width less 8, bits 7 to 10
    // the distance width. The distance would then be wider than the reference. Only this copy of
    // the header changes, and link 0 itself decodes well.
    b.blk_flags = static_cast<std::uint16_t>((b.blk_flags & ~0x7FCu) | 15u << 7); // dw 15, w 8
    MDB_rte_link_info_frmt2_type info{};
    info.link_ndx = 0;
    EXPECT_EQ(1, mdb_get_link_info_frmt2(graph.Nod(), &b, &info, true, false));
}

// An entry names a type and its first link. Its range ends where the next entry starts or, for the
// last entry, at the block's link count: {22, 4} covers links 4 to 8 and {23, 9} covers 9 to 11.
TEST(RteLink, LinkTypesByRange)
{
    std::vector<mdbw::NodLink2_t> links(12);
    NodTestGraph_t graph(RteLinkGraph(links, false,
                                      [](mdbw::NodBlock2_t& b) {
                                          // The 3 is the record size and equals link_type_rec_size
                                          // in RteLinkGraph.
                                          mdbw::NodPutLinkTypes(b, {{21, 0}, {22, 4}, {23, 9}}, 3);
                                      }));
    const MDB_rte_node_block_type b = RteLinkBlock(graph);
    struct Case_t
    {
        std::uint32_t link;
        MDB_rte_link_type_rslt_type want;
    };
    for (int round = 0; round < 2; ++round) // the second round comes from the cache
        for (const Case_t& c :
             {Case_t{3, {21, 0, 4}}, Case_t{9, {23, 9, 12}}, Case_t{4, {22, 4, 9}},
              Case_t{11, {23, 9, 12}}, Case_t{0, {21, 0, 4}}})
        {
            MDB_rte_link_type_rslt_type r{};
            ASSERT_EQ(0, mdb_find_link_type_frmt2(graph.Nod(), &b, c.link, &r)) << c.link;
            EXPECT_EQ(c.want.link_type, r.link_type) << c.link;
            EXPECT_EQ(c.want.first, r.first) << c.link;
            EXPECT_EQ(c.want.end, r.end) << c.link;
        }
    MDB_rte_link_type_rslt_type r{};
    // This reader takes the index of the entry, not of a link: entry 1 is type 22, and entry 3 is
    // one past the end.
    ASSERT_EQ(0, mdb_rte_get_link_type_frmt2(graph.Nod(), &b, 1, &r));
    EXPECT_EQ(22, r.link_type);
    EXPECT_EQ(9, r.end);
    ASSERT_EQ(0, mdb_rte_get_link_type_frmt2(graph.Nod(), &b, 2, &r));
    EXPECT_EQ(12, r.end);
    EXPECT_EQ(1, mdb_rte_get_link_type_frmt2(graph.Nod(), &b, 3, &r));

    // One entry starting after the link; no entries at all.
    NodTestGraph_t one(RteLinkGraph(links, false,
                                    [](mdbw::NodBlock2_t& b) {
                                        mdbw::NodPutLinkTypes(b, {{5, 2}}, 3);
                                    }));
    const MDB_rte_node_block_type ob = RteLinkBlock(one);
    // Link 1 lies before the first entry's start. The lookup still succeeds, with that entry's
    // type and a range that ends at its start, 2, not at the 12 links.
    ASSERT_EQ(0, mdb_find_link_type_frmt2(one.Nod(), &ob, 1, &r));
    EXPECT_EQ(5, r.link_type);
    EXPECT_EQ(2, r.end);
    NodTestGraph_t none(RteLinkGraph(links, false));
    const MDB_rte_node_block_type nb = RteLinkBlock(none);
    EXPECT_EQ(1, mdb_find_link_type_frmt2(none.Nod(), &nb, 1, &r));
}

// The cache keeps its entries in order of use, newest first, so entries[0] is the link just asked
// for after a hit as well as after a miss.
TEST(RteLink, ByIndexThroughTheLinkCache)
{
    std::vector<mdbw::NodLink2_t> links(3);
    for (std::uint32_t i = 0; i < 3; ++i)
        links[i].ref = 100 + i;
    NodTestGraph_t graph(RteLinkGraph(links, false));
    const std::uint32_t blk_id = graph.Layout().block_ids.back();
    MDB_rte_link_info_frmt2_type entries[2] = {};
    MDB_rte_node_block_type blocks[2] = {};
    // The test owns both arrays, and the closing 2s are their lengths.
    _MDB_rte_adj_link_cache_type cache{blocks, entries, 0, 0, 0, 0, 2, 2};
    // Links 0 and 1 miss, 0 hits, 2 pushes out 1 as the least recently used, and 1 misses again:
    // one hit and four misses. Dropping the oldest entry instead would have kept 1 and given a
    // second hit.
    for (const std::uint8_t i : {0, 1, 0, 2, 1})
    {
        MDB_rte_link_info_frmt2_type info{};
        info.blk_id = blk_id;
        info.link_ndx = i;
        ASSERT_EQ(0, MDB_rte_get_link_info_by_index(graph.Wa(), &info, nullptr, &cache, true));
        EXPECT_EQ(100u + i, info.link_ref);
        EXPECT_EQ(i, entries[0].link_ndx);
        EXPECT_EQ(7u, entries[0].map_id);
    }
    EXPECT_EQ(1u, cache.link_hits);
    EXPECT_EQ(4u, cache.link_misses);
    MDB_rte_link_info_frmt2_type info{};
    info.blk_id = blk_id;
    info.link_ndx = 255;
    EXPECT_EQ(1, MDB_rte_get_link_info_by_index(graph.Wa(), &info, nullptr, &cache, true));
    // With three links, index 3 is the first one out of range, here without a cache.
    info.link_ndx = 3;
    EXPECT_EQ(1, MDB_rte_get_link_info_by_index(graph.Wa(), &info, nullptr, nullptr, true));
}

TEST(RteLink, EngineReachesTheLinkReadersThroughItsTable)
{
    NodTestGraph_t graph(RteLinkGraph({RteLinkRelative()}, false));
    MDB_rte_node_block_type b = RteLinkBlock(graph);
    MDB_rte_link_info_frmt2_type info{};
    // The table's entry takes the routing work area and a plain link index, and has to give the
    // same values as the direct call.
    ASSERT_EQ(0, mdb_seams().get_link_info_frmt2(graph.Wa(), &b, 0, &info));
    EXPECT_EQ(0x10234u, info.link_ref);
    EXPECT_EQ(0x2222, info.link_word);
}

// A tile whose NET holds `net_data` as its road data (format 2, one link block) and whose NOD
// is the given graph.
mdbw::Tile_t RteLinkTile(const mdbw::NodGraph_t& graph, const mdbw::Bytes_t& net_data)
{
    mdbw::TileValues_t v;
    v.net = true;
    v.nod = true;
    mdbw::Tile_t t = mdbw::MakeTile(v);
    mdbw::NetLinks2_t links;
    mdbw::NetLink2_t link;
    link.labels = {{0x10, false}};
    links.Add(link);
    mdbw::PutNetLinks2(t.Get("NET"), links);
    mdbw::PutNetLinkBlocks(t.Get("NET"), {0}, 1);
    mdbw::Subfile_t& net = t.Get("NET");
    // Append returns where the road data landed, and that position goes into the NET header
    // together with the length. References in the tests count from there.
    net.PutPosition(21, net.Append(net_data));
    net.Put32(25, static_cast<std::uint32_t>(net_data.size()));
    net.Put8(29, 0);
    // The tile came with a NOD of its own, which has to go before the test's graph is added.
    t.Remove("NOD");
    t.subfiles.push_back(mdbw::NodGraphSubfile(graph));
    return t;
}

// One block of links (refs 5 and 9) with vehicle modifiers for classes 4, 5, 10 and 11 and
// activity markers for class 4; link 1's link word has bit 4 set.
mdbw::NodGraph_t RteLinkActivityGraph()
{
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2;
    b.link_words = {0x10};
    b.ext_b = true;
    b.ext_a = true;
    // One row with a 3-bit value for each of the classes 4, 5, 10 and 11, in that order.
    b.veh_mods = mdbw::NodRowTable_t{1, 3, 0x0C30, {0x2, 0x0, 0x7, 0x1}};
    b.ext_d = 1;
    b.act_markers = mdbw::NodRowTable_t{1, 3, 0x0010, {0x4}};
    b.nodes.push_back({});
    mdbw::NodLink2_t a, c;
    a.ref = 5;
    a.veh_mod_row = 1;
    a.act_row = 1;
    c = a;
    c.ref = 9;
    c.link_word_ndx = 1;
    // With the single-segment flag the segment count is known without reading the road data.
    c.head_high = 2; // a single segment
    mdbw::NodPutLinks2(b, {a, c}, false);
    g.blocks2.push_back(b);
    return g;
}

TEST(RteLink, ActivitiesAndTheLinkOfARoad)
{
    mdbt::OpenedTile_t tile(RteLinkTile(RteLinkActivityGraph(), mdbw::Bytes_t(64, 0)), false);
    ASSERT_EQ(0, tile.Open());
    _MDB_rte_link_activity_info_type info{};
    ASSERT_EQ(0, MDB_rte_get_link_activities(tile.Wa(), 5, &info));
    const std::vector<int> veh(info.veh_allowed, info.veh_allowed + gcMdbRteActivitySlots);
    const std::vector<int> act(info.act_allowed, info.act_allowed + gcMdbRteActivitySlots);
    // A set bit forbids its slot. Class 4 has 0x2 and gives 1, 0, 1; class 5 has 0 and gives 1, 1,
    // 1; class 10 has 0x7 and gives 0, 0, 0; class 11 has 0x1 and fills the last two slots with 0,
    // 1.
    EXPECT_EQ((std::vector<int>{1, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1}), veh);
    // The marker 0x4 of class 4 has bit 2 set, so slot 2 alone becomes 0.
    EXPECT_EQ((std::vector<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}), act);
    // Link word bit 4: class 4's slots stay 0 whatever the modifiers say.
    ASSERT_EQ(0, MDB_rte_get_link_activities(tile.Wa(), 9, &info));
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}),
              std::vector<int>(info.veh_allowed, info.veh_allowed + gcMdbRteActivitySlots));
    EXPECT_EQ(0, info.act_allowed[2]);

    std::uint16_t link = 0, segs = 0;
    // A road belongs to the last link whose reference does not exceed its own. 3 lies before the
    // first reference, 5, and fails; 7 falls to link 0 and 12 to link 1. The segment count may be
    // left out.
    EXPECT_EQ(1, mdb_get_lnk_node_info_frmt2(tile.Wa(), 3, 0, &link, &segs));
    ASSERT_EQ(0, mdb_get_lnk_node_info_frmt2(tile.Wa(), 7, 0, &link, nullptr));
    EXPECT_EQ(0, link);
    ASSERT_EQ(0, mdb_get_lnk_node_info_frmt2(tile.Wa(), 12, 0, &link, &segs));
    EXPECT_EQ(1, link);
    EXPECT_EQ(1, segs);
    // The engine's table reaches the same reader.
    ASSERT_EQ(0, mdb_seams().get_lnk_node_info_frmt2(tile.Wa(), 9, 0, &link, &segs));
    EXPECT_EQ(1, link);
}

TEST(RteLink, TwoDimensionalSplits)
{
    // Read backward from offset 16: a count of 2, then per split the point index (low byte
    // first when wide) and two bytes.
    const mdbw::Bytes_t narrow = {0, 0, 0, 0, 0, 0, 0, 0x22, 0x21, 0x07, 0x12, 0x11, 0x03, 2, 0, 0};
    const mdbw::Bytes_t wide = {0, 0, 0, 0, 0, 0x22, 0x21, 0x01, 0x07, 0x12, 0x11, 0x02, 0x03, 2};
    struct Case_t
    {
        mdbw::Bytes_t data;
        std::uint32_t ref;
        std::uint16_t first, second;
    };
    // Reference 14 stands one past the count, which is byte 13. Bit 27 of a reference selects
    // two-byte point indexes: 0x03 and then 0x02 make 0x0203.
    for (const Case_t& c : {Case_t{narrow, 14, 3, 7}, Case_t{wide, 14 | 1u << 27, 0x0203, 0x0107}})
    {
        mdbt::OpenedTile_t tile(RteLinkTile(RteLinkActivityGraph(), c.data), false);
        ASSERT_EQ(0, tile.Open());
        MDB_2d_split_type splits[gcMdbMaxLineSplits] = {};
        std::uint8_t count = 9;
        ASSERT_EQ(0, MDB_get_2d_line_splits(tile.Wa(), c.ref, splits, &count));
        ASSERT_EQ(2, count);
        EXPECT_EQ(c.first, splits[0].segment);
        EXPECT_EQ(0x11, splits[0].fraction);
        EXPECT_EQ(0x12, splits[0].code);
        EXPECT_EQ(c.second, splits[1].segment);
        EXPECT_EQ(0x21, splits[1].fraction);
        // A reference of all ones means no splits. That is a success with a count of 0, unlike a
        // null count or an offset far beyond the data, which fail.
        ASSERT_EQ(0, MDB_get_2d_line_splits(tile.Wa(), 0xFFFFFFFFu, splits, &count));
        EXPECT_EQ(0, count);
        EXPECT_EQ(1, MDB_get_2d_line_splits(tile.Wa(), c.ref, splits, nullptr));
        EXPECT_EQ(1, mdb_seams().get_2d_line_splits(tile.Wa(), 0x7FFFFFF, splits, &count));
    }
}

TEST(RteLink, RoadAttributesComeFromTheDecodedLinkRecord)
{
    mdbw::NodGraph_t g;
    mdbw::NodBlock2_t b;
    b.flags = 8u << 2 | 1u << 13;
    b.nodes.push_back({});
    mdbw::NodLink2_t l;
    l.head = 0x5B;     // speed class 3, one-way, road class 5
    l.head_high = 0x2; // one segment
    l.speed_cat = 4;
    mdbw::NodPutLinks2(b, {l}, false);
    g.blocks2.push_back(b);
    mdbt::OpenedTile_t tile(RteLinkTile(g, mdbw::Bytes_t(16, 0)), false);
    ASSERT_EQ(0, tile.Open());
    // The table is shared by the whole program, so it is put back before the first ASSERT that
    // follows the replacement. An ASSERT leaves the test at once, which is why the statuses are
    // collected in a variable meanwhile.
    const MDB_seams_type saved = mdb_seams();
    // The routing work area shares the map's NOD file state.
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* graph)
    {
        MDB_copy_node_work_area(&graph->nod, &wa->nod_wa);
        return 0;
    };
    MDB_ulnk_hdr_type h{};
    int status = MDB_get_lnk_hdr(tile.Wa(), &h, 0);
    MDB_lnk_rte_info_ex_wa_t a{};
    if (status == 0)
        status = MDB_get_lnk_rte_info_ex(tile.Wa(), &h, &a);
    mdb_seams() = saved;
    ASSERT_EQ(0, status);
    EXPECT_EQ(5, a.road_class);
    EXPECT_EQ(3, a.speed_class);
    EXPECT_EQ(1, a.special_road);
    // Speed coding 1 gives the category as stored.
    EXPECT_EQ(4, a.value_w8);
}

TEST(RteLink, NodeCountsInFrontOfARoadRecord)
{
    // Read backward from byte 7: a one-byte length, then head 0100 (3 segments, 4-bit values)
    // and the values 9 and 2; from byte 15: a one-byte length, head 1101 (an 8-bit count
    // follows: 4; 6-bit values) and 3 values.
    const mdbw::Bytes_t data = {0, 0, 0,    0x05, 0x03, 0x20, 0x49, 0x03, 0,
                                0, 0, 0x6C, 0x6C, 0x40, 0xD0, 0x03, 0};
    mdbw::NodGraph_t g = RteLinkActivityGraph();
    mdbt::OpenedTile_t tile(RteLinkTile(g, data), false);
    ASSERT_EQ(0, tile.Open());
    struct Case_t
    {
        std::uint32_t at;
        std::uint8_t count, width;
        std::vector<std::uint16_t> values;
    };
    // For the second case the bits after head 1101 are 0000 0100, the count 4, and then 000001
    // 101100 011011, the values 0x01, 0x2C and 0x1B.
    for (const Case_t& c : {Case_t{7, 3, 4, {9, 2}}, Case_t{15, 4, 6, {0x01, 0x2C, 0x1B}}})
    {
        mdb_fbitbuf_tag_type reader{};
        ASSERT_EQ(0, mdb_fbitbuf_rev_init(tile.Wa()->net.net_file,
                                          tile.Wa()->net.road_offset + c.at, 0, &reader));
        std::uint32_t length = 0;
        // The length has to be consumed first, since the counts follow it in the backward stream.
        ASSERT_EQ(0, mdb_fbitbuf_rev_get_var_sz(&reader, &length));
        std::uint16_t values[255] = {};
        std::uint8_t less_one = 0, count = 0, width = 0;
        ASSERT_EQ(0, mdb_rte_get_adj_cnts(&reader, values, &less_one, &count, &width));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.width, width);
        EXPECT_EQ(c.width - 1, less_one);
        // A road of n segments stores n - 1 values.
        EXPECT_EQ(c.values, std::vector<std::uint16_t>(values, values + count - 1));
    }
    // The road of link 0 (reference 5) has no single-segment flag: its counts are read from
    // byte 4 down (head 0000: 2 segments).
    std::uint16_t link = 9, segs = 0;
    ASSERT_EQ(0, mdb_get_lnk_node_info_frmt2(tile.Wa(), 5, 0, &link, &segs));
    EXPECT_EQ(0, link);
    EXPECT_EQ(2, segs);
}

// Format 1 links are whole bytes: a 24-bit reference, the flags and, in 5-byte records, the link
// word's low byte.
TEST(RteLink, FormatOneRecords)
{
    // Link 0: reference 0x123456 with bits 22-23 set (link word bits 8-9), flags 0x5B, link word
    // low byte 0x77; link 1 in a 4-byte record has no link word byte.
    for (const std::uint16_t size : {5, 4})
    {
        mdbw::NodGraph_t g;
        g.format2 = false;
        g.blk_shift = 4;
        g.fmt1_link_rec_size = size;
        mdbw::NodBlock1_t b;
        b.n_links = 2;
        // The first three bytes make 0xD23456. Its two top bits, 3, become link word bits 8 and 9,
        // and the rest is 0x123456, so the word is 0x300 | 0x77 = 0x377.
        b.link_records = {0x56, 0x34, 0xD2, 0x5B, 0x77};
        // For 4-byte records this cuts off 0x77, and the resize after the insert cuts off 0x99.
        b.link_records.resize(size);
        b.link_records.insert(b.link_records.end(), {0x01, 0x00, 0x00, 0x08, 0x99});
        b.link_records.resize(2u * size);
        b.nodes.push_back({});
        g.blocks1.push_back(b);
        NodTestGraph_t graph(g);
        ASSERT_EQ(0, graph.OpenStatus());
        struct Case_t
        {
            std::uint8_t link;
            std::uint32_t ref, flags;
            int word;
        };
        // The stored flags come back with 7 in the limit bits 8 to 11: 0x5B becomes 0x75B and 0x08
        // becomes 0x708.
        for (const Case_t& c : {Case_t{0, 0x123456, 0x75B, size == 5 ? 0x377 : 0x300},
                                Case_t{1, 1, 0x708, size == 5 ? 0x99 : 0}})
        {
            MDB_rte_link_info_frmt2_type info{};
            info.blk_id = graph.Layout().block_ids[0];
            info.link_ndx = c.link;
            info.map_id = 3;
            ASSERT_EQ(0, MDB_rte_get_link_info_by_index(graph.Wa(), &info, nullptr, nullptr, true));
            EXPECT_EQ(c.ref, info.link_ref);
            EXPECT_EQ(c.flags, info.link_flags);
            EXPECT_EQ(c.word, info.link_word);
            EXPECT_EQ(3u, info.map_id);
        }
        MDB_rte_link_info_frmt2_type info{};
        info.blk_id = graph.Layout().block_ids[0];
        info.link_ndx = 2;
        EXPECT_EQ(1, MDB_rte_get_link_info_by_index(graph.Wa(), &info, nullptr, nullptr, true));
    }
}
} // namespace
