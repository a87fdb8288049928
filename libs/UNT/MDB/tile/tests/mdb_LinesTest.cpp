/*
 * Builds small tiles in memory and checks what the line readers return for them: ids, types,
 * labels, points, filtering, extra resolution and the closing status. Each tile is opened through
 * OpenedTile_t, and the walking tests then set the search window on its work area before the first
 * call. LinesWalk runs a whole walk with one reused line and keeps each result as a tuple from
 * LinesRowOf, so that a walk can be compared with reads by id. The last test needs no tile and
 * checks how a record is copied.
 */
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_FeatureTypes.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
// North, east, south, west in semicircles: 0x40000000 is a quarter circle, so latitudes run from
// pole to pole and longitudes over the full int32 range.
constexpr MDB_bbox_type kLinesWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
using LinesSteps_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The west child (subdivision 2, centre lat 0x100000, lon -0x80000 in semicircles) holds five
// lines; the east child (3) one line and no other section.
mdbw::TileValues_t LinesValues()
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    // Longitude comes before latitude here. The 24 bits of the detailed level leave a shift of 8:
    // -0x800 becomes -0x80000 and 0x1000 becomes 0x100000.
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    // The position in this list is the line number, so the ids are 0x20001 to 0x20005. In 0x45 the
    // bit 0x40 marks one-way and leaves type 5. Offsets and deltas are longitude first: offset
    // 0x10, -0x10 moves the start by +0x1000 in longitude and -0x1000 in latitude.
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x45, 0x000123, 0, 0, mdbw::EncodeDeltas({{1, 2}, {3, -1}})),
        mdbw::ShapeRecord(0x06, 0x800007, 0x10, -0x10, mdbw::EncodeDeltas({{2, 2}})),
        mdbw::ShapeRecord(0x07, 0xC00009, 0, 0, mdbw::EncodeDeltas({{2, 2}, {4, 6}}, 15, true)),
        mdbw::ShapeRecord(0x08, 0x400011, 0, 0, mdbw::EncodeDeltas({{1, 1}})),
        mdbw::ShapeRecord(0x05, 0x000005, 0x20, 0x20, mdbw::EncodeDeltas({{-1, -1}}), true),
    });
    s[2].sections[2] = mdbw::ShapeRecord(0x05, 1, 0, 0, mdbw::EncodeDeltas({{1, 0}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {5, 0, 0, 6, 0, 0, 7, 0, 0, 8, 0, 0};
    return v;
}

// Owns the line's point list, so a failed ASSERT that leaves the test early still frees it.
// Copying is off because two owners would free the same list.
struct LinesLine_t
{
    LinesLine_t() { MDB_init_line(&line, 0); }
    ~LinesLine_t() { mdb_free_ual(&line.ual); }
    LinesLine_t(const LinesLine_t&) = delete;
    LinesLine_t& operator=(const LinesLine_t&) = delete;
    MDB_uline_type line = {};
};

using LinesRow_t = std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t,
                              std::uint8_t, std::vector<std::pair<std::int32_t, std::int32_t>>>;

// Copies the points into a vector, because the next read fills the same line again. The box and
// the node information are not in the row, so two equal rows say nothing about them.
LinesRow_t LinesRowOf(const MDB_uline_type& l)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    for (std::uint32_t i = 0; i < l.ual.points.count; ++i)
        points.emplace_back(l.ual.points.items[i].lat, l.ual.points.items[i].lon);
    return {l.ual.id, l.ual.type, l.ual.label, l.link_id, l.one_way, points};
}

// Stops at the first status other than 0, which may be the end (3) or an error (1). Without
// end_status an error shows only as missing rows, so callers that omit it check the row count or
// the ids.
std::vector<LinesRow_t> LinesWalk(MDB_work_area_tag_type* wa, std::uint16_t cap = 100,
                                  int* end_status = nullptr)
{
    std::vector<LinesRow_t> rows;
    LinesLine_t l;
    int status = MDB_get_1st_line(wa, &l.line, cap, nullptr);
    for (; status == 0; status = MDB_get_nxt_line(wa, &l.line, cap, nullptr))
        rows.push_back(LinesRowOf(l.line));
    if (end_status)
        *end_status = status;
    return rows;
}

TEST(Lines, WalkDecodesRecordsAlikeFromSeparateFilesAndOmp)
{
    const mdbw::Tile_t t = mdbw::MakeTile(LinesValues());
    std::vector<LinesRow_t> walks[2];
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(t, omp);
        ASSERT_EQ(tile.Open(), 0);
        tile.Wa()->search.srch_bbox.outer = kLinesWorld;
        tile.Wa()->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        int end = 0;
        walks[omp] = LinesWalk(tile.Wa(), 100, &end);
        EXPECT_EQ(end, 3);
    }
    EXPECT_EQ(walks[0], walks[1]);
    ASSERT_EQ(walks[0].size(), 6u);
    // The centre of the west child; one delta step at 24 bits is 0x100. The first line starts
    // here, goes by {1, 2} to lat + 0x200, lon + 0x100, then by {3, -1} to lat + 0x100, lon +
    // 0x400: deltas add up from point to point.
    const std::int32_t lat = 0x100000;
    const std::int32_t lon = -0x80000;
    // One-way type 5 with a label.
    EXPECT_EQ(walks[0][0],
              LinesRow_t(0x20001, 5, 0x123, 0xFFFFFFFF, 1,
                         {{lat, lon}, {lat + 0x200, lon + 0x100}, {lat + 0x100, lon + 0x400}}));
    // Bit 23: the value is a link id and the label is none.
    EXPECT_EQ(walks[0][1], LinesRow_t(0x20002, 6, 0xFFFFFFFF, 7, 0,
                                      {{lat - 0x1000, lon + 0x1000},
                                       {lat - 0x1000 + 0x200, lon + 0x1000 + 0x200}}));
    // Bits 22 and 23: extra bits per point; three points decode.
    EXPECT_EQ(std::get<0>(walks[0][2]), 0x20003u);
    // Both marker bits are taken off the value: 0xC00009 gives link id 9.
    EXPECT_EQ(std::get<3>(walks[0][2]), 9u);
    EXPECT_EQ(std::get<5>(walks[0][2]).size(), 3u);
    // Bit 22 alone changes nothing.
    EXPECT_EQ(walks[0][3], LinesRow_t(0x20004, 8, 0x400011 & 0x3FFFFF, 0xFFFFFFFF, 0,
                                      {{lat, lon}, {lat + 0x100, lon + 0x100}}));
    // A 2-byte length field.
    EXPECT_EQ(walks[0][4], LinesRow_t(0x20005, 5, 5, 0xFFFFFFFF, 0,
                                      {{lat + 0x2000, lon + 0x2000},
                                       {lat + 0x2000 - 0x100, lon + 0x2000 - 0x100}}));
    EXPECT_EQ(std::get<0>(walks[0][5]), 0x30001u);
}

