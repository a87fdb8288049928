// Navaids of chart points read from a map's local fields, and junction-view files of families.
#include "MPL/map/mpl_Navaid.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_JunctionView.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/map/mpl_Map.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A navaid field: flags word (bit 0: a colour byte follows; lights counted from bit 6), the
// colour byte, then each light with its size.
mdbw::Bytes_t NavaidField(std::uint8_t colour, const std::vector<mdbw::Bytes_t>& lights)
{
    // The shift binds tighter than the or: with two lights the word is 1 | 2 << 6, that is 129.
    // Bit 0 is always set because the colour byte always follows.
    mdbw::Bytes_t data =
        mdbw::Concat({mdbw::Le32(1 | static_cast<std::uint32_t>(lights.size()) << 6), {colour}});
    for (const mdbw::Bytes_t& light : lights)
        data = mdbw::Concat({data, mdbw::VarSize(static_cast<std::uint32_t>(light.size())), light});
    // The outer size covers the flags word, the colour and all the lights with their own sizes,
    // but not itself.
    return mdbw::Concat({mdbw::VarSize(static_cast<std::uint32_t>(data.size())), data});
}

// The fields at the end of a map's RGN data, and the points that refer to them.
struct NavaidMap_t
{
    // Writes a map with the fields joined in its RGN data, opens it, and then works out where each
    // field landed, so that points[i] refers to fields[i].
    explicit NavaidMap_t(const std::vector<mdbw::Bytes_t>& fields)
    {
        mdbw::TileValues_t values;
        for (const mdbw::Bytes_t& field : fields)
            values.rgn_data.insert(values.rgn_data.end(), field.begin(), field.end());
        mplt::WriteFiles(folder, mdbw::MakeTile(values).SeparateFiles("12345678"));
        map = mpl::Map_t(1, mplt::Database(folder), L"12345678", L"");
        const MDB_work_area_tag_type& wa = map.WorkArea();
        // The fields are the last bytes of the data, so their start is found by going back from
        // its end, whatever the tile writer puts before them. With fields of 10 and 6 bytes and an
        // end at 500, the start is 484 and the points get 484 and 494.
        std::uint32_t at = wa.rgn.rgn_data_offset + wa.rgn.rgn_data_size;
        for (const mdbw::Bytes_t& field : fields)
            at -= static_cast<std::uint32_t>(field.size());
        for (const mdbw::Bytes_t& field : fields)
        {
            mpl::Point_t point;
            mdb_init_lcl_flds(&point.main.lcl, gcMdbLclPoint);
            // Element 2 of a point's local fields holds the navaid reference, here an offset
            // counted from the same origin as rgn_data_offset. It is set after the initialisation,
            // which prepares the whole record.
            point.main.lcl.field[2] = static_cast<std::int32_t>(at);
            points.push_back(point);
            at += static_cast<std::uint32_t>(field.size());
        }
    }

    // The folder is declared before the map, so the map is destroyed first, while its files are
    // still there.
    tst::ScratchFolder_t folder;
    mpl::Map_t map;
    std::vector<mpl::Point_t> points;
};

std::vector<std::uint8_t> NavaidSectorColours(const mpl::Navaid_t::Light_t& light)
{
    std::vector<std::uint8_t> colours;
    for (const MDB_lcl_navaid_light_sector_type& sector : light.sectors)
        colours.push_back(sector.colour);
    return colours;
}
} // namespace

