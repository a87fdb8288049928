// The symbol image list: which points get composed images, their recolouring pixel for pixel,
// their caches per product, and threads composing at once. Templates come from resource
// folders of the tests' own.
#include "MAP/map_ImageListImpl.h"

#include "map_TestDisplay.h"
#include "map_TestSymbols.h"

#include "MAP/map_ColorReplacementTable.h"

#include "TDB/tdb_ProductDir.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace
{
using map::test::SymbolMap_t;
using map::test::SymbolNavaidField;
using map::test::SymbolPixels;
using map::test::SymbolPoint;
using map::test::SymbolRow;
using map::test::TemplateResources_t;

// The values are ARGB with full alpha, so 0xFF800000 is an opaque red at half strength and a key
// of its own beside 0xFFFF0000.
constexpr std::uint32_t gcMagenta = 0xFFFF00FF, gcBlue = 0xFF0000FF, gcDarkRed = 0xFF800000;
constexpr std::uint32_t gcYellow = 0xFFFFFF00, gcCyan = 0xFF00FFFF, gcRed = 0xFFFF0000;
constexpr std::uint32_t gcGreen = 0xFF00FF00, gcOther = 0xFF123456, gcClear = 0;
constexpr std::uint32_t gcBlack = 0xFF000000;
// Half-transparent magenta, premultiplied: its colour is no key.
constexpr std::uint32_t gcHalfMagenta = 0x80800080;

// Every key colour, a colour that is none, a clear pixel and a half-transparent key.
std::vector<std::uint32_t> KeyRow(std::uint32_t other = gcOther)
{
    // The order is part of the tests: expected rows are compared position by position. Positions 0
    // to 2 are the light keys, 3 to 6 the buoy keys, and position 7 is the colour that no table
    // replaces.
    return {gcMagenta, gcBlue,  gcDarkRed, gcYellow, gcCyan,
            gcRed,     gcGreen, other,     gcClear,  gcHalfMagenta};
}

// Builds a danger that carries a record: class 9 marks the auxiliary data as such, and the code
// goes into its depth_kind. The cases without a record use SymbolPoint alone.
mpl::Point_t DangerPoint(std::uint8_t subtype, std::uint8_t code)
{
    mpl::Point_t point = SymbolPoint(0x104, subtype);
    point.aux.cls = 9;
    point.aux.danger.depth_kind = code;
    return point;
}

class SymbolList : public map::test::DisplayTest
{
protected:
    SymbolList()
    {
        tdb::ProductDir_t::AllowNoMap(true);
        Settings();
    }

    // Light template 271, buoy templates 276 (NOAA) and 152 (IALA), danger templates 129, 130
    // and 133: the key row each, 152's with another non-key colour.
    static std::map<int, QImage> Templates()
    {
        // With the same row in nearly every template, a difference in the result comes from the
        // recolouring and not from the picture. Template 152 alone differs at position 7, which
        // tells an IALA buoy from a NOAA one.
        return {{271, SymbolRow(KeyRow())},           {276, SymbolRow(KeyRow())},
                {152, SymbolRow(KeyRow(0xFF654321))}, {129, SymbolRow(KeyRow())},
                {130, SymbolRow(KeyRow())},           {133, SymbolRow(KeyRow())}};
    }
};
} // namespace

