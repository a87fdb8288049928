// The custom draw types of a family over writer-made TYP files, and their per-thread cache
// over a product directory of the test's own.
#include "MPL/map/mpl_CustomDrawTypes.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "TST/tst_FreshProcess.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FileException.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_Typ.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using mdbw::operator+;

namespace
{
constexpr std::uint32_t gcDrawTypesRed = 0xFF0000;
constexpr std::uint32_t gcDrawTypesBlue = 0x0000FF;

// A symbol of 10 x 3 pixels in two colours (2 bits per pixel in the file's coding): the rows
// alternate the colours by column.
mdbw::Bytes_t DrawTypesTestSymbol()
{
    mdbw::Bytes_t pixels;
    for (int row = 0; row < 3; ++row)
        pixels = pixels + mdbw::TypPack({0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 2);
    return mdbw::Bytes_t{0x01, 10, 3, 0x02, 0x00} + mdbw::TypColour(gcDrawTypesRed) +
           mdbw::TypColour(gcDrawTypesBlue) + pixels;
}

// A TYP file of a solid area (type 1) with descriptions in two languages, a patterned line
// (type 2), the point style of type 0x2F, a brand image and two draw-order layers (the table
// ending in two separators).
mdbw::Bytes_t DrawTypesTestFile()
{
    mdbw::TypFile_t writer;
    writer.codePage = 1250;
    writer.AddArea(mdb_typ_type_key(MDB_TYP_KIND_AREA, 1, 0),
                   mdbw::Bytes_t{0x33} + mdbw::TypColour(0x111111) + mdbw::TypColour(0x222222) +
                       mdbw::TypColour(0x333333) + mdbw::TypLabelBlock({{0, "Lake"}, {3, "Lac"}}) +
                       mdbw::Bytes_t{0x0E} + mdbw::TypColour(0x444444));
    writer.AddLine(mdb_typ_type_key(MDB_TYP_KIND_LINE, 2, 0),
                   mdbw::Bytes_t{0x10, 0x0A} + mdbw::TypColour(0xA) + mdbw::TypColour(0xB) +
                       mdbw::Bytes_t{0xFF, 0, 0, 0, 0x01, 0, 0, 0x80});
    writer.AddPoint(mdb_typ_type_key(MDB_TYP_KIND_POINT, 0x2F, 0), DrawTypesTestSymbol());
    writer.AddBrand(7, {DrawTypesTestSymbol()});
    writer.AddDrawOrder(3, 0);
    writer.AddDrawOrder(4, 0x5);
    writer.AddDrawOrder(0, 0);
    writer.AddDrawOrder(7, 0);
    writer.AddDrawOrder(0, 0);
    writer.AddDrawOrder(0, 0);
    return writer.Bytes();
}

std::wstring DrawTypesTestWrite(const tst::ScratchFolder_t& folder, const std::string& name)
{
    const mdbw::Bytes_t bytes = DrawTypesTestFile();
    return folder.Write(
        name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<std::uint32_t> DrawTypesTestExpectedSymbol()
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < 30; ++i)
        pixels.push_back(i % 2 ? gcDrawTypesBlue : gcDrawTypesRed);
    return pixels;
}

// A tile whose subdivision 2 holds one point of type 0x2F without point information.
struct DrawTypesTestMap_t
{
    DrawTypesTestMap_t()
    {
        std::vector<mdbw::SubdivSpec_t> s(2);
        s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
        s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
        s[1].sections[0] = mdbw::PointRecord(0x2F, 0, 4, 4);
        mdbw::TileValues_t v;
        v.levels = {{0, 24, 0}, {1, 22, 0}};
        mdbw::PutSubdivisions(v, s);
        v.type_lists[2] = {0x2F, 0, 0};
        mplt::WriteFiles(folder, mdbw::MakeTile(v).SeparateFiles("12345678"));
    }
    tst::ScratchFolder_t folder;
};
} // namespace

TEST(CustomDrawTypes, OpeningAndFailingToOpen)
{
    const tst::ScratchFolder_t folder;
    const std::wstring path = DrawTypesTestWrite(folder, "family.typ");
    mpl::CustomDrawTypes_t types;
    EXPECT_FALSE(types.IsOpen());
    EXPECT_EQ(0, types.Close());
    // The name is looked up without regard to case.
    types.Open(folder.W("FAMILY.TYP"));
    ASSERT_TRUE(types.IsOpen());
    EXPECT_EQ(1250, types.CodePage());
    types.Open(path);
    EXPECT_TRUE(types.IsOpen());
    EXPECT_EQ(0, types.Close());
    EXPECT_FALSE(types.IsOpen());

    EXPECT_THROW(mpl::CustomDrawTypes_t(folder.W("missing.typ")), win::FileNotFound_t);
    const std::wstring other = folder.Write("other.typ", "not a TYP file at all, not at all");
    try
    {
        mpl::CustomDrawTypes_t bad(other);
        FAIL();
    }
    catch (const mpl::MdbException_t& e)
    {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("Path: "));
    }
    // A file that is not a TYP file leaves the object closed, not holding the file.
    EXPECT_THROW(types.Open(other), mpl::MdbException_t);
    EXPECT_FALSE(types.IsOpen());
}

