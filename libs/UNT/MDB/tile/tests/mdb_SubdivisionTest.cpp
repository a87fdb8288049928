#include "UNT/MDB/tile/mdb_Subdivision.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// Two top-level subdivisions (level 1, 22 bits) west and east of 0, each with children at
// level 0 (24 bits): 3 under the west one, 2 under the east one.
std::vector<mdbw::SubdivSpec_t> SubdivTree()
{
    std::vector<mdbw::SubdivSpec_t> s(7);
    s[0] = {1, 0, -0x1000, 0x1000, 0x400, 0x400, {}, 0};
    s[1] = {1, 0, 0x1000, 0x1000, 0x400, 0x400, {}, 0};
    const std::int32_t lons[] = {-0x1800, -0x1000, -0x800, 0x800, 0x1800};
    const std::uint16_t parents[] = {1, 1, 1, 2, 2};
    for (unsigned i = 0; i < 5; ++i)
    {
        s[2 + i] = {0, parents[i], lons[i], 0x1000, 0x300, 0x300, {}, 0};
        s[2 + i].sections[0] = mdbw::PointRecord(static_cast<std::uint8_t>(i + 1), 0, 0, 0);
    }
    return s;
}

mdbw::TileValues_t SubdivValues(const std::vector<mdbw::SubdivSpec_t>& subdivs)
{
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, subdivs);
    return v;
}

std::vector<std::uint16_t> SubdivWalk(MDB_work_area_tag_type* wa, const MDB_bbox_type& outer,
                                      const MDB_bbox_type& inner = *MDB_get_invalid_bbox())
{
    wa->search.srch_bbox.outer = outer;
    wa->search.srch_bbox.inner = inner;
    std::vector<std::uint16_t> numbers;
    std::uint16_t n = 0;
    for (int status = MDB_get_1st_rgn(wa, &n); status == 0; status = MDB_get_nxt_rgn(wa, &n))
        numbers.push_back(n);
    return numbers;
}

constexpr MDB_bbox_type kSubdivWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

TEST(Subdivision, WalkVisitsOnlyChildrenOfParentsInTheWindow)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(SubdivValues(SubdivTree())), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    EXPECT_EQ(SubdivWalk(wa, kSubdivWorld), (std::vector<std::uint16_t>{3, 4, 5, 6, 7}));
    // A window east of 0: the west parent lies outside, so none of its children is visited,
    // although child 5 (reaching 0x800 + 0x300 level units east) would meet it.
    const MDB_bbox_type east = {0x200000, 0x7FFFFFFF, 0, 0x100};
    EXPECT_EQ(SubdivWalk(wa, east), (std::vector<std::uint16_t>{6, 7}));
    // An inner box holding child 6 wholly leaves it out.
    const MDB_bbox_type inner = {0x140000, 0x0C0000, 0x0C0000, 0x040000};
    EXPECT_EQ(SubdivWalk(wa, east, inner), (std::vector<std::uint16_t>{7}));
    // The top level.
    wa->search.rsltn_level = 1;
    EXPECT_EQ(SubdivWalk(wa, kSubdivWorld), (std::vector<std::uint16_t>{1, 2}));
}

// Parents side by side at level 1, each over a grid of children eight wide (0x200 24-bit units
// apart): runs of the walk hold children of two parents and end a parent's children inside.
std::vector<mdbw::SubdivSpec_t> SubdivGrid(const std::vector<unsigned>& children)
{
    std::vector<mdbw::SubdivSpec_t> s;
    for (unsigned i = 0; i < children.size(); ++i)
        s.push_back({1, 0, static_cast<std::int32_t>(i) * 0x1000, 0, 0x200, 0x200, {}, 0});
    for (unsigned i = 0; i < children.size(); ++i)
        for (unsigned j = 0; j < children[i]; ++j)
        {
            mdbw::SubdivSpec_t child = {0,
                                        static_cast<std::uint16_t>(i + 1),
                                        static_cast<std::int32_t>(i * 0x1000 + (j % 8) * 0x200) -
                                            0x700,
                                        static_cast<std::int32_t>(j / 8 * 0x200) - 0x700,
                                        0x80,
                                        0x80,
                                        {},
                                        0};
            child.sections[0] = mdbw::PointRecord(1, 0, 0, 0);
            s.push_back(child);
        }
    return s;
}

