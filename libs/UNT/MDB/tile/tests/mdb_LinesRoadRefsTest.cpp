/*
 * Feeds tiles with road-reference blocks to the line walk and to reads by id, and checks the ids,
 * order and status codes that come back. A fake fetch in the seams writes the work area's cursor
 * into the line's single point, so the expected rows show what each reference decoded to. The
 * seams are shared state: the fake must be in place before the first read, and its guard object
 * puts the defaults back.
 */
#include "UNT/MDB/tile/mdb_LinesRoadRefs.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
// North, east, south, west: in semicircles 0x40000000 is 90 degrees, so this window spans the
// whole globe.
constexpr MDB_bbox_type kRoadRefsWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

// A fake routing graph: the shape is one point naming the link block and the entry read, the
// node information one entry naming the link block.
int RoadRefsFakeFetch(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint32_t /*cap*/,
                      void* opaque)
{
    const MDB_road_ref_cursor_type& c = wa->road_ref;
    const scposn_type p = {static_cast<std::int32_t>(c.link_block),
                           c.link_index << 8 | c.feature_index};
    // The point then reads as decoded fields: link index 3 with feature index 9 gives longitude 3
    // << 8 | 9 = 0x309.
    if (mdb_posn_list_append(&line->ual.points, p) != 0)
        return 2;
    line->ual.box = {p.lat, p.lon, p.lat, p.lon};
    line->geo_feature_id = c.number;
    // With no information object, or one without a block, the shape is still returned and
    // node_info stays untouched.
    if (auto* info = static_cast<MDB_uline_optional_info_type*>(opaque); info && info->block)
    {
        info->count = 1;
        info->block[0] = {0, {c.link_block, 42}};
        line->node_info = 1;
    }
    return 0;
}

struct RoadRefsSeams_t
{
    RoadRefsSeams_t() { mdb_seams().fetch_link_geo_feature_frmt2 = RoadRefsFakeFetch; }
    ~RoadRefsSeams_t() { mdb_seams() = mdb_default_seams(); }
    RoadRefsSeams_t(const RoadRefsSeams_t&) = delete;
    RoadRefsSeams_t& operator=(const RoadRefsSeams_t&) = delete;
};

