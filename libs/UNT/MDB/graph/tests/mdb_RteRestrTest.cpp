/*
 * Builds small map graphs in memory and reads their restriction records back through the link,
 * block and NOD level readers. A test fills a spec with encoded records, the fixture lays them out
 * and loads the block and node headers, and the readers then walk the records from the list
 * position it computed. Status 0 means a record was read, 3 the end of the records and 1 a failure
 * for the iterators used here. Tests assert the fixture's status first, because the block and list
 * position are usable only after a successful load.
 */
#include "UNT/MDB/graph/mdb_RteRestr.h"

#include "mapwriter/mdbw_LocalFields.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"

#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "mdb_NodTestGraph.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One format-2 block whose header lies at block id 100 (block shift 4, node shift 2) with two
// links (references 500 and 501), two external nodes (777, 778) and a node owning an offset
// list into the link-level area.
struct RestrTestSpec_t
{
    // Encoded link-level records, joined without gaps in this order, so index i here matches
    // Offset(i) of the fixture.
    std::vector<mdbw::Bytes_t> records;
    // Offsets the node lists; all records when empty.
    std::vector<std::uint32_t> listed;
    // Pads the area to this size when larger.
    std::uint32_t area_size = 0;
    // Gives the block lane data. The lane test checks that the loaded block then reports
    // has_lane_cons.
    bool lanes = false;
    // Encoded high-level records of the block. Like the lane setting, a non-empty list turns on
    // the extended header fields.
    std::vector<mdbw::Bytes_t> block_records;
    std::vector<mdbw::Bytes_t> nod_records;
    // Packed widths of the landmark fields; LandmarkFields shows how they are put together.
    std::uint32_t widths = 0;
    std::uint32_t nod_flags = 0;
};

// Owns the graph and keeps what the readers need from it: the loaded block, the record offsets and
// the position of the node's offset list. Readers work on the owned graph, so the fixture must
// outlive their use.
class RestrTestGraph_t
{
public:
    explicit RestrTestGraph_t(const RestrTestSpec_t& spec)
    {
        mdbw::Bytes_t area;
        std::vector<std::uint32_t> offsets;
        for (const mdbw::Bytes_t& r : spec.records)
        {
            // The offset is taken before the bytes are appended, so it marks the start of the
            // record. Records of 6 and 9 bytes would get offsets 0 and 6.
            offsets.push_back(static_cast<std::uint32_t>(area.size()));
            area.insert(area.end(), r.begin(), r.end());
        }
        if (area.size() < spec.area_size)
            area.resize(spec.area_size);
        mOffsets = offsets;
        mdbw::NodGraph_t g;
        g.blk_shift = 4;
        g.node_shift = 2;
        g.nod_flags = spec.nod_flags;
        g.restr_field_widths = spec.widths;
        for (const mdbw::Bytes_t& r : spec.nod_records)
            g.nod_restr.insert(g.nod_restr.end(), r.begin(), r.end());
        mdbw::NodBlock2_t b;
        mdbw::NodLink2_t l0, l1;
        l0.ref = 50;
        l1.ref = 51;
        mdbw::NodPutLinks2(b, {l0, l1}, false);
        b.ext_nodes = {777, 778};
        // The width is the number of bytes that the area size needs, so 255 gives 1 and 256 gives
        // 2. The entries of the offset list follow other limits: an area of 128 bytes has width 1
        // here but two-byte entries.
        b.restr_width = area.size() < 0x100 ? 1 : area.size() < 0x10000 ? 2 : 3;
        b.restr = area;
        if (spec.lanes || !spec.block_records.empty())
        {
            // Lane data and block records both need these extensions; only lane data also sets
            // ext_d.
            b.ext_a = b.ext_b = true;
            if (spec.lanes)
                b.ext_d = 2;
        }
        for (const mdbw::Bytes_t& r : spec.block_records)
            b.blk_restr.insert(b.blk_restr.end(), r.begin(), r.end());
        b.blk_restr_width = b.blk_restr.empty() ? 0 : 2;
        // Node 0 serves as padding, and node 1 carries the offset list in its tail.
        b.nodes.resize(2);
        b.nodes[1].flags = 0x10;
        b.nodes[1].tail = mdbw::RestrOffsets(spec.listed.empty() ? offsets : spec.listed,
                                             static_cast<std::uint32_t>(area.size()));
        g.blocks2 = {b};
        // Pad the first node until the header lands on block 100.
        for (int round = 0; round < 4; ++round)
        {
            // The block id depends on the finished layout, so the section is built again after
            // each change of the padding. A block id counts units of 16 bytes (block shift 4): a
            // header that lands on 97 is 3 units short and gets 48 more bytes.
            mdbw::NodGraphLayout_t layout;
            mdbw::NodGraphSection(g, &layout, nullptr);
            const std::int64_t off = 100 - std::int64_t{layout.block_ids[0]};
            if (off == 0)
                break;
            g.blocks2[0].nodes[0].tail.resize(static_cast<std::size_t>(
                std::int64_t(g.blocks2[0].nodes[0].tail.size()) + off * 16));
        }
        // The graph is built after the padding has settled, so the ids and offsets below come from
        // the final layout.
        mGraph = std::make_unique<NodTestGraph_t>(g);
        mBlock.blk_id = mGraph->Layout().block_ids[0];
        mBlock.map_id = mGraph->Wa()->map_id;
        // The header has to be loaded before the node, because the node reader works from the
        // filled block.
        mStatus = mdb_get_node_block_header_frmt2(mGraph->Nod(), &mBlock);
        MDB_rte_node_info_type info{};
        info.node_id = mGraph->Layout().node_ids[0][1];
        if (mStatus == 0)
            mStatus = mdb_rte_get_node_info_frmt2(mGraph->Nod(), &mBlock, &info, 0);
        // The offset list starts right behind the node record, so its position needs the record
        // length that the node reader reports. After a failed load that length is not usable.
        mListPos = mGraph->Nod()->value103 + mGraph->Layout().node_offsets[0][1] + info.rec_len;
    }
    int Status() const { return mStatus; }
    MDB_rte_nod_wa_type* Wa() { return mGraph->Wa(); }
    const MDB_rte_node_block_type& Block() const { return mBlock; }
    std::uint32_t ListPos() const { return mListPos; }
    std::uint32_t Offset(std::size_t i) const { return mOffsets[i]; }