// Each light starts with a word whose low bits give its number of sectors: 1, 2 and 0 here. The
// light with one sector has just a colour byte after the word, while the one with two has a 16-bit
// value after each colour.
TEST(Navaid, LightsSectorsAndTheTwoColours)
{
    // Buoy colour 5 with a light of one sector (colour 3) and one of two (1 and 2); buoy colour
    // 6 without lights; buoy colour 7 with a light of no sector.
    const NavaidMap_t f(
        {NavaidField(
             5, {mdbw::Concat({mdbw::Le32(1 | 7u << 5), {0x03}}),
                 mdbw::Concat({mdbw::Le32(2), {0x01}, mdbw::Le16(900), {0x02}, mdbw::Le16(2700)})}),
         NavaidField(6, {}), NavaidField(7, {mdbw::Le32(0)})});
    ASSERT_TRUE(f.map.HasLocalNavaid(f.points[0]));

    const mpl::Navaid_t lit(f.map, f.points[0]);
    EXPECT_EQ(lit.BuoyColor(), 5);
    // 3 is the colour of the first light's one sector; a navaid without a coloured sector reports
    // 0.
    EXPECT_EQ(lit.LightColor(), 3);
    ASSERT_EQ(lit.GetLights().size(), 2u);
    EXPECT_EQ(NavaidSectorColours(lit.GetLights()[0]), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(NavaidSectorColours(lit.GetLights()[1]), (std::vector<std::uint8_t>{1, 2}));

    const mpl::Navaid_t dark(f.map, f.points[1]);
    EXPECT_EQ(dark.BuoyColor(), 6);
    EXPECT_EQ(dark.LightColor(), 0);
    EXPECT_TRUE(dark.GetLights().empty());

    const mpl::Navaid_t bare(f.map, f.points[2]);
    EXPECT_EQ(bare.BuoyColor(), 7);
    EXPECT_EQ(bare.LightColor(), 0);
    // A light without sectors still counts as a light, unlike the case before, where the list
    // itself is empty.
    ASSERT_EQ(bare.GetLights().size(), 1u);
    EXPECT_TRUE(bare.GetLights()[0].sectors.empty());

    // The reference decides first, then the light colour.
    EXPECT_TRUE(lit.LessThan(dark));
    // The first field lies lower in the data, so lit comes first although its light colour is 3
    // and that of dark is 0.
    EXPECT_FALSE(dark.LessThan(lit));
    // The same reference and the same colour: neither may be less than the other, as a strict
    // ordering demands.
    const mpl::Navaid_t again(f.map, f.points[0]);
    EXPECT_FALSE(again.LessThan(lit));
}

TEST(Navaid, NoNavaidReferenceIsAnEngineError)
{
    const NavaidMap_t f({NavaidField(5, {})});
    // Both 0 and -1 mean that the point has no navaid. Constructing one must throw, and FAIL is
    // reached if it does not.
    for (const std::int32_t reference : {0, -1})
    {
        mpl::Point_t point = f.points[0];
        point.main.lcl.field[2] = reference;
        try
        {
            const mpl::Navaid_t navaid(f.map, point);
            FAIL() << reference;
        }
        catch (const mpl::MdbException_t& e)
        {
            EXPECT_EQ(e.SubId(), "1");
        }
    }
}

TEST(JunctionView, AFamilyWithAndWithoutALaneAssistFile)
{
    tst::ScratchFolder_t folder;
    folder.Write("lanes.jcv", "LANES");
    mpl::RegisterStandardStrategies();
    tdb::ProductDir_t::AllowNoMap(true);
    tdb::Family_t with;
    // 0x0157 is the upper half of product id 0x01570001; the same holds for the second family and
    // its product.
    with.mId = 0x0157;
    with.mFileSystemType = mpl::gcBundleFileSystem;
    with.mJunctionViewPath = glo::Optional_t<std::wstring>(folder.W("lanes.jcv"));
    tdb::ProductDir().AddProduct(with, tdb::Product_t(0x01570001));
    // Copied from the first family, so the two differ in their id and in whether a junction-view
    // path is set.
    tdb::Family_t without = with;
    without.mId = 0x0158;
    without.mJunctionViewPath = glo::Optional_t<std::wstring>();
    tdb::ProductDir().AddProduct(without, tdb::Product_t(0x01580001));

    const glo::SmartPtr_t<fil::FileIntf_t> file = mpl::JunctionViewFile(0x01570001u);
    ASSERT_NE(file.Get(), nullptr);
    EXPECT_EQ(file->Size(), 5u);
    // The cast selects the lookup by family number, where the call above passes a whole product
    // id. A family without a path gives null, not an exception.
    EXPECT_EQ(mpl::JunctionViewFile(static_cast<unsigned short>(0x0158)).Get(), nullptr);
    // Family 0x0AAA is not added here; an unknown family gives null too.
    EXPECT_EQ(mpl::JunctionViewFile(0x0AAA0001u).Get(), nullptr);
}
