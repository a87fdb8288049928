// The automatic router end to end: its decision to hand a range to the route manager, the
// routing worker's thread calculating it over a writer-made road map, the calculated route
// delivered back, regenerate() waiting for it, cancellation, and a router destroyed before its
// route arrives.
#include "ART/art_AutoRouter.h"
#include "ART/art_AutoRouteManager.h"
#include "ART/art_RouteAborted.h"

#include "art_TestLegs.h"
#include "art_TestMaps.h"

#include "ODB/database/tests/odb_TestRoutes.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_Threads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using odb::test::Key;

// The display's notifications; a leg text can abort the calculation.
class ManagerDisplay_t : public art::RouteDisplayIntf_t
{
public:
    void RouteStarted() override { events.push_back(L"started"); }
    void RouteCompleted() override { events.push_back(L"completed"); }
    void RouteCancelled() override { events.push_back(L"cancelled"); }
    void SegmentChanged(const std::wstring&) override
    {
        if (abortOnLeg)
            art::AutoRouteManager().AbortRouting();
    }

    bool abortOnLeg = false;
    std::vector<std::wstring> events;
};

geo::Position_t On24(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat * 256), geo::Semicircle_t(lon * 256));
}

// Vias B, C and D on map 1 of a routable product whose base map is open.
class AutoRouterTest : public ::testing::Test
{
protected:
    AutoRouterTest() : product({{1, 0x800, 0x7E0}}, {}, 24), db(odb::Name_t(L"Trip"), 32)
    {
        product.AddMap(artt::RoadSpec({{"MAIN ST"}}));
        const std::vector<std::pair<const wchar_t*, geo::Position_t>> vias = {
            {L"B", On24(0x800, 0x810)}, {L"C", On24(0x800, 0x830)}, {L"D", On24(0x808, 0x830)}};
        for (const auto& [name, position] : vias)
        {
            db.wpt_insert(Key(name), odb::Waypoint_t(position));
            route.push_back(odb::RouteWaypoint_t(Key(name), odb::Path_t()), odb::Path_t());
        }
        // Profile 2 routes automatically.
        route.ProfileId(2);
        display = new ManagerDisplay_t;
        art::AutoRouteManager().SetDisplay(glo::AutoPtr<art::RouteDisplayIntf_t>(display));
    }
    // The manager lets go of its worker, whose thread then ends; it is waited for before the
    // maps go, since a cancelled calculation may still be reading them, and before the process
    // exits and destroys what a calculation still uses.
    ~AutoRouterTest() override
    {
        art::AutoRouteManager().Shutdown();
        EXPECT_TRUE(tst::WaitForThreadCount(threads));
    }

    // Counted first, before the fixture starts anything.
    const std::size_t threads = tst::ThreadCount();
    odb::test::FakeProfiles_t profiles;
    artt::TestProduct_t product;
    odb::Database_t db;
    odb::Route_t route;
    ManagerDisplay_t* display = nullptr;
};

TEST_F(AutoRouterTest, RegenerateWaitsForTheWorkerAndReturnsTheRouteItCalculated)
{
    art::AutoRouter_t router(route, product.Factory(), db);
    router.regenerate();
    EXPECT_EQ(display->events, (std::vector<std::wstring>{L"started", L"completed"}));
    // Each leg along the road: its start and end goals as route nodes.
    EXPECT_EQ(route.total_size(), 7u);
    auto node = route.begin();
    ++node;
    ASSERT_TRUE(node->IsRouteNode());
    EXPECT_EQ(node->Path().Type(), odb::Path_t::Routed);

    // The worker is kept for the next calculation; profile 3 does not route automatically.
    router.regenerate();
    EXPECT_EQ(display->events.size(), 4u);
    EXPECT_EQ(route.total_size(), 7u);
    route.ProfileId(3);
    router.regenerate();
    EXPECT_EQ(display->events.size(), 4u);
    EXPECT_EQ(route.total_size(), 3u);
}