// The walk as the format describes it, loading every subdivision it passes: the children of
// each top-level subdivision in the window, those in the window kept. With the status it ends
// on (3 when it runs out).
std::pair<std::vector<std::uint16_t>, int> SubdivWalkOneByOne(MDB_work_area_tag_type* wa,
                                                              const MDB_dbl_bbox_type& window)
{
    std::vector<std::uint16_t> kept;
    const std::uint16_t first = wa->tre.level_first_subdiv[1];
    for (std::uint16_t p = first; p < first + wa->tre.level_subdiv_count[1]; ++p)
    {
        if (mdb_get_rlrec(wa, p, false) != 0)
            return {kept, 1};
        if (!mdb_bbox_in_search_bbox(&wa->subdiv.bbox, &window))
            continue;
        for (std::uint16_t c = wa->subdiv.first_child;; ++c)
        {
            const int status = mdb_get_rlrec(wa, c, false);
            if (status != 0)
                return {kept, status};
            if (mdb_bbox_in_search_bbox(&wa->subdiv.bbox, &window))
                kept.push_back(c);
            if (wa->subdiv.last_child || c == wa->tre.subdiv_count)
                break;
        }
    }
    return {kept, 3};
}

std::pair<std::vector<std::uint16_t>, int> SubdivWalkEnd(MDB_work_area_tag_type* wa,
                                                         const MDB_dbl_bbox_type& window)
{
    wa->search.srch_bbox = window;
    std::vector<std::uint16_t> numbers;
    std::uint16_t n = 0;
    int status = MDB_get_1st_rgn(wa, &n);
    for (; status == 0; status = MDB_get_nxt_rgn(wa, &n))
        numbers.push_back(n);
    return {numbers, status};
}

// A box in 24-bit units.
MDB_bbox_type SubdivBox24(std::int32_t west, std::int32_t south, std::int32_t east,
                          std::int32_t north)
{
    return {north * 256, east * 256, south * 256, west * 256};
}

TEST(Subdivision, WalkPassesOverSubdivisionsOutsideTheWindowAsLoadingEachWould)
{
    // Eighteen parents, so that the top level has runs of its own: 23, 40 and 7 children, then
    // two each.
    std::vector<unsigned> children = {23, 40, 7};
    children.resize(18, 2);
    mdbw::TileValues_t v = SubdivValues(SubdivGrid(children));
    // The last of each level ends its level without a last-child flag (bit 15 of the width).
    v.subdivision_table[17 * 16 + 11] &= 0x7F;
    v.subdivision_table[18 * 16 + 14 * 99 + 11] &= 0x7F;
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    mdbt::OpenedTile_t reference(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    ASSERT_EQ(reference.Open(), 0);
    const MDB_bbox_type none = *MDB_get_invalid_bbox();
    const struct
    {
        const char* name;
        MDB_dbl_bbox_type window;
    } cases[] = {
        {"world", {kSubdivWorld, none}},
        {"one child of the second parent", {SubdivBox24(0x900, -0x300, 0x980, -0x280), none}},
        {"the first parent's west edge", {SubdivBox24(-0x800, -0x800, -0x790, 0x800), none}},
        {"across the first two parents", {SubdivBox24(0x700, -0x800, 0x900, 0x800), none}},
        {"a strip across all", {SubdivBox24(-0x800, -0x10, 0x2800, 0x10), none}},
        {"nothing", {SubdivBox24(0x4000, 0x4000, 0x4100, 0x4100), none}},
        {"a ring in the second parent",
         {SubdivBox24(0x800, -0x800, 0x1800, 0x800), SubdivBox24(0xA00, -0x600, 0x1600, 0x600)}},
    };
    // Twice each: first the runs are boxed on the way, then they are known. Either level's walk
    // ends with the top level's last subdivision loaded, as loading each in turn leaves it.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            tile.Wa()->search.rsltn_level = 0;
            const auto expected = SubdivWalkOneByOne(reference.Wa(), c.window);
            EXPECT_EQ(SubdivWalkEnd(tile.Wa(), c.window), expected);
            EXPECT_EQ(tile.Wa()->tre.subdiv_number, 18);
            std::vector<std::uint16_t> parents;
            for (std::uint16_t p = 1; p <= 18; ++p)
            {
                ASSERT_EQ(mdb_get_rlrec(reference.Wa(), p, false), 0);
                if (mdb_bbox_in_search_bbox(&reference.Wa()->subdiv.bbox, &c.window))
                    parents.push_back(p);
            }
            tile.Wa()->search.rsltn_level = 1;
            EXPECT_EQ(SubdivWalkEnd(tile.Wa(), c.window), std::make_pair(parents, 3));
            EXPECT_EQ(tile.Wa()->tre.subdiv_number, 18);
        }
    tile.Wa()->search.rsltn_level = 0;
    EXPECT_EQ(SubdivWalkEnd(tile.Wa(), {kSubdivWorld, none}).first.size(), 100u);
}

