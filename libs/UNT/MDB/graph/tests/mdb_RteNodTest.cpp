/*
 * Checks how node blocks and nodes of both NOD formats are read, by writing graphs with known
 * contents and comparing the decoded headers, positions and offsets. A graph is serialized by
 * NodTestGraph_t, whose layout tells the ids that the readers are then asked for. Format 2 nodes
 * are stored as differences from their block, so a test reads the block header before the node.
 * Further tests look up blocks by offset and by index, count file reads to tell cache hits from
 * misses, and feed in damaged data, which has to end in a status. One test replaces entries of the
 * engine's shared function table.
 */
#include "UNT/MDB/graph/mdb_RteNod.h"

#include "UNT/MDB/core/mdb_Seams.h"

#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Leaves the coding and the other fields at their defaults.
mdbw::NodNode2_t NodTestNode(std::int32_t lat, std::int32_t lon)
{
    mdbw::NodNode2_t n;
    n.lat = lat;
    n.lon = lon;
    return n;
}

// A header with just its id set, which is what the header readers need as input.
MDB_rte_node_block_type NodTestBlock(std::uint32_t blk_id)
{
    MDB_rte_node_block_type b{};
    b.blk_id = blk_id;
    return b;
}

// Two plain blocks, then one with every optional part.
mdbw::NodGraph_t NodTestFullGraph()
{
    mdbw::NodGraph_t g;
    g.blk_shift = 2;
    g.node_shift = 1;
    g.link_type_rec_size = 3;
    mdbw::NodBlock2_t plain;
    plain.lat = 0x100000;
    plain.lon = -0x200000;
    plain.link_ref_base = 0xA1B2C3D4;
    plain.link_rec_bits = 13;
    plain.n_links = 3;
    plain.ext_nodes = {0x123456, 0x000001};
    plain.n_link_types = 2;
    plain.nodes.push_back(NodTestNode(plain.lat + 0x500, plain.lon - 0x300));
    // push_back copies the block, so the node added next goes into the second block and not into
    // the first.
    g.blocks2.push_back(plain);
    plain.nodes.push_back(NodTestNode(plain.lat - 0x100, plain.lon + 0x7FF00));
    g.blocks2.push_back(plain);

    mdbw::NodBlock2_t full;
    full.lat = 0x300000;
    full.flags = 3u << 13 | 5u << 2;
    full.link_rec_bits = 20;
    full.n_links = 2;
    full.ext_nodes = {9};
    full.n_link_types = 1;
    full.link_words = {0x1111, 0x2222};
    full.restr_width = 2;
    full.restr = mdbw::Bytes_t(300, 0x55);
    full.link_flag_mask = 0x0F;
    full.ext_a = true;
    full.prfrd_rows = 3;
    full.prfrd_bits = 4;
    full.prfrd_mask = 0x80000101; // row bits go to result bits 0, 8 and 31
    // One value per row, 4 bits each, although the mask has just three bits to fill. The top bit
    // of 0xF therefore has nowhere to go.
    full.prfrd_values = {0x1, 0x6, 0xF};
    full.link_flag_mask2 = 0x21;
    full.ext_b = true;
    full.blk_restr_width = 1;
    full.blk_restr = {1, 2, 3};
    // Two rows of three values, one for each of the classes 1, 4 and 10 named by the mask: row 1
    // is {1, 2, 3} and row 2 is {4, 5, 6}.
    full.veh_mods = mdbw::NodRowTable_t{2, 3, 0x0412, {1, 2, 3, 4, 5, 6}};
    full.elev_base0 = 1200;
    full.elev_base1 = -3;
    full.elev_base2 = 40;
    full.ext_d = 3;
    full.link_flag_mask3 = 0xFD;
    full.act_markers = mdbw::NodRowTable_t{1, 2, 0x0003, {2, 1}};
    full.nodes.push_back(NodTestNode(full.lat + 0x100, full.lon + 0x100));
    g.blocks2.push_back(full);
    return g;
}