// An edit's calculation is waited for as regenerate's is: the stop put between B and D gets
// both its legs along the road.
TEST_F(AutoRouterTest, WaitForRouteReturnsWithTheLegsAnEditStarted)
{
    odb::Route_t edited;
    edited.push_back(odb::RouteWaypoint_t(Key(L"B"), odb::Path_t()), odb::Path_t());
    edited.push_back(odb::RouteWaypoint_t(Key(L"D"), odb::Path_t()), odb::Path_t());
    edited.ProfileId(2);
    art::AutoRouter_t router(edited, product.Factory(), db);
    router.insert(edited.Via(1), Key(L"C"));
    router.WaitForRoute();
    EXPECT_EQ(display->events, (std::vector<std::wstring>{L"started", L"completed"}));
    EXPECT_EQ(edited.total_size(), 7u);
    EXPECT_EQ(edited.Via(1)->WaypointId().Name(), L"C");
    // Nothing is pending afterwards.
    router.WaitForRoute();
    EXPECT_EQ(display->events.size(), 2u);
}

TEST_F(AutoRouterTest, ACancelledCalculationThrowsRouteAbortedAndLeavesTheStraightLegs)
{
    display->abortOnLeg = true;
    art::AutoRouter_t router(route, product.Factory(), db);
    EXPECT_THROW(router.regenerate(), art::RouteAborted_t);
    EXPECT_EQ(display->events, (std::vector<std::wstring>{L"started"}));
    EXPECT_EQ(route.total_size(), 3u);
    EXPECT_EQ(route.via_begin()->Path().Polyline().size(), 2u);
}

TEST_F(AutoRouterTest, ARouterDestroyedBeforeItsRouteArrivesNeverReceivesIt)
{
    odb::Route_t shortLived = route;
    {
        art::AutoRouter_t router(shortLived, product.Factory(), db);
        router.BuildRoute(shortLived.via_begin(), shortLived.via_end());
    }
    art::AutoRouter_t router(route, product.Factory(), db);
    router.regenerate();
    // One start each, one completion: the second's.
    EXPECT_EQ(display->events, (std::vector<std::wstring>{L"started", L"started", L"completed"}));
    EXPECT_EQ(shortLived.total_size(), 3u);
    EXPECT_EQ(route.total_size(), 7u);
}

TEST_F(AutoRouterTest, ARangeThatNeedsNoAutomaticRoutingStartsNothing)
{
    odb::RoutePreferences_t direct;
    direct.UseAutoroute(false);
    route.ProfileId(0);
    route.OwnPreferences(glo::Optional_t<odb::RoutePreferences_t>(direct));
    art::AutoRouter_t router(route, product.Factory(), db);
    router.regenerate();
    EXPECT_TRUE(display->events.empty());
    EXPECT_EQ(route.via_begin()->Path().Polyline().size(), 2u);
}

// A factory left on a product that has since gone from the directory: the router still makes
// every leg straight, then the missing product reaches the caller and no calculation starts.
TEST_F(AutoRouterTest, AProductMissingFromTheDirectoryThrowsAfterTheLegsAreStraight)
{
    mpl::MapFactory_t factory(mpl::UniqueMapFactory());
    factory.ChangeProduct(product.ProductId());
    tdb::ProductDir().RemoveProduct(product.ProductId());
    ASSERT_TRUE(route.via_begin()->Path().Polyline().empty());
    art::AutoRouter_t router(route, factory, db);
    EXPECT_THROW(router.BuildRoute(route.via_begin(), route.via_end()),
                 tdb::ProductDir_t::ProductNotFound_t);
    EXPECT_TRUE(display->events.empty());
    EXPECT_EQ(route.total_size(), 3u);
    EXPECT_EQ(route.Via(0)->Path().Polyline().size(), 2u);
    EXPECT_EQ(route.Via(1)->Path().Polyline().size(), 2u);
}

TEST(AutoRouter, TheMarinePlannerIsNamedInAnyCase)
{
    EXPECT_TRUE(art::IsMarinePlanner(L"KESTROVE"));
    EXPECT_TRUE(art::IsMarinePlanner(L"kestrove"));
    EXPECT_TRUE(art::IsMarinePlanner(L"Orvelt KesTrove Planner"));
    EXPECT_FALSE(art::IsMarinePlanner(L"Kelvane"));
    EXPECT_FALSE(art::IsMarinePlanner(L"KESTROV"));
}
} // namespace