TEST_F(SymbolList, RecolouringFollowsTheTablesPixelForPixel)
{
    // The resources are declared before the list made from them, so they are destroyed after it.
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    // Field 0: buoy colour 10 with a light of colour 2; field 1: a light of colour 1; field 2:
    // local symbol 49 (image 133).
    const SymbolMap_t tile(
        {SymbolNavaidField(10, 2), SymbolNavaidField(0, 1), map::test::SymbolLocalField(49)});
    mpl::Point_t overridden = DangerPoint(1, 2);
    // The danger has subtype 1, whose own template is not 133. The local symbol field switches it
    // to image 133, so it must come out like the subtype 2 danger with the same code, with blue,
    // red and green all clear.
    overridden.main.lcl.field[3] = tile.Field(2);
    const mpl::Map_t map = tile.Open(0x0A400001);
    const auto& table = map::ColorReplacementTable();
    // A buoy row has four values, for yellow, cyan, red and green in that order. A light row has
    // three, for magenta, blue and dark red. A buoy with a light uses both rows; a light alone
    // leaves the buoy keys as they are.
    const auto& buoy = table.BouyColors(10).mValues;
    const auto& buoyLight = table.LightColors(2).mValues;
    const auto& light = table.LightColors(1).mValues;
    // For dangers just blue, red and green change, each to black or clear. Code 5 gives black,
    // clear, black; code 2 gives black, black, clear, but three clears on image 133. The
    // half-transparent magenta stays in every row, since a key matches only as a whole pixel
    // value, alpha included.
    const struct
    {
        const char* what;
        mpl::Point_t point;
        std::vector<std::uint32_t> pixels;
    } cases[] = {
        {"light",
         SymbolPoint(0x101, 0, tile.Field(1)),
         {light[0], light[1], light[2], gcYellow, gcCyan, gcRed, gcGreen, gcOther, gcClear,
          gcHalfMagenta}},
        {"buoy",
         SymbolPoint(0x102, 0, tile.Field(0)),
         {buoyLight[0], buoyLight[1], buoyLight[2], buoy[0], buoy[1], buoy[2], buoy[3], gcOther,
          gcClear, gcHalfMagenta}},
        {"danger 5",
         DangerPoint(1, 5),
         {gcMagenta, gcBlack, gcDarkRed, gcYellow, gcCyan, gcClear, gcBlack, gcOther, gcClear,
          gcHalfMagenta}},
        {"danger 2 on 133",
         DangerPoint(2, 2),
         {gcMagenta, gcClear, gcDarkRed, gcYellow, gcCyan, gcClear, gcClear, gcOther, gcClear,
          gcHalfMagenta}},
        {"danger 2 on the local symbol 133",
         overridden,
         {gcMagenta, gcClear, gcDarkRed, gcYellow, gcCyan, gcClear, gcClear, gcOther, gcClear,
          gcHalfMagenta}},
        {"danger 2",
         DangerPoint(1, 2),
         {gcMagenta, gcBlack, gcDarkRed, gcYellow, gcCyan, gcBlack, gcClear, gcOther, gcClear,
          gcHalfMagenta}},
        {"danger 0x0A without record",
         SymbolPoint(0x104, 0x0A),
         {gcMagenta, gcBlack, gcDarkRed, gcYellow, gcCyan, gcClear, gcClear, gcOther, gcClear,
          gcHalfMagenta}},
    };
    for (const auto& c : cases)
    {
        const glo::Optional_t<unsigned long> index = list->DynamicSymbolIndex(map, c.point);
        ASSERT_TRUE(index.IsKnown()) << c.what;
        // Composed images are numbered after the built-in ones, so a lower index would mean that a
        // built-in symbol had been handed out.
        EXPECT_GE(index.Value(), map::gcBuiltInSymbolImages) << c.what;
        EXPECT_EQ(SymbolPixels(list->ImageItem(index.Value())->Image()), c.pixels) << c.what;
    }
}

