/*
 * Builds small tiles from a chosen list of point types and checks which records the point-type
 * index hands back. PtiRanges drains the range iterator directly, two tests reach the index
 * through the MDB_get_1st_pnt and MDB_get_nxt_pnt walk, and others ask for the types in a box. A
 * record's place in the list shows in its id: 2 in the upper 16 bits and a one-based index below,
 * so the fifth type listed is 0x20005. The iterator answers 0 for a range, 3 at the end and 1 for
 * a refusal.
 */
#include "UNT/MDB/tile/mdb_FeatureTypesIndex.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/core/tests/mdb_ReadsPastEnd.h"

#include "mapwriter/mdbw_FeatureTypes.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Calls the iterator until it reports 3 and collects the first id of each range. The position
// between calls lives in sws, so sws is reset once before the loop, while first, last and offset
// start afresh for every call.
std::vector<std::uint32_t> PtiRanges(MDB_work_area_tag_type* wa, const mpl::Filter_t& filter)
{
    MDB_pti_sws_type sws;
    mdb_pti_reset_sws(&sws);
    std::vector<std::uint32_t> firsts;
    for (;;)
    {
        std::uint32_t first = 2u << 16;
        std::uint32_t last = 0;
        std::uint32_t offset = 0;
        const int status = mdb_pti_get_next_point_range(wa, &filter, &sws, &first, &last, &offset);
        if (status != 0)
        {
            EXPECT_EQ(status, 3);
            return firsts;
        }
        // Each range is expected to hold one record of 8 bytes, so 0x20005 must come with offset 8
        // * (5 - 1) = 32.
        EXPECT_EQ(last, first);
        EXPECT_EQ(offset, 8 * ((first & 0xFFF) - 1));
        firsts.push_back(first);
    }
}

TEST(FeatureTypesIndex, NineRecordsAreScannedTenAreSearched)
{
    // Type 9 stands first, out of order: the scan finds it, the binary search does not.
    mpl::Filter_t filter(mpl::Filter_t::Inclusive);
    filter.insert(9);
    filter.insert(4);
    {
        mdbt::OpenedTile_t tile(mdbw::MakeTile(mdbw::PtiTileValues({9, 1, 2, 3, 4, 5, 6, 7, 8})),
                                false);
        ASSERT_EQ(tile.Open(), 0);
        ASSERT_TRUE(mdb_pti_exists(tile.Wa()));
        EXPECT_EQ(PtiRanges(tile.Wa(), filter), (std::vector<std::uint32_t>{0x20001, 0x20005}));
    }
    {
        mdbt::OpenedTile_t tile(
            mdbw::MakeTile(mdbw::PtiTileValues({9, 1, 2, 3, 4, 5, 6, 7, 8, 10})), false);
        ASSERT_EQ(tile.Open(), 0);
        EXPECT_EQ(PtiRanges(tile.Wa(), filter), (std::vector<std::uint32_t>{0x20005}));
        // An exclusive filter scans.
        mpl::Filter_t exclusive(mpl::Filter_t::Exclusive);
        exclusive.insert(1);
        // Ten records less the one of type 1 leave nine. The empty inclusive filter below lets
        // nothing through.
        EXPECT_EQ(PtiRanges(tile.Wa(), exclusive).size(), 9u);
        EXPECT_TRUE(PtiRanges(tile.Wa(), mpl::Filter_t(mpl::Filter_t::Inclusive)).empty());
    }
}