    // Every link-level record of the node, until the status is not 0.
    std::vector<MDB_rte_restriction_type> Links(std::uint32_t mask, int* last)
    {
        // The mask goes to both calls, as kinds outside it are still returned but not decoded. The
        // same record is reused for each call, so a value left over from the previous record would
        // show up in the copies. The status that ends the loop is handed back, which lets a test
        // tell the end of the list from a failure.
        std::vector<MDB_rte_restriction_type> out;
        MDB_rte_link_restr_iter_type c{};
        MDB_rte_restriction_type r{};
        *last = MDB_rte_get_first_link_level_restr(Wa(), mListPos, &mBlock, &c, &r, nullptr, mask);
        while (*last == 0)
        {
            out.push_back(r);
            *last = MDB_rte_get_next_link_level_restr(Wa(), &c, &r, mask);
        }
        return out;
    }

private:
    std::unique_ptr<NodTestGraph_t> mGraph;
    MDB_rte_node_block_type mBlock{};
    std::vector<std::uint32_t> mOffsets;
    std::uint32_t mListPos = 0;
    int mStatus = 1;
};

// The defaults give a record with one node, stored relative to the block, and no link. In the
// records with a link, the links number one less than the nodes.
mdbw::Restr_t RestrTestRecord(std::uint8_t kind, std::uint16_t sub = 0,
                              std::vector<std::uint16_t> nodes = {0x8005},
                              std::vector<std::uint8_t> links = {})
{
    mdbw::Restr_t r;
    r.kind = kind;
    r.sub = sub;
    r.nodes = std::move(nodes);
    r.links = std::move(links);
    return r;
}
} // namespace