TEST(RteNod, Format2HeadersWithAndWithoutOptionalParts)
{
    NodTestGraph_t graph(NodTestFullGraph());
    ASSERT_EQ(0, graph.OpenStatus());
    const auto& ids = graph.Layout().block_ids;
    ASSERT_EQ(3u, ids.size());

    // The middle block is used, so a reader that ignores the id and takes the first block would
    // still agree on most fields, but not on the offsets below.
    MDB_rte_node_block_type b = NodTestBlock(ids[1]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &b, nullptr));
    EXPECT_EQ(7u, b.map_id);
    EXPECT_EQ(0x100000, b.lat);
    EXPECT_EQ(-0x200000, b.lon);
    EXPECT_EQ(0xA1B2C3D4u, b.link_ref_base);
    EXPECT_EQ(13, b.link_rec_bits);
    EXPECT_EQ(3, b.n_links);
    EXPECT_EQ(2, b.n_ext_nodes);
    EXPECT_EQ(2, b.n_link_types);
    EXPECT_EQ(0, b.blk_flags);
    EXPECT_EQ(0u, b.restr_len);
    EXPECT_EQ(0, b.ext_a);
    // Without elevation bases the header reports 0x8000.
    EXPECT_EQ(0x8000, b.elev_base0);
    // No optional part: the restriction data would begin right after the fixed tables.
    const std::uint32_t start = graph.Nod()->value103 + (ids[1] << 2);
    // 19 bytes of fixed header, 3 links of 13 bits = 39 bits in 5 bytes, two external ids of 3
    // bytes and two link types of 3 bytes.
    EXPECT_EQ(start + 19 + 5 + 6 + 6, get_blk_dr_offset(graph.Wa(), &b));
    std::uint32_t ext = 0;
    ASSERT_EQ(0, MDB_rte_get_external_node_id(graph.Wa(), &b, 0, &ext, nullptr));
    EXPECT_EQ(0x123456u, ext);
    // Two external ids are stored, so index 2 fails and the result is set to all ones.
    EXPECT_EQ(1, MDB_rte_get_external_node_id(graph.Wa(), &b, 2, &ext, nullptr));
    EXPECT_EQ(0xFFFFFFFFu, ext);
    std::uint32_t offset = 0;
    // A block without restriction data of its own has no offset to give.
    EXPECT_EQ(1, mdb_rte_get_blk_block_restr_offset_frmt2(graph.Nod(), &b, &offset));

    b = NodTestBlock(ids[2]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &b, nullptr));
    // The flags put in were 0x6014. The writer adds 0x9802 for the optional parts, and bit 15 of
    // that announces extension A.
    EXPECT_EQ(0xF816, b.blk_flags);
    EXPECT_EQ(2, b.n_link_words);
    EXPECT_EQ(300u, b.restr_len);
    EXPECT_EQ(0x0F, b.link_flag_mask);
    EXPECT_EQ(0xC1, b.ext_a);
    EXPECT_EQ(3, b.prfrd_rows);
    EXPECT_EQ(4, b.prfrd_bits);
    EXPECT_EQ(0x80000101u, b.prfrd_mask);
    EXPECT_EQ(0x21, b.link_flag_mask2);
    EXPECT_EQ(0xBD, b.ext_b);
    EXPECT_EQ(3u, b.blk_restr_len);
    EXPECT_EQ(2, b.veh_mod_rows);
    EXPECT_EQ(3, b.veh_mod_bits);
    EXPECT_EQ(0x0412, b.veh_mod_mask);
    EXPECT_EQ(1200, b.elev_base0);
    EXPECT_EQ(-3, b.elev_base1);
    EXPECT_EQ(40, b.elev_base2);
    // 0xFD was stored, and the reader keeps just the low three bits.
    EXPECT_EQ(5, b.link_flag_mask3);
    EXPECT_EQ(1, b.has_lane_cons);
    EXPECT_EQ(1, b.act_rows);
    EXPECT_EQ(2, b.act_bits);
    EXPECT_EQ(3, b.act_mask);
    const std::uint32_t start2 = graph.Nod()->value103 + (ids[2] << 2);
    // Here 2 links of 20 bits take 5 bytes, the external id and the link type 3 bytes each, the
    // two link words 4, and the width of the restriction length is 2.
    const std::uint32_t restr = start2 + 19 + 1 + 5 + 3 + 3 + 4 + 2;
    EXPECT_EQ(restr, get_blk_dr_offset(graph.Wa(), &b));
    ASSERT_EQ(0, mdb_rte_get_blk_block_restr_offset_frmt2(graph.Nod(), &b, &offset));
    // The parts behind the 300 bytes of restriction data have variable sizes, so this offset is
    // right only if each was skipped correctly. The three preferred rows of 4 bits, for example,
    // are 12 bits and take 2 bytes.
    EXPECT_EQ(restr + 300 + 1 + 1 + 6 + 2 + 1 + 1 + 1, offset);

    // Preferred masks: the row's bits fill the mask's bits from the lowest.
    struct Row_t
    {
        std::uint32_t row, mask;
    };
    // Row 2 holds 0x6, binary 110: its bits 1 and 2 go to mask bits 8 and 31 and give 0x80000100.
    // Rows count from 1, and both row 0 and row 4, past the end, give an empty mask.
    for (const Row_t r :
         {Row_t{0, 0}, Row_t{1, 0x1}, Row_t{2, 0x80000100}, Row_t{3, 0x80000101}, Row_t{4, 0}})
        EXPECT_EQ(r.mask, mdb_get_node_block_prfrd_mask_from_ndx_frmt2(graph.Nod(), &b, r.row))
            << r.row;

    // Vehicle modifiers: classes 1, 4 and 10, three values per row.
    struct Mod_t
    {
        std::uint32_t row;
        std::uint8_t bit;
        int status;
        std::uint8_t value;
    };
    // Row 2, class 10 is the third value of the second row, 6. A class that the mask does not name
    // and row 0 both succeed without a value, while row 3 is past the end and fails.
    for (const Mod_t m :
         {Mod_t{1, 1, 0, 1}, Mod_t{1, 4, 0, 2}, Mod_t{2, 10, 0, 6}, Mod_t{2, 4, 0, 5},
          Mod_t{1, 2, 0, 0xEE}, Mod_t{0, 1, 0, 0xEE}, Mod_t{3, 1, 1, 0xEE}})
    {
        // A value that the table cannot hold, so that an untouched result can be told from a
        // stored one.
        std::uint8_t v = 0xEE;
        EXPECT_EQ(m.status, mdb_get_node_block_veh_mod_frmt2(graph.Nod(), &b, m.row, m.bit, &v));
        EXPECT_EQ(m.value, v) << m.row << " " << int{m.bit};
    }
    std::uint8_t v = 0;
    // Markers use the same layout: mask 0x3 names classes 0 and 1, and the row holds 2 for class 0
    // and 1 for class 1.
    ASSERT_EQ(0, mdb_get_node_block_act_marker_frmt2(graph.Nod(), &b, 1, 1, &v));
    EXPECT_EQ(1, v);
    ASSERT_EQ(0, mdb_get_node_block_act_marker_frmt2(graph.Nod(), &b, 1, 0, &v));
    EXPECT_EQ(2, v);
}