TEST(Lines, PointCapsFiltersWindowAndSingleSubdivision)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(LinesValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = kLinesWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    LinesLine_t l;
    // Cap 1: the first point and its box; cap 0: no points, the label still read.
    l.line.ual.id = 0x20001;
    ASSERT_EQ(MDB_get_line(wa, &l.line, 1, nullptr), 0);
    ASSERT_EQ(l.line.ual.points.count, 1u);
    EXPECT_EQ(l.line.ual.box.north, 0x100000);
    EXPECT_EQ(l.line.ual.box.south, 0x100000);
    EXPECT_EQ(l.line.ual.box.east, -0x80000);
    EXPECT_EQ(l.line.ual.box.west, -0x80000);
    ASSERT_EQ(MDB_get_line(wa, &l.line, 0, nullptr), 0);
    EXPECT_EQ(l.line.ual.points.count, 0u);
    EXPECT_EQ(l.line.ual.label, 0x123u);
    ASSERT_EQ(MDB_get_line(wa, &l.line, 2, nullptr), 0);
    EXPECT_EQ(l.line.ual.points.count, 2u);

    const auto ids = [wa]()
    {
        std::vector<std::uint32_t> out;
        for (const LinesRow_t& row : LinesWalk(wa))
            out.push_back(std::get<0>(row));
        return out;
    };
    wa->line_filter.make_inclusive();
    wa->line_filter.insert(5);
    // Lines keep their numbers when others are filtered out: types 6, 7 and 8 at numbers 2 to 4
    // are skipped, and the fifth line is still 0x20005.
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x20001, 0x20005, 0x30001}));
    wa->line_filter.clear();
    wa->line_filter.make_exclusive();
    // A window around the east child's line only.
    wa->search.srch_bbox.outer = {0x100100, 0x80200, 0x0FFF00, 0x7FF00};
    // The east line runs from longitude 0x80000 to 0x80100 at latitude 0x100000, inside the
    // window; the west lines all have negative longitudes.
    EXPECT_EQ(ids(), (std::vector<std::uint32_t>{0x30001}));
    // A single subdivision ignores the window and ends with 3.
    wa->search.single_subdiv = 2;
    int end = 0;
    // The window still lies around the east child, yet all five west lines come back.
    EXPECT_EQ(LinesWalk(wa, 100, &end).size(), 5u);
    EXPECT_EQ(end, 3);
    // Road-reference and missing ids.
    l.line.ual.id = 0x20006;
    // The west child has five lines, so number 6 has no record; number 0 has none because
    // numbering starts at 1. Both give 3, not the 1 of damaged data.
    EXPECT_EQ(MDB_get_line(wa, &l.line, 100, nullptr), 3);
    l.line.ual.id = 0x20000;
    EXPECT_EQ(MDB_get_line(wa, &l.line, 100, nullptr), 3);
}

