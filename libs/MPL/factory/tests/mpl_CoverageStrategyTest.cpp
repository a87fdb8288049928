// Coverage polygons of a bundle product read from its base map: the areas of the coverage
// type labelled with map numbers, through the maps-data factory and the standard strategies.
#include "MPL/databases/mpl_CoverageStrategy.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/host/mpl_HostFiles.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::uint32_t gcCoverageTestProduct = 0x60001;

// A base map of two coverage polygons (maps 1 and 2), one coverage area whose label is no
// map number, and an area of another type labelled as a map.
mdbw::Tile_t CoverageTestBaseMap()
{
    mdbw::LabelArea_t labels;
    const std::uint32_t first = labels.Add(mdbw::EightBitLabel("00000001"));
    const std::uint32_t second = labels.Add(mdbw::EightBitLabel("2"));
    const std::uint32_t word = labels.Add(mdbw::EightBitLabel("LAKE"));
    const std::uint32_t other = labels.Add(mdbw::EightBitLabel("00000003"));

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    constexpr auto kCoverage = static_cast<std::uint8_t>(mpl::gcCoverageAreaType);
    const mdbw::Bytes_t square = mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}});
    s[1].sections[3] = mdbw::Concat({
        mdbw::ShapeRecord(kCoverage, first, -0x20, -0x20, square),
        mdbw::ShapeRecord(kCoverage, second, 0x20, 0x20, square),
        mdbw::ShapeRecord(kCoverage, word, 0, 0, square),
        mdbw::ShapeRecord(0x4C, other, 0, 0, square),
    });
    mdbw::TileValues_t v;
    v.north = 0x2000;
    v.south = 0;
    v.east = 0x1000;
    v.west = -0x1000;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {mpl::gcCoverageAreaType, 0, 0, 0x4C, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
    return tile;
}

TEST(CoverageStrategy, BoxesOfTheCoveragePolygonsNamedByMapNumber)
{
    tst::ScratchFolder_t folder;
    mplt::WriteFiles(folder, CoverageTestBaseMap().SeparateFiles("00000000"));
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();
    const tdb::Product_t product = mplt::AddBundleProduct(
        gcCoverageTestProduct, mpl::gcBundleFileSystem, folder.W("none"), folder.W());

    std::vector<mpl::PolyInfo_t> boxes(1);
    mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(product, boxes);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].mapNumber, 1u);
    EXPECT_EQ(boxes[2].mapNumber, 2u);
    EXPECT_LT(boxes[1].box.North().Value(), boxes[2].box.South().Value());
    EXPECT_LT(boxes[1].box.East().Value(), boxes[2].box.West().Value());
    // Each box holds its whole square of 4 units, not only the first point.
    EXPECT_EQ(boxes[1].box.North().Value() - boxes[1].box.South().Value(), 4 * 256);
    EXPECT_EQ(boxes[1].box.East().Value() - boxes[1].box.West().Value(), 4 * 256);

    const geo::Box_t extents = mpl::MapsDataFactory().ProductExtents(gcCoverageTestProduct);
    EXPECT_EQ(extents.South().Value(), boxes[1].box.South().Value());
    EXPECT_EQ(extents.North().Value(), boxes[2].box.North().Value());
}

TEST(CoverageStrategy, AProductWithoutABaseMapIsAMapException)
{
    tst::ScratchFolder_t folder;
    mpl::RegisterStandardStrategies();
    const tdb::Product_t product =
        mplt::AddBundleProduct(0x80001, mpl::gcBundleFileSystem, folder.W(), folder.W());
    std::vector<mpl::PolyInfo_t> boxes;
    EXPECT_THROW(mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(product, boxes),
                 mpl::MapException_t);
}
} // namespace