TEST(RteNod, Format1BlocksAndNodes)
{
    mdbw::NodGraph_t g;
    g.format2 = false;
    g.blk_shift = 4;
    g.node_shift = 0;
    g.fmt1_link_rec_size = 5;
    mdbw::NodBlock1_t b;
    // Latitude u24 with bit 23 set and bit 22 clear: bit 23 is not part of the value.
    b.lat = 0x00123456;
    b.lat_bit23 = true;
    b.lon = -0x1234500;
    b.flags = 0x1C;
    b.extra = 0x9A;
    b.n_links = 2;
    b.ext_nodes = {0xABCDEF};
    b.restr_width = 1;
    b.restr = {1, 2, 3};
    // Node positions count from the block's with its low byte cleared, in units of 256.
    b.nodes.push_back({0x123400 + 0x100, b.lon - 0x7FF00, 0x13, false, true, {}});
    // The first node's differences are 1 and -0x7FF units, which 12 bits can hold. Here the
    // latitude is -0x7FFF units and needs 16.
    b.nodes.push_back({0x123400 - 0x7FFF00, b.lon + 0x100, 0x01, true, false, {}});
    g.blocks1.push_back(b);
    g.blocks1.push_back(b);
    NodTestGraph_t graph(g);
    ASSERT_EQ(0, graph.OpenStatus());
    const auto& ids = graph.Layout().block_ids;

    MDB_rte_node_block_type blk = NodTestBlock(ids[1]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &blk, nullptr));
    EXPECT_EQ(0x00123456, blk.lat);
    EXPECT_EQ(-0x1234500, blk.lon);
    EXPECT_EQ(0x9A, blk.fmt1_extra);
    EXPECT_EQ(2, blk.n_links);
    EXPECT_EQ(1, blk.n_ext_nodes);
    EXPECT_EQ(3u, blk.restr_len);
    const std::uint32_t start = graph.Nod()->section1_offset + (ids[1] << 4);
    // 9 bytes of fixed header, 2 links of 5 bytes, one external id of 3 bytes and a one-byte
    // restriction length.
    EXPECT_EQ(start + 9 + 10 + 3 + 1, get_blk_dr_offset(graph.Wa(), &blk));
    std::uint32_t ext = 0;
    ASSERT_EQ(0, MDB_rte_get_external_node_id(graph.Wa(), &blk, 0, &ext, nullptr));
    EXPECT_EQ(0xABCDEFu, ext);
    // The restriction length's width comes from its value.
    blk.restr_len = 256;
    EXPECT_EQ(start + 9 + 10 + 3 + 2, get_blk_dr_offset(graph.Wa(), &blk));
    blk.restr_len = 0x10000;
    EXPECT_EQ(0u, get_blk_dr_offset(graph.Wa(), &blk));

    for (std::size_t i = 0; i < 2; ++i)
    {
        MDB_rte_node_info_type node{};
        node.node_id = graph.Layout().node_ids[1][i];
        MDB_rte_node_block_type nb{};
        // The format 1 reader finds the block from the node record itself and fills in the header,
        // so nb can start out empty.
        ASSERT_EQ(0, mdb_rte_get_node_info_frmt1(graph.Wa(), nullptr, &nb, &node));
        EXPECT_EQ(ids[1], nb.blk_id);
        EXPECT_EQ(ids[1], node.blk_id);
        // In format 1 the way from a node to its block is the distance stored in the node record,
        // so the node has to be read before this call.
        EXPECT_EQ(ids[1], MDB_rte_get_node_blk_id(graph.Wa(), node.node_id, node.fmt1_blk_dist));
        EXPECT_EQ(b.nodes[i].lat, node.lat);
        EXPECT_EQ(b.nodes[i].lon, node.lon);
        EXPECT_EQ(i == 0 ? 0x13 : 0x01, node.node_flags);
        EXPECT_EQ(i == 0 ? 5 : 0, node.rec_len);
    }
    // The extended information has nothing to give in format 1.
    MDB_rte_node_ext_info_type info{};
    EXPECT_EQ(0, MDB_rte_get_node_ext_info_frmt2(graph.Wa(), 0, nullptr, nullptr, &info, nullptr));
    // The call succeeds and reports 0x8000 for an unknown elevation.
    EXPECT_EQ(static_cast<std::int16_t>(0x8000), info.elev);
}

