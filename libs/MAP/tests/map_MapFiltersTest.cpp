/*
 * Checks which map types are drawn and which are found by nearest searches on standard, marine and
 * fishing tiles. The fixture builds a directory with one product, selects it and installs a source
 * of custom area layers that adds nothing, so a test starts from the default layers. A test stores
 * what the user hides, then calls Settings, and only then generates filters through Draw or
 * Nearest. Results are probed by type and subtype, where `has` answers whether a type passes, for
 * inclusive and exclusive filters alike.
 */
#include "map_TestDisplay.h"

#include "MAP/map_MapFilters.h"
#include "MAP/map_PresetFilters.h"

#include "TDB/tdb_Family.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductInfo.h"
#include "TDB/tdb_ProductSelection.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using map::DisplayFeature_t;
using map::FilterList_t;
using map::TileType_t;

// The upper 16 bits are the family's number: 0x10001 >> 16 is 1, which the fixture gives to the
// family it adds.
constexpr std::uint32_t gcFilterTestProduct = 0x10001;

// Two draw layers of a family's custom draw types.
void TwoCustomAreaLayers(std::uint32_t productId, FilterList_t& layers)
{
    // The source is handed the full product number, not the family's.
    EXPECT_EQ(productId, gcFilterTestProduct);
    layers.emplace_back(mpl::FilterElement_t(0x01, 0), mpl::Filter_t::Inclusive);
    layers.emplace_back(mpl::FilterElement_t(0x02, 0), mpl::Filter_t::Inclusive);
}

// Leaves the list empty, and an empty list keeps the default area layers in use.
void NoCustomAreaLayers(std::uint32_t, FilterList_t&) {}

// Draws and searches with a selected product whose family has the custom draw types given.
class MapFilters : public map::test::DisplayTest
{
protected:
    MapFilters()
    {
        // AllowNoMap is a static setting that outlives the fixture. It is on only while the
        // directory is built from empty family and product maps, and then gets its old value back.
        const bool allowNoMap = tdb::ProductDir_t::AllowNoMap();
        tdb::ProductDir_t::AllowNoMap(true);
        mDirectory =
            std::make_unique<tdb::ProductDir_t>(std::map<std::uint16_t, tdb::Family_t>{},
                                                std::map<std::uint32_t, tdb::ProductInfo_t>{});
        tdb::ProductDir_t::AllowNoMap(allowNoMap);
        tdb::Family_t family;
        family.mId = gcFilterTestProduct >> 16;
        mDirectory->AddProduct(family, tdb::Product_t(gcFilterTestProduct));
        mSelection = std::make_unique<tdb::ProductSelection_t>(*mDirectory);
        mSelection->CurrentProduct(gcFilterTestProduct);
        // Installing returns the source that was there before. It is kept because the source is
        // shared by the whole process.
        mSourceBefore = map::InstallCustomAreaLayersSource(NoCustomAreaLayers);
    }
    // Runs after a failed assertion too, so a source installed in a test body never reaches the
    // next test.
    ~MapFilters() override { map::InstallCustomAreaLayersSource(mSourceBefore); }

    // Areas and lines come back as lists of layers, points as one filter.
    struct Drawn_t
    {
        FilterList_t mAreas;
        FilterList_t mLines;
        mpl::Filter_t mPoints{mpl::Filter_t::Exclusive};
    };
    // Starts from new, empty lists on each call, so layers of an earlier tile can't be counted
    // again.
    Drawn_t Draw(TileType_t tile) const
    {
        Drawn_t drawn;
        map::GenerateFilters(*mSelection, drawn.mAreas, drawn.mLines, drawn.mPoints, tile);
        return drawn;
    }
    struct Nearest_t
    {
        mpl::Filter_t mAreas;
        mpl::Filter_t mLines;
        mpl::Filter_t mPoints;
    };
    // A nearest search gets one filter for each kind of feature, without layers.
    Nearest_t Nearest(TileType_t tile) const
    {
        Nearest_t nearest;
        map::GenerateNearestFilters(*mSelection, nearest.mAreas, nearest.mLines, nearest.mPoints,
                                    tile);
        return nearest;
    }

    // Declared before the selection and so destroyed after it, as the selection is built on a
    // reference to this directory.
    std::unique_ptr<tdb::ProductDir_t> mDirectory;
    std::unique_ptr<tdb::ProductSelection_t> mSelection;
    map::CustomAreaLayersSource_t mSourceBefore = nullptr;
};