TEST(FeatureTypesIndex, IndexModeWalkFindsWhatTheFullWalkFinds)
{
    mdbt::OpenedTile_t tile(
        mdbw::MakeTile(mdbw::PtiTileValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    wa->point_filter.make_inclusive();
    wa->point_filter.insert(3);
    wa->point_filter.insert(11);
    std::vector<std::uint32_t> walks[2];
    // The same walk runs with threshold 0 and then 5, filling walks[0] and walks[1]. Types equal
    // record numbers here, so the filter's 3 and 11 must give 0x20003 and 0x2000B both times.
    for (const std::uint16_t threshold : {0, 5})
    {
        wa->search.index_threshold = threshold;
        MDB_upnt_type p;
        for (int status = MDB_get_1st_pnt(wa, &p, nullptr); status == 0;
             status = MDB_get_nxt_pnt(wa, &p, nullptr))
            walks[threshold != 0].push_back(p.id);
    }
    EXPECT_EQ(walks[0], (std::vector<std::uint32_t>{0x20003, 0x2000B}));
    EXPECT_EQ(walks[1], walks[0]);
}

TEST(FeatureTypesIndex, TypesInABox)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(mdbw::PtiTileValues({4, 2, 2, 7})), false);
    ASSERT_EQ(tile.Open(), 0);
    // The list comes in holding type 3 already. The call has to merge into it in ascending order
    // and name type 2 once although two records have it, which gives 2, 3, 4.
    std::uint16_t types[4] = {3};
    std::uint32_t masks[4] = {1};
    std::uint16_t count = 1;
    const MDB_bbox_type box = {0x10000, 0x10000, -0x10000, -0x10000};
    MDB_bbox_type out = {};
    ASSERT_EQ(MDB_pti_get_types_in_bbox(tile.Wa(), types, masks, 3, &count, &box, &out), 0);
    EXPECT_EQ(std::vector<std::uint16_t>(types, types + count),
              (std::vector<std::uint16_t>{2, 3, 4}));
    EXPECT_EQ(masks[0], 1u);
    EXPECT_EQ(out.north, 0x400 << 8);
}

TEST(FeatureTypesIndex, IndexModePassesOverExtendedRuns)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(mdbw::PtiTileValues({0x10, 0x110, 0x11})), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    wa->point_filter.insert(0x20); // exclusive: the index is scanned
    wa->search.index_threshold = 5;
    std::vector<std::uint32_t> ids;
    MDB_upnt_type p;
    for (int status = MDB_get_1st_pnt(wa, &p, nullptr); status == 0;
         status = MDB_get_nxt_pnt(wa, &p, nullptr))
        ids.push_back(p.id);
    // Record 2 has type 0x110, which the filter on 0x20 does not exclude, yet it must be missing.
    // The walk has to step over it and go on to record 3, not end there.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{0x20001, 0x20003}));
}
// A subdivision whose records would run past the end of the RGN file (the next subdivision's
// first record far beyond it) is refused before any record is read: by the scan, the search
// and the types in a box.
TEST(FeatureTypesIndex, RecordsPastTheEndOfTheFileAreRefusedUnread)
{
    mdbt::OpenedTile_t tile(mdbw::MakeTile(mdbw::PtiTileValues({1, 2, 3}, 0xFFFFFF)), false);
    ASSERT_EQ(tile.Open(), 0);
    // Declared ahead of both filter runs and the box query, so the single check of Reads() at the
    // end covers all of them.
    const mdbt::ReadsPastEnd_t past;
    mpl::Filter_t exclusive(mpl::Filter_t::Exclusive);
    mpl::Filter_t inclusive(mpl::Filter_t::Inclusive);
    inclusive.insert(2);
    for (const mpl::Filter_t* filter : {&exclusive, &inclusive})
    {
        MDB_pti_sws_type sws;
        mdb_pti_reset_sws(&sws);
        std::uint32_t first = 2u << 16;
        std::uint32_t last = 0;
        std::uint32_t offset = 0;
        EXPECT_EQ(mdb_pti_get_next_point_range(tile.Wa(), filter, &sws, &first, &last, &offset), 1)
            << filter->exclusive();
    }
    std::uint16_t types[4] = {};
    std::uint32_t masks[4] = {};
    std::uint16_t count = 0;
    const MDB_bbox_type box = {0x10000, 0x10000, -0x10000, -0x10000};
    MDB_bbox_type out = {};
    EXPECT_EQ(MDB_pti_get_types_in_bbox(tile.Wa(), types, masks, 4, &count, &box, &out), 1);
    EXPECT_EQ(past.Reads(), 0u);
}
} // namespace