TEST(RteRestr, LinkLevelRecordsAndTheirTails)
{
    // The two node forms are mixed on purpose: 0x8005 has the top bit set and counts bytes back
    // from the block, while 0x0001 is an index into the external nodes.
    mdbw::Restr_t turn = RestrTestRecord(3, 0, {0x8005, 0x0001}, {1});
    turn.header_access = 1;
    turn.both = true;
    mdbw::Restr_t code21 = RestrTestRecord(21);
    code21.access = 0x10;
    code21.tail = {0x2A};
    // The four tail bytes are little-endian, so 4, 3, 2, 1 must come back as 0x01020304.
    mdbw::Restr_t fee = RestrTestRecord(10, 7 << 4);
    fee.tail = {4, 3, 2, 1};
    // Administrative speed with a modifier list and two transport modifiers, the first
    // holding six value bytes.
    mdbw::Restr_t admin = RestrTestRecord(19, 0x10);
    admin.dtm = mdbw::DtmList({mdbw::DtmEntry_t{}});
    // The second argument announces the value bytes: 6 stands for six, and 0x11 for one plus flag
    // bit 4, which is read back below.
    admin.tail = mdbw::Concat(
        {{0x2B}, mdbw::TransMod(2, 6, {1, 2, 3, 4, 5, 6}), mdbw::TransMod(3, 0x11, {9})});
    mdbw::Restr_t value25 = RestrTestRecord(25);
    value25.dtm = mdbw::DtmList({mdbw::DtmEntry_t{}});
    value25.tail = {0x34, 0x12};
    RestrTestSpec_t spec;
    spec.records = {mdbw::LinkRestr(turn),
                    mdbw::LinkRestr(RestrTestRecord(20)),
                    mdbw::LinkRestr(RestrTestRecord(7)),
                    mdbw::LinkRestr(code21),
                    mdbw::LinkRestr(fee),
                    mdbw::LinkRestr(admin),
                    mdbw::LinkRestr(RestrTestRecord(8, 5 << 4)),
                    mdbw::LinkRestr(value25)};
    RestrTestGraph_t g(spec);
    ASSERT_EQ(g.Status(), 0);
    // The expected node id 398 below holds only for a header on block 100, so the result of the
    // padding is checked first.
    ASSERT_EQ(g.Block().blk_id, 100u);
    int last = 0;
    // Kinds 7, 21 and 25 are not asked for by the turn code: read, not decoded.
    const std::vector<MDB_rte_restriction_type> turns = g.Links(gcMdbRestrTurnKinds, &last);
    EXPECT_EQ(last, 3);
    // The mask does not shorten the list; all eight records come back and keep their index.
    ASSERT_EQ(turns.size(), 8u);
    for (const std::size_t i : {2, 3, 7})
        EXPECT_EQ(turns[i].node_count, 0) << i;
    // Kind 19 belongs to the turn kinds, so its speed is decoded under this mask too.
    EXPECT_EQ(turns[5].speed_code, 0x2B);
    const std::vector<MDB_rte_restriction_type> r = g.Links(gcMdbRestrAllKinds, &last);
    EXPECT_EQ(last, 3);
    ASSERT_EQ(r.size(), 8u);
    // Node reference 0x8005 lies 5 bytes before block 100: ((100 << 4) - 5) >> 2.
    EXPECT_EQ(r[0].kind, 3);
    EXPECT_EQ(r[0].node_count, 2);
    EXPECT_EQ(r[0].nodes[0], 398u);
    // Index 1 picks the second external node, 778. In the same way link index 1 picks the second
    // link, with reference 51.
    EXPECT_EQ(r[0].nodes[1], 778u);
    EXPECT_EQ(r[0].links[0], 51u);
    EXPECT_EQ(r[0].both_directions, 1);
    EXPECT_EQ(r[0].access, 0x10) << "header bit 9 without an access byte ends as bit 4";
    // A position of 0 means that the record has no modifier list.
    EXPECT_EQ(r[0].dtm_pos, 0);
    EXPECT_EQ(r[1].kind, 20);
    EXPECT_EQ(r[1].sub, 0);
    EXPECT_EQ(r[2].kind, 7);
    EXPECT_EQ(r[3].code21, 0x2A);
    EXPECT_EQ(r[3].access, 0x100) << "access byte bit 4 ends as bit 8";
    EXPECT_EQ(r[4].fee_id, 0x01020304u);
    EXPECT_EQ(r[5].speed_code, 0x2B);
    EXPECT_NE(r[5].dtm_pos, 0);
    EXPECT_EQ(r[6].speed_code, 5);
    // Stored as 0x34, 0x12, low byte first.
    EXPECT_EQ(r[7].value25, 0x1234);
    for (const MDB_rte_restriction_type& x : r)
        EXPECT_EQ(x.level, 0);

    // The transport modifiers: the six-byte value keeps its first four bytes.
    std::uint32_t pos = static_cast<std::uint32_t>(r[5].trans_mod_pos);
    mdb_rte_trans_mod_type_tag m{};
    // The call moves pos to the next modifier, so the order of the two calls matters. The first
    // must step over all six value bytes although it keeps four and sets cut; otherwise the second
    // would not find its value 9.
    ASSERT_EQ(MDB_rte_get_trans_mod(&pos, g.Wa()->nod.nod_file, &m), 0);
    EXPECT_EQ(m.type, 2);
    EXPECT_EQ(m.value, 0x04030201u);
    EXPECT_EQ(m.cut, 1);
    ASSERT_EQ(MDB_rte_get_trans_mod(&pos, g.Wa()->nod.nod_file, &m), 0);
    EXPECT_EQ(m.value, 9u);
    EXPECT_EQ(m.cut, 0);
    EXPECT_EQ(m.flags >> 4 & 1, 1);

    // One record directly by its offset.
    MDB_rte_restriction_type one{};
    // Reads the fifth record without an iterator; the result must match the one found by walking
    // the list.
    ASSERT_EQ(MDB_rte_get_restr(g.Wa(), &g.Block(), &one, g.Offset(4), nullptr, gcMdbRestrAllKinds),
              0);
    EXPECT_EQ(one.fee_id, 0x01020304u);
    std::uint32_t offsets[8] = {}, count = 0;
    ASSERT_EQ(MDB_get_restriction_offsets(g.Wa(), g.ListPos(), &g.Block(), offsets, 8, &count), 0);
    EXPECT_EQ(count, 8u);
    // The last entry must come out as a plain offset, equal to the start of the eighth record.
    EXPECT_EQ(offsets[7], g.Offset(7));
}

