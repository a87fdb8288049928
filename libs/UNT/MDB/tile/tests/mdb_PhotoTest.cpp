#include "UNT/MDB/tile/mdb_Photo.h"

#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Photo.h"
#include "mdb_LabelTile.h"

#include <gtest/gtest.h>

namespace
{
mdbw::Tile_t PhotoTestTile(const std::vector<mdbw::PhotoRecord_t>& records, std::uint32_t flags)
{
    return mdbt::LabelTile(
        mdbw::LabelArea_t(), 9, 1252,
        [&](mdbw::Tile_t& t)
        { mdbw::PutPhotos(t.Get("LBL"), mdbw::Bytes_t(40, 0x77), records, flags); });
}
} // namespace

TEST(Photos, RangesFromOffsetsOnOneBasis)
{
    // Photos at 0, 10 and 25 of 40 bytes; the data base lies well inside the file.
    mdbt::OpenedTile_t tile(PhotoTestTile({{0, 4, -1}, {10, 12, 3}, {25, 30, 2}}, 3), false);
    ASSERT_EQ(tile.Open(), 0);
    const std::int32_t base = static_cast<std::int32_t>(tile.Wa()->lbl.photo_words[1]);
    ASSERT_GT(base, 0);
    struct Case_t
    {
        std::uint32_t index;
        MDB_photo_info_type info;
    } cases[] = {
        {0, {base, 4, base + 4, 6, 0xFFFFFFFF}},
        // A link equal to the record count.
        {1, {base + 10, 2, base + 12, 13, 3}},
        // The last photo runs to the data end.
        {2, {base + 25, 5, base + 30, 10, 2}},
    };
    for (const Case_t& c : cases)
    {
        MDB_photo_info_type info;
        ASSERT_EQ(MDB_get_photo_info(tile.Wa(), c.index, &info), 0) << c.index;
        EXPECT_EQ(info.data_offset, c.info.data_offset);
        EXPECT_EQ(info.data_size, c.info.data_size);
        EXPECT_EQ(info.second_offset, c.info.second_offset);
        EXPECT_EQ(info.second_size, c.info.second_size);
        EXPECT_EQ(info.link, c.info.link);
    }
    MDB_photo_info_type info;
    EXPECT_EQ(MDB_get_photo_info(tile.Wa(), 3, &info), 1);
    MDB_photo_ndx_rec_type record;
    EXPECT_EQ(get_photo_ndx_rec(tile.Wa(), 0, &record), 1);
    ASSERT_EQ(get_photo_ndx_rec(tile.Wa(), 1, &record), 0);
    EXPECT_EQ(record.link, -1);
}

TEST(Photos, WithoutSecondPartsAndBadRecords)
{
    struct Case_t
    {
        std::vector<mdbw::PhotoRecord_t> records;
        std::uint32_t flags;
        std::uint32_t index;
        int status;
        std::int32_t size;
    } cases[] = {
        {{{0}, {15}}, 0, 0, 0, 15},
        {{{0}, {15}}, 0, 1, 0, 25},
        // A link above the count.
        {{{0, 0, 3}, {15, 0, 1}}, 2, 0, 1, 0},
        // A next photo that starts before this one.
        {{{20}, {10}}, 0, 0, 1, 0},
        // A photo past the data end.
        {{{0}, {50}}, 0, 1, 1, 0},
        {{{0}, {50}}, 0, 0, 1, 0},
    };
    for (const Case_t& c : cases)
    {
        mdbt::OpenedTile_t tile(PhotoTestTile(c.records, c.flags), false);
        ASSERT_EQ(tile.Open(), 0);
        MDB_photo_info_type info;
        EXPECT_EQ(MDB_get_photo_info(tile.Wa(), c.index, &info), c.status) << c.index;
        if (c.status == 0)
        {
            EXPECT_EQ(info.data_size, c.size);
            EXPECT_EQ(info.second_size, 0);
        }
    }
}

// A photo table whose offset lies near 4 GiB (as a damaged header gives it): its records lie
// beyond any map file, never at an offset wrapped into the file (0 for the second record) or
// read at the file's position (a negative 32-bit offset for the first).
TEST(Photos, ATableNearFourGibibytesIsNotReadInsideTheFile)
{
    mdbt::OpenedTile_t tile(PhotoTestTile({{0}, {15}}, 0), false);
    ASSERT_EQ(tile.Open(), 0);
    MDB_photo_ndx_rec_type record;
    ASSERT_EQ(get_photo_ndx_rec(tile.Wa(), 2, &record), 0);
    tile.Wa()->lbl.photo_tbl.offset = 0xFFFFFFFCu;
    for (const std::uint32_t number : {1u, 2u})
        EXPECT_EQ(get_photo_ndx_rec(tile.Wa(), number, &record), 1) << number;
}
