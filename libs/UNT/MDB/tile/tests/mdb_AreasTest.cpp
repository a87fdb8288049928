/*
 * Builds a small tile with polygons in two of its subdivisions and reads them back by walking and
 * by id, from separate files and from an OMP container. An id carries the subdivision above bit 15
 * and a number counted from 1 below it, so 0x20002 is the second polygon of subdivision 2. The
 * search box, filter and single subdivision are set on the work area before a walk starts, since
 * the walk takes them from there.
 */
#include "UNT/MDB/tile/mdb_Areas.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

namespace
{
// The whole globe in semicircles, where 2^30 is 90 degrees. 180 degrees would be 2^31, which does
// not fit, so the east edge stops one unit short.
constexpr MDB_bbox_type kAreasWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

// Subdivision 2 holds two polygons (the first with type byte 0x85: type 5, a 2-byte length);
// subdivision 3 holds lines and no polygon section; subdivision 4 one polygon.
mdbw::TileValues_t AreasValues()
{
    // Element i describes subdivision i + 1, so the polygons put into s[1] come back with ids that
    // start at 0x20001.
    std::vector<mdbw::SubdivSpec_t> s(4);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, -0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[2] = {0, 1, 0x800, 0x1000, 0x400, 0x400, {}, 0};
    s[3] = {0, 1, 0x800, 0x1400, 0x400, 0x400, {}, 0};
    // The label 0xC00033 has bits 22 and 23 set on purpose: the walk must report 0x33.
    s[1].sections[3] = mdbw::Concat({
        mdbw::ShapeRecord(0x05, 0xC00033, 0, 0, mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}}),
                          true),
        mdbw::ShapeRecord(0x4C, 0x000044, 0x10, 0x10, mdbw::EncodeDeltas({{1, 1}, {1, -1}})),
    });
    s[2].sections[2] = mdbw::ShapeRecord(0x05, 1, 0, 0, mdbw::EncodeDeltas({{1, 0}}));
    s[3].sections[3] = mdbw::ShapeRecord(0x4C, 2, 0, 0, mdbw::EncodeDeltas({{1, 1}, {1, -1}}));
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {5, 0, 0, 0x4C, 0, 0};
    return v;
}

using AreasRow_t = std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t>;

// One record serves the whole walk, because the next call continues from the id left in it; its
// point list is freed once after the loop. The last status goes to the caller, who can then tell
// the normal end, 3, from a failure.
std::vector<AreasRow_t> AreasWalk(MDB_work_area_tag_type* wa, int* end_status)
{
    std::vector<AreasRow_t> rows;
    mdb_ual_type_tag a = {};
    MDB_init_area(&a, 0);
    int status = MDB_get_1st_area(wa, &a, 100, nullptr);
    for (; status == 0; status = MDB_get_nxt_area(wa, &a, 100, nullptr))
        rows.emplace_back(a.id, a.type, a.label, a.points.count);
    *end_status = status;
    mdb_free_ual(&a);
    return rows;
}

TEST(Areas, WalkAndByIdAgreeFromSeparateFilesAndOmp)
{
    const mdbw::Tile_t t = mdbw::MakeTile(AreasValues());
    std::vector<AreasRow_t> walks[2];
    for (const bool omp : {false, true})
    {
        mdbt::OpenedTile_t tile(t, omp);
        ASSERT_EQ(tile.Open(), 0);
        MDB_work_area_tag_type* wa = tile.Wa();
        wa->search.srch_bbox.outer = kAreasWorld;
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
        int end = 0;
        walks[omp] = AreasWalk(wa, &end);
        EXPECT_EQ(end, 3);
        mdb_ual_type_tag a = {};
        // Reading by id runs backwards, so no read can succeed merely because the position left by
        // the previous one already fits.
        for (auto it = walks[omp].rbegin(); it != walks[omp].rend(); ++it)
        {
            MDB_init_area(&a, std::get<0>(*it));
            ASSERT_EQ(MDB_get_area(wa, &a, 100, nullptr), 0);
            EXPECT_EQ(AreasRow_t(a.id, a.type, a.label, a.points.count), *it);
        }
        // An area past the section and an extended area are not there.
        for (const std::uint32_t id : {0x20003u, 0x28001u})
        {
            MDB_init_area(&a, id);
            EXPECT_EQ(MDB_get_area(wa, &a, 100, nullptr), 3);
        }
        mdb_free_ual(&a);
    }
    EXPECT_EQ(walks[0], walks[1]);
    // Bits 22 and 23 of a polygon's label field are dropped; 7-bit types.
    const std::vector<AreasRow_t> expected = {
        {0x20001, 5, 0x33, 4}, {0x20002, 0x4C, 0x44, 3}, {0x40001, 0x4C, 2, 3}};
    EXPECT_EQ(walks[0], expected);
}

TEST(Areas, SevenBitTypesFilterAndSingleSubdivision)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(AreasValues()), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = kAreasWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    // Of the three polygons, the type 5 one comes first and is rejected; the walk must go on past
    // it and still reach the one in subdivision 4.
    wa->area_filter.make_inclusive();
    wa->area_filter.insert(0x4C);
    int end = 0;
    std::vector<AreasRow_t> rows = AreasWalk(wa, &end);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::get<0>(rows[0]), 0x20002u);
    // An empty exclusive filter rejects nothing, so the empty result below comes from the chosen
    // subdivision and not from the filter.
    wa->area_filter.clear();
    wa->area_filter.make_exclusive();
    // A subdivision without a polygon section yields nothing, and ends with 3.
    wa->search.single_subdiv = 3;
    EXPECT_TRUE(AreasWalk(wa, &end).empty());
    EXPECT_EQ(end, 3);
}
} // namespace