TEST(RteRestr, OffsetWidthsFollowTheAreaSize)
{
    // The sizes sit on both sides of each step: 127 is the last size with one-byte entries, and
    // 32767 is the first with three-byte entries.
    for (const auto& [size, width] : {std::pair{127u, 1u}, {128u, 2u}, {32766u, 2u}, {32767u, 3u}})
        EXPECT_EQ(mdb_rte_restr_entry_width(size), width) << size;
    // Areas of 128 and 32767 bytes with their last record near the end.
    for (const std::uint32_t size : {128u, 32767u})
    {
        mdbw::Restr_t code21 = RestrTestRecord(21);
        code21.tail = {0x77};
        const mdbw::Bytes_t rec = mdbw::LinkRestr(code21);
        RestrTestSpec_t spec;
        // Zero filler between two equal records pushes the second one to the very end of the area.
        // It is passed as a record so that the fixture joins it in place.
        mdbw::Bytes_t padded(size - rec.size() * 2, 0);
        spec.records = {rec, padded, rec};
        // Only the two real records are listed, since the filler cannot be read as one. For 128
        // bytes the second offset is 128 less the record length.
        spec.listed = {0, size - static_cast<std::uint32_t>(rec.size())};
        RestrTestGraph_t g(spec);
        ASSERT_EQ(g.Status(), 0);
        int last = 0;
        const auto r = g.Links(gcMdbRestrAllKinds, &last);
        EXPECT_EQ(last, 3) << size;
        ASSERT_EQ(r.size(), 2u) << size;
        EXPECT_EQ(r[1].code21, 0x77) << size;
    }
}

