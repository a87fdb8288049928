// The entry points of a map's points, and the street address reordered for maps that write the
// house number after the street.
#include "MPL/mpl_EntryPoint.h"

#include "MPL/mpl_Map.h"
#include "mpl_TestMaps.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <gtest/gtest.h>

namespace
{
TEST(EntryPoint, NumberAfterStreet)
{
    struct Case_t
    {
        const char* text;
        std::size_t number, street;
        const char* reordered;
    };
    const Case_t cases[] = {
        {"12 Main St", 2, 7, "Main St 12"},
        {"12 Main St Apt 4", 2, 7, "Main St 12 Apt 4"},
        {"12 Main St", 0, 7, "12 Main St"},
        {"12 Main St", 2, 0, "12 Main St"},
        // Lengths the text does not hold never read past it.
        {"12 Main St", 2, 200, "Main St 12"},
        {"12", 2, 5, "12"},
        {"12 Main", 40, 5, "12 Main"},
        {"", 3, 4, ""},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(mpl::NumberAfterStreet(c.text, c.number, c.street), c.reordered) << c.text;
}
} // namespace

namespace
{
TEST(EntryPoint, PointWithoutExtendedInfoHasNone)
{
    tst::ScratchFolder_t folder;
    mdbw::LabelArea_t area;
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1080;
    c.points = {{0x2A, area.Add(mdbw::EightBitLabel("OAK")), 0x1010, 0x1090}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
    mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
    const mpl::Map_t map(1, mplt::Database(folder), L"12345678", L"");
    const mpl::Point_t point = map.Point(0x20001);
    ASSERT_EQ(point.main.info_offset, -1);
    EXPECT_TRUE(map.GetEntryPoints(point).empty());
    EXPECT_FALSE(map.AddrNumberIsAfterStreet());
}
} // namespace
