/*
 * Checks how a product derives its answers from its id, flags, limits and extents, and how user
 * settings and copies affect them. The tests set a product's public fields directly and pass a
 * stub map where a method asks about the open map. Those that compute or store a projection angle
 * call TestTree first, because a stored angle is looked up by product id, and they use ids of
 * their own so that one test's setting can't reach another. The copy test reads its product from
 * bytes built in memory.
 */
#include "TDB/tdb_Product.h"
#include "TDB/tdb_MapExtents.h"
#include "TDB/tdb_ProjectionAngleSetting.h"
#include "TDB/tdb_Region.h"

#include "tdb_TdbBuilder.h"

#include "WIN/tests/win_TestTree.h"

#include "BIN/bin_stringstream.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A map stub with two states: default construction gives a closed map with a default box, and
// passing extents gives an open one. Tests use the closed form to show that an answer came from
// the product and not from the map.
class ProductTestMap_t : public tdb::MapExtentsIntf_t
{
public:
    ProductTestMap_t() = default;
    explicit ProductTestMap_t(const geo::Box_t& extents) : mOpen(true), mExtents(extents) {}
    bool IsOpen() const override { return mOpen; }
    geo::Box_t Extents() const override { return mExtents; }

private:
    bool mOpen = false;
    geo::Box_t mExtents;
};

// Takes the edges in the order north, east, south, west, but hands the box its north-east and
// south-west corners, so each corner pairs one latitude with one longitude.
geo::Box_t DegreeBox(double north, double east, double south, double west)
{
    const auto at = [](double lat, double lon)
    {
        geo::Position_t position;
        position.LatDegrees(lat);
        position.LonDegrees(lon);
        return position;
    };
    return geo::Box_t(at(north, east), at(south, west));
}

// The high 16 bits of the id act as a family. In family 0 the rows allow 6, 7 and 9 but not 0xA,
// and 0x00010007 shows that a low half of 7 is not enough in another family. The last row is
// allowed through its flag.
TEST(Product, VectorProfilingByIdFamilyOrHeaderFlag)
{
    struct Row_t
    {
        std::uint32_t id;
        bool flag;
        bool allowed;
    };
    const Row_t rows[] = {
        {0x00000007, false, true},  {0x00000006, false, true},  {0x00000009, false, true},
        {0x0000000A, false, false}, {0x00010007, false, false}, {0x002B0001, false, true},
        {0x001E0005, false, true},  {0x00340000, false, true},  {0x00010001, true, true},
    };
    for (const Row_t& row : rows)
    {
        tdb::Product_t product(row.id);
        product.mAllowVectorProfiling = row.flag;
        EXPECT_EQ(product.AllowVectorProfiling(), row.allowed) << std::hex << row.id;
    }
}

TEST(Product, RestrictedScreenExtentsAreCentredInTheWindow)
{
    tdb::Product_t product(1);
    product.mMaxScreenWidth = 800u;
    gdi::Rect_t out;
    product.RestrictedScreenExtents(gdi::Rect_t(0, 0, 1024, 768), out);
    EXPECT_EQ(out.width, 1024) << "one limit alone restricts nothing";
    EXPECT_FALSE(product.IsRestrictingScreenSize(gdi::Rect_t(0, 0, 1024, 768)));

    // With both limits set, the spare space is split evenly: x = (1024 - 800) / 2 = 112 and y =
    // (768 - 600) / 2 = 84.
    product.mMaxScreenHeight = 600u;
    EXPECT_TRUE(product.IsRestrictingScreenSize(gdi::Rect_t(0, 0, 1024, 768)));
    product.RestrictedScreenExtents(gdi::Rect_t(0, 0, 1024, 768), out);
    EXPECT_FLOAT_EQ(out.x, 112);
    EXPECT_FLOAT_EQ(out.y, 84);
    EXPECT_FLOAT_EQ(out.width, 800);
    EXPECT_FLOAT_EQ(out.height, 600);
    EXPECT_FALSE(product.IsRestrictingScreenSize(gdi::Rect_t(0, 0, 640, 480)));
    // A window already within both limits comes back as it is, with its own origin, not moved to a
    // centre.
    product.RestrictedScreenExtents(gdi::Rect_t(3, 4, 640, 480), out);
    EXPECT_FLOAT_EQ(out.x, 3);
    EXPECT_FLOAT_EQ(out.width, 640);
    EXPECT_FLOAT_EQ(out.height, 480);
}