TEST(RteNod, NodeRoundingByFormat)
{
    struct Case_t
    {
        bool format2;
        std::uint8_t precision;
        std::uint8_t rsltn;
        bool rounded;
    };
    const std::int32_t lat = 0x12345600, lon = -0x00ABCD00;
    // The table expects rounding up to a resolution of 24 plus the precision in format 2 and up to
    // 23 in format 1. Resolution 0 asks for none.
    for (const Case_t c :
         {Case_t{true, 0, 16, true}, Case_t{true, 0, 24, true}, Case_t{true, 0, 25, false},
          Case_t{true, 2, 26, true}, Case_t{true, 2, 27, false}, Case_t{false, 0, 23, true},
          Case_t{false, 0, 24, false}, Case_t{true, 0, 0, false}})
    {
        mdbw::NodGraph_t g;
        g.format2 = c.format2;
        g.precision = c.precision;
        g.blk_shift = 3;
        if (c.format2)
        {
            mdbw::NodBlock2_t b;
            b.lat = 0x12300000;
            b.lon = -0x00A00000;
            b.nodes.push_back(NodTestNode(lat, lon));
            g.blocks2.push_back(b);
        }
        else
        {
            mdbw::NodBlock1_t b;
            b.lat = 0x12300000;
            b.lon = -0x00A00000;
            b.nodes.push_back({lat, lon, 0, true, true, {}});
            g.blocks1.push_back(b);
        }
        NodTestGraph_t graph(g);
        // The format 1 reader takes the resolution from the work area, the format 2 reader as an
        // argument.
        graph.Wa()->rsltn = c.rsltn;
        MDB_rte_node_info_type node{};
        node.node_id = graph.Layout().node_ids[0][0];
        MDB_rte_node_block_type blk = NodTestBlock(graph.Layout().block_ids[0]);
        if (c.format2)
        {
            // The node's differences count from the block's position, so the header has to be
            // there first.
            ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &blk, nullptr));
            ASSERT_EQ(0, mdb_rte_get_node_info_frmt2(graph.Nod(), &blk, &node, c.rsltn));
        }
        else
            ASSERT_EQ(0, mdb_rte_get_node_info_frmt1(graph.Wa(), nullptr, &blk, &node));
        // Rounding goes into separate fields; the exact position stays as it is.
        ASSERT_EQ(lat, node.lat);
        const unsigned drop = 32 - c.rsltn;
        const auto round = [drop](std::int32_t x)
        {
            // Rounds to the nearest multiple of 1 << drop by adding half of it first, in 64 bits
            // so that the sum cannot overflow. At resolution 16, 0x12345600 becomes 0x12340000 and
            // -0x00ABCD00 becomes -0x00AC0000.
            const std::int64_t r = (std::int64_t{x} + (std::int64_t{1} << (drop - 1))) >> drop;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(r << drop));
        };
        EXPECT_EQ(c.rounded ? round(lat) : lat, node.rounded_lat) << int{c.rsltn};
        EXPECT_EQ(c.rounded ? round(lon) : lon, node.rounded_lon) << int{c.rsltn};
    }
}

// Node records as stored (coding byte, then the deltas least significant bit first) against a
// block at the origin, 24 significant bits (deltas count in units of 256).
TEST(RteNod, NodeCodings)
{
    struct Case_t
    {
        const char* hex;
        int status;
        std::int32_t lat, lon;
        std::uint8_t rec_len, flags;
    };
    // The low three bits of the coding byte choose the widths, written here as longitude/latitude,
    // and the upper bits are flags. For "00 01 f0 ff" the deltas are 0xFFF001: the low 12 bits are
    // longitude 1, the high 12 bits 0xFFF are latitude -1, and times 256 that gives 256 and -256.
    const Case_t cases[] = {
        {"00 01 f0 ff", 0, -256, 256, 4, 0},                // 12/12: lon 1, lat -1
        {"01 80 00 80", 0, -0x800000, -0x8000, 4, 0},       // 8/16
        {"f2 ff 7f 05", 0, 0x500, 0x7FFF00, 4, 0xF0},       // 16/8, flags in place
        {"03 00 80 ff 7f", 0, 0x7FFF00, -0x800000, 5, 0},   // 16/16
        {"14 ff 0f 00 80", 0, -0x8000000, -0x100, 5, 0x10}, // 12/20
        {"05 00 00 f8 ff", 0, -0x100, -0x8000000, 5, 0},    // 20/12
        {"06 01 00 00 00 80", 0, -0x8000000, 0x100, 6, 0},  // 20/20
        {"07 00 00 00 00 00", 1, 0, 0, 0, 0},               // coding 7 is invalid
    };
    for (const Case_t& c : cases)
    {
        mdbw::NodGraph_t g;
        g.node_shift = 0;
        mdbw::NodBlock2_t b;
        mdbw::NodNode2_t slot;
        // The writer is given coding 6, the longest one tested, plus two spare bytes. That
        // reserves room, so the records patched in below do not run into the block behind them.
        slot.coding = 6;
        slot.tail = mdbw::Bytes_t(2, 0);
        b.nodes.push_back(slot);
        g.blocks2.push_back(b);
        mdbw::NodGraphLayout_t layout;
        mdbw::Bytes_t nod = mdbw::NodGraphSubfile(g, &layout).Bytes(0);
        // The section's start is stored in the header as four bytes, lowest first.
        const std::uint32_t section = nod[103] | nod[104] << 8 | nod[105] << 16 | nod[106] << 24;
        std::uint32_t at = section + layout.node_offsets[0][0];
        // Steps over two digits and a space, but over two digits alone at the end, so that p stops
        // on the terminator and not behind it.
        for (const char* p = c.hex; *p; p += p[2] ? 3 : 2)
            nod[at++] = static_cast<std::uint8_t>(std::stoul(std::string(p, 2), nullptr, 16));
        NodTestGraph_t graph(nod, 7);
        MDB_rte_node_block_type blk = NodTestBlock(layout.block_ids[0]);
        ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &blk, nullptr));
        MDB_rte_node_info_type node{};
        // With node_shift 0 a node id is the byte offset itself.
        node.node_id = layout.node_offsets[0][0];
        // Coding 7 has to fail, and its position fields are not looked at.
        ASSERT_EQ(c.status, mdb_rte_get_node_info_frmt2(graph.Nod(), &blk, &node, 0)) << c.hex;
        if (c.status != 0)
            continue;
        EXPECT_EQ(c.lat, node.lat) << c.hex;
        EXPECT_EQ(c.lon, node.lon) << c.hex;
        EXPECT_EQ(c.rec_len, node.rec_len) << c.hex;
        EXPECT_EQ(c.flags, node.node_flags) << c.hex;
    }
}

