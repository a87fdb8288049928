// Editing the vias of a route through the direct router: which legs become straight, and that
// the via times and statistics follow every edit.
#include "ART/art_DirectRouter.h"

#include "ART/art_RouteWaypoints.h"
#include "ODB/core/odb_Key.h"
#include "ODB/database/tests/odb_TestRoutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using odb::test::At;
using odb::test::gcKm;
using odb::test::Key;

// Reads the start point of a leg. The line must have at least one point, because the begin
// iterator is dereferenced unchecked.
geo::Position_t First(const geo::Polyline_t& line)
{
    return *line.begin();
}

// Reads the end point of a leg, which tells the waypoint it leads to. An empty line has no element
// before its end, so call this only on a leg that has been built.
geo::Position_t Last(const geo::Polyline_t& line)
{
    return *std::prev(line.end());
}

// Waypoints A to E stand in one row, gcKm apart, so a single coordinate identifies each: a leg
// that ends at At(3 * gcKm, 0) leads to D.
class DirectRouterTest : public ::testing::Test
{
protected:
    DirectRouterTest() : db(odb::Name_t(L"Trip"), 32)
    {
        for (int i = 0; i < 5; ++i)
            db.wpt_insert(Key(Name(i)), odb::Waypoint_t(At(i * gcKm, 0)));
        route.DefaultStartTime(odb::test::gcStart);
    }

    // Maps an index to a one-letter name: 0 gives A, 4 gives E.
    static std::wstring Name(int i) { return std::wstring(1, static_cast<wchar_t>(L'A' + i)); }

    // The vias' names and, per via, the number of points of its path.
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (auto v = route.via_begin(); v != route.via_end(); ++v)
            names.push_back(v->WaypointId().Name());
        return names;
    }
    // A via's path is the leg to the next via. A straight leg has 2 points, an unbuilt one 0, and
    // the last via has no leg, so three joined vias read 2, 2, 0.
    std::vector<std::size_t> PathSizes() const
    {
        std::vector<std::size_t> sizes;
        for (auto v = route.via_begin(); v != route.via_end(); ++v)
            sizes.push_back(v->Path().Polyline().size());
        return sizes;
    }

    // The router is bound to the route and the database, so both are declared before it and
    // outlive it.
    odb::Database_t db;
    odb::Route_t route;
    art::DirectRouter_t router{route, db};
};

TEST_F(DirectRouterTest, PushBackOnAnEmptyRouteBuildsNoLegButUpdatesTheTimes)
{
    router.push_back(Key(L"A"));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A"}));
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{0}));
    EXPECT_TRUE(route.via_begin()->CalculatedDepartureTime().IsKnown());

    router.push_back(Key(L"B"));
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{2, 0}));
    EXPECT_TRUE(route.Via(1)->CalculatedArrivalTime().IsKnown());
}

TEST_F(DirectRouterTest, PushBackTakesOverTheLastViasProfile)
{
    router.push_back(Key(L"A"));
    // The profile must be set before B is appended, since B takes it over at that moment.
    route.via_begin()->ProfileId(glo::Optional_t<std::int32_t>(3));
    router.push_back(Key(L"B"));
    EXPECT_EQ(route.Via(1)->ProfileId().Value(), 3);
}

TEST_F(DirectRouterTest, InsertAtTheEndsIsPushBackOrPushFrontAndInBetweenBuildsBothLegs)
{
    router.push_back(Key(L"B"));
    router.push_back(Key(L"C"));
    auto first = router.insert(route.via_begin(), Key(L"A"));
    EXPECT_EQ(first, route.via_begin());
    // D is left out here so that it can go between C and E below.
    auto last = router.insert(route.via_end(), Key(L"E"));
    EXPECT_EQ(last, route.Via(route.via_size() - 1));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"B", L"C", L"E"}));
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{2, 2, 2, 0}));

    route.Via(route.via_size() - 2)->ProfileId(glo::Optional_t<std::int32_t>(4));
    // Emptying C's leg to E makes the next insertion prove that it builds C to D as well as D to
    // E. D also takes profile 4 from C, the via before it.
    route.Via(route.via_size() - 2)->Path(odb::Path_t());
    auto middle = router.insert(route.Via(route.via_size() - 1), Key(L"D"));
    EXPECT_EQ(middle->WaypointId().Name(), L"D");
    EXPECT_EQ(middle->ProfileId().Value(), 4);
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{2, 2, 2, 2, 0}));
}

