// Elevations at positions and the ascent and descent of paths and straight legs over a product
// whose base map has a DEM of one height and whose detail map has none.
#include "ART/art_AscentDescent.h"

#include "art_TestLegs.h"

#include "THR/thr_CancelRequested.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double gcBaseHeight = 250;
// Semicircles of about 1 m northwards.
constexpr std::int32_t gcMetre = 107;

// Keeps each text and percentage in order of arrival, so that the route test can compare the whole
// sequence and catch a missing or repeated report.
class AltitudeService_t : public art::AutoRouterImplIntf_t
{
public:
    void SegmentChanged(const std::wstring& text) override { segments.push_back(text); }
    void ProgressChanged(const unsigned& percent) override { progress.push_back(percent); }
    void Cancel() override {}
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}

    std::vector<std::wstring> segments;
    std::vector<unsigned> progress;
};

// A constant layer over the base map at the level.
mdbw::DemLayer_t AltitudeLayer(std::uint8_t level)
{
    mdbw::DemLayer_t layer = mdbw::DemGridLayer(
        std::vector<std::vector<std::int16_t>>(8, std::vector<std::int16_t>(8, gcBaseHeight)), 4,
        4);
    layer.level = level;
    layer.west = 0;
    // Multiplying by 256 turns 24-bit map units into semicircles. Eight steps of 0x200 units reach
    // from 0x1000 down to 0, so latitude 0x800 used by the tests falls on row (0x1000 - 0x800) /
    // 0x200 = 4.
    layer.north = 0x1000 * 256;
    layer.lat_step = layer.lon_step = 0x200 * 256;
    layer.lowest = layer.highest = gcBaseHeight;
    return layer;
}

mdbw::DemValues_t AltitudeDem()
{
    mdbw::DemValues_t dem;
    // Both levels hold the same height, so the expected value doesn't depend on which one is read.
    dem.layers = {AltitudeLayer(0), AltitudeLayer(1)};
    return dem;
}

// Layers rising 100 m a row northwards (rows of about 1.2 km), read between the rows.
mdbw::DemValues_t SlopedDem()
{
    mdbw::DemValues_t dem;
    for (std::uint8_t level = 0; level < 2; ++level)
    {
        std::vector<std::vector<std::int16_t>> grid(8, std::vector<std::int16_t>(8));
        for (std::size_t row = 0; row < 8; ++row)
            grid[row].assign(8, static_cast<std::int16_t>(100 * (8 - row)));
        mdbw::DemLayer_t layer = mdbw::DemGridLayer(grid, 4, 4);
        layer.level = level;
        layer.north = 0x1000 * 256;
        // A step is 0x200 * 256 = 131072 semicircles, about 1225 m at 107 to the metre, so the
        // ground rises about 0.08 m for each metre north.
        layer.lat_step = layer.lon_step = 0x200 * 256;
        layer.lowest = 100;
        layer.highest = 800;
        dem.layers.push_back(layer);
    }
    return dem;
}

geo::Position_t AltitudeAt(std::int32_t lat, std::int32_t lon)
{
    return scposn_type{lat, lon};
}

class AscentDescent : public ::testing::Test
{
protected:
    AscentDescent() : product({{1, 0x800, 0x7E0}}, AltitudeDem())
    {
        // Added without DEM values, so elevations can come only from the base map.
        product.AddMap(artt::RoadSpec({{"A"}}));
    }

    artt::TestProduct_t product;
};

TEST_F(AscentDescent, ADetailMapWithoutElevationsGivesWayToTheBaseMap)
{
    // The point lies on the detail map's road as well as within the base map's layer, so both maps
    // cover it.
    const geo::Position_t covered = AltitudeAt(0x800 * 256, 0x820 * 256);
    // Checked first, since with elevations of its own the detail map could answer and the fallback
    // wouldn't be tested.
    ASSERT_FALSE(product.Map(0x100).HaveElevationData());
    const glo::Optional_t<double> elevation =
        art::Altitude(covered, product.Factory(), product.Cache());
    ASSERT_TRUE(elevation.IsKnown());
    EXPECT_NEAR(elevation.Value(), gcBaseHeight, 1);
    // Outside every map: unknown.
    EXPECT_FALSE(
        art::Altitude(AltitudeAt(0x2000 * 256, 0x2000 * 256), product.Factory(), product.Cache())
            .IsKnown());
}

TEST_F(AscentDescent, APathNeedsTwoPositionsWithElevations)
{
    const geo::Position_t a = AltitudeAt(0x800 * 256, 0x820 * 256);
    const geo::Position_t b = AltitudeAt(0x800 * 256 + 500 * gcMetre, 0x820 * 256);
    geo::Polyline_t one;
    // One position has a height but no stretch to climb, and the result must stay unknown, not
    // become 0.
    one.push_back(a);
    odb::Path_t single;
    single.Polyline(one);
    art::AddAscentDescent(single, product.Factory(), product.Cache());
    EXPECT_FALSE(single.Ascent().IsKnown());
    EXPECT_FALSE(single.Descent().IsKnown());

    // Enough positions this time, but no map gives either of them a height.
    odb::Path_t outside(AltitudeAt(0x2000 * 256, 0), AltitudeAt(0x2001 * 256, 0));
    art::AddAscentDescent(outside, product.Factory(), product.Cache());
    EXPECT_FALSE(outside.Ascent().IsKnown());

    odb::Path_t straight(a, b);
    art::AddAscentDescent(straight, product.Factory(), product.Cache());
    ASSERT_TRUE(straight.Ascent().IsKnown());
    ASSERT_TRUE(straight.Descent().IsKnown());
    // Level ground gives a known ascent of about 0, which must not be confused with the unknown of
    // the cases above.
    EXPECT_NEAR(straight.Ascent().Value(), 0, 0.5);
}