TEST(Lines, ByIdMatchesTheWalkForwardsAndBackwards)
{
    // Enough records for several checkpoints.
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    // Label, longitude offset and latitude step all depend on i, so a read that lands on a
    // neighbouring record cannot match the expected row.
    std::vector<mdbw::Bytes_t> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(mdbw::ShapeRecord(5, static_cast<std::uint32_t>(i),
                                            static_cast<std::int16_t>(i), 0,
                                            mdbw::EncodeDeltas({{1, i % 7}})));
    for (const mdbw::Bytes_t& r : records)
        s[1].sections[2].insert(s[1].sections[2].end(), r.begin(), r.end());
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {5, 0, 0};
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = kLinesWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    const std::vector<LinesRow_t> walk = LinesWalk(wa);
    ASSERT_EQ(walk.size(), 300u);
    LinesLine_t l;
    // Backwards first: k = 0 takes row 299, so each read asks for the record before the one just
    // read; the second pass asks for the one after it. Counting k upwards in both keeps the
    // unsigned index from running below 0.
    for (const bool backwards : {true, false})
        for (std::size_t k = 0; k < walk.size(); ++k)
        {
            const LinesRow_t& row = walk[backwards ? walk.size() - 1 - k : k];
            l.line.ual.id = std::get<0>(row);
            ASSERT_EQ(MDB_get_line(wa, &l.line, 100, nullptr), 0);
            EXPECT_EQ(LinesRowOf(l.line), row);
        }
    // By-id reads in the middle of a walk leave its cursor alone.
    ASSERT_EQ(MDB_get_1st_line(wa, &l.line, 100, nullptr), 0);
    LinesLine_t other;
    other.line.ual.id = 0x20000 + 250;
    ASSERT_EQ(MDB_get_line(wa, &other.line, 100, nullptr), 0);
    ASSERT_EQ(MDB_get_nxt_line(wa, &l.line, 100, nullptr), 0);
    // Record 2 follows record 1; a cursor moved by the by-id read would go on after record 250
    // instead.
    EXPECT_EQ(LinesRowOf(l.line), walk[1]);
}

