// Coverage polygons of a bundle product read from its base map: the areas of the coverage
// type labelled with map numbers, through the maps-data factory and the standard strategies.
#include "MPL/mpl_CoverageStrategy.h"

#include "MPL/mpl_Exception.h"
#include "MPL/mpl_HostFiles.h"
#include "MPL/mpl_MapsDataFactory.h"
#include "MPL/mpl_StandardStrategy.h"

#include "mpl_MapsDatabaseFixture.h"
#include "mpl_TestMaps.h"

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
    // Add returns the value by which a shape record refers to its label, so the labels are added
    // before the records are built.
    mdbw::LabelArea_t labels;
    // One label is padded with zeros and the next is a bare digit, and both have to read as map
    // numbers, 1 and 2.
    const std::uint32_t first = labels.Add(mdbw::EightBitLabel("00000001"));
    const std::uint32_t second = labels.Add(mdbw::EightBitLabel("2"));
    const std::uint32_t word = labels.Add(mdbw::EightBitLabel("LAKE"));
    const std::uint32_t other = labels.Add(mdbw::EightBitLabel("00000003"));

    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    s[1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    constexpr auto kCoverage = static_cast<std::uint8_t>(mpl::gcCoverageAreaType);
    // Three steps from the start point, adding up to (0, 4). The fourth side, back to the start,
    // is not written.
    const mdbw::Bytes_t square = mdbw::EncodeDeltas({{4, 0}, {0, 4}, {-4, 0}});
    // The first two squares lie on opposite sides of the centre in both directions, far enough
    // apart for the test to compare their edges strictly.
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
    // Labels are written into the LBL part of the finished tile, after the last Add.
    mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
    return tile;
}

TEST(CoverageStrategy, BoxesOfTheCoveragePolygonsNamedByMapNumber)
{
    tst::ScratchFolder_t folder;
    // The base map goes to the folder given last to AddBundleProduct. The folder for the detailed
    // maps, "none", is not created, so the boxes can come only from the base map.
    mplt::WriteFiles(folder, CoverageTestBaseMap().SeparateFiles("00000000"));
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();
    const tdb::Product_t product = mplt::AddBundleProduct(
        gcCoverageTestProduct, mpl::gcBundleFileSystem, folder.W("none"), folder.W());

    // The vector starts with one element to show that loading appends. Of the four areas two are
    // dropped, the one labelled LAKE and the one of type 0x4C, which leaves 1 + 2 = 3.
    std::vector<mpl::PolyInfo_t> boxes(1);
    mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(product, boxes);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].mapNumber, 1u);
    EXPECT_EQ(boxes[2].mapNumber, 2u);
    EXPECT_LT(boxes[1].box.North().Value(), boxes[2].box.South().Value());
    EXPECT_LT(boxes[1].box.East().Value(), boxes[2].box.West().Value());

    // The extents span both polygons: the south edge comes from map 1 and the north edge from map
    // 2.
    const geo::Box_t extents = mpl::MapsDataFactory().ProductExtents(gcCoverageTestProduct);
    EXPECT_EQ(extents.South().Value(), boxes[1].box.South().Value());
    EXPECT_EQ(extents.North().Value(), boxes[2].box.North().Value());
}

TEST(CoverageStrategy, AProductWithoutABaseMapIsAMapException)
{
    tst::ScratchFolder_t folder;
    mpl::RegisterStandardStrategies();
    // The scratch folder is empty, so the product is registered but has no base map files to open.
    const tdb::Product_t product =
        mplt::AddBundleProduct(0x80001, mpl::gcBundleFileSystem, folder.W(), folder.W());
    std::vector<mpl::PolyInfo_t> boxes;
    EXPECT_THROW(mpl::MapsDataFactory().LoadProductPolyBoundingBoxes(product, boxes),
                 mpl::MapException_t);
}
} // namespace
