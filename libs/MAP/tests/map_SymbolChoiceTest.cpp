// The choice of a map point's image: composed images first, then marine light data, the map's
// local symbols, the rules of series 29 and 31, and the default table.
#include "MAP/map_SymbolChoice.h"

#include "map_TestDisplay.h"
#include "map_TestSymbols.h"

#include "MAP/linux/map_ImageBroadcaster.h"
#include "MAP/map_ImageListImpl.h"
#include "MAP/map_MapPointNearestResult.h"

#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using map::test::SymbolLocalField;
using map::test::SymbolMap_t;
using map::test::SymbolNavaidField;
using map::test::SymbolPoint;
using map::test::SymbolRow;

// A point of type 0x101 whose auxiliary data describe a light. The class is set along with the
// colour and sectors; a plain SymbolPoint(0x101, 0), which lacks them, gets another image, 114, in
// the light test.
mpl::Point_t LightPoint(std::uint8_t colour, std::uint32_t sectors)
{
    mpl::Point_t point = SymbolPoint(0x101, 0);
    point.aux.cls = 7;
    point.aux.light.colour = colour;
    point.aux.light.sector_pos = sectors;
    return point;
}

class SymbolChoice : public map::test::DisplayTest
{
protected:
    // The settings are installed before a test body runs, so a symbol lookup finds
    // map::DisplaySettings() in place. A missing product map is allowed because the tiles here are
    // opened without one, except where a test adds a TYP family itself.
    SymbolChoice()
    {
        tdb::ProductDir_t::AllowNoMap(true);
        Settings();
    }

    // The list belongs to the calling thread and outlives a test, so it can already hold images
    // composed by earlier tests. Tests that need known indexes make a list of their own.
    map::ImageList_t& ThreadList() { return map::ImageBroadcaster()->GetMapImageList(); }
};
} // namespace

TEST_F(SymbolChoice, MarineLightsByTheirColourAndSectors)
{
    const SymbolMap_t tile({});
    const mpl::Map_t map = tile.Open(0x0A600001);
    // Without sectors the colour decides: 3 gives 117, 8 gives 140, and 0 and 12 end at image 1.
    // With sectors the colour no longer matters in these rows: 1 and 12 both give 117. The last
    // row has no light data.
    const struct
    {
        mpl::Point_t point;
        std::int32_t image;
    } cases[] = {{LightPoint(3, 0), 117},     {LightPoint(8, 0), 140},
                 {LightPoint(12, 0), 1},      {LightPoint(0, 0), 1},
                 {LightPoint(1, 0x40), 117},  {LightPoint(12, 0x40), 117},
                 {SymbolPoint(0x101, 0), 114}};
    for (const auto& c : cases)
        EXPECT_EQ(map::LookupSymbolImage(map, c.point, ThreadList()), c.image)
            << int(c.point.aux.light.colour) << " " << c.point.aux.light.sector_pos;
}

TEST_F(SymbolChoice, LocalSymbolsOverrideUnlessTheirImageIsNone)
{
    // Symbol 7 has image 0, 96 no entry, 49 image 133.
    const SymbolMap_t tile({SymbolLocalField(7), SymbolLocalField(96), SymbolLocalField(49)}, 29);
    const mpl::Map_t map = tile.Open(0x0A610001);
    // The field is the position in the tile's list, so 0 is symbol 7, 1 is symbol 96 and 2 is
    // symbol 49. The first two find no usable override and fall through to the series 29 rule for
    // 0x1d/6, image 258; symbol 49 stops the search at 133.
    const struct
    {
        std::size_t field;
        std::int32_t image;
    } cases[] = {{0, 258}, {1, 258}, {2, 133}};
    for (const auto& c : cases)
        EXPECT_EQ(map::LookupSymbolImage(map, SymbolPoint(0x1d, 6, -1, tile.Field(c.field)),
                                         ThreadList()),
                  c.image)
            << c.field;
}

TEST_F(SymbolChoice, Series29And31HaveSymbolsOfTheirOwn)
{
    // Rows with two equal images show that the series rules leave some subtypes alone, such as
    // 0x1d/9. In the others the series decides: 0x107/13 is 232 on series 29, while on series 30
    // it reaches the default table, which gives 1.
    const struct
    {
        std::uint16_t type;
        std::uint8_t subtype;
        std::int32_t series29, series30;
    } cases[] = {{0x1d, 9, 80, 80},    {0x1d, 6, 258, 80},   {0x1d, 8, 192, 80},
                 {0x107, 3, 270, 134}, {0x107, 4, 124, 124}, {0x107, 13, 232, 1},
                 {0x12, 0, 223, 135},  {0x108, 5, 222, 113}};
    const SymbolMap_t series29({}, 29), series30({}, 30), series31({}, 31);
    const mpl::Map_t on29 = series29.Open(0x0A620001), on30 = series30.Open(0x0A620001),
                     on31 = series31.Open(0x0A620001);
    // If the written series were not read back, every row below would fail for a reason that has
    // nothing to do with the symbol rules, so the test stops here.
    ASSERT_EQ(on29.Series(), 29);
    for (const auto& c : cases)
    {
        const mpl::Point_t point = SymbolPoint(c.type, c.subtype);
        EXPECT_EQ(map::LookupSymbolImage(on29, point, ThreadList()), c.series29) << c.type;
        // Series 31 is held to the series 29 column: both must choose alike.
        EXPECT_EQ(map::LookupSymbolImage(on31, point, ThreadList()), c.series29) << c.type;
        EXPECT_EQ(map::LookupSymbolImage(on30, point, ThreadList()), c.series30) << c.type;
    }
}