TEST(Lines, RecordsReachingPastTheSectionAreErrors)
{
    const mdbw::Bytes_t good = mdbw::ShapeRecord(5, 0, 0, 0, mdbw::EncodeDeltas({{1, 1}}));
    // The first length drops the last byte of the record, the second keeps just its first five
    // bytes. Number 1 does name a record in both cases, so the answer is 1 (error), not 3.
    for (const std::size_t cut : {good.size() - 1, std::size_t{5}})
    {
        std::vector<mdbw::SubdivSpec_t> s(2);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
        s[1].sections[2] = mdbw::Bytes_t(good.begin(), good.begin() + static_cast<long>(cut));
        mdbw::TileValues_t v;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
        ASSERT_EQ(tile.Open(), 0);
        LinesLine_t l;
        l.line.ual.id = 0x20001;
        EXPECT_EQ(MDB_get_line(tile.Wa(), &l.line, 100, nullptr), 1) << cut;
    }
}
} // namespace

namespace
{
// Subdivision 2 holds three lines (3, 3 and 2 points) and a 3-point polygon; the most
// detailed level has one extra bit (flags bits 11-13) and the extra-resolution streams of
// lines (extra section 2, bit 15) and areas (extra section 3, bit 16). Subdivision 3 has no
// stream. cut drops that many bytes from the end of the line stream's extent.
mdbw::TileValues_t LinesRefinedValues(std::uint8_t mode, const std::vector<mdbw::Bytes_t>& lines,
                                      const mdbw::Bytes_t& area, std::uint32_t cut = 0)
{
    std::vector<mdbw::SubdivSpec_t> s(3);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[1].sections[2] = mdbw::Concat({
        mdbw::ShapeRecord(0x05, 1, 0, 0, mdbw::EncodeDeltas({{1, 2}, {3, -1}})),
        mdbw::ShapeRecord(0x05, 2, 0, 0, mdbw::EncodeDeltas({{1, 1}, {1, 1}})),
        mdbw::ShapeRecord(0x05, 3, 0, 0, mdbw::EncodeDeltas({{1, 1}})),
    });
    s[1].sections[3] = mdbw::ShapeRecord(0x4C, 4, 0, 0, mdbw::EncodeDeltas({{4, 0}, {0, 4}}));
    s[2].sections[2] = mdbw::ShapeRecord(0x05, 5, 0, 0, mdbw::EncodeDeltas({{1, 0}}));
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {5, 0, 0};
    v.type_lists[1] = {0x4C, 0, 0};
    // An empty refinement is still written as an entry, so entry n stays with line n.
    mdbw::Bytes_t line_stream;
    for (const mdbw::Bytes_t& entry : lines)
        line_stream = mdbw::Concat({line_stream, mdbw::ExtraEntry(entry)});
    const mdbw::Bytes_t area_stream = mdbw::ExtraEntry(area);
    // cut shortens just the extent declared in the offsets; the bytes stay in the data, and the
    // area base below counts the full size, so the area stream does not move.
    const auto line_end = static_cast<std::uint32_t>(line_stream.size()) - cut;
    const auto area_end = static_cast<std::uint32_t>(area_stream.size());
    v.ext_offsets_flags = 1u << 11 | 1u << 15 | 1u << 16;
    v.ext_offsets_rec_size = 8;
    // Records of 8 bytes, a line and an area offset each: one per subdivision and a closing one. A
    // stream runs up to the next record's offset, so subdivision 2 has 0 to line_end, and
    // subdivision 3 has line_end to line_end, which is empty.
    v.ext_offsets = mdbw::Concat({mdbw::Le32(0), mdbw::Le32(0), mdbw::Le32(0), mdbw::Le32(0),
                                  mdbw::Le32(line_end), mdbw::Le32(area_end), mdbw::Le32(line_end),
                                  mdbw::Le32(area_end)});
    mdbw::RgnExtension_t ext;
    ext.line_refinement_base = mdbw::kRgnExtensionData;
    ext.area_refinement_base =
        mdbw::kRgnExtensionData + static_cast<std::uint32_t>(line_stream.size());
    ext.refinement_mode = mode;
    v.rgn_flags = 1;
    v.rgn_extension = mdbw::RgnExtension(ext, mdbw::Concat({line_stream, area_stream}));
    return v;
}

TEST(Lines, ExtraResolutionRefinesLinesAndAreasInBothModes)
{
    const std::int32_t lat = 0x100000;
    const std::int32_t lon = -0x80000;
    using Points_t = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct Case_t
    {
        std::uint8_t mode;
        std::vector<mdbw::Bytes_t> lines;
        mdbw::Bytes_t area;
        std::vector<Points_t> points;
        Points_t area_points;
    };
    // One extra bit: refinement steps are 0x80, half a level step.
    const std::vector<Case_t> cases = {
        // Fixed-width deltas: all points refined; a short entry cuts the line; an empty one
        // leaves it alone.
        {1,
         {mdbw::FixedRefinement({{1, -1}, {-1, 0}, {1, 1}}, 1),
          mdbw::FixedRefinement({{1, 1}}, 1),
          {}},
         mdbw::FixedRefinement({{-1, 1}, {0, 1}, {1, 0}}, 1),
         {{{lat - 0x80, lon + 0x80},
           {lat + 0x200, lon + 0x100 - 0x80},
           {lat + 0x100 + 0x80, lon + 0x400 + 0x80}},
          {{lat + 0x80, lon + 0x80}},
          {{lat, lon}, {lat + 0x100, lon + 0x100}}},
         {{lat + 0x80, lon - 0x80}, {lat + 0x80, lon + 0x400}, {lat + 0x400, lon + 0x400 + 0x80}}},
        // A second delta stream at the level's bits + 1 from the first point; one point fewer
        // than decoded cuts the line.
        {0,
         {mdbw::EncodeDeltas({{3, 4}, {6, -3}}), mdbw::EncodeDeltas({{2, 2}}), {}},
         mdbw::EncodeDeltas({{9, 0}, {0, 7}}),
         {{{lat, lon}, {lat + 0x200, lon + 0x180}, {lat + 0x80, lon + 0x480}},
          {{lat, lon}, {lat + 0x100, lon + 0x100}},
          {{lat, lon}, {lat + 0x100, lon + 0x100}}},
         {{lat, lon}, {lat, lon + 0x480}, {lat + 0x380, lon + 0x480}}},
    };
    // In mode 0, {3, 4} at 0x80 a step goes to lat + 0x200, lon + 0x180, then {6, -3} to lat +
    // 0x80, lon + 0x480. Mode 1 moves each decoded point by itself: {-1, 0} on the second point
    // turns lon + 0x100 into lon + 0x80.
    for (const Case_t& c : cases)
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(LinesRefinedValues(c.mode, c.lines, c.area)), false);
        ASSERT_EQ(tile.Open(), 0);
        MDB_work_area_tag_type* wa = tile.Wa();
        wa->search.srch_bbox.outer = kLinesWorld;
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        const std::vector<LinesRow_t> walk = LinesWalk(wa);
        // The mode is widened to int for the message, since a uint8_t would print as a character.
        ASSERT_EQ(walk.size(), 4u) << int{c.mode};

        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(std::get<5>(walk[i]), c.points[i]) << int{c.mode} << " line " << i;
        // The east child has no stream: its line is as decoded.
        EXPECT_EQ(std::get<5>(walk[3]).size(), 2u);
        // By id, backwards, the entries are found again.
        for (std::uint32_t i = 3; i > 0; --i)
        {
            LinesLine_t l;
            // Line i is row i - 1 of the walk, and its entry lies behind those of the lines before
            // it, which differ in length.
            MDB_init_line(&l.line, 0x20000 | i);
            ASSERT_EQ(MDB_get_line(wa, &l.line, 100, nullptr), 0);
            EXPECT_EQ(LinesRowOf(l.line), walk[i - 1]);
        }
        mdb_ual_type_tag a = {};
        MDB_init_area(&a, 0x20001);
        // EXPECT, not ASSERT, so that the free below is reached even when the read fails.
        EXPECT_EQ(MDB_get_area(wa, &a, 100, nullptr), 0);
        Points_t area_points;
        for (std::uint32_t i = 0; i < a.points.count; ++i)
            area_points.emplace_back(a.points.items[i].lat, a.points.items[i].lon);
        EXPECT_EQ(area_points, c.area_points) << int{c.mode};
        mdb_free_ual(&a);
    }
}