TEST(RteRestr, BlocksWithLaneData)
{
    // Kind 26 in format 2 with three lanes: 30 bits of lane data, stored in 4 bytes.
    mdbw::Restr_t lanes26 = RestrTestRecord(26);
    // 30 bits do not end on a byte, so the last of the four data bytes is 0x3F with its top two
    // bits clear. The group flag follows in a byte of its own.
    lanes26.tail = {0x0A, 0xFF, 0xFF, 0xFF, 0x3F, 0x01};
    // Kind 12 in format 1 with one connection 0x9: lane 2 to lane 3.
    mdbw::Restr_t lanes12 = RestrTestRecord(12, 1);
    lanes12.tail = {0x09, 0x00};
    // Kind 17: dimension 9 with a value (metric flag and 7 bits), then the trailing flags.
    mdbw::Restr_t truck = RestrTestRecord(17, 0x190);
    truck.tail = {0x05, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x81, 0x00, 0x00};
    mdbw::Restr_t marks = RestrTestRecord(29);
    // The second byte, 3, is the code that gives the number of markings behind it.
    marks.tail = {0x00, 0x03, 0x0A, 0x0B, 0x0C};
    RestrTestSpec_t spec;
    spec.records = {mdbw::LinkRestr(lanes26), mdbw::LinkRestr(lanes12), mdbw::LinkRestr(truck),
                    mdbw::LinkRestr(marks)};
    spec.lanes = true;
    // Bit 8 makes the reader reverse the markings; the records themselves stay as written.
    spec.nod_flags = 0x100;
    RestrTestGraph_t g(spec);
    ASSERT_EQ(g.Status(), 0);
    ASSERT_EQ(g.Block().has_lane_cons, 1);
    int last = 0;
    const auto r = g.Links(gcMdbRestrAllKinds, &last);
    ASSERT_EQ(last, 3);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].lane_format, 0x0A);
    EXPECT_EQ(r[0].group_flag, 1);
    MDB_rte_lane_con_type cons[4] = {};
    std::uint32_t count = 0;
    ASSERT_EQ(MDB_get_lane_cons_from_restriction(&g.Wa()->nod, &r[1], cons, 4, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(cons[0].from_lane, 2);
    EXPECT_EQ(cons[0].to_lane, 3);
    EXPECT_EQ(MDB_get_lane_cons_from_restriction(&g.Wa()->nod, &r[0], cons, 2, &count), 2);
    MDB_rte_transport_type t{};
    ASSERT_EQ(MDB_rte_get_transport_info(g.Wa()->nod.nod_file, &r[2], &t), 0);
    EXPECT_EQ(t.transport_code, 5);
    // The bytes 0x11, 0x22, 0x33 are a 24-bit little-endian value, moved up by 8 bits to the full
    // coordinate range.
    EXPECT_EQ(t.end_lat, 0x332211 << 8);
    EXPECT_EQ(t.dimension, 9);
    EXPECT_EQ(t.metric, 1);
    // 0x81 splits into bit 0, the metric flag, and the upper seven bits, 0x81 >> 1 = 0x40.
    EXPECT_EQ(t.value, 0x40u);
    // A record of another kind gives 3 here, while the marking reader below answers 1 for the same
    // record. Callers cannot treat these codes alike.
    EXPECT_EQ(MDB_rte_get_transport_info(g.Wa()->nod.nod_file, &r[0], &t), 3);
    // Markings stored in reverse lane order (NOD flag bit 8).
    EXPECT_EQ(r[3].code29, 3);
    std::uint8_t m[3] = {};
    ASSERT_EQ(MDB_get_lane_markings_from_restriction(&g.Wa()->nod, &r[3], m, 3), 0);
    EXPECT_EQ(m[0], 0x0C);
    EXPECT_EQ(m[2], 0x0A);
    // Three markings do not fit into room for two. The status 2 keeps this apart from the 1 for a
    // record of the wrong kind.
    EXPECT_EQ(MDB_get_lane_markings_from_restriction(&g.Wa()->nod, &r[3], m, 2), 2);
    EXPECT_EQ(MDB_get_lane_markings_from_restriction(&g.Wa()->nod, &r[0], m, 3), 1);
}

TEST(RteRestr, LandmarkFields)
{
    // Field widths: type 4 bits, label 8, position 8 bits shifted left by 16.
    const std::uint32_t widths = 3 | 7 << 4 | 7 << 9 | 16 << 14;
    mdbw::Restr_t landmark = RestrTestRecord(27);
    mdbw::LsbBits_t bits;
    // The fields are packed without alignment, lowest bits first, so the order of the calls is the
    // order in which the reader takes them. Each width must agree with the packed widths above or
    // with the fixed size of its field.
    bits.Put(5, 4).Put(0x42, 8).Put(1, 1).Put(0x123, 12).Put(0x4567, 16).Put(1, 1);
    bits.Put(0xFE, 8).Put(0x03, 8);
    landmark.tail = mdbw::Concat({mdbw::Le16(0x2400), mdbw::Le32(0xDEADBEEF), bits.Bytes()});
    mdbw::Restr_t code21 = RestrTestRecord(21);
    code21.tail = {0x5A};
    RestrTestSpec_t spec;
    spec.records = {mdbw::LinkRestr(landmark), mdbw::LinkRestr(code21)};
    spec.widths = widths;
    RestrTestGraph_t g(spec);
    ASSERT_EQ(g.Status(), 0);
    int last = 0;
    const auto r = g.Links(gcMdbRestrGuidanceKinds, &last);
    ASSERT_EQ(last, 3);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, 27);
    EXPECT_EQ(r[0].landmark_word, 0xDEADBEEFu);
    EXPECT_EQ(r[0].landmark_type, 5);
    EXPECT_EQ(r[0].landmark_label, 0x42);
    EXPECT_EQ(r[0].landmark_bits, 0x123 | 0x4567 << 16 | 1 << 15);
    // The position is a signed distance from the block: 0xFE in 8 bits is -2, and the shift of 16
    // makes it -2 * 65536. The longitude byte 0x03 stays positive.
    EXPECT_EQ(r[0].landmark_lat, g.Block().lat - (2 << 16));
    EXPECT_EQ(r[0].landmark_lon, g.Block().lon + (3 << 16));
    // An absent landmark list reads as -1, unlike dtm_pos, where 0 means none.
    EXPECT_EQ(r[0].landmark_list_pos, -1);
    EXPECT_EQ(r[1].code21, 0x5A) << "the reader moves to the byte after the fields";
}