TEST_F(DirectRouterTest, ErasingTheFirstViaBuildsNoLegAndAnInnerOneJoinsItsNeighbours)
{
    for (int i = 0; i < 4; ++i)
        router.push_back(Key(Name(i)));
    route.Via(1)->Path(odb::Path_t());
    auto next = router.erase(route.via_begin());
    EXPECT_EQ(next, route.via_begin());
    // The leg from B was emptied by hand and erasing A did not build it.
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{0, 2, 0}));

    // B, C and D remain, so index 1 is C. Its removal must lead B's leg to D.
    next = router.erase(route.Via(1));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"B", L"D"}));
    EXPECT_EQ(next->WaypointId().Name(), L"D");
    EXPECT_EQ(Last(route.via_begin()->Path().Polyline()), At(3 * gcKm, 0));
    EXPECT_EQ(router.erase(route.via_end()), route.via_end());
}

TEST_F(DirectRouterTest, ErasingARangeJoinsTheViasAroundIt)
{
    for (int i = 0; i < 5; ++i)
        router.push_back(Key(Name(i)));
    // The range excludes its end: indexes 1 to 3 (B, C, D) go, and the returned iterator stands at
    // E.
    auto next = router.erase(route.Via(1), route.Via(4));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"E"}));
    EXPECT_EQ(next->WaypointId().Name(), L"E");
    EXPECT_EQ(Last(route.via_begin()->Path().Polyline()), At(4 * gcKm, 0));
}

TEST_F(DirectRouterTest, ReplaceBuildsBothLegsToTheNewWaypoint)
{
    for (int i = 0; i < 3; ++i)
        router.push_back(Key(Name(i)));
    // E lies beyond C in the row, so both rebuilt legs have distinct ends: A's at 4 * gcKm, E's
    // back at 2 * gcKm.
    router.replace(route.Via(1), Key(L"E"));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A", L"E", L"C"}));
    EXPECT_EQ(Last(route.via_begin()->Path().Polyline()), At(4 * gcKm, 0));
    EXPECT_EQ(Last(route.Via(1)->Path().Polyline()), At(2 * gcKm, 0));
}

TEST_F(DirectRouterTest, ReversingOneViaDoesNothingAndMoreReverseEveryLeg)
{
    router.push_back(Key(L"A"));
    router.reverse();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"A"}));

    router.push_back(Key(L"B"));
    router.push_back(Key(L"C"));
    router.reverse();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    // The names alone would not show that the legs turned too; the first one must now start at C.
    EXPECT_EQ(First(route.via_begin()->Path().Polyline()), At(2 * gcKm, 0));
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{2, 2, 0}));
}

TEST_F(DirectRouterTest, BuildRouteFromAViaToItselfOnlyUpdatesTimesAndStatistics)
{
    router.push_back(Key(L"A"));
    router.push_back(Key(L"B"));
    // The emptied leg shows whether BuildRoute builds anything: with equal ends the range holds no
    // leg, so it stays at 0 points.
    route.via_begin()->Path(odb::Path_t());
    route.DefaultStartTime(glo::Time_t(odb::test::gcStart.Get() + 3600));
    router.BuildRoute(route.via_begin(), route.via_begin());
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{0, 0}));
    EXPECT_EQ(route.via_begin()->CalculatedDepartureTime().Value().Get(),
              odb::test::gcStart.Get() + 3600);

    // Unlike the empty range above, this rebuilds the leg from A to B.
    router.regenerate();
    EXPECT_EQ(PathSizes(), (std::vector<std::size_t>{2, 0}));
}
} // namespace
