// The entry points of a map's points, and the street address reordered for maps that write the
// house number after the street.
#include "MPL/core/mpl_EntryPoint.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "UNT/MDB/tile/mdb_Points.h"

#include "mapwriter/mdbw_EntryPoint.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_PointInfo.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
TEST(EntryPoint, NumberAfterStreet)
{
    struct Case_t
    {
        const char* text;
        std::size_t number, suffix, street;
        const char* reordered;
    };
    const Case_t cases[] = {
        {"12 Main St", 2, 0, 7, "Main St 12"},
        {"12 Main St Apt 4", 2, 5, 7, "Main St 12 Apt 4"},
        // Without a suffix length the new text is written over the start: the rest stays.
        {"12 Main St Apt 4", 2, 0, 7, "Main St 12 Apt 4"},
        {"12 Main St", 0, 0, 7, "12 Main St"},
        {"12 Main St", 2, 0, 0, "12 Main St"},
        // Lengths the text does not hold never read past it.
        {"12 Main St", 2, 0, 200, "Main St 12"},
        {"12 Main St Apt 4", 2, 90, 200, "Main St Apt 4 12"},
        {"12", 2, 0, 5, "12"},
        {"12 Main", 40, 0, 5, "12 Main"},
        {"", 3, 1, 4, ""},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(mpl::NumberAfterStreet(c.text, c.number, c.suffix, c.street), c.reordered)
            << c.text;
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

namespace
{
// A map whose one point of interest has the house number (a label's text), the street MAIN ST,
// the phone 5551234 and an entry point at (10, 20) in 24-bit units; props go to the map's
// header (bit 2: the number follows the street, bit 3: the postal code comes first).
struct ExtendedPointFolder_t
{
    ExtendedPointFolder_t(const std::string& house, std::uint32_t props)
    {
        mdbw::LabelArea_t area;
        const std::uint32_t street = area.Add(mdbw::EightBitLabel("MAIN ST"));
        const std::uint32_t number = area.Add(mdbw::EightBitLabel(house));
        mdbw::EntryBlock_t block;
        block.entries.resize(1);
        block.entries[0].lon = 10;
        block.entries[0].lat = 20;
        const mdbw::Bytes_t entries = mdbw::EntryBlocks({block}, 0);
        mdbw::TileValues_t v;
        v.props = props;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        // House number, street, phone and the entry points as the second block.
        const std::vector<std::uint32_t> records = mdbw::PutPinfoTable(
            tile.Get("LBL"),
            {mdbw::PinfoRecord(street, {},
                               {mdbw::BcdPlusLabel(number),
                                mdbw::LeN(street, 3),
                                mdbw::BcdPlus("5551234"),
                                mdbw::VarSize(static_cast<std::uint32_t>(entries.size())),
                                {mdbw::EntryBlockFlags(block, false)},
                                entries})},
            0, 0x113);
        mdbw::PutLabelArea(tile.Get("LBL"), area, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
        MDB_init_pnt(&poi.main, 0x10001);
        poi.main.type = 0x2A;
        poi.main.info_offset = static_cast<std::int32_t>(records[0]);
    }
    mpl::Map_t Open() const { return mpl::Map_t(1, mplt::Database(folder), L"12345678", L""); }
    tst::ScratchFolder_t folder;
    mpl::Point_t poi;
};

TEST(EntryPoint, ExtendedInfoInTheMapsAddressFormat)
{
    struct Case_t
    {
        std::string house;
        std::uint32_t props;
        const char* address;
        // Title-cased by LocationInfo.
        const wchar_t* street;
        const wchar_t* made;
    };
    const Case_t cases[] = {
        {"12", 0, "12 MAIN ST", L"12 Main St", L"7 MAIN ST"},
        {"12", 4, "MAIN ST 12", L"Main St 12", L"MAIN ST 7"},
        // The unit part stays behind the number.
        {"12-3B", 4, "MAIN ST 12 DEPT B", L"Main St 12 Dept B", L"MAIN ST 7"},
        {"12-3B", 8, "12 MAIN ST DEPT B", L"12 Main St Dept B", L"7 MAIN ST"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.address);
        const ExtendedPointFolder_t f(c.house, c.props);
        const mpl::Map_t map = f.Open();
        EXPECT_EQ(map.AddrNumberIsAfterStreet(), (c.props & 4) != 0);
        EXPECT_EQ(map.PostalCodeIsBeforeCity(), (c.props & 8) != 0);
        EXPECT_EQ(map.MakeAddress(7, 0, L"MAIN ST"), c.made);
        // In the map's code page when asked; else in system text.
        MDB_upinfo_tag_type info = map.ExtendedPoint(f.poi, 0x800000);
        EXPECT_EQ(std::string(info.address, strnlen(info.address, sizeof info.address)), c.address);
        info = map.ExtendedPoint(f.poi, 4);
        const std::string address = c.address;
        EXPECT_EQ(mpl::SystemText(info.address, sizeof info.address),
                  std::wstring(address.begin(), address.end()));
        // As the callers ask for it (the engine title-cases the street label).
        info = map.ExtendedPoint(f.poi, 0x804);
        std::wstring street, city = L"c", state = L"s", postalCode = L"p", country = L"x", phone;
        map.LocationInfo(info, street, city, state, postalCode, country, phone);
        EXPECT_EQ(street, c.street);
        EXPECT_EQ(phone, L"5551234");
        EXPECT_EQ(city + state + postalCode + country, L"cspx");

        const std::vector<mpl::EntryPoint_t> entries = map.GetEntryPoints(f.poi);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].position.Lat().Value(), 20 * 256);
        EXPECT_EQ(entries[0].position.Lon().Value(), 10 * 256);
        EXPECT_EQ(entries[0].reference, 0u);
    }
    // A point whose record the map lacks: the engine's failure, with the point named.
    ExtendedPointFolder_t f("12", 0);
    const mpl::Map_t map = f.Open();
    mpl::Point_t lost = f.poi;
    lost.main.info_offset = 0x100000;
    try
    {
        (void)map.ExtendedPoint(lost, 0x804);
        ADD_FAILURE() << "no exception";
    }
    catch (const mpl::MdbException_t& e)
    {
        const std::string what = e.what();
        EXPECT_NE(what.find("Error getting extended point info."), std::string::npos) << what;
        EXPECT_NE(what.find("ExtId: 1048576 Opts: 2052"), std::string::npos) << what;
    }
}
} // namespace