TEST(RteRestr, ThreeLevels)
{
    mdbw::Restr_t admin = RestrTestRecord(19, 0x10);
    // The same header bit is used in the link-level turn record, where it ends as bit 4. Here it
    // must end as bit 8, so the two levels need separate decoding.
    admin.header_access = 1;
    admin.tail = {0x31, 0xAA};
    mdbw::Restr_t zone = RestrTestRecord(28, 0x10);
    zone.access = 0x10;
    zone.dtm = mdbw::DtmList({mdbw::DtmEntry_t{}});
    RestrTestSpec_t spec;
    spec.records = {mdbw::LinkRestr(RestrTestRecord(3))};
    spec.block_records = {mdbw::HighRestr(admin), mdbw::HighRestr(zone)};
    // The same zone record is stored at block and NOD level; only the level field tells the copies
    // apart.
    spec.nod_records = {mdbw::HighRestr(zone)};
    RestrTestGraph_t g(spec);
    ASSERT_EQ(g.Status(), 0);
    MDB_rte_all_restr_iter_type c{};
    MDB_rte_restriction_type r{};
    std::vector<MDB_rte_restriction_type> seen;
    // The last argument includes the link level. The iterator then goes on through the block and
    // NOD levels by itself, so the loop needs no change of call between levels.
    int status = MDB_rte_get_first_restr_all_levels(g.Wa(), g.ListPos(), &g.Block(), &c, &r,
                                                    nullptr, gcMdbRestrAllKinds, true);
    while (status == 0)
    {
        seen.push_back(r);
        status = MDB_rte_get_next_restr_all_levels(g.Wa(), &c, &g.Block(), &r, gcMdbRestrAllKinds);
    }
    EXPECT_EQ(status, 3);
    // One link record, two block records and one NOD record, in that order.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].level, 0);
    EXPECT_EQ(seen[1].level, 1);
    EXPECT_EQ(seen[1].kind, 19);
    EXPECT_EQ(seen[1].speed_code, 0x31);
    EXPECT_NE(seen[1].trans_mod_pos, 0);
    EXPECT_EQ(seen[1].access, 0x100) << "a high-level header bit 9 stays bit 8";
    EXPECT_EQ(seen[2].kind, 28);
    EXPECT_EQ(seen[2].access, 0x100);
    EXPECT_NE(seen[2].dtm_pos, 0);
    EXPECT_EQ(seen[3].level, 2);
    EXPECT_EQ(seen[3].sub >> 4 & 1, 1);
    // Without the link level the block level comes first.
    ASSERT_EQ(MDB_rte_get_first_restr_all_levels(g.Wa(), g.ListPos(), &g.Block(), &c, &r, nullptr,
                                                 gcMdbRestrAllKinds, false),
              0);
    EXPECT_EQ(r.level, 1);
}

