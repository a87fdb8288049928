// Time-zone maps: the record offset that a zone area's extra data holds, checked against the
// LBL time-zone section, and the section itself.
#include "UNT/MDB/tile/mdb_TimeZone.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/tests/mdb_OpenedTile.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "mapwriter/mdbw_TimeZone.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace
{
constexpr MDB_bbox_type kTzWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

struct TzAreaRow_t
{
    int type;
    int status;
    std::uint32_t offset;
    bool operator==(const TzAreaRow_t&) const = default;
};

// The type, record-offset status and offset of every area of the map.
std::vector<TzAreaRow_t> TzAreaRows(MDB_work_area_tag_type* wa)
{
    wa->search.srch_bbox.outer = kTzWorld;
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    std::vector<TzAreaRow_t> rows;
    mdb_ual_type_tag a = {};
    MDB_init_area(&a, 0);
    int status = MDB_get_1st_area(wa, &a, 100, nullptr);
    for (; status == 0; status = MDB_get_nxt_area(wa, &a, 100, nullptr))
    {
        std::uint32_t offset = 0xEEEE;
        const int found = MDB_get_tz_rec_offset(wa, &a, &offset);
        rows.push_back({a.type, found, offset});
    }
    EXPECT_EQ(status, 3);
    mdb_free_ual(&a);
    return rows;
}
} // namespace

TEST(TimeZone, ZoneAreasPointIntoTheSectionInTheMapsOffsetWidth)
{
    const mdbw::Bytes_t section = mdbw::Concat(
        {mdbw::TimeZoneRecord(-300), mdbw::TimeZoneRecord(60), mdbw::Bytes_t(0x120, 0)});
    struct Case_t
    {
        unsigned width;
        std::vector<TzAreaRow_t> rows;
    };
    // Records at 0 and 2, an area without extra data, and offsets at and past the section's
    // end. Offsets wider than 2 bytes are not read.
    const std::uint32_t length = static_cast<std::uint32_t>(section.size());
    const Case_t cases[] = {
        {1, {{0x8D, 0, 0}, {0x8D, 0, 2}, {0x8D, 1, 0xEEEE}, {0x8D, 0, 0x7F}, {0x8D, 0, 0xFF}}},
        {2, {{0x8D, 0, 0}, {0x8D, 0, 2}, {0x8D, 1, 0xEEEE}, {0x8D, 1, 0xEEEE}, {0x8D, 0, 0x100}}},
        {3,
         {{0x8D, 1, 0xEEEE},
          {0x8D, 1, 0xEEEE},
          {0x8D, 1, 0xEEEE},
          {0x8D, 1, 0xEEEE},
          {0x8D, 1, 0xEEEE}}},
    };
    for (const Case_t& c : cases)
    {
        mdbw::TimeZoneMap_t map;
        map.offset_width = c.width;
        map.section = section;
        map.areas = {{0, 0, 0x100, 0},
                     {0x100, 0, 0x100, 2},
                     {0x200, 0, 0x100, {}},
                     {0x300, 0, 0x100, c.width == 1 ? 0x7Fu : length},
                     {0x400, 0, 0x100, c.width == 1 ? 0xFFu : 0x100u}};
        mdbt::OpenedTile_t tile(mdbw::TimeZoneTile(map), c.width == 2);
        ASSERT_EQ(tile.Open(), 0) << c.width;
        EXPECT_EQ(TzAreaRows(tile.Wa()), c.rows) << c.width;
    }
}

TEST(TimeZone, TheSectionIsReadWholeIntoABufferLargeEnough)
{
    mdbw::TimeZoneMap_t map;
    map.section = mdbw::Concat({mdbw::TimeZoneRecord(330), mdbw::TimeZoneRecord(-60)});
    map.section_flags = 1;
    mdbw::TimeZoneMap_t none;
    none.areas = {{0, 0, 0x100, 0}};
    mdbt::OpenedTile_t tile(mdbw::TimeZoneTile(map), true);
    mdbt::OpenedTile_t without(mdbw::TimeZoneTile(none), false);
    ASSERT_EQ(tile.Open(), 0);
    ASSERT_EQ(without.Open(), 0);

    const MDB_tbl_desc_type& tz = tile.Wa()->lbl.tz_tbl;
    EXPECT_EQ(tz.size, map.section.size());
    EXPECT_EQ(tz.flags, 1u);
    std::vector<std::uint8_t> bytes(tz.size + 1, 0xAA);
    EXPECT_EQ(MDB_read_tz_section(tile.Wa(), bytes.data(), tz.size - 1), 1);
    ASSERT_EQ(MDB_read_tz_section(tile.Wa(), bytes.data(), tz.size + 1), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), map.section);
    EXPECT_EQ(bytes.back(), 0xAA);
    // A map without the section has nothing to read, and its areas point nowhere.
    EXPECT_EQ(MDB_read_tz_section(without.Wa(), bytes.data(), 100), 3);
    EXPECT_EQ(TzAreaRows(without.Wa()), (std::vector<TzAreaRow_t>{{0x8D, 1, 0xEEEE}}));
}