// A coverage from 20 to 60 degrees has its middle at 40, which is expected when it is 100 degrees
// wide; at 70 degrees wide the answer is 37.5. Coverage reaching south to -30 and a default box
// both give 35.
TEST(Product, ProjectionLatitudeFromTheCoverage)
{
    win::test::TestTree();
    struct Row_t
    {
        geo::Box_t coverage;
        double angle;
    };
    const Row_t rows[] = {
        {DegreeBox(60, -60, 20, -130), 37.5},
        {DegreeBox(60, -30, 20, -130), 40.0},
        {DegreeBox(60, -60, -30, -130), 35.0},
        {geo::Box_t(), 35.0},
    };
    std::uint32_t id = 0x00770000;
    for (const Row_t& row : rows)
    {
        tdb::Product_t product(++id);
        product.mCoverage = row.coverage;
        EXPECT_NEAR(product.ProjectionAngle(ProductTestMap_t()), row.angle, 1e-6) << id;
    }

    // Without coverage the middle of the open map counts: (10 + 0) / 2 = 5. The second call passes
    // a closed map and must still give 5, so the first result has to be remembered.
    tdb::Product_t fromMap(++id);
    EXPECT_NEAR(fromMap.ProjectionAngle(ProductTestMap_t(DegreeBox(10, 10, 0, 0))), 5.0, 1e-6);
    EXPECT_NEAR(fromMap.ProjectionAngle(ProductTestMap_t()), 5.0, 1e-6) << "computed once";
    tdb::Product_t withExtents(++id);
    // The product's own extents go before the map's: (30 + 20) / 2 = 25, where the map would give
    // 5.
    withExtents.mExtents = DegreeBox(30, 10, 20, 0);
    EXPECT_NEAR(withExtents.ProjectionAngle(ProductTestMap_t(DegreeBox(10, 10, 0, 0))), 25.0, 1e-6);
}

// The user's angle, 0 included, wins; setting it shows at once, without a restart.
TEST(Product, TheUsersProjectionAngleIsUsedAtOnce)
{
    win::test::TestTree();
    tdb::Product_t product(0x00780001);
    product.mCoverage = DegreeBox(60, -30, 20, -130);
    EXPECT_NEAR(product.ProjectionAngle(ProductTestMap_t()), 40.0, 1e-6);
    product.UserProjectionAngle(std::uint8_t(0));
    EXPECT_TRUE(product.UserProjectionAngle().Equal(0));
    EXPECT_EQ(product.ProjectionAngle(ProductTestMap_t()), 0.0);
    // An empty optional withdraws the user's angle, which differs from storing 0: the angle from
    // the coverage, 40, comes back.
    product.UserProjectionAngle(glo::Optional_t<std::uint8_t>());
    EXPECT_FALSE(product.UserProjectionAngle().IsKnown());
    EXPECT_NEAR(product.ProjectionAngle(ProductTestMap_t()), 40.0, 1e-6);
}

TEST(ProjectionAngleSetting, AnglesAbove89AndOtherValuesReadAsUnknown)
{
    win::test::TestTree();
    const win::RegKey_t products(win::SharedSettingsKey(), L"Products");
    // The key under Products is named by the product id in decimal.
    const win::RegKey_t product(products, L"7340033");
    EXPECT_FALSE(tdb::StoredProjectionAngle(7340033).IsKnown());
    EXPECT_FALSE(products.SubKeyExists(L"7340033")) << "reading creates nothing";
    // Written past StoreProjectionAngle, to check that the reader itself applies the limit: 90 is
    // refused, while 89 below is accepted.
    win::RegistryUtils::SetRegistryValue(product.Hive(), product.Path(), L"ProjectionAngle",
                                         std::uint32_t(90));
    EXPECT_FALSE(tdb::StoredProjectionAngle(7340033).IsKnown());
    tdb::StoreProjectionAngle(7340033, std::uint8_t(89));
    EXPECT_TRUE(tdb::StoredProjectionAngle(7340033).Equal(89));
    // The text "45" is in range as a number but has the wrong value type, so it reads as unknown.
    win::RegistryUtils::SetRegistryValue(product.Hive(), product.Path(), L"ProjectionAngle",
                                         std::wstring(L"45"));
    EXPECT_FALSE(tdb::StoredProjectionAngle(7340033).IsKnown());
    tdb::StoreProjectionAngle(7340033, glo::Optional_t<std::uint8_t>());
    EXPECT_FALSE(product.ValueExists(L"ProjectionAngle"));
    EXPECT_TRUE(products.SubKeyExists(L"7340033"));
}