// A family's TYP file is named as its maker chose: every name reads as its ASCII twin, also
// when the name is given in other letter case.
TEST(CustomDrawTypes, NamesOutsideAsciiOpenAsTheirAsciiTwin)
{
    struct Case_t
    {
        const char* name;
        const char* typed;
    } cases[] = {
        {"family.typ", "FAMILY.TYP"},
        {"famille_\u00e9.typ", "FAMILLE_\u00c9.TYP"},
        {"\u6771\u4eac.typ", "\u6771\u4eac.TYP"},
        {"Topo \u00d6sterreich.typ", "TOPO \u00d6STERREICH.TYP"},
    };
    const tst::ScratchFolder_t folder;
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawTypesTestWrite(folder, c.name);
        for (const char* name : {c.name, c.typed})
        {
            const mpl::CustomDrawTypes_t types(folder.W(name));
            ASSERT_TRUE(types.IsOpen());
            EXPECT_EQ(1250, types.CodePage());
            MDB_typ_carea_tag_type area{};
            EXPECT_TRUE(types.GetAreaInfo(1, 0, area));
        }
    }
}

TEST(CustomDrawTypes, AreaAndLineStylesPatternsAndDrawOrder)
{
    const tst::ScratchFolder_t folder;
    mpl::CustomDrawTypes_t closed;
    MDB_typ_carea_tag_type area{};
    MDB_typ_cline_tag_type line{};
    std::vector<mpl::Filter_t> layers(1);
    EXPECT_FALSE(closed.GetAreaInfo(1, 0, area));
    EXPECT_FALSE(closed.GetLineInfo(2, 0, line));
    closed.GetAreaZOrder(true, layers);
    EXPECT_EQ(1u, layers.size());

    const mpl::CustomDrawTypes_t types(DrawTypesTestWrite(folder, "family.typ"));
    ASSERT_TRUE(types.GetAreaInfo(1, 0, area));
    EXPECT_FALSE(types.GetAreaInfo(9, 0, area));
    std::vector<std::uint32_t> fill(1024);
    ASSERT_TRUE(types.GetAreaPattern(area, fill.data()));
    EXPECT_EQ(0x111111u, fill[0]);
    EXPECT_EQ(0x111111u, fill[1023]);
    char text[16];
    ASSERT_TRUE(
        types.GetDescription(static_cast<std::uint32_t>(area.label_offset), text, sizeof text));
    EXPECT_STREQ(MDB_get_language() == 3 ? "Lac" : "Lake", text);

    ASSERT_TRUE(types.GetLineInfo(2, 0, line));
    // The extended keys fall back to the plain style.
    ASSERT_TRUE(types.GetLineInfoEx(2, 0, 1, 2, line));
    std::vector<std::uint32_t> pattern(64);
    ASSERT_TRUE(types.GetLinePattern(line, pattern.data()));
    EXPECT_EQ(0xAu, pattern[7]);
    EXPECT_EQ(0xBu, pattern[8]);

    layers.clear();
    types.GetAreaZOrder(true, layers);
    ASSERT_EQ(2u, layers.size());
    EXPECT_TRUE(layers[0].has(3, 17));
    EXPECT_TRUE(layers[0].has(4 + 128, 2));
    EXPECT_FALSE(layers[0].has(4 + 128, 1));
    EXPECT_FALSE(layers[0].exclusive());
    EXPECT_TRUE(layers[1].has(7, 0));
    layers.clear();
    types.GetAreaZOrder(false, layers);
    ASSERT_EQ(2u, layers.size());
    EXPECT_TRUE(layers[0].has(7, 0));
    EXPECT_FALSE(layers[0].has(3, 0));
}