// Damaged input must end the walk with status 1, not with 3, which would look like a complete
// list. No partly read record may be handed out.
TEST(RteRestr, DamagedRecordsFail)
{
    struct Case_t
    {
        const char* what;
        mdbw::Bytes_t record;
    };
    // 0xFFFF asks for 32767 bytes back, but block 100 starts at byte 1600, so the node would lie
    // before the section.
    mdbw::Restr_t far_node = RestrTestRecord(3, 0, {0xFFFF});
    // The block has two links, so 2 is the first index outside it.
    mdbw::Restr_t bad_link = RestrTestRecord(3, 0, {0x8005, 0x8001}, {2});
    mdbw::Restr_t no_code29 = RestrTestRecord(29);
    no_code29.tail = {0x00};
    // The fee record of the first test has sub 7 << 4 and four tail bytes; this one asks for more
    // than the two bytes it has.
    mdbw::Restr_t fee = RestrTestRecord(10, 6 << 4);
    fee.tail = {1, 2};
    mdbw::Restr_t long_mods = RestrTestRecord(19, 0x10);
    // The modifier announces seven value bytes and two follow.
    long_mods.tail = mdbw::Concat({{0x20}, mdbw::TransMod(1, 7, {1, 2})});
    // A list entry that is not the last, at the end of the area.
    mdbw::Restr_t open_list = RestrTestRecord(25);
    open_list.dtm = {0x00, 0x00};
    const Case_t cases[] = {
        {"modifier list past the area", mdbw::LinkRestr(open_list)},
        {"node before the section", mdbw::LinkRestr(far_node)},
        {"link index outside the block", mdbw::LinkRestr(bad_link)},
        {"kind 29 without code", mdbw::LinkRestr(no_code29)},
        {"tail past the area", mdbw::LinkRestr(fee)},
        {"modifier past the area", mdbw::LinkRestr(long_mods)},
    };
    for (const Case_t& c : cases)
    {
        RestrTestSpec_t spec;
        // The damaged record is alone in the area, so its end is also the end of the area and no
        // later record can supply the bytes it lacks.
        spec.records = {c.record};
        RestrTestGraph_t g(spec);
        // The block and node still load, which shows that the failure comes from reading the
        // record.
        ASSERT_EQ(g.Status(), 0) << c.what;
        int last = 0;
        EXPECT_TRUE(g.Links(gcMdbRestrAllKinds, &last).empty()) << c.what;
        EXPECT_EQ(last, 1) << c.what;
    }
    // An offset beyond the area, and a high-level body past its area.
    RestrTestSpec_t spec;
    spec.records = {mdbw::LinkRestr(RestrTestRecord(3))};
    // Replaces the list of real offsets, so the intact record is never reached.
    spec.listed = {200};
    mdbw::Bytes_t cut_body = mdbw::HighRestr(RestrTestRecord(19));
    // The byte is changed after encoding, because the helper would write a consistent record.
    cut_body.back() = 0x7F;
    spec.block_records = {cut_body};
    RestrTestGraph_t g(spec);
    ASSERT_EQ(g.Status(), 0);
    int last = 0;
    g.Links(gcMdbRestrAllKinds, &last);
    EXPECT_EQ(last, 1);
    MDB_rte_hl_restr_iter_type hl{};
    MDB_rte_restriction_type r{};
    // The block level has its own iterator and area, so its failure is checked apart from that of
    // the link level.
    EXPECT_EQ(MDB_rte_get_first_block_level_restr(g.Wa(), &g.Block(), &hl, &r), 1);
}