TEST(DrawOrderLists, HaveTheirLayersAllInclusive)
{
    const std::pair<const FilterList_t& (*)(), std::size_t> lists[] = {
        {map::DefaultAreaZOrderFilters, 15}, {map::DefaultLineZOrderFilters, 6},
        {map::MarineAreaZOrderFilters, 28},  {map::MarineLineZOrderFilters, 1},
        {map::FishingAreaZOrderFilters, 11}, {map::FishingLineZOrderFilters, 1}};
    // The sizes pin the number of layers; an empty or exclusive layer in any of the six lists
    // fails.
    for (const auto& [list, size] : lists)
    {
        EXPECT_EQ(list().size(), size);
        for (const mpl::Filter_t& layer : list())
            EXPECT_FALSE(layer.exclusive() || layer.empty());
    }
    const FilterList_t& lines = map::DefaultLineZOrderFilters();
    // One type can be split over layers by subtype: 0x48 has subtype 17 in layer 1 and subtype 0
    // in layer 5, the last. Moving a layer breaks these checks by index.
    EXPECT_EQ(lines[1].size(), 84u);
    EXPECT_TRUE(lines[1].has(0x48, 17) && !lines[1].has(0x48, 14) && !lines[1].has(0x17));
    EXPECT_TRUE(lines[5].has(0x48, 0) && lines[5].has(0x01, 9));
    // The transparent layers differ in 0x8c subtype 3.
    EXPECT_FALSE(map::DefaultAreaZOrderFilters()[13].has(0x8c, 3));
    EXPECT_TRUE(map::MarineAreaZOrderFilters()[26].has(0x8c, 3));
    EXPECT_TRUE(map::MarineAreaZOrderFilters()[2].has(0x83, 16));
    EXPECT_TRUE(map::MarineAreaZOrderFilters()[10].has(0x83, 8));
    EXPECT_TRUE(map::FishingAreaZOrderFilters()[3].Equals(map::LandAreaFilter()));
}

TEST_F(MapFilters, CustomDrawTypesReplaceTheDefaultAreaLayersOnly)
{
    Settings();
    // The fixture's source adds nothing, so the 15 default layers stand.
    EXPECT_EQ(Draw(map::TileStandard).mAreas.size(), 15u);

    map::InstallCustomAreaLayersSource(TwoCustomAreaLayers);
    const Drawn_t drawn = Draw(map::TileStandard);
    // Stops the test here if the size is wrong, since the next line reads index 1.
    ASSERT_EQ(drawn.mAreas.size(), 2u);
    EXPECT_TRUE(drawn.mAreas[1].has(0x02, 0));
    EXPECT_EQ(drawn.mLines.size(), 6u);
    // The custom source is still installed, yet marine areas keep their 28 layers and fishing
    // lines their single one.
    EXPECT_EQ(Draw(map::TileMarine).mAreas.size(), 28u);
    EXPECT_EQ(Draw(map::TileFishing).mLines.size(), 1u);
}

TEST_F(MapFilters, AHiddenLineLayerDisappearsAndAHiddenAreaLayerStaysEmpty)
{
    // Hiding this item empties one of the 6 line layers. An emptied line layer is taken out of the
    // list, which leaves 5, and the indexes of the layers behind it move down.
    StoreFeature(DisplayFeature_t::Line, 224, 224, false);
    Settings();
    const Drawn_t drawn = Draw(map::TileStandard);
    ASSERT_EQ(drawn.mLines.size(), 5u);
    for (const mpl::Filter_t& layer : drawn.mLines)
        EXPECT_FALSE(layer.has(0x47));

    const map::test::EveryTypeTable_t everything;
    StoreFeature(DisplayFeature_t::Area, mpl::ItemLand, mpl::ItemLand, false);
    // With this table, hiding ItemLand alone empties all the marine area layers. They stay in the
    // list, so the count is still 28 and each layer keeps its index.
    Settings(everything);
    const Drawn_t hidden = Draw(map::TileMarine);
    ASSERT_EQ(hidden.mAreas.size(), 28u);
    for (const mpl::Filter_t& layer : hidden.mAreas)
        EXPECT_TRUE(layer.empty());
}

TEST_F(MapFilters, PointsLeaveOutContoursFishingAndWhatTheUserHides)
{
    StoreFeature(DisplayFeature_t::Point, 226, 328, false);
    Settings();
    for (TileType_t tile : {map::TileStandard, map::TileMarine})
    {
        const mpl::Filter_t points = Draw(tile).mPoints;
        // An exclusive filter passes what it doesn't list, so 0x2c subtype 1 gets through while
        // the three probed before it are held back.
        EXPECT_TRUE(points.exclusive());
        EXPECT_FALSE(points.has(0x13b, 0) || points.has(0x107, 16) || points.has(0x101, 3));
        EXPECT_TRUE(points.has(0x2c, 1));
    }
}