// The item is the one of the list the index was chosen with, not the calling thread's.
TEST_F(SymbolChoice, ASymbolTakesItsItemFromTheListItWasMadeWith)
{
    // The folder supplies one image, 276, as a row of three pixels. The expected size of 3 by 1
    // below comes from it and would not match a symbol taken from some other list.
    const map::test::TemplateResources_t resources(
        {{276, SymbolRow({0xFFFFFF00, 0xFF00FFFF, 0xFFFF0000})}});
    const auto list = resources.NewList();
    const SymbolMap_t tile({SymbolNavaidField(10, 2)});
    const mpl::Map_t map = tile.Open(0x0A630001);
    // Built-in images end at 291, so the first image composed into this new list gets index 292.
    // The test relies on the list being new: one that already held composed images would give a
    // higher index.
    const map::Symbol_t buoy(map, SymbolPoint(0x102, 0, tile.Field(0)), *list);
    EXPECT_EQ(buoy.Index(), 292);
    EXPECT_EQ(buoy.Item().Get(), list->ImageItem(292).Get());
    EXPECT_EQ(buoy.Size().width, 3.0f);
    EXPECT_EQ(buoy.Size().height, 1.0f);
    // Not the calling thread's, which an earlier test of the thread may have filled.
    EXPECT_NE(buoy.Item().Get(), ThreadList().ImageItem(292).Get());

    // This point needs no composing: type 0x43 takes image 2 from the default table, so the size
    // comes from the list's own built-in image.
    const map::Symbol_t plain(map, SymbolPoint(0x43, 0), *list);
    EXPECT_EQ(plain.Index(), 2);
    EXPECT_EQ(plain.Size().width, 16.0f) << "a built-in image this folder lacks is blank";
}

// A point result takes its index and item from the calling thread's list by every rule of the
// choice, composed images included: each index names an image of that list.
TEST_F(SymbolChoice, APointResultOfEveryRuleShowsTheImageOfItsThreadsList)
{
    const tst::ScratchFolder_t folder;
    // The family number 0x0A64 is also the upper half of the map number 0x0A640001 opened below.
    // The symbol it adds is 10 wide and 3 high, which the end of the test checks.
    map::test::AddTypFamily(folder, 0x0A64, 10, 3);
    const SymbolMap_t tile({SymbolNavaidField(10, 2), SymbolLocalField(49)}, 29);
    const mpl::Map_t map = tile.Open(0x0A640001);
    mpl::Point_t danger = SymbolPoint(0x104, 15);
    danger.aux.cls = 9;
    danger.aux.danger.depth_kind = 1;
    // A marker and not an index. The index of a composed image depends on what this thread's list
    // composed before, so such rows are checked by range and not by number.
    constexpr std::int32_t composed = -1;
    const struct
    {
        const char* rule;
        mpl::Point_t point;
        std::int32_t image;
    } cases[] = {
        {"TYP symbol", SymbolPoint(0x2F, 0), composed},
        {"light with navaid", SymbolPoint(0x101, 0, tile.Field(0)), composed},
        {"buoy", SymbolPoint(0x102, 0, tile.Field(0)), composed},
        {"danger", danger, composed},
        {"light colour", LightPoint(8, 0), 140},
        {"light sectors", LightPoint(1, 0x40), 117},
        {"local symbol", SymbolPoint(0x2a, 0, -1, tile.Field(1)), 133},
        {"series 29", SymbolPoint(0x12, 0), 223},
        {"default table", SymbolPoint(0x43, 0), 2},
        {"default table, no image", SymbolPoint(0x14, 3), 0},
    };
    // Each case is built through the point result first and then looked up directly, so the two
    // paths must agree on the index, the image object and the size.
    for (const auto& c : cases)
    {
        const map::MapPointNearestResult_t result(map, L"P", c.point, {}, {}, MDB_omap_id_type());
        if (c.image == composed)
            EXPECT_GE(result.ImageIndex(), std::int32_t{map::gcBuiltInSymbolImages}) << c.rule;
        else
            EXPECT_EQ(result.ImageIndex(), c.image) << c.rule;
        // Index 0 stands for no image, as the last row shows with 0x14/3. Its list item must still
        // exist, because the checks below read it for that row too.
        EXPECT_EQ(result.HasImage(), c.image != 0) << c.rule;
        // The same index again: the composed image was kept, not composed twice.
        EXPECT_EQ(map::LookupSymbolImage(map, c.point, ThreadList()), result.ImageIndex())
            << c.rule;
        const auto item = ThreadList().ImageItem(static_cast<unsigned long>(result.ImageIndex()));
        ASSERT_NE(item.Get(), nullptr) << c.rule;
        // Addresses are compared, so an equal copy of the image would fail: the result must refer
        // to the very image the list holds.
        EXPECT_EQ(&result.Image(), &item->Image()) << c.rule;
        EXPECT_EQ(result.ImageRect().width, item->Size().width) << c.rule;
        EXPECT_EQ(result.ImageRect().height, item->Size().height) << c.rule;
    }
    // The same point as in the first row. Its rectangle must have the 10 by 3 size given to
    // AddTypFamily and start at x 0.
    const map::MapPointNearestResult_t typ(map, L"T", SymbolPoint(0x2F, 0), {}, {},
                                           MDB_omap_id_type());
    EXPECT_EQ(typ.ImageRect().x, 0.0f);
    EXPECT_EQ(typ.ImageRect().width, 10.0f);
    EXPECT_EQ(typ.ImageRect().height, 3.0f);
}