TEST(RteNod, ExtraPrecisionBits)
{
    // Precision 2: t = 26, deltas in units of 64, two extra bits per axis ORed in at bit 4.
    mdbw::NodGraph_t g;
    g.precision = 2;
    mdbw::NodBlock2_t b;
    b.lat = 0x40000000;
    b.lon = 0x1000;
    mdbw::NodNode2_t n;
    // The delta is 5 units and the rest, 0x30, is the extra bits 3 moved up by 4. For the
    // longitude the delta is -3 units and the extra bits are 1, so 0x1000 - 0xC0 + 0x10 = 0xF50.
    n.lat = 0x40000000 + 64 * 5 + 0x30;
    n.lon = 0x1000 - 64 * 3 + 0x10;
    n.extra = true;
    b.nodes.push_back(n);
    g.blocks2.push_back(b);
    NodTestGraph_t graph(g);
    MDB_rte_node_block_type blk = NodTestBlock(graph.Layout().block_ids[0]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &blk, nullptr));
    MDB_rte_node_info_type node{};
    node.node_id = graph.Layout().node_ids[0][0];
    ASSERT_EQ(0, mdb_rte_get_node_info_frmt2(graph.Nod(), &blk, &node, 0));
    EXPECT_EQ(n.lat, node.lat);
    EXPECT_EQ(n.lon, node.lon);
    EXPECT_EQ(3 + 2, node.rec_len);
    // Bit 3 of the flags says that the extra bits follow the differences.
    EXPECT_EQ(0x08, node.node_flags);
}

// Makes blocks with per_block nodes each. The steps of 0x400 and 0x200 are whole multiples of the
// 256 unit, so the positions survive storage unchanged.
mdbw::NodGraph_t NodTestBlocks(std::uint32_t blocks, std::uint32_t per_block)
{
    std::vector<mdbw::NodRoadNode_t> nodes;
    for (std::uint32_t i = 0; i < blocks * per_block; ++i)
        nodes.push_back({static_cast<std::int32_t>(0x1000000 + (i << 10)),
                         static_cast<std::int32_t>(-0x2000000 - (i << 9))});
    mdbw::NodGraph_t g = mdbw::NodGraphBlocks(nodes, per_block, 0);
    // Block ids count units of 8 bytes, which is why the tests turn an id into an offset with <<
    // 3.
    g.blk_shift = 3;
    return g;
}

TEST(RteNod, BlockLocationSearch)
{
    NodTestGraph_t graph(NodTestBlocks(5, 3));
    const auto& ids = graph.Layout().block_ids;
    struct Case_t
    {
        std::uint32_t offset;
        std::uint32_t blk_id;
    };
    const std::uint32_t last = ids[4] << 3;
    // Strictly between two location values: the later block; on a value itself: one of the
    // two blocks sharing it; above the last: none.
    for (const Case_t c :
         {Case_t{0, ids[0]}, Case_t{(ids[1] << 3) - 1, ids[1]}, Case_t{(ids[2] << 3) + 1, ids[3]},
          Case_t{last, ids[4]}, Case_t{last + 1, 0xFFFFFFFFu}, Case_t{0x7FFFFFFF, 0xFFFFFFFFu}})
    {
        MDB_rte_blk_lctn_type l{};
        ASSERT_EQ(0, mdb_find_blk_lctn_type_frmt2(graph.Nod(), c.offset, &l));
        EXPECT_EQ(c.blk_id, l.blk_id) << c.offset;
        EXPECT_EQ(c.blk_id, mdb_get_offset_blk_id_frmt2(graph.Nod(), c.offset)) << c.offset;
    }
    MDB_rte_blk_lctn_type l{};
    ASSERT_EQ(0, mdb_find_blk_lctn_type_frmt2(graph.Nod(), ids[2] << 3, &l));
    EXPECT_TRUE(l.blk_id == ids[2] || l.blk_id == ids[3]);

    // Runs the same lookup as a caller would, from a node id to its block. Format 2 needs no
    // stored distance, hence the 0.
    for (std::uint32_t b = 0; b < 5; ++b)
        for (const std::uint32_t node : graph.Layout().node_ids[b])
            EXPECT_EQ(ids[b], MDB_rte_get_node_blk_id(graph.Wa(), node, 0));

    ASSERT_EQ(0, mdb_get_blk_lctn_type_frmt2(graph.Nod(), &l, 3));
    EXPECT_EQ(ids[2] << 3, l.start);
    EXPECT_EQ(ids[3] << 3, l.end);
    EXPECT_EQ(3u, l.blk_ndx);
    // Entries are numbered from 0, so with five blocks index 5 is the first to fail.
    EXPECT_EQ(1, mdb_get_blk_lctn_type_frmt2(graph.Nod(), &l, 5));
}