TEST(Subdivision, WalkStopsAtABadRecordOutsideTheWindowAsLoadingEachWould)
{
    // Child 20 of 40 (subdivision 21) cannot be loaded: its data ends where it begins
    // (subdivision 22's offset 0), or its extended-section locations, which loading a record
    // of the detailed level reads when points are refined, end before they begin.
    const mdbw::TileValues_t good = SubdivValues(SubdivGrid({40}));
    mdbw::TileValues_t bad_record = good;
    for (unsigned b = 0; b < 3; ++b)
        bad_record.subdivision_table[16 + 14 * 20 + b] = 0;
    mdbw::TileValues_t bad_locations = good;
    bad_locations.date.year = 2005;
    bad_locations.ext_offsets_flags = 1u << 11 | 1u << 14;
    bad_locations.ext_offsets_rec_size = 4;
    for (std::uint32_t n = 1; n <= 42; ++n)
        bad_locations.ext_offsets =
            mdbw::Concat({bad_locations.ext_offsets, mdbw::Le32(n == 21 ? 1000 : n)});
    // A window over the first row only, and one over the last.
    const MDB_dbl_bbox_type first_row = {SubdivBox24(-0x800, -0x800, 0x800, -0x680),
                                         *MDB_get_invalid_bbox()};
    const MDB_dbl_bbox_type last_row = {SubdivBox24(-0x800, 0x100, 0x800, 0x180),
                                        *MDB_get_invalid_bbox()};
    for (const mdbw::TileValues_t* v : {&bad_record, &bad_locations})
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(*v), false);
        ASSERT_EQ(tile.Open(), 0);
        ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 20, false), 0);
        ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 21, false), 1);
        for (int round = 0; round < 2; ++round)
        {
            const auto walked = SubdivWalkEnd(tile.Wa(), first_row);
            EXPECT_EQ(walked.first, (std::vector<std::uint16_t>{2, 3, 4, 5, 6, 7, 8, 9}));
            EXPECT_EQ(walked.second, 1);
            EXPECT_EQ(SubdivWalkEnd(tile.Wa(), last_row).second, 1);
        }
    }
}