TEST(Product, ExtentsAreTheProductsOrTheOpenMaps)
{
    tdb::Product_t product(1);
    EXPECT_EQ(product.Extents(ProductTestMap_t(DegreeBox(1, 1, 0, 0))).North().Value(),
              DegreeBox(1, 1, 0, 0).North().Value());
    // Once the product has extents, the map is not needed; a closed one will do.
    product.mExtents = DegreeBox(2, 2, 0, 0);
    EXPECT_EQ(product.Extents(ProductTestMap_t()).North().Value(),
              DegreeBox(2, 2, 0, 0).North().Value());
}

TEST(Product, RoutingNeedsALevelOrACardAndNoExclusion)
{
    tdb::Product_t product(1);
    EXPECT_FALSE(product.IsRouteable());
    product.mRoutingLevel = 1;
    EXPECT_TRUE(product.IsRouteable());
    product.mNoRouting = true;
    EXPECT_FALSE(product.IsRouteable());
    product.mNoRouting = false;
    product.mRoutingLevel = 0;
    product.mIsCard = true;
    EXPECT_TRUE(product.IsRouteable());
    // A version counts hundredths, and the fraction keeps two digits, so 5 gives 0.05.
    EXPECT_EQ(tdb::Version_t(200).String(), L"2.00");
    EXPECT_EQ(tdb::Version_t(5).String(), L"0.05");
}

TEST(Product, ACopySharesTheRegionsAndOutlivesTheOriginal)
{
    tdb::AllowMapInstallation(false);
    auto original = std::make_unique<tdb::Product_t>(
        L"P", L"/p/", L"/b/", L"",
        glo::Optional_t<std::pair<std::wstring, win::StringEncoding_t>>(),
        std::vector<std::wstring>(), std::vector<std::wstring>(), false, 0, tdb::eBundle,
        glo::Optional_t<std::wstring>(), false);
    const tdb::test::TdbBuilder file =
        tdb::test::TdbBuilder()
            .Record('P', tdb::test::FullHeaderBody(0x10001, "P"))
            .Record('L', tdb::test::TileBody(2, 0, 0x3000, 0x3000, 0x1000, 0x1000, {10}));
    bin::stringstream in(file.Bytes());
    original->Read(in);
    tdb::DeepmarkMetaData_t metaData;
    const tdb::Product_t card(L"Card", 1, 1, 100, 0, tdb::eCard, 2, DegreeBox(1, 1, 0, 0),
                              DegreeBox(1, 1, 0, 0), false, false, false, 1252, L"/c/", L"/b/", 32,
                              tdb::Copyright_t(), &metaData);

    // Assigning a card and then the original again makes the copy replace regions it already
    // holds. Destroying the original afterwards shows that the copy keeps the shared region
    // directory alive.
    tdb::Product_t copy(*original);
    copy = card;
    copy = *original;
    original.reset();
    EXPECT_EQ(copy.mRegionDir->Region(2).Name(), L"Tile");
    EXPECT_EQ(copy.mRegionDir->Region(2).ProductId(), 0x10001u);

    const tdb::Product_t cardCopy(card);
    ASSERT_NE(cardCopy.MarineMetaData(), nullptr);
    EXPECT_NE(cardCopy.MarineMetaData(), card.MarineMetaData()) << "the metadata is cloned";
    EXPECT_TRUE(cardCopy.mIsCard);
    EXPECT_TRUE(cardCopy.mScreenRestrictionFlag);
}
} // namespace