TEST_F(SymbolList, OnlyLightsWithNavaidsBuoysAndDangersOfTheirRulesAreComposed)
{
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    // The single record, with buoy colour 3 and light colour 1, serves the light and the buoy
    // cases alike.
    const SymbolMap_t tile({SymbolNavaidField(3, 1)});
    const mpl::Map_t map = tile.Open(0x0A410001);
    // The table covers both sides of each rule. Buoys are composed up to subtype 0x16 and no
    // longer at 0x17, even with a navaid. A light needs a navaid record, while a buoy does not.
    // For dangers with a record the subtypes 3, 6, 9, 11, 12 and 14 are left out, and their
    // neighbours 13 and 15 are composed.
    const struct
    {
        const char* what;
        mpl::Point_t point;
        bool composed;
    } cases[] = {
        {"restaurant", SymbolPoint(0x2a, 0), false},
        {"light without navaid", SymbolPoint(0x101, 0), false},
        {"light with navaid", SymbolPoint(0x101, 0, tile.Field(0)), true},
        {"buoy 0x17", SymbolPoint(0x102, 0x17, tile.Field(0)), false},
        {"buoy 0x18", SymbolPoint(0x102, 0x18), false},
        {"buoy 0x16 without navaid", SymbolPoint(0x102, 0x16), true},
        {"danger 1 without record", SymbolPoint(0x104, 1), false},
        {"danger 15 with record", DangerPoint(15, 1), true},
        {"danger 3 with record", DangerPoint(3, 1), false},
        {"danger 6 with record", DangerPoint(6, 1), false},
        {"danger 9 with record", DangerPoint(9, 1), false},
        {"danger 11 with record", DangerPoint(11, 1), false},
        {"danger 12 with record", DangerPoint(12, 1), false},
        {"danger 14 with record", DangerPoint(14, 1), false},
        {"danger 13 with record", DangerPoint(13, 1), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list->DynamicSymbolIndex(map, c.point).IsKnown(), c.composed) << c.what;
}

TEST_F(SymbolList, ImagesAreSharedWithinAProductAndDroppedForAnother)
{
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    // Fields 1 and 2 have equal contents but are separate records, which is what the expected
    // indexes 293 and 294 rest on.
    const SymbolMap_t tile(
        {SymbolNavaidField(10, 2), SymbolNavaidField(0, 1), SymbolNavaidField(0, 1)});
    // Two maps of one product id: the images are kept per product and not per open map, so both
    // must get the same indexes.
    const mpl::Map_t first = tile.Open(0x0A420001), second = tile.Open(0x0A420001);
    const mpl::Point_t buoy = SymbolPoint(0x102, 0, tile.Field(0));
    // Nothing has been composed yet, so the first index after the built-in symbols is empty. The
    // next request fills it and gets 292.
    EXPECT_EQ(list->ImageItem(map::gcBuiltInSymbolImages).Get(), nullptr);
    ASSERT_EQ(list->DynamicSymbolIndex(first, buoy).Value(), 292u);
    EXPECT_EQ(list->DynamicSymbolIndex(second, buoy).Value(), 292u) << "another map, one look";

    // Lights of one navaid record share an image whatever their subtype; another record with
    // the same colour gets its own.
    const unsigned long light =
        list->DynamicSymbolIndex(first, SymbolPoint(0x101, 0, tile.Field(1))).Value();
    EXPECT_EQ(light, 293u);
    EXPECT_EQ(list->DynamicSymbolIndex(second, SymbolPoint(0x101, 7, tile.Field(1))).Value(), 293u);
    EXPECT_EQ(list->DynamicSymbolIndex(first, SymbolPoint(0x101, 0, tile.Field(2))).Value(), 294u);

    // A request for another product empties the composed images, and numbering starts again at
    // 292. An index kept from the earlier product is therefore stale: it may be empty, as 293 is
    // here, or name a different image.
    const mpl::Map_t other = tile.Open(0x0A430001);
    EXPECT_EQ(list->DynamicSymbolIndex(other, buoy).Value(), 292u);
    EXPECT_EQ(list->ProductId(), 0x0A430001u);
    EXPECT_EQ(list->ImageItem(293).Get(), nullptr) << "the other product's images are dropped";
    // Index 291 is the last built-in symbol. The change of product drops composed images only.
    EXPECT_NE(list->ImageItem(291).Get(), nullptr);
}

TEST_F(SymbolList, TheNavaidTypeIsReadAtEachRequest)
{
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    const SymbolMap_t tile({SymbolNavaidField(10, 2), SymbolNavaidField(0, 1)});
    const mpl::Map_t map = tile.Open(0x0A440001);
    const mpl::Point_t buoy = SymbolPoint(0x102, 0, tile.Field(0));
    const mpl::Point_t light = SymbolPoint(0x101, 0, tile.Field(1));
    // Set explicitly, so that the first half does not depend on the default or on an earlier test.
    // NOAA buoys are drawn from template 276.
    Settings().NavaidType(map::NavaidNoaa);
    const unsigned long noaaBuoy = list->DynamicSymbolIndex(map, buoy).Value();
    const unsigned long lightBefore = list->DynamicSymbolIndex(map, light).Value();
    // Position 7 holds the non-key colour, which recolouring leaves alone, so it shows which
    // template was used.
    EXPECT_EQ(SymbolPixels(list->ImageItem(noaaBuoy)->Image())[7], gcOther);

    // The list is not told of the change. It must find the new type itself and keep the two looks
    // apart, or the NOAA image would be returned again from the cache.
    Settings().NavaidType(map::NavaidIala);
    const unsigned long ialaBuoy = list->DynamicSymbolIndex(map, buoy).Value();
    EXPECT_NE(ialaBuoy, noaaBuoy);
    EXPECT_EQ(SymbolPixels(list->ImageItem(ialaBuoy)->Image())[7], 0xFF654321u);
    // Lights use template 271 under both types, so the image composed before the change is still
    // the right one and no new index is taken.
    EXPECT_EQ(list->DynamicSymbolIndex(map, light).Value(), lightBefore);
}

TEST_F(SymbolList, DangersAreScaledToFit32AndOtherImagesKeepTheirSize)
{
    // At 48 by 40 the picture exceeds 32 in both directions, and the wider side sets the scale: 32
    // / 48 gives a height of 40 * 32 / 48, about 26.7.
    QImage large(48, 40, QImage::Format_ARGB32_Premultiplied);
    large.fill(gcBlue);
    const TemplateResources_t resources({{271, large}, {131, large}});
    const auto list = resources.NewImpl();
    const SymbolMap_t tile({SymbolNavaidField(0, 1)});
    const mpl::Map_t map = tile.Open(0x0A450001);
    const gdi::Size_t danger =
        list->ImageItem(list->DynamicSymbolIndex(map, DangerPoint(8, 1)).Value())->Size();
    EXPECT_EQ(danger.width, 32.0f);
    // A height in whole pixels cannot be exactly 26.7, hence the tolerance of one.
    EXPECT_NEAR(danger.height, 32.0f * 40 / 48, 1.0f);
    const gdi::Size_t light =
        list->ImageItem(list->DynamicSymbolIndex(map, SymbolPoint(0x101, 0, tile.Field(0))).Value())
            ->Size();
    EXPECT_EQ(light.width, 48.0f);
    EXPECT_EQ(light.height, 40.0f);
}

TEST_F(SymbolList, CustomDrawnPointsTakeTheirTypSymbolWithItsTransparency)
{
    const tst::ScratchFolder_t folder;
    // The family ids are the upper halves of the product ids opened below: 0x0A46 for 0x0A460001,
    // with a symbol of 10 by 3, and 0x0A47 for 0x0A470001, with one of 200 by 100.
    map::test::AddTypFamily(folder, 0x0A46, 10, 3);
    map::test::AddTypFamily(folder, 0x0A47, 200, 100);
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    const SymbolMap_t tile({});
    const mpl::Map_t map = tile.Open(0x0A460001);
    // Without a brand the key's brand is none: two points of the style share its image.
    const unsigned long styled = list->DynamicSymbolIndex(map, SymbolPoint(0x2F, 0)).Value();
    EXPECT_EQ(styled, 292u);
    EXPECT_EQ(list->DynamicSymbolIndex(map, SymbolPoint(0x2F, 0)).Value(), styled);
    const std::vector<std::uint32_t> pixels = SymbolPixels(list->ImageItem(styled)->Image());
    // The symbol keeps its size: 10 by 3 makes 30 pixels.
    ASSERT_EQ(pixels.size(), 30u);
    EXPECT_EQ(pixels[0], 0xFFFF0000u);
    EXPECT_EQ(pixels[1], 0xFF0000FFu);
    // The second pixel must stay clear. Filling it with a background colour would show as a box
    // around the symbol on the map.
    EXPECT_EQ(
        SymbolPixels(
            list->ImageItem(list->DynamicSymbolIndex(map, SymbolPoint(0x30, 0)).Value())->Image()),
        (std::vector<std::uint32_t>{gcGreen, gcClear}));
    // The family has no symbol for this type, so the request falls through to no image, just as
    // without custom drawing.
    EXPECT_FALSE(list->DynamicSymbolIndex(map, SymbolPoint(0x2a, 0)).IsKnown());

    // A symbol larger than any point symbol gets no image.
    const mpl::Map_t huge = tile.Open(0x0A470001);
    EXPECT_FALSE(list->DynamicSymbolIndex(huge, SymbolPoint(0x2F, 0)).IsKnown());
    // Asking for the other product has already dropped the first one's images, and the oversized
    // symbol took no index, so 292 is empty again.
    EXPECT_EQ(list->ImageItem(292).Get(), nullptr);
}

TEST_F(SymbolList, EightThreadsComposingAtOnceAgreeOnEveryImage)
{
    const TemplateResources_t resources(Templates());
    const auto list = resources.NewImpl();
    // Six records that differ in buoy colour only, 0 to 5, give six looks.
    std::vector<map::test::SymbolBytes_t> fields;
    for (std::uint8_t colour = 0; colour < 6; ++colour)
        fields.push_back(SymbolNavaidField(colour, 1));
    const SymbolMap_t tile(fields);
    // All eight rows exist before a thread starts, and each thread appends to its own row, so the
    // results need no lock. The list is the one thing the threads write to together.
    std::vector<std::vector<unsigned long>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread opens a map of its own. All have the same product id, as another one
                // would drop the images that the other threads are using.
                const mpl::Map_t map = tile.Open(0x0A480001);
                for (std::size_t f = 0; f < fields.size(); ++f)
                {
                    // The threads start at different looks, so they compete to compose different
                    // images first. Thread 2 asks for looks 2, 3, 4, 5, 0, 1.
                    const std::size_t look = (f + t) % fields.size();
                    seen[t].push_back(
                        list->DynamicSymbolIndex(map, SymbolPoint(0x102, 0, tile.Field(look)))
                            .Value());
                    // Danger codes 0 to 5 add six more images between the buoy requests. Their
                    // indexes are not kept; the total at the end accounts for them.
                    list->DynamicSymbolIndex(map, DangerPoint(1, static_cast<std::uint8_t>(look)));
                }
                // Puts the row back in look order so that the rows can be compared. Thread 2 moves
                // its last two entries, looks 0 and 1, to the front; threads 0 and 6 move nothing.
                std::rotate(seen[t].begin(), seen[t].end() - static_cast<long>(t % fields.size()),
                            seen[t].end());
            });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& indexes : seen)
        EXPECT_EQ(indexes, seen.front());
    // Equal rows alone would also pass if every look had got one and the same index, so the six
    // indexes must differ as well.
    EXPECT_EQ(std::set<unsigned long>(seen.front().begin(), seen.front().end()).size(), 6u);
    // Six buoys and six dangers make twelve images, 292 to 303. An empty 304 proves that no look
    // was composed twice by threads that met at the same request.
    EXPECT_NE(list->ImageItem(292 + 11).Get(), nullptr);
    EXPECT_EQ(list->ImageItem(292 + 12).Get(), nullptr);
}