TEST(RteNod, GuardBytesEmptyTheirCaches)
{
    NodTestGraph_t graph(NodTestBlocks(4, 2));
    const auto& ids = graph.Layout().block_ids;
    // A location entry that would answer any offset with a wrong block, left by a reordering
    // that never finished.
    MDB_nod_wa_type* nod = graph.Nod();
    // Words 0 and 1 are the range of the cached entry and word 3 its block id. This range would
    // match the offset asked for below, so without the guard the answer would be 999.
    nod->search_words[0] = 0;
    nod->search_words[1] = 0x7FFFFFFF;
    nod->search_words[3] = 999;
    nod->search_byte = 1;
    EXPECT_EQ(ids[2], mdb_get_offset_blk_id_frmt2(nod, (ids[2] << 3) - 1));
    // Once the cache has been emptied, the guard is taken back and later lookups can use it again.
    EXPECT_EQ(0, nod->search_byte);

    MDB_rte_node_block_type b = NodTestBlock(ids[1]);
    // Fills the cache, so that the next steps have an entry to spoil.
    ASSERT_EQ(0, mdb_get_node_block_header_cached_frmt2(nod, &b));
    const std::int32_t lat = b.lat;
    // Spoil the cached copy: with the guard set it is dropped and the file read again.
    nod->search_bytes[8] ^= 0xFF;
    nod->search_flag = 1;
    const std::uint64_t reads = graph.Reads();
    // Starts from an empty header again, so the latitude compared below cannot be left over from
    // the first read.
    b = NodTestBlock(ids[1]);
    ASSERT_EQ(0, mdb_get_node_block_header_cached_frmt2(nod, &b));
    EXPECT_EQ(lat, b.lat);
    // The read counter shows that the header came from the file and not from the cache.
    EXPECT_GT(graph.Reads(), reads);
    EXPECT_EQ(0, nod->search_flag);
    // Without the guard the cache answers alone.
    const std::uint64_t cached = graph.Reads();
    ASSERT_EQ(0, mdb_get_node_block_header_cached_frmt2(nod, &b));
    EXPECT_EQ(cached, graph.Reads());
}

TEST(RteNod, ByIndexNeverTakesABlockIdEntry)
{
    NodTestGraph_t graph(NodTestBlocks(3, 2));
    const auto& ids = graph.Layout().block_ids;
    MDB_nod_wa_type* nod = graph.Nod();
    // Block 1 read by id with a stale index of 0.
    MDB_rte_node_block_type b = NodTestBlock(ids[1]);
    b.blk_ndx = 0;
    ASSERT_EQ(0, mdb_get_node_block_header_cached_frmt2(nod, &b));
    EXPECT_EQ(0u, b.blk_ndx);
    MDB_rte_node_block_type by_index{};
    // A search of the cache by index alone would return block 1 here.
    ASSERT_EQ(0, mdb_get_blk_from_ndx_frmt2(nod, 0, &by_index));
    EXPECT_EQ(ids[0], by_index.blk_id);
    EXPECT_EQ(0u, by_index.blk_ndx);
    // Now a hit for both reads.
    const std::uint64_t reads = graph.Reads();
    ASSERT_EQ(0, mdb_get_blk_from_ndx_frmt2(nod, 0, &by_index));
    // The entry left by the read by index carries a proper id as well, so a read by id may use it.
    b = NodTestBlock(ids[0]);
    ASSERT_EQ(0, mdb_get_node_block_header_cached_frmt2(nod, &b));
    EXPECT_EQ(reads, graph.Reads());
    EXPECT_EQ(1, mdb_get_blk_from_ndx_frmt2(nod, 3, &by_index));
}

TEST(RteNod, CallersCacheIsKeyedByMapAndKeptInUseOrder)
{
    NodTestGraph_t graph(NodTestBlocks(3, 2), 5);
    const auto& ids = graph.Layout().block_ids;
    MDB_rte_node_block_type entries[2] = {};
    // No link array is given, and its length is 0. The closing 2 is the length of the block array.
    _MDB_rte_adj_link_cache_type cache{entries, nullptr, 0, 0, 0, 0, 0, 2};
    // Blocks 0 and 1 miss, 0 hits, 2 pushes out 1, and 0 hits again: two hits and three misses,
    // with block 2 left in second place.
    for (const std::uint32_t i : {0u, 1u, 0u, 2u, 0u})
    {
        MDB_rte_node_block_type b = NodTestBlock(ids[i]);
        ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &b, &cache));
        EXPECT_EQ(5u, b.map_id);
        EXPECT_EQ(ids[i], entries[0].blk_id);
    }
    EXPECT_EQ(2u, cache.blk_hits);
    EXPECT_EQ(3u, cache.blk_misses);
    EXPECT_EQ(ids[2], entries[1].blk_id);
    // The same block of another map is not a hit.
    graph.Wa()->map_id = 6;
    MDB_rte_node_block_type b = NodTestBlock(ids[0]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &b, &cache));
    EXPECT_EQ(4u, cache.blk_misses);
    EXPECT_EQ(6u, entries[0].map_id);
}

// The references between the two extension bytes have to be skipped by their right total size. The
// filler 0xCC would otherwise turn up in place of 0x5A.
TEST(RteNod, ExtendedInformationSkipsItsReferences)
{
    struct Case_t
    {
        std::uint32_t table_len;
        std::uint16_t rec_size;
        mdbw::Bytes_t refs; // ext_byte1 and what follows up to ext_byte2
    };
    mdbw::Bytes_t escaped{0x9F, 250};
    escaped.resize(2 + 25, 0xCC);
    mdbw::Bytes_t wide{0x83};
    wide.resize(1 + 3 * 2, 0xCC);
    mdbw::Bytes_t plain{0x82, 0xCC, 0xCC};
    // 0x83 announces three references and 0x82 two. They take two bytes each with the table of 600
    // and one byte each with the table of 255. With an empty table nothing is skipped, although
    // 0x85 has a count in it.
    for (const Case_t& c : {Case_t{10, 1, escaped}, Case_t{600, 2, wide}, Case_t{255, 1, plain},
                            Case_t{0, 0, mdbw::Bytes_t{0x85}}})
    {
        mdbw::NodGraph_t g;
        g.ext_tbl_len = c.table_len;
        g.ext_tbl_rec_size = c.rec_size;
        mdbw::NodBlock2_t b;
        mdbw::NodNode2_t n;
        n.flags = 0x80;
        n.tail = c.refs;
        n.tail.push_back(0x5A);
        b.nodes.push_back(n);
        g.blocks2.push_back(b);
        NodTestGraph_t graph(g);
        const std::uint32_t node_id = graph.Layout().node_ids[0][0];
        // Where the node's own record ends, in the file: one coding byte and three bytes of
        // differences after its start. The extension begins there.
        const std::uint32_t adj_end = graph.Nod()->value103 + graph.Layout().node_offsets[0][0] + 4;
        MDB_rte_node_ext_info_type ext{};
        ASSERT_EQ(0, MDB_rte_get_node_ext_info_frmt2(graph.Wa(), node_id, nullptr, nullptr, &ext,
                                                     &adj_end));
        EXPECT_EQ(0x80, ext.ext_flags);
        EXPECT_EQ(c.refs[0], ext.ext_byte1);
        EXPECT_EQ(0x5A, ext.ext_byte2) << c.table_len;
        EXPECT_EQ(static_cast<std::int16_t>(0x8000), ext.elev);
        // Without that end position there is nowhere to start reading, and the call fails.
        EXPECT_EQ(1, MDB_rte_get_node_ext_info_frmt2(graph.Wa(), node_id, nullptr, nullptr, &ext,
                                                     nullptr));
    }
}