TEST_F(MapFilters, FishingTilesPassTypesAbove0x143UnlessHidden)
{
    StoreFeature(DisplayFeature_t::Point, 226, 331, false);
    Settings();
    const mpl::Filter_t points = Draw(map::TileFishing).mPoints;
    // The limit lies between 0x143, which is held back, and 0x144, the first type that passes
    // without being named.
    EXPECT_TRUE(points.has(0x144, 0) && points.has(0x200, 5));
    EXPECT_FALSE(points.has(0x2c, 1) || points.has(0x143, 0));
    EXPECT_TRUE(points.has(0x1d, 4)) << "current stations pass";
    EXPECT_FALSE(points.has(0x1d, 0)) << "the tide stations the user hides";
    EXPECT_TRUE(points.has(0x13b, 1)) << "contour labels pass even when hidden";
}

TEST_F(MapFilters, NearestAreasOfStandardTilesPassPublicLandSurvey)
{
    Settings();
    for (TileType_t tile : {map::TileStandard, map::TileFishing, map::TileMarine})
    {
        const Nearest_t nearest = Nearest(tile);
        // Unlike the point filter for drawing, which is exclusive on standard and marine tiles,
        // none of the nearest filters is.
        EXPECT_FALSE(nearest.mAreas.exclusive() || nearest.mLines.exclusive() ||
                     nearest.mPoints.exclusive());
        // One comparison covers both outcomes: the four subtypes must pass on the standard tile
        // and must fail on the other two.
        for (std::uint8_t subtype : {7, 8, 9, 10})
            EXPECT_EQ(nearest.mAreas.has(0x93, subtype), tile == map::TileStandard) << tile;
    }
    // An empty point filter stands for no restriction here, not for no match.
    EXPECT_TRUE(Nearest(map::TileMarine).mPoints.empty()) << "every point type";
    const mpl::Filter_t fishingPoints = Nearest(map::TileFishing).mPoints;
    EXPECT_TRUE(fishingPoints.has(0x1d, 8) && fishingPoints.has(0x13b, 0));
    EXPECT_FALSE(fishingPoints.has(0x2c, 1));
}

TEST_F(MapFilters, HidingEverythingMatchesNothingInNearestSearches)
{
    const map::test::EveryTypeTable_t everything;
    // With this table, one hidden area item and one hidden line item are enough to shut out all
    // the types probed below, on each of the three tiles.
    StoreFeature(DisplayFeature_t::Area, mpl::ItemLand, mpl::ItemLand, false);
    StoreFeature(DisplayFeature_t::Line, mpl::ItemOtherLines, mpl::ItemOtherLines, false);
    Settings(everything);
    for (TileType_t tile : {map::TileStandard, map::TileFishing, map::TileMarine})
    {
        const Nearest_t nearest = Nearest(tile);
        for (std::uint16_t type : {0x01, 0x47, 0x4c, 0x93, 0x1ff})
        {
            EXPECT_FALSE(nearest.mAreas.has(type, 0)) << tile << " " << type;
            EXPECT_FALSE(nearest.mLines.has(type, 0)) << tile << " " << type;
        }
        EXPECT_FALSE(nearest.mAreas.exclusive());
    }
}
TEST_F(MapFilters, ATileOutsideTheThreeOrAStandardTileWithoutProductHalts)
{
    Settings();
    Drawn_t drawn;
    // A death test runs the call in a child process, so the halt doesn't end the test program and
    // `drawn` stays untouched here.
    EXPECT_DEATH(map::GenerateFilters(*mSelection, drawn.mAreas, drawn.mLines, drawn.mPoints,
                                      static_cast<TileType_t>(3)),
                 "");
    // Built on the same directory, but no current product is ever set on it.
    const tdb::ProductSelection_t none(*mDirectory);
    EXPECT_DEATH(
        map::GenerateFilters(none, drawn.mAreas, drawn.mLines, drawn.mPoints, map::TileStandard),
        "");
    // A marine tile needs no product, so the selection that halts a standard tile works here.
    EXPECT_NO_FATAL_FAILURE(
        map::GenerateFilters(none, drawn.mAreas, drawn.mLines, drawn.mPoints, map::TileMarine));
}
} // namespace