TEST(CustomDrawTypes, PointSizesAndSymbols)
{
    // 1 bit per pixel, 10 wide: 2 bytes a row, 6 index bytes; a true-colour image has one
    // colour per pixel and no indexes.
    MDB_typ_image_info_type image{};
    image.day_bpp = 1;
    image.width = 10;
    image.height = 3;
    image.day_colour_count = 2;
    const mpl::CustomSymbolBuffers_t paletted(image);
    EXPECT_EQ(2u, paletted.colours.size());
    EXPECT_EQ(6u, paletted.indexes.size());
    image.day_bpp = 24;
    image.day_colour_count = 0;
    const mpl::CustomSymbolBuffers_t trueColour(image);
    EXPECT_EQ(30u, trueColour.colours.size());
    EXPECT_TRUE(trueColour.indexes.empty());

    mpl::CustomDrawPoint_t point;
    unsigned width = 9, height = 9;
    EXPECT_FALSE(point.IsCustomDrawn());
    point.GetSize(width, height);
    EXPECT_EQ(0u, width + height);
    MDB_typ_cpnt_info_type style{};
    style.image.width = 10;
    style.image.height = 3;
    point.CustomImageInfo() = style;
    MDB_typ_image_info_type brand{};
    brand.width = 22;
    brand.height = 20;
    point.BrandImageInfo() = brand;
    EXPECT_TRUE(point.IsCustomDrawn());
    point.GetSize(width, height);
    EXPECT_EQ(22u, width);
    EXPECT_EQ(20u, height);

    const tst::ScratchFolder_t folder;
    const mpl::CustomDrawTypes_t types(DrawTypesTestWrite(folder, "family.typ"));
    mpl::CustomDrawPoint_t styled;
    types.GetPointInfo(0x30, 0, styled);
    EXPECT_FALSE(styled.IsCustomDrawn());
    types.GetPointInfo(0x2F, 0, styled);
    ASSERT_TRUE(styled.CustomImageInfo().IsKnown());
    std::vector<std::uint32_t> pixels(30);
    ASSERT_TRUE(types.GetPointSymbol(styled, pixels.data()));
    EXPECT_EQ(DrawTypesTestExpectedSymbol(), pixels);

    MDB_typ_image_info_type brandImage{};
    ASSERT_EQ(0, MDB_typ_get_cbrand_image_info(7, &types.mTypWa, &brandImage, 1, 10, 3));
    pixels.assign(30, 0);
    ASSERT_TRUE(types.GetPointBrandSymbol(brandImage, pixels.data()));
    EXPECT_EQ(DrawTypesTestExpectedSymbol(), pixels);
    EXPECT_FALSE(mpl::CustomDrawTypes_t().GetPointBrandSymbol(brandImage, pixels.data()));

    // A map point without a brand but with a style of its type: the custom part only.
    const DrawTypesTestMap_t tile;
    const mpl::Map_t map(1, mplt::Database(tile.folder), L"12345678", L"");
    mpl::CustomDrawPoint_t drawn;
    types.GetPointInfo(map.Point(0x20001), map, 16, 16, drawn);
    EXPECT_TRUE(drawn.CustomImageInfo().IsKnown());
    EXPECT_FALSE(drawn.BrandImageInfo().IsKnown());
}

namespace
{
// A product directory of family 18 (a TYP file), 2 (none named), 3 (a missing file) and 4 (not
// a TYP file), one product each.
struct DrawTypesTestDirectory_t
{
    DrawTypesTestDirectory_t()
    {
        const std::filesystem::path maps =
            win::test::TestTree().Root() / "data" / "Orvelt" / "Maps";
        std::filesystem::remove_all(maps);
        std::filesystem::create_directories(maps);
        tdb::ProductDir_t::AllowNoMap(true);
        const glo::Optional_t<std::wstring> none;
        const std::vector<std::pair<std::uint16_t, glo::Optional_t<std::wstring>>> families = {
            {18, DrawTypesTestWrite(folder, "family.typ")},
            {2, none},
            {3, folder.W("missing.typ")},
            {4, folder.Write("bad.typ", "not a TYP file at all, not at all")}};
        for (const auto& [id, typ] : families)
        {
            tdb::Family_t family;
            family.mId = id;
            family.mName = L"Family " + std::to_wstring(id);
            family.mTypPath = typ;
            tdb::ProductDir().AddProduct(family, tdb::Product_t(std::uint32_t{id} << 16 | 1));
        }
    }
    tst::ScratchFolder_t folder;
};
} // namespace

TEST(CustomDrawTypesCache, OneObjectPerFamilyAndThread)
{
    tst::InFreshProcess(
        []
        {
            DrawTypesTestDirectory_t directory;
            EXPECT_FALSE(tdb::CustomDrawTypesOpen(18));
            mpl::InitializeCustomDrawTypes();
            // The product directory now asks the cache.
            EXPECT_TRUE(tdb::CustomDrawTypesOpen(18));
            EXPECT_FALSE(tdb::CustomDrawTypesOpen(3));

            mpl::CustomDrawTypes_t* const family = mpl::CustomDrawTypes(std::uint16_t{18});
            EXPECT_TRUE(family->IsOpen());
            EXPECT_EQ(family, mpl::CustomDrawTypes(std::uint16_t{18}));
            EXPECT_EQ(family, mpl::CustomDrawTypes(std::uint32_t{1179649}));
            mpl::CustomDrawTypes_t* other = nullptr;
            std::thread([&other] { other = mpl::CustomDrawTypes(std::uint16_t{18}); }).join();
            ASSERT_NE(nullptr, other);
            EXPECT_NE(family, other);
            EXPECT_TRUE(other->IsOpen());

            // No TYP named, a missing one, a bad one and an unknown family: closed objects,
            // kept.
            for (const std::uint16_t id : {2, 3, 4, 9})
            {
                mpl::CustomDrawTypes_t* const closed = mpl::CustomDrawTypes(id);
                EXPECT_FALSE(closed->IsOpen()) << id;
                EXPECT_EQ(closed, mpl::CustomDrawTypes(id)) << id;
            }
            // A family added later is not tried again on this thread.
            tdb::Family_t late;
            late.mId = 9;
            late.mTypPath = directory.folder.W("family.typ");
            tdb::ProductDir().AddProduct(late, tdb::Product_t(0x90001));
            EXPECT_FALSE(mpl::CustomDrawTypes(std::uint16_t{9})->IsOpen());
        });
}