TEST(RteNod, ExtendedInformationAfterRestrictionOffsets)
{
    // Two 2-byte offsets into an area of 200 bytes come before the extended information; an
    // offset list without its last entry runs out of the area's count.
    for (const bool ends : {true, false})
    {
        mdbw::NodGraph_t g;
        mdbw::NodBlock2_t b;
        b.restr_width = 1;
        b.restr.assign(200, 0);
        mdbw::NodNode2_t n;
        n.flags = 0x90;
        // Bit 15 marks the last offset: 0A80 is 0x800A, offset 10 and the end of the list. In the
        // other string 0A00 lacks the mark, and so does 81 5A, read as 0x5A81.
        n.tail = mdbw::NodHex(ends ? "0500 0A80 81 5A" : "0500 0A00 81 5A");
        // The added zeros keep the mark clear for another 200 entries, so the list is stopped by
        // the bound on its length and not by the end of the data.
        if (!ends)
            n.tail.resize(n.tail.size() + 400, 0);
        b.nodes.push_back(n);
        g.blocks2.push_back(b);
        NodTestGraph_t graph(g);
        const std::uint32_t node_id = graph.Layout().node_ids[0][0];
        const std::uint32_t adj_end = graph.Nod()->value103 + graph.Layout().node_offsets[0][0] + 4;
        MDB_rte_node_ext_info_type ext{};
        const int status =
            MDB_rte_get_node_ext_info_frmt2(graph.Wa(), node_id, nullptr, nullptr, &ext, &adj_end);
        if (!ends)
        {
            EXPECT_EQ(1, status);
            continue;
        }
        ASSERT_EQ(0, status);
        EXPECT_EQ(0x81, ext.ext_byte1);
        EXPECT_EQ(0x5A, ext.ext_byte2);
    }
}

// Ids, counts and lengths are taken beyond what the file holds. The readers have to compare them
// with the section's size and return 1.
TEST(RteNod, DamagedDataGivesAStatusNeverAReadOutside)
{
    mdbw::NodGraph_t g = NodTestBlocks(2, 2);
    NodTestGraph_t graph(g);
    const auto& ids = graph.Layout().block_ids;
    // Blocks and nodes beyond the section, external ids beyond the count.
    MDB_rte_node_block_type b = NodTestBlock(ids[1] + 1000);
    EXPECT_EQ(1, MDB_rte_get_node_block_header(graph.Wa(), &b, nullptr));
    // The largest id, which no longer fits 32 bits once shifted to an offset.
    b = NodTestBlock(0xFFFFFFFF);
    EXPECT_EQ(1, MDB_rte_get_node_block_header(graph.Wa(), &b, nullptr));
    b = NodTestBlock(ids[1]);
    ASSERT_EQ(0, MDB_rte_get_node_block_header(graph.Wa(), &b, nullptr));
    MDB_rte_node_info_type node{};
    node.node_id = 0x00FFFFFF;
    EXPECT_EQ(1, mdb_rte_get_node_info_frmt2(graph.Nod(), &b, &node, 0));
    std::uint32_t ext = 0;
    // These blocks have no external ids, so index 0 is already too high.
    EXPECT_EQ(1, mdb_get_extern_node_id_frmt2(graph.Nod(), &b, 0, &ext));
    EXPECT_EQ(0xFFFFFFFFu, ext);

    // A last block whose counts run past the end of the section.
    mdbw::NodBlock2_t big;
    big.restr_width = 3;
    big.restr = {1};
    g.blocks2.push_back(big);
    mdbw::NodGraphLayout_t layout;
    mdbw::Bytes_t nod = mdbw::NodGraphSubfile(g, &layout).Bytes(0);
    const std::uint32_t section = nod[103] | nod[104] << 8 | nod[105] << 16 | nod[106] << 24;
    // The block has no links, external ids or link types, so its restriction length comes directly
    // after the 19 fixed bytes.
    const std::uint32_t at = section + (layout.block_ids[2] << 3);
    nod[at + 19] = 0xFF; // restriction length 0xFFFFFF: the data run past the end
    nod[at + 20] = 0xFF;
    nod[at + 21] = 0xFF;
    // The flags are stored lowest byte first, so this is bit 15 of the block's flags.
    nod[at + 1] |= 0x80; // and extension A, which must be read after them
    NodTestGraph_t damaged(nod, 7);
    b = NodTestBlock(layout.block_ids[2]);
    EXPECT_EQ(1, MDB_rte_get_node_block_header(damaged.Wa(), &b, nullptr));
    // A location table with records of size 0 holds no block.
    damaged.Nod()->value121 = 0;
    MDB_rte_blk_lctn_type l{};
    // This is not an error: the call succeeds and reports no block with an id of all ones.
    EXPECT_EQ(0, mdb_find_blk_lctn_type_frmt2(damaged.Nod(), 5, &l));
    EXPECT_EQ(0xFFFFFFFFu, l.blk_id);
}