// Subdivision 2: no lines, two road-reference blocks (the first with width codes 3, 3, 3);
// subdivision 3: one basic line.
mdbw::TileValues_t RoadRefsValues(const mdbw::Bytes_t& refs)
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    // Index n of s is subdivision n + 1, so these references get ids that start at 0x2; section 4
    // takes road references and section 2 basic lines.
    s[1].sections[4] = refs;
    s[2].sections[2] = mdbw::ShapeRecord(0x05, 1, 0, 0, mdbw::EncodeDeltas({{1, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {5, 0, 0};
    return v;
}

// The references are numbered across both blocks: two ones, one two and three tens make 1 to 6,
// and the entry of the second block is 7.
mdbw::Bytes_t RoadRefsTwoBlocks()
{
    mdbw::RoadRefBlock_t a;
    a.codes[0] = a.codes[1] = a.codes[2] = 3;
    a.link_block = 7;
    a.ones = {1, 2};
    a.twos = {{3, 9}};
    a.tens = {{4, 1}, {5, 4}, {6, 2}};
    mdbw::RoadRefBlock_t b;
    b.codes[1] = b.codes[2] = 0;
    b.link_block = 8;
    b.ones = {10};
    return mdbw::Concat({mdbw::RoadRefBlock(a), mdbw::RoadRefBlock(b)});
}

using RoadRefsRow_t = std::tuple<std::uint32_t, std::int32_t, std::int32_t>;

TEST(LinesRoadRefs, WalkYieldsReferencesAfterAnEmptyLineSectionAndByIdAgrees)
{
    RoadRefsSeams_t seams;
    // The tile's format-2 routing graph has nine link blocks (one node each): the open takes
    // their count from it.
    mdbw::Tile_t t = mdbw::MakeTile(RoadRefsValues(RoadRefsTwoBlocks()));
    std::vector<mdbw::NodRoadNode_t> nodes;
    for (std::int32_t i = 0; i < 9; ++i)
        nodes.push_back({i << 12, i << 12});
    t.subfiles.push_back(mdbw::NodGraphSubfile(mdbw::NodGraphBlocks(nodes, 1, 0)));
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(t, omp);
        ASSERT_EQ(tile.Open(), 0);
        MDB_work_area_tag_type* wa = tile.Wa();
        EXPECT_EQ(wa->road_ref.link_blocks, 9u);
        wa->search.srch_bbox.outer = kRoadRefsWorld;
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        MDB_uline_type l = {};
        MDB_init_line(&l, 0);
        std::vector<RoadRefsRow_t> rows;
        int status = MDB_get_1st_line(wa, &l, 100, nullptr);
        for (; status == 0; status = MDB_get_nxt_line(wa, &l, 100, nullptr))
            rows.emplace_back(l.ual.id, l.ual.points.items[0].lat, l.ual.points.items[0].lon);
        EXPECT_EQ(status, 3);
        // Link block, then link index << 8 | feature index (ten-bit entries give 1 to 4).
        const std::vector<RoadRefsRow_t> expected = {
            {0x22001, 7, 0x100}, {0x22002, 7, 0x200},         {0x22003, 7, 0x309},
            {0x22004, 7, 0x401}, {0x22005, 7, 0x504},         {0x22006, 7, 0x602},
            {0x22007, 8, 0xA00}, {0x30001, 0x100000, 0x80000}};
        // An id is the subdivision << 16, plus 0x2000 for a road reference, plus a number from 1.
        // The last row is the basic line of subdivision 3: 24-bit coordinates shift by 8, so its
        // centre 0x1000, 0x800 becomes 0x100000, 0x80000.
        EXPECT_EQ(rows, expected);
        // Backwards, so no read can rely on the cursor already standing just before its record.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            l.ual.id = std::get<0>(*it);
            ASSERT_EQ(MDB_get_line(wa, &l, 100, nullptr), 0);
            EXPECT_EQ(RoadRefsRow_t(l.ual.id, l.ual.points.items[0].lat, l.ual.points.items[0].lon),
                      *it);
        }
        // Reference 0 and one past the last.
        for (const std::uint32_t id : {0x22000u, 0x22008u})
        {
            l.ual.id = id;
            EXPECT_EQ(MDB_get_line(wa, &l, 100, nullptr), 3);
        }
        // The node information of the fake graph reaches the caller's block.
        MDB_uline_optional_info_type info;
        MDB_uline_optional_info_init(&info);
        ASSERT_NE(MDB_uline_optional_info_set_fetch_node_info(&info), nullptr);
        l.ual.id = 0x22007;
        ASSERT_EQ(MDB_get_line_ex(wa, &l, 100, nullptr, &info), 0);
        EXPECT_EQ(info.count, 1);
        EXPECT_EQ(info.block[0].values[0], 8u);
        EXPECT_EQ(l.node_info, 1);
        MDB_uline_optional_info_free(&info);
        EXPECT_EQ(info.block, nullptr);
        mdb_free_ual(&l.ual);
    }
}

TEST(LinesRoadRefs, MalformedSectionsAndNoLinkBlocksAreErrors)
{
    RoadRefsSeams_t seams;
    mdbw::Bytes_t cut = RoadRefsTwoBlocks();
    cut.resize(cut.size() - 1);
    mdbw::RoadRefBlock_t one;
    one.codes[1] = one.codes[2] = 0;
    one.ones = {1};
    mdbw::Bytes_t short_body = mdbw::RoadRefBlock(one);
    // The length sits above the low bit: 1 << 1 | 1 = 3 replaces the true length while the rest of
    // the block stays.
    short_body[0] = 1 << 1 | 1; // a body of one byte: the header does not fit
    const std::vector<std::tuple<mdbw::Bytes_t, std::uint32_t>> cases = {
        {cut, 200}, {short_body, 200}, {RoadRefsTwoBlocks(), 0}};
    for (const auto& [refs, link_blocks] : cases)
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(RoadRefsValues(refs)), false);
        ASSERT_EQ(tile.Open(), 0);
        MDB_work_area_tag_type* wa = tile.Wa();
        // Written after the open, which sets the count itself. 200 covers link blocks 7 and 8, so
        // only the section can fail; 0 makes a well-formed section fail.
        wa->road_ref.link_blocks = link_blocks;
        wa->search.srch_bbox.outer = kRoadRefsWorld;
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        MDB_uline_type l = {};
        MDB_init_line(&l, 0);
        int status = MDB_get_1st_line(wa, &l, 100, nullptr);
        // The error may come on the first call or after some good references; either way the walk
        // must stop with 1, not with the 3 of a normal end.
        while (status == 0)
            status = MDB_get_nxt_line(wa, &l, 100, nullptr);
        EXPECT_EQ(status, 1) << link_blocks;
        mdb_free_ual(&l.ual);
    }
}
} // namespace