TEST(Lines, ExtraResolutionEntriesStayInTheirStream)
{
    const std::vector<mdbw::Bytes_t> lines = {mdbw::FixedRefinement({{1, 1}}, 1),
                                              mdbw::FixedRefinement({{1, 1}}, 1),
                                              mdbw::FixedRefinement({{1, 1}}, 1)};
    const mdbw::Bytes_t area = mdbw::FixedRefinement({{1, 1}}, 1);
    // The last entry reaches past the stream's extent; an unknown mode is an error.
    const std::tuple<std::uint8_t, std::uint32_t, int> cases[] = {{1, 1, 1}, {2, 0, 1}};
    for (const auto& [mode, cut, status3] : cases)
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(LinesRefinedValues(mode, lines, area, cut)), false);
        ASSERT_EQ(tile.Open(), 0);
        LinesLine_t l;
        MDB_init_line(&l.line, 0x20002);
        EXPECT_EQ(MDB_get_line(tile.Wa(), &l.line, 100, nullptr), mode == 1 ? 0 : 1);
        MDB_init_line(&l.line, 0x20003);
        EXPECT_EQ(MDB_get_line(tile.Wa(), &l.line, 100, nullptr), status3);
    }
}
} // namespace

// A copy of an unpacked record owns its points: the destination's list grows, and neither
// record's points follow the other's afterwards; a record copied onto itself stays as it is.
TEST(Lines, ARecordCopyOwnsItsPointsAndGivesItsBoxToTheHost)
{
    LinesLine_t source;
    LinesLine_t target;
    mdb_init_ual(&source.line.ual, 0x20003, gcMdbUalLine);
    source.line.ual.type = 7;
    source.line.ual.label = 0x123;
    source.line.ual.box = {0x300, 0x400, 0x100, 0x200};
    for (const std::int32_t at : {0x100, 0x200, 0x300})
        ASSERT_EQ(mdb_posn_list_append(&source.line.ual.points, {at, at + 0x100}), 0);
    // The target starts with one point, so the copy must both replace the content and grow the
    // list from one to three.
    ASSERT_EQ(mdb_posn_list_append(&target.line.ual.points, {9, 9}), 0);
    ASSERT_EQ(MDB_ual_copy(&target.line.ual, &source.line.ual), 0);
    EXPECT_EQ(LinesRowOf(target.line), LinesRowOf(source.line));
    EXPECT_NE(target.line.ual.points.items, source.line.ual.points.items);
    // Changes the source through its own list; a shared list would show 0x555 in the target.
    source.line.ual.points.items[0].lat = 0x555;
    EXPECT_EQ(target.line.ual.points.items[0].lat, 0x100);

    const LinesRow_t before = LinesRowOf(source.line);
    // A copy that emptied its destination first would lose the points here, source and destination
    // being one record.
    ASSERT_EQ(MDB_ual_copy(&source.line.ual, &source.line.ual), 0);
    EXPECT_EQ(LinesRowOf(source.line), before);
    EXPECT_EQ(MDB_ual_copy(nullptr, &source.line.ual), 1);

    // The row comparison leaves out the box, so its copy is checked here through the host's type,
    // after making sure that there are edges to read.
    const geo::Box_t box = target.line.ual.BoundingBox();
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.North().Value(), 0x300);
    EXPECT_EQ(box.East().Value(), 0x400);
    EXPECT_EQ(box.South().Value(), 0x100);
    EXPECT_EQ(box.West().Value(), 0x200);
    // A record whose box is unset gives the empty box.
    mdb_init_ual(&target.line.ual, 0, gcMdbUalLine);
    EXPECT_TRUE(target.line.ual.BoundingBox().IsEmpty());
}