// A copied work area shares the file handles of the one it was copied from. Flag 1 marks it as a
// borrower, so closing it clears the flag and leaves the files open for the owner.
TEST(RteNod, CloseShutsOnlyItsOwnHandles)
{
    NodTestGraph_t graph(NodTestBlocks(1, 1));
    MDB_rte_nod_wa_type copy = *graph.Wa();
    copy.flags = 1;
    EXPECT_EQ(0, MDB_close_rte_nod_work_area(&copy));
    EXPECT_EQ(0, copy.flags);
    EXPECT_TRUE(MDB_fopen_chk(graph.Nod()->nod_file));
    EXPECT_EQ(0, MDB_close_rte_nod_work_area(graph.Wa()));
    EXPECT_FALSE(MDB_fopen_chk(graph.Nod()->nod_file));
    EXPECT_FALSE(MDB_fopen_chk(graph.Nod()->nod_file2));
    // The owner has closed both of its handles, so none is left open in the host.
    EXPECT_EQ(0, mdbw::TileHost_t::OpenFiles());
}

// What the link reader was handed after the engine's table read its block.
MDB_rte_node_block_type gNodTestSeenBlock{};

TEST(RteNod, RoadAttributesReadTheirBlockByIndexThroughTheEngineTable)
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
    t.Remove("NOD");
    mdbw::NodGraphLayout_t layout;
    t.subfiles.push_back(mdbw::NodGraphSubfile(NodTestFullGraph(), &layout));
    mdbt::OpenedTile_t tile(t, false);
    ASSERT_EQ(tile.Open(), 0);

    const MDB_seams_type saved = mdb_seams();
    // Stands in for the road lookup and always answers link block 0, so the header read that
    // follows is a read by index.
    mdb_seams().get_lnk_node_info_frmt2 = [](MDB_work_area_tag_type*, std::uint32_t, std::uint32_t,
                                             std::uint16_t* index, std::uint16_t* lines)
    {
        *index = 0;
        // The caller may pass null when it does not want the line count.
        if (lines)
            *lines = 1;
        return 0;
    };
    // The routing work area shares the map's NOD file state.
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type* wa, MDB_rte_nod_wa_type* graph)
    {
        MDB_copy_node_work_area(&graph->nod, &wa->nod_wa);
        return 0;
    };
    mdb_seams().get_link_info_frmt2 = [](MDB_rte_nod_wa_type*, const MDB_rte_node_block_type* block,
                                         std::uint32_t, MDB_rte_link_info_frmt2_type*)
    {
        // Keeps a copy, since the block belongs to the caller. The status 1 then ends the call,
        // which is why the test expects 1 from it.
        gNodTestSeenBlock = *block;
        return 1;
    };
    MDB_ulnk_hdr_type h{};
    ASSERT_EQ(MDB_get_lnk_hdr(tile.Wa(), &h, 0), 0);
    MDB_lnk_rte_info_ex_wa_t a{};
    EXPECT_EQ(1, MDB_get_lnk_rte_info_ex(tile.Wa(), &h, &a));
    mdb_seams() = saved;
    // Block 0 is the first plain block of NodTestFullGraph. Its position and reference base show
    // that the whole header was read and not just the id.
    EXPECT_EQ(layout.block_ids[0], gNodTestSeenBlock.blk_id);
    EXPECT_EQ(0u, gNodTestSeenBlock.blk_ndx);
    EXPECT_EQ(0x100000, gNodTestSeenBlock.lat);
    EXPECT_EQ(0xA1B2C3D4u, gNodTestSeenBlock.link_ref_base);
}
} // namespace

// Creating a routing work area clears all of it, whatever it held; destroying it leaves it be.
TEST(RteNod, CreatingAWorkAreaClearsItWhole)
{
    const auto map = std::make_unique<MDB_work_area_tag_type>();
    MDB_rte_nod_wa_type wa{};
    wa.work_area = map.get();
    // The fields are given values other than zero first, so that clearing them can be seen.
    wa.table_offset = 77;
    wa.name[0] = 'M';
    wa.nod.nod_base = 1234;
    wa.map_id = 5;
    wa.bbox = {1, 2, 3, 4};
    wa.rsltn = 24;
    wa.flags = 3;
    MDB_create_rte_nod_wa(&wa);
    EXPECT_EQ(wa.work_area, nullptr);
    EXPECT_EQ(wa.table_offset, 0u);
    EXPECT_EQ(wa.name[0], '\0');
    EXPECT_EQ(wa.nod.nod_base, 0u);
    EXPECT_EQ(wa.map_id, 0u);
    EXPECT_EQ(wa.bbox.north, 0);
    EXPECT_EQ(wa.rsltn, 0u);
    EXPECT_EQ(wa.flags, 0u);
    // Set again after the creation, because destroying is expected to leave the contents as they
    // are.
    wa.map_id = 9;
    MDB_destroy_rte_nod_wa(&wa);
    EXPECT_EQ(wa.map_id, 9u);
}
