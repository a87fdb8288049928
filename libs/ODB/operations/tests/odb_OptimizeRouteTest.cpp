/*
 * Checks the nearest-neighbour reordering of a stored route on five waypoints along the equator,
 * whose distances are easy to add up. The fixture fills the database, and its helper stores a
 * route under a fixed key, reorders it there and hands back the visited names. One test covers the
 * order, the others what becomes of the legs, the attributes and the key.
 */
#include "ODB/operations/odb_OptimizeRoute.h"

#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/routes/odb_RouteUtilities.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Named;
using test::Through;
using Names_t = std::vector<std::wstring>;

class OptimizeRoute : public ::testing::Test
{
protected:
    OptimizeRoute()
    {
        // P, then along the equator Q at 1 km, S at 2 km, R at 3 km; Y 1 km west of P.
        const std::pair<const wchar_t*, int> row[] = {{L"P", 0},
                                                      {L"Q", test::gcKm},
                                                      {L"S", 2 * test::gcKm},
                                                      {L"R", 3 * test::gcKm},
                                                      {L"Y", -test::gcKm}};
        for (const auto& [name, lon] : row)
            db.wpt_insert(Key(name), Waypoint_t(At(0, lon)));
    }

    Names_t Optimized(std::initializer_list<WaypointId_t> vias, bool keepEnd)
    {
        RouteId_t key = Named(L"Tour");
        // Drops the tour of the previous case, so that each case starts from its own vias in their
        // given order.
        db.rte_erase(key);
        db.rte_insert(key, Through(db, vias));
        odb::OptimizeRoute(key, db, keepEnd);
        Names_t names;
        const Route_t& route = db.rte_find(key)->second;
        for (auto via = route.via_begin(); via != route.via_end(); ++via)
            names.push_back(via->WaypointId().Name());
        return names;
    }

    test::FakeProfiles_t profiles;
    Database_t db{Name_t(L"Trip"), 32};
};

TEST_F(OptimizeRoute, VisitsTheNearestWaypointNext)
{
    struct Case_t
    {
        std::initializer_list<WaypointId_t> vias;
        bool keepEnd;
        Names_t expected;
    };
    // From P the distances are Q 1, S 2 and R 3 km, hence P, Q, S, R. With keepEnd the last via S
    // stays last and only R and Q change places. In a loop back to P the flag decides whether the
    // repeated P stays, and a lone P with the flag set becomes a loop of two points.
    const Case_t cases[] = {
        {{Key(L"P"), Key(L"R"), Key(L"Q"), Key(L"S")}, false, {L"P", L"Q", L"S", L"R"}},
        {{Key(L"P"), Key(L"R"), Key(L"Q"), Key(L"S")}, true, {L"P", L"Q", L"R", L"S"}},
        {{Key(L"P"), Key(L"Q"), Key(L"P")}, true, {L"P", L"Q", L"P"}},
        {{Key(L"P"), Key(L"Q"), Key(L"P")}, false, {L"P", L"Q"}},
        {{Key(L"P")}, true, {L"P", L"P"}},
        // Q and Y are equally far from P: the earlier one goes first.
        {{Key(L"P"), Key(L"Q"), Key(L"Y")}, false, {L"P", L"Q", L"Y"}},
        {{Key(L"P"), Key(L"Y"), Key(L"Q")}, false, {L"P", L"Y", L"Q"}},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.expected, Optimized(c.vias, c.keepEnd));
}

TEST_F(OptimizeRoute, LegsBecomeDirectAndTheRouteKeepsItsAttributes)
{
    Route_t route = Through(db, {Key(L"P"), Key(L"R"), Key(L"Q")});
    // A plain node behind the vias; the size of 3 expected below shows that it is dropped.
    route.push_back(test::Node(10, 10, 60), Path_t());
    route.Color(3);
    route.Notes(L"Sunday");
    RouteId_t key = Named(L"Tour");
    db.rte_insert(key, route);
    odb::OptimizeRoute(key, db, false);
    const Route_t& tour = db.rte_find(key)->second;
    EXPECT_EQ(3u, tour.total_size());
    EXPECT_EQ(3, tour.Color());
    EXPECT_EQ(L"Sunday", tour.Notes());
    // P to Q is 1 km and Q to R 2 km; the given order P, R, Q would make 3 + 2 = 5 km.
    EXPECT_NEAR(3000.0, Length(tour), 30.0);
    const RouteWaypoint_t& last = *tour.Via(2);
    EXPECT_EQ(RouteWaypoint_t::ViaPoint, last.ViaType());
    EXPECT_TRUE(last.Path().Polyline().empty());
    EXPECT_THROW(odb::OptimizeRoute(Named(L"None"), db, false), KeyNotFound_t);
}

TEST_F(OptimizeRoute, AnAutomaticallyNamedRouteTakesTheNameOfItsNewEnd)
{
    RouteId_t key;
    // The key goes in without a name and comes back with one built from the first and last via.
    db.rte_insert(key, Through(db, {Key(L"P"), Key(L"R"), Key(L"Q")}));
    ASSERT_EQ(L"P to Q", key.Name());
    test::RecordingObserver_t observer;
    db.attach(observer);
    odb::OptimizeRoute(key, db, false);
    // The observer is a local and dies before the fixture's database, so it must be detached here.
    db.broadcaster().Detach(&observer);
    EXPECT_EQ(Names_t({L"rte_change_key P to Q P to R", L"rte_update P to R"}), observer.Changes());
}
} // namespace
} // namespace odb