TEST(Subdivision, RecordsUnpackCentreBoxAndSections)
{
    std::vector<mdbw::SubdivSpec_t> s = SubdivTree();
    s[0].half_width = 0; // 0 stands for 0x8000
    // Points and lines only: one pointer.
    s[3].sections[0] = {1, 2, 3, 4, 5, 6, 7, 8};
    s[3].sections[2] = {9, 9, 9};
    mdbt::OpenedTile_t tile(mdbw::MakeTile(SubdivValues(s)), true);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    ASSERT_EQ(mdb_get_rlrec(wa, 1, false), 0);
    EXPECT_EQ(wa->subdiv.bbox.west, -0x100000 - (0x8000 << 10));
    EXPECT_EQ(wa->subdiv.bbox.east, -0x100000 + (0x8000 << 10));
    EXPECT_EQ(wa->subdiv.bbox.north, 0x100000 + (0x400 << 10));
    EXPECT_EQ(wa->subdiv.first_child, 3);

    ASSERT_EQ(mdb_get_rlrec(wa, 4, false), 0);
    EXPECT_EQ(wa->subdiv.level, 0);
    EXPECT_EQ(wa->subdiv.centre.lon, -0x100000);
    EXPECT_EQ(wa->subdiv.first_child, 0);
    EXPECT_EQ(wa->subdiv.rgn_length, 2u + 8 + 3);
    ASSERT_EQ(mdb_get_rrec(wa), 0);
    const MDB_rgn_section_type* sec = wa->subdiv.sections;
    EXPECT_EQ(sec[MDB_SECTION_POINTS].start, 2u);
    EXPECT_EQ(sec[MDB_SECTION_POINTS].length, 8u);
    EXPECT_EQ(sec[MDB_SECTION_SECOND_POINTS].start, 10u);
    EXPECT_EQ(sec[MDB_SECTION_SECOND_POINTS].length, 0u);
    EXPECT_EQ(sec[MDB_SECTION_LINES].start, 10u);
    EXPECT_EQ(sec[MDB_SECTION_LINES].length, 3u);
    EXPECT_EQ(sec[MDB_SECTION_AREAS].length, 0u);

    MDB_bbox_type box = {};
    ASSERT_EQ(MDB_get_rgn_bbox(wa, &box, 2), 0);
    EXPECT_EQ(box.west, 0x100000 - (0x400 << 10));
    EXPECT_EQ(wa->tre.subdiv_number, 2);
    EXPECT_EQ(mdb_get_rlrec(wa, 8, false), 1);
    EXPECT_EQ(mdb_get_rlrec(wa, 0, false), 1);
    EXPECT_EQ(wa->tre.subdiv_number, 0);
}

TEST(Subdivision, MostDetailedLevelUses14ByteRecords)
{
    // 100 subdivisions at the top level, three children (101 to 103) under the first.
    std::vector<mdbw::SubdivSpec_t> s(103);
    for (unsigned i = 0; i < 100; ++i)
        s[i] = {1, 0, static_cast<std::int32_t>(i) * 0x100, 0, 0x40, 0x40, {}, 0};
    for (unsigned i = 0; i < 3; ++i)
        s[100 + i] = {0, 1, 0x10 * static_cast<std::int32_t>(i + 1), 0x20, 0x10, 0x10, {}, 0};
    mdbt::OpenedTile_t tile(mdbw::MakeTile(SubdivValues(s)), false);
    ASSERT_EQ(tile.Open(), 0);
    ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 103, false), 0);
    EXPECT_EQ(tile.Wa()->subdiv.centre.lon, 0x30 << 8);
    EXPECT_EQ(tile.Wa()->subdiv.centre.lat, 0x20 << 8);
    ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 100, false), 0);
    EXPECT_EQ(tile.Wa()->subdiv.centre.lon, 99 * 0x100 << 8);
}

TEST(Subdivision, BadRgnOffsetsAndPointersGiveFailure)
{
    const mdbw::TileValues_t good = SubdivValues(SubdivTree());
    struct Case_t
    {
        const char* name;
        std::uint32_t record_at; // byte of the TRE table to change
        std::uint8_t value;
        std::uint16_t number;
    };
    // Subdivision 4's data starts at offset 8 (record 4 of 16 bytes: 2 × 16 + 14 = 46).
    const Case_t cases[] = {
        {"next offset backwards", 2 * 16 + 2 * 14, 0x00, 4},
        {"data past the RGN area", 2 * 16 + 5 * 14, 0xF0, 7},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        mdbw::TileValues_t v = good;
        v.subdivision_table[c.record_at] = c.value;
        mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
        ASSERT_EQ(tile.Open(), 0);
        EXPECT_EQ(mdb_get_rlrec(tile.Wa(), c.number, false), 1);
        EXPECT_EQ(tile.Wa()->tre.subdiv_number, 0);
    }
    // A section pointer beyond the subdivision's data.
    std::vector<mdbw::SubdivSpec_t> s = SubdivTree();
    s[3].sections[2] = {1, 2};
    mdbw::TileValues_t v = SubdivValues(s);
    v.rgn_data[8] = 0x40; // the pointer of subdivision 4
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 4, false), 0);
    EXPECT_EQ(mdb_get_rrec(tile.Wa()), 1);
}