namespace
{
// A test map of the number whose extents are the box, in a folder database of its image name.
void CoverageTestMap(const tst::ScratchFolder_t& folder, std::uint32_t number,
                     const geo::Box_t& box)
{
    mdbw::TileValues_t values;
    values.map_id = number;
    values.north = box.North().Value() >> 8;
    values.south = box.South().Value() >> 8;
    values.east = box.East().Value() >> 8;
    values.west = box.West().Value() >> 8;
    const std::string image = "0000000" + std::to_string(number);
    for (const auto& [name, bytes] : mdbw::MakeTile(values).SeparateFiles(image))
        folder.Write("product/" + image + "/" + name, std::string(bytes.begin(), bytes.end()));
}

geo::Position_t CoverageTestCentre(const geo::Box_t& box)
{
    return geo::Position_t(geo::Semicircle_t((box.North().Value() + box.South().Value()) / 2),
                           geo::Semicircle_t((box.East().Value() + box.West().Value()) / 2));
}
} // namespace

// The map factory's base map loads the coverage index through the strategy, and maps then open
// at a position, by number and by image name.
TEST(CoverageStrategy, TheFactorysBaseMapIndexesTheCoverageAndOpensMapsAtAPosition)
{
    constexpr std::uint32_t product = 0x00D50001;
    tst::ScratchFolder_t folder;
    for (const auto& [name, bytes] : CoverageTestBaseMap().SeparateFiles("00000000"))
        folder.Write("base/" + name, std::string(bytes.begin(), bytes.end()));
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();
    const tdb::Product_t installed = mplt::AddBundleProduct(product, mpl::gcBundleFileSystem,
                                                            folder.W("product"), folder.W("base"));
    std::vector<mpl::PolyInfo_t> boxes;
    mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(installed, boxes);
    ASSERT_EQ(boxes.size(), 2u);
    CoverageTestMap(folder, 1, boxes[0].box);
    CoverageTestMap(folder, 2, boxes[1].box);
    const geo::Position_t inSecond = CoverageTestCentre(boxes[1].box);

    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    factory.ChangeProduct(product);
    factory.OpenBaseMap(inSecond, 24, L"");
    ASSERT_TRUE(factory.BaseMap().IsOpen());
    EXPECT_EQ(factory.BaseMap().Name(), L"00000000");

    // Only map numbers enter the index; a point of the second polygon meets only it.
    mpl::SpatialAreaIndex_t all;
    factory.FindBoundingPolys(factory.BaseMap().Extents(), all);
    std::vector<std::uint32_t> numbers;
    for (const auto& entry : all)
        numbers.push_back(entry.first);
    EXPECT_EQ(numbers, (std::vector<std::uint32_t>{1, 2}));
    mpl::SpatialAreaIndex_t atPoint;
    factory.FindBoundingPolys(geo::Box_t(inSecond, inSecond), atPoint);
    ASSERT_EQ(atPoint.size(), 1u);
    EXPECT_EQ(atPoint.begin()->first, 2u);
    EXPECT_EQ(atPoint.begin()->second.points.items, nullptr);

    EXPECT_EQ(factory.OpenMapAt(inSecond, L"", 24).Id(), 2u);
    EXPECT_EQ(factory.OpenMapAt(L"00000002", inSecond, L"", 24).Id(), 2u);
    EXPECT_EQ(factory.OpenMap(1, glo::Optional_t<unsigned int>(), L"").Id(), 1u);
    EXPECT_EQ(factory.OpenMap(2, glo::Optional_t<unsigned int>(2u), L"").Id(), 2u);
    try
    {
        factory.OpenMap(1, glo::Optional_t<unsigned int>(7u), L"");
        FAIL();
    }
    catch (const mpl::MapException_t& e)
    {
        EXPECT_NE(std::string(e.what()).find("Failed to find map in 00000001\nMap names (1):\n"
                                             "00000001, \n"),
                  std::string::npos)
            << e.what();
    }

    // The clip regions of a map are its own coverage-type areas, numbered in its order.
    mpl::SpatialAreaIndex_t clip;
    mpl::MapsDataFactory().LoadProdctClipRegion(product, factory.BaseMap().MaxResolution(),
                                                factory.BaseMap(), 0, clip);
    EXPECT_EQ(clip.size(), 3u);
    EXPECT_EQ(std::prev(clip.end())->first, 2u);
}