TEST(AscentDescentRoute, StraightLegsOfARouteAreSampledByTheirLengthAndReportTheirTexts)
{
    artt::TestProduct_t product({{1, 0x800, 0x7E0}}, SlopedDem());
    AltitudeService_t service;
    thr::CancelRequestedFunctor_t cancel(nullptr);
    // Legs of 3 m, 7 m and 1 km northwards, uphill.
    const std::int32_t lon = 0x820 * 256;
    const std::int32_t lat = 0x700 * 256;
    // The offsets add up from A: 0, 3, 10 and 1010 m, which makes the legs 3, 7 and 1000 m long.
    const std::vector<geo::Position_t> at = {
        AltitudeAt(lat, lon), AltitudeAt(lat + 3 * gcMetre, lon),
        AltitudeAt(lat + 10 * gcMetre, lon), AltitudeAt(lat + 1010 * gcMetre, lon)};
    const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
    odb::Route_t route;
    // The path passed with a via is the leg leading to it and ends up on the point before, so
    // paths[0] below is the leg from A to B, and the first via has none to pass.
    for (std::size_t i = 0; i < at.size(); ++i)
        route.push_back(odb::RouteWaypoint_t(odb::WaypointId_t(odb::Name_t(names[i]),
                                                               odb::WaypointType_t::UserWaypoint),
                                             odb::Path_t()),
                        i == 0 ? odb::Path_t() : odb::Path_t(at[i - 1], at[i]));
    art::AutoRouteBuilder_t::Progress_t progress(service, cancel, route);
    art::AddAscentDescent(route, product.Factory(), product.Cache(), progress);

    EXPECT_EQ(service.segments,
              (std::vector<std::wstring>{L"A", L"From A to B", L"From B to C", L"From C to D"}));
    std::vector<odb::Path_t> paths;
    for (auto point = route.begin(); point != route.end(); ++point)
        paths.push_back(point->Path());
    // The expected climb is taken from art::Altitude at both ends of the leg, so no interpolated
    // heights need to be written out here.
    const auto rise = [&](std::size_t i)
    {
        return art::Altitude(at[i + 1], product.Factory(), product.Cache()).Value() -
               art::Altitude(at[i], product.Factory(), product.Cache()).Value();
    };
    // 3 m: both ends.
    ASSERT_TRUE(paths[0].Ascent().IsKnown());
    EXPECT_NEAR(paths[0].Ascent().Value(), rise(0), 0.01);
    // At about 0.08 m per metre the 3 m leg climbs some 0.24 m, clear of the 0.1 bound that shows
    // it wasn't taken as level.
    EXPECT_GT(paths[0].Ascent().Value(), 0.1);
    EXPECT_EQ(paths[0].Descent().Value(), 0);
    // 7 m: one step only, so the start alone.
    EXPECT_FALSE(paths[1].Ascent().IsKnown());
    // 1 km: samples every 10 m up to 990 m, not at the end.
    ASSERT_TRUE(paths[2].Ascent().IsKnown());
    EXPECT_NEAR(paths[2].Ascent().Value(), 0.99 * rise(2), 0.05);
    // The whole leg climbs about 82 m; the unsampled last 10 m are 1 % of it, about 0.8 m, hence
    // more than 0.5.
    EXPECT_GT(rise(2) - paths[2].Ascent().Value(), 0.5);
    // The last via has no path.
    EXPECT_FALSE(paths[3].Ascent().IsKnown());
    // One step per point; the 1 km leg's steps (2 % each) are too small to report.
    EXPECT_EQ(service.progress, (std::vector<unsigned>{25, 50, 75, 100}));
}

TEST(AscentDescentDamaged, ADetailMapWhoseDemIsDamagedIsSkipped)
{
    // The detail map's DEM layers claim far more tiles than it holds: the map does not open.
    mdbw::DemValues_t damaged = AltitudeDem();
    for (mdbw::DemLayer_t& layer : damaged.layers)
    {
        // 0x4000 by 0x4000 claims 268,435,456 tiles in each layer, where the grid behind it has 8
        // by 8 values.
        layer.cols = layer.rows = 0x4000;
        layer.lat_step = layer.lon_step = 1;
    }
    artt::TestProduct_t product({{1, 0x800, 0x7E0}}, AltitudeDem());
    artt::TestMapIds_t ids;
    std::map<std::string, mdbw::Bytes_t> files =
        artt::TestTile(artt::RoadSpec({{"A"}}), ids).SeparateFiles("00000001");
    mdbw::AddDemFile(files, "00000001", damaged);
    for (const auto& [name, bytes] : files)
        product.Folder().Write("product/00000001/" + name, std::string(bytes.begin(), bytes.end()));

    const glo::Optional_t<double> elevation =
        art::Altitude(AltitudeAt(0x800 * 256, 0x820 * 256), product.Factory(), product.Cache());
    ASSERT_TRUE(elevation.IsKnown());
    EXPECT_NEAR(elevation.Value(), gcBaseHeight, 1);
    // The failed opening must leave no entry behind in the cache.
    EXPECT_TRUE(product.Cache().empty());
}
} // namespace