TEST(Subdivision, ExtendedLocationsAndRegionMasks)
{
    mdbw::TileValues_t v = SubdivValues(SubdivTree());
    v.date.year = 2005;
    // Records for every subdivision and one more: extended points (bit 2), a one-byte region
    // mask (bit 10, width bits 4-5 = 0) and extra section 4 (bit 17). The parents' masks hold
    // their children's.
    v.ext_offsets_flags = 0x4 | 0x400 | 0x20000;
    v.ext_offsets_rec_size = 10;
    const std::uint32_t points[] = {0, 0, 0, 5, 5, 9, 20, 30};
    const std::uint8_t regions[] = {3, 6, 1, 2, 1, 4, 2, 0};
    for (unsigned i = 0; i < 8; ++i)
        v.ext_offsets = mdbw::Concat(
            {v.ext_offsets, mdbw::Le32(points[i]), {regions[i]}, mdbw::Le32(i * 3), {0}});
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    ASSERT_EQ(mdb_get_rlrec(wa, 6, true), 0);
    EXPECT_EQ(wa->subdiv.aux.offset[MDB_AUX_POINTS], 9u);
    EXPECT_EQ(wa->subdiv.aux.length[MDB_AUX_POINTS], 11u);
    EXPECT_EQ(wa->subdiv.aux.region_mask, 4u);
    EXPECT_EQ(wa->subdiv.aux.offset[MDB_AUX_EXTRA4], 15u);
    EXPECT_EQ(wa->subdiv.aux.length[MDB_AUX_EXTRA4], 3u);
    EXPECT_EQ(mdb_get_rlrec(wa, 2, true), 0);
    EXPECT_EQ(wa->subdiv.aux.region_mask, 6u);
    // The walk with a region filter mask keeps subdivisions sharing a bit with it.
    wa->search.srch_bbox.outer = kSubdivWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    ASSERT_EQ(mdb_reset_srch_wa(wa), 0);
    wa->search.region_mask = 1;
    std::vector<std::uint16_t> numbers;
    while (mdb_get_nxt_rgn(wa, 0) == 0)
        numbers.push_back(wa->tre.subdiv_number);
    EXPECT_EQ(numbers, (std::vector<std::uint16_t>{3, 5}));
}

TEST(Subdivision, IndexFieldSizes)
{
    const std::pair<std::uint32_t, std::uint8_t> cases[] = {
        {0, 0}, {1, 1}, {256, 1}, {257, 2}, {65536, 2}, {65537, 3}, {0x1000001, 4}};
    for (const auto& [count, bytes] : cases)
        EXPECT_EQ(mdb_get_ndx_fld_sz(count), bytes) << count;
}
// What a subdivision's records decode to, read through the walk's own loaders.
struct SubdivDecoded_t
{
    std::uint16_t number;
    MDB_bbox_type bbox;
    std::uint32_t points_start, points_length, aux_points_length, region_mask;

    bool operator==(const SubdivDecoded_t& o) const
    {
        return number == o.number && bbox.north == o.bbox.north && bbox.south == o.bbox.south &&
               bbox.east == o.bbox.east && bbox.west == o.bbox.west &&
               points_start == o.points_start && points_length == o.points_length &&
               aux_points_length == o.aux_points_length && region_mask == o.region_mask;
    }
};

