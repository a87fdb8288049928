/*
 * Checks the per-product settings: their defaults, the key each one is stored under, and the rules
 * for reading a stored map view. Values go in either through the registry class or straight into
 * the store, which allows contents that the class would not write itself. Reads then go through
 * the class, and key checks show where a value ended up.
 */
#include "TDB/tdb_Registry.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Each test keeps to product ids of its own: the settings store lives as long as the process.
class ProductRegistry : public ::testing::Test
{
protected:
    ProductRegistry() { win::test::TestTree(); }

    // Builds the path Products and then the id in decimal, under the user's settings key.
    static win::RegKey_t UserProductKey(unsigned int id)
    {
        return win::RegKey_t(win::RegKey_t(win::SettingsKey(), L"Products"), std::to_wstring(id));
    }
    // Stores the doubles as one block of raw bytes, so a centre of two values takes 16 bytes.
    static void StoreDoubles(unsigned int id, const std::wstring& name,
                             std::initializer_list<double> values)
    {
        const std::vector<double> bytes(values);
        UserProductKey(id).SetBinaryValue(name, bytes.data(), bytes.size() * sizeof(double));
    }
};

TEST_F(ProductRegistry, AFreshStoreAnswersTheDefaultsAndCreatesOnlyMRUProduct)
{
    const tdb::Registry_t registry;
    EXPECT_EQ(registry.MRUProduct(), 1u);
    EXPECT_TRUE(win::SettingsKey().ValueExists(L"MRUProduct"));
    EXPECT_TRUE(registry.ShowProductRestrictions(11));
    EXPECT_TRUE(registry.ShowBandwidthWarning(11));
    EXPECT_EQ(registry.MapViewMask(11), 0);
    EXPECT_FALSE(registry.ProjectionAngle(11).IsKnown());
    EXPECT_FALSE(registry.ProductView(11).IsKnown());
    // None of the reads above may leave a key behind for product 11.
    EXPECT_FALSE(win::RegKey_t(win::SettingsKey(), L"Products").SubKeyExists(L"11"));

    tdb::Registry_t changed;
    changed.MRUProduct(65537);
    // A second object sees the new value while the first is still alive, so storing doesn't wait
    // for its destruction.
    EXPECT_EQ(tdb::Registry_t().MRUProduct(), 65537u) << "stored at once";
}

TEST_F(ProductRegistry, SwitchesAndMasksLiveUnderTheUserKeyTheAngleUnderTheSharedKey)
{
    tdb::Registry_t registry;
    registry.SetProductRestrictionsMessage(12, false);
    registry.SetBandwidthWarningMessage(12, false);
    registry.MapViewMask(12, 7);
    registry.ProjectionAngle(12, std::uint8_t(89));
    EXPECT_FALSE(registry.ShowProductRestrictions(12));
    EXPECT_FALSE(registry.ShowBandwidthWarning(12));
    EXPECT_EQ(registry.MapViewMask(12), 7);
    EXPECT_TRUE(registry.ProjectionAngle(12).Equal(89));
    EXPECT_TRUE(UserProductKey(12).ValueExists(L"MapViewMask"));
    EXPECT_FALSE(UserProductKey(12).ValueExists(L"ProjectionAngle"));
    const win::RegKey_t shared(win::RegKey_t(win::SharedSettingsKey(), L"Products"), L"12");
    EXPECT_TRUE(shared.ValueExists(L"ProjectionAngle"));
    EXPECT_FALSE(shared.ValueExists(L"MapViewMask"));

    // Written directly to get 90 into the store, one above the largest angle that reads as known.
    win::RegistryUtils::SetRegistryValue(shared.Hive(), shared.Path(), L"ProjectionAngle",
                                         std::uint32_t(90));
    EXPECT_FALSE(registry.ProjectionAngle(12).IsKnown());
    // Clearing removes the value but leaves the product's key in place.
    registry.ProjectionAngle(12, glo::Optional_t<unsigned char>());
    EXPECT_FALSE(shared.ValueExists(L"ProjectionAngle"));
    EXPECT_TRUE(win::RegKey_t(win::SharedSettingsKey(), L"Products").SubKeyExists(L"12"));
}

TEST_F(ProductRegistry, StoredViewsAreReadByTheirRules)
{
    tdb::Registry_t registry;
    registry.ProductView(20, geo::Position_t(geo::Semicircle_t(-5000), geo::Semicircle_t(7000)),
                         2.5, 45);
    const tdb::ProductView_t written = registry.ProductView(20).Value();
    EXPECT_EQ(written.mCentre.Lat().Value(), -5000);
    EXPECT_EQ(written.mCentre.Lon().Value(), 7000);
    EXPECT_EQ(written.mScale, 2.5);
    EXPECT_EQ(written.mAngle, 45);

    // A centre alone is not a view; the result is unknown, not a view with scale 0.
    StoreDoubles(21, L"MRUCenter", {1, 2});
    EXPECT_FALSE(registry.ProductView(21).IsKnown()) << "a centre without a scale";

    const double nan = std::nan("");
    const struct
    {
        double lon, lat, scale;
        bool withAngle;
        double angle;
        std::int32_t readLat, readLon;
        double readScale, readAngle;
    } rows[] = {
        {10, 100.5, 3, false, 0, 101, 10, 3, 0},
        {-2.5, -0.5, 3, true, 360, -1, -3, 3, 360},
        {0, 0, 3, true, 360.5, 0, 0, 3, 0},
        {0, 0, 3, true, -1, 0, 0, 3, 0},
        {0, 0, nan, true, nan, 0, 0, 0, 0},
        {5, 1073741824.5, 3, true, 10, 0, 0, 0, 0},
        {nan, 5, 3, true, 10, 0, 0, 0, 0},
        {2147483647.4, 5, 3, true, 10, 0, 0, 0, 0},
        {-2147483648.0, 1073741824.0, 3, true, 10, 1073741824, -2147483647 - 1, 3, 10},
    };
    // A new id for each row keeps values from an earlier row, such as its angle, from being read
    // again.
    unsigned int id = 30;
    for (const auto& row : rows)
    {
        ++id;
        // Longitude is stored first, though a position is built from latitude first.
        StoreDoubles(id, L"MRUCenter", {row.lon, row.lat});
        StoreDoubles(id, L"MRUScale", {row.scale});
        // Without a stored angle the view is still known, and its angle reads as 0.
        if (row.withAngle)
            StoreDoubles(id, L"MRUAngle", {row.angle});
        const tdb::ProductView_t view = registry.ProductView(id).Value();
        EXPECT_EQ(view.mCentre.Lat().Value(), row.readLat) << id;
        EXPECT_EQ(view.mCentre.Lon().Value(), row.readLon) << id;
        EXPECT_EQ(view.mScale, row.readScale) << id;
        EXPECT_EQ(view.mAngle, row.readAngle) << id;
    }
}
} // namespace
