// Elevations and water depths at a position through a map cache, over writer-made products
// whose maps open through a counting storage.
#include "MAP/map_Elevation.h"

#include "map_TestProduct.h"

#include "MPL/factory/mpl_MapFactory.h"
#include "TDB/tdb_Product.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using map::test::TestFailure_t;
using map::test::TestProduct_t;

std::string DemText(const glo::Optional_t<double>& value)
{
    return value.IsKnown() ? std::to_string(static_cast<int>(value.Value())) : "-";
}

// A product and a cache on a factory of its own whose wanted regions are those meeting the box.
struct DemView_t
{
    DemView_t(const TestProduct_t& product, const geo::Box_t& wanted)
        : factory(mpl::UniqueMapFactory()),
          cache(Prepared(product, wanted), map::MapCache_t::TileCaching)
    {
        cache.Configure(product.Product(), 24);
    }
    const mpl::MapFactory_t& Prepared(const TestProduct_t& product, const geo::Box_t& wanted)
    {
        factory.ChangeProduct(product.Id());
        factory.OpenBaseMap(product.Centre(1), 24, L"");
        factory.InitBoundingPolys(wanted);
        return factory;
    }

    mpl::MapFactory_t factory;
    map::MapCache_t cache;
};
} // namespace

TEST(Elevation, WithoutTheDemFlagNothingIsLookedUp)
{
    const TestProduct_t product(0x0A300001, {{0, 20, 25}});
    const DemView_t view(product, product.All());
    product.Product().mHasDem = false;
    EXPECT_EQ(DemText(map::GetDemElevation(product.Centre(1), product.Product(), view.cache)), "-");
    EXPECT_EQ(DemText(map::GetDemDepth(product.Centre(1), product.Product(), view.cache)), "-");
    EXPECT_EQ(
        DemText(map::GetDemElevationFromMapCache(product.Centre(1), product.Product(), view.cache)),
        "-");
    EXPECT_EQ(product.Opens(1), 0);
}

// Region 1 is wanted by the cache; region 2 has a DEM, region 3 none.
TEST(Elevation, CachedMapsFirstThenTheProductsOtherMapsThenTheBaseMap)
{
    const TestProduct_t product(0x0A310001, {{0, 20, {}}, {1, 30, {}}, {2, {}, {}}});
    const DemView_t view(product, product.Box(1));
    const tdb::Product_t& installed = product.Product();
    const struct
    {
        geo::Position_t at;
        const char* elevation;
    } cases[] = {{product.Centre(1), "20"},
                 {product.Centre(2), "30"},
                 {product.Centre(3), "7"},
                 {product.Outside(), "7"}};
    for (const auto& c : cases)
        EXPECT_EQ(DemText(map::GetDemElevation(c.at, installed, view.cache)), c.elevation)
            << c.elevation;
    EXPECT_EQ(product.Opens(1), 1);
    EXPECT_EQ(product.Opens(2), 1);
    EXPECT_EQ(product.Opens(3), 1);
    // The maps opened for a look-up are closed again; the cache's stays open.
    EXPECT_EQ(product.OpenDatabases(), 1);
    EXPECT_EQ(DemText(map::GetDemDepth(product.Outside(), installed, view.cache)), "-");
}

TEST(Elevation, ACachedMapWithoutAnElevationIsNotOpenedAgain)
{
    const TestProduct_t product(0x0A320001, {{0, {}, {}}});
    const DemView_t view(product, product.All());
    EXPECT_EQ(DemText(map::GetDemElevation(product.Centre(1), product.Product(), view.cache)), "7");
    EXPECT_EQ(product.Opens(1), 1);
}

TEST(Elevation, FromTheCacheOpensNoOtherMap)
{
    const TestProduct_t product(0x0A330001, {{0, 20, {}}, {1, 30, {}}});
    mpl::MapFactory_t factory = mpl::MapFactory();
    factory.ChangeProduct(product.Id());
    factory.OpenBaseMap(product.Centre(1), 24, L"");
    factory.InitBoundingPolys(product.Box(1));
    map::MapCache_t cache(map::MapCache_t::TileCaching);
    cache.Configure(product.Product(), 24);
    const tdb::Product_t& installed = product.Product();
    EXPECT_EQ(DemText(map::GetDemElevationFromMapCache(product.Centre(1), installed, cache)), "20");
    EXPECT_EQ(DemText(map::GetDemElevationFromMapCache(product.Centre(2), installed, cache)), "7");
    EXPECT_EQ(product.Opens(2), 0);
    factory.ChangeProduct(0);
}

TEST(Elevation, TheDepthIsTheWaterLevelAboveTheGroundAndNeverNegative)
{
    const TestProduct_t product(0x0A340001, {{0, 20, 25}, {1, 30, 25}, {2, 20, {}}, {3, {}, 25}});
    const DemView_t view(product, product.Box(1));
    const struct
    {
        std::uint32_t region;
        const char* depth;
    } cases[] = {{1, "5"}, {2, "0"}, {3, "-"}, {4, "18"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            DemText(map::GetDemDepth(product.Centre(c.region), product.Product(), view.cache)),
            c.depth)
            << c.region;
    EXPECT_EQ(product.OpenDatabases(), 1);
}

TEST(Elevation, OfTwoCoveringMapsTheLowerNumberGivesTheWaterLevel)
{
    const TestProduct_t product(0x0A350001, {{0, 20, 26}, {0, 20, 40}});
    // Only the higher number is cached.
    const DemView_t view(product, product.Box(2));
    EXPECT_EQ(DemText(map::GetDemDepth(product.Centre(1), product.Product(), view.cache)), "6");
}

TEST(Elevation, AMapThatCannotBeReadGivesNothing)
{
    for (const TestFailure_t failure :
         {TestFailure_t::MediaUnavailable, TestFailure_t::FileNotFound})
    {
        const TestProduct_t product(
            failure == TestFailure_t::MediaUnavailable ? 0x0A360001 : 0x0A370001, {{0, 20, 25}});
        // The cache wants no region: the covering map is opened for the look-up.
        const DemView_t view(product, geo::Box_t(product.Outside(), product.Outside()));
        product.Fail(1, failure);
        EXPECT_EQ(DemText(map::GetDemElevation(product.Centre(1), product.Product(), view.cache)),
                  "-");
        EXPECT_EQ(DemText(map::GetDemDepth(product.Centre(1), product.Product(), view.cache)), "-");
        EXPECT_EQ(product.Opens(1), 2);
    }
}