std::vector<SubdivDecoded_t> SubdivLoadAll(mdbt::OpenedTile_t& tile, bool with_locations,
                                           std::uint64_t* reads)
{
    MDB_work_area_tag_type* wa = tile.Wa();
    const std::uint64_t before = tile.Host().Reads();
    std::vector<SubdivDecoded_t> all;
    for (std::uint16_t n = 1; n <= wa->tre.subdiv_count; ++n)
    {
        EXPECT_EQ(mdb_get_rlrec(wa, n, with_locations), 0) << n;
        EXPECT_EQ(mdb_get_rrec(wa), 0) << n;
        const MDB_subdiv_type& sd = wa->subdiv;
        all.push_back({n, sd.bbox, sd.sections[MDB_SECTION_POINTS].start,
                       sd.sections[MDB_SECTION_POINTS].length, sd.aux.length[MDB_AUX_POINTS],
                       sd.aux.region_mask});
    }
    *reads = tile.Host().Reads() - before;
    return all;
}

TEST(Subdivision, LoadedAgainFromTheCacheAsDecodedWithoutReading)
{
    // Extended points and region masks (as above), so that records, sections and locations all
    // come from the cache the second time.
    mdbw::TileValues_t v = SubdivValues(SubdivTree());
    v.date.year = 2005;
    v.ext_offsets_flags = 0x4 | 0x400;
    v.ext_offsets_rec_size = 5;
    const std::uint32_t points[] = {0, 0, 0, 5, 5, 9, 20, 30};
    for (unsigned i = 0; i < 8; ++i)
        v.ext_offsets = mdbw::Concat(
            {v.ext_offsets, mdbw::Le32(points[i]), {static_cast<std::uint8_t>(i + 1)}});
    mdbt::OpenedTile_t tile(mdbw::MakeTile(v), false);
    ASSERT_EQ(tile.Open(), 0);
    std::uint64_t first_reads = 0, again_reads = 0;
    const auto first = SubdivLoadAll(tile, true, &first_reads);
    EXPECT_GT(first_reads, 0u);
    EXPECT_EQ(SubdivLoadAll(tile, true, &again_reads), first);
    EXPECT_EQ(again_reads, 0u);
    EXPECT_EQ(first[5].aux_points_length, 11u);
    // Loaded without its locations, a record keeps none of those loaded before it.
    ASSERT_EQ(mdb_get_rlrec(tile.Wa(), 6, false), 0);
    EXPECT_EQ(tile.Wa()->subdiv.aux.loaded, 0);
    EXPECT_EQ(tile.Wa()->subdiv.aux.length[MDB_AUX_POINTS], 0u);
    EXPECT_EQ(tile.Wa()->subdiv.aux.region_mask, 0u);
}

TEST(Subdivision, CacheHoldsNoMoreSubdivisionsThanItsSlots)
{
    // One parent over more children than the cache has slots.
    const std::uint32_t children = gcMdbSubdivCacheSlots + 8;
    std::vector<mdbw::SubdivSpec_t> s(1 + children);
    s[0] = {1, 0, 0, 0, 0x7000, 0x400, {}, 0};
    for (std::uint32_t i = 0; i < children; ++i)
    {
        s[1 + i] = {0, 1, -0x1B000 + static_cast<std::int32_t>(i) * 0x100, 0, 0x80, 0x80, {}, 0};
        s[1 + i].sections[0] = mdbw::PointRecord(1, 0, 0, 0);
    }
    mdbt::OpenedTile_t tile(mdbw::MakeTile(SubdivValues(s)), false);
    ASSERT_EQ(tile.Open(), 0);
    std::uint64_t first_reads = 0, again_reads = 0;
    const auto first = SubdivLoadAll(tile, false, &first_reads);
    // One read a record; the second round reads again only the subdivisions that share a slot
    // (1 to 9 with the nine past the slots), each pushing out the other.
    EXPECT_EQ(first_reads, children + 1);
    EXPECT_EQ(SubdivLoadAll(tile, false, &again_reads), first);
    EXPECT_EQ(again_reads, 2 * (children + 1 - gcMdbSubdivCacheSlots));
}
} // namespace
