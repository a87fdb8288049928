/*
 * Checks the free functions that measure a route, find the leg or point nearest to a position,
 * collect statistics and settle its profile. The geometric tests share a fixture whose via points
 * lie on the equator, so expected positions and distances are multiples of L, the arc of 10 km.
 * Via points are stored as keys, and their positions and altitudes come from the database passed
 * along, which therefore has to hold them. The profile tests use fake profiles and tables that
 * pair each input with its expected result.
 */
#include "ODB/routes/odb_RouteUtilities.h"

#include "GEO/geo_GreatCircle.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestRoutes.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::At;
using test::Key;
using test::Node;
using test::Via;

// Via points A, B and C along the equator, 10 km apart, with direct legs.
class RouteUtilities : public ::testing::Test
{
protected:
    RouteUtilities()
    {
        // Only A gets an altitude, which keeps the averages in the statistics test easy to trace.
        // The waypoints are inserted before the paths that name them by key.
        Waypoint_t a(At(0, 0));
        a.Altitude(100.0);
        db.wpt_insert(Key(L"A"), a);
        db.wpt_insert(Key(L"B"), Waypoint_t(At(0, L)));
        db.wpt_insert(Key(L"C"), Waypoint_t(At(0, 2 * L)));
        route.push_back(Via(L"A"), Path_t());
        route.push_back(Via(L"B"), Path_t(Key(L"A"), Key(L"B"), db));
        route.push_back(Via(L"C"), Path_t(Key(L"B"), Key(L"C"), db));
    }

    // Members are initialised in this order and before the constructor body runs, which already
    // needs all three.
    const int L = test::Arc(10000);
    Database_t db{Name_t(L"Trip"), 32};
    Route_t route;
};

TEST_F(RouteUtilities, ClosestLegFindsTheLegBesideThePosition)
{
    // A leg is named by the via point it starts from: halfway between B and C gives Via(1),
    // halfway between A and B gives Via(0).
    EXPECT_TRUE(ClosestLeg(At(test::Arc(100), L + L / 2), db, route) == route.Via(1));
    EXPECT_TRUE(ClosestLeg(At(test::Arc(100), L / 2), db, route) == route.Via(0));
    // North-west of A, this position lies beside neither leg, so there is no closest one.
    EXPECT_TRUE(ClosestLeg(At(L, -L), db, route) == route.via_end());
}

TEST_F(RouteUtilities, DistanceToClosestLegAcrossOrToTheNearerEnd)
{
    EXPECT_NEAR(DistanceToClosestLeg(At(test::Arc(100), L / 2), db, route), 100, 1);
    // Beyond either end the distance runs to the end point itself: from 3 * L back to C at 2 * L,
    // and from -L to A, 10 km each.
    EXPECT_NEAR(DistanceToClosestLeg(At(0, 3 * L), db, route), 10000, 20);
    EXPECT_NEAR(DistanceToClosestLeg(At(0, -L), db, route), 10000, 20);
    // An empty route yields 0, which cannot be told apart from a position on the route.
    EXPECT_EQ(DistanceToClosestLeg(At(0, 0), db, Route_t()), 0);
}

TEST_F(RouteUtilities, ProjectedPositionOnALegOrAtTheEnd)
{
    // The circle is a position with a search radius: 50 m north of the first leg, well within 500
    // m, so the result is the foot point on the leg at L / 2.
    const geo::Circle_t nearLeg(At(test::Arc(50), L / 2), geo::Semidiff_t(test::Arc(500)));
    geo::Position_t position;
    Route_t::const_iterator point;
    geo::Polyline_t::const_iterator where;
    ASSERT_TRUE(ProjectedPosition(nearLeg, db, route, position, point, where));
    EXPECT_TRUE(point == route.begin());
    EXPECT_NEAR(geo::Distance(position, At(0, L / 2)), 0, 1);

    // 100 m past C there is no foot point on a leg, but C lies within the radius, so the position
    // snaps to it exactly.
    const geo::Circle_t pastEnd(At(0, 2 * L + test::Arc(100)), geo::Semidiff_t(test::Arc(500)));
    ASSERT_TRUE(ProjectedPosition(pastEnd, db, route, position, point, where));
    EXPECT_EQ(Route_t::PreceedingVia(point)->WaypointId().Name(), L"C");
    EXPECT_EQ(position.Lon().Value(), 2 * L);

    // At 1000 m past C even the end lies outside the 500 m radius.
    const geo::Circle_t far(At(0, 2 * L + test::Arc(1000)), geo::Semidiff_t(test::Arc(500)));
    EXPECT_FALSE(ProjectedPosition(far, db, route, position, point, where));
    EXPECT_FALSE(ProjectedPosition(pastEnd, db, Route_t(), position, point, where));

    Route_t::const_via_iterator via;
    ASSERT_TRUE(ProjectedViaPosition(nearLeg, db, route, position, via, where));
    EXPECT_TRUE(via == route.via_begin());
}

TEST_F(RouteUtilities, ClosestPointAndViaTakeTheNearerLegEnd)
{
    // 200 m short of B and, below, 200 m past A: both circles touch the same leg, and the nearer
    // end decides.
    const geo::Circle_t nearB(At(test::Arc(10), L - test::Arc(200)),
                              geo::Semidiff_t(test::Arc(500)));
    EXPECT_EQ(ClosestPoint(nearB, db, route)->RouteWaypoint().WaypointId().Name(), L"B");
    EXPECT_TRUE(ClosestViaPoint(nearB, db, route) == route.Via(1));
    const geo::Circle_t nearA(At(test::Arc(10), test::Arc(200)), geo::Semidiff_t(test::Arc(500)));
    EXPECT_EQ(ClosestPoint(nearA, db, route)->RouteWaypoint().WaypointId().Name(), L"A");
    EXPECT_TRUE(ClosestViaPoint(nearA, db, route) == route.Via(0));

    // Without B in the database the leg has no position for its end; the search throws even though
    // A, the nearer point, is still there.
    db.wpt_erase(Key(L"B"));
    EXPECT_THROW(ClosestViaPoint(nearA, db, route), KeyNotFound_t);
}

TEST_F(RouteUtilities, LengthTimeAndStraightLine)
{
    EXPECT_NEAR(Length(route), 20000, 40);
    // Time comes from nodes. These legs have none, so the total is unknown rather than 0, whereas
    // an empty route takes 0 s.
    EXPECT_FALSE(Time(route).IsKnown());
    EXPECT_EQ(Time(Route_t()).Value().Seconds(), 0);
    EXPECT_EQ(StraightLine(db, route).End().Lon().Value(), 2 * L);
    EXPECT_EQ(StraightLine(db, Route_t()).End().Lon().Value(), 0);

    Route_t routed;
    routed.push_back(Via(L"A"), Path_t());
    routed.push_back(Node(0, 1, 10), Path_t());
    routed.push_back(Node(0, 2, 20), Path_t());
    routed.push_back(Via(L"B"), Path_t());
    routed.push_back(Node(0, 3, 5), Path_t());
    routed.push_back(Via(L"C"), Path_t());
    // 10 + 20 on the leg from A and 5 on the leg from B make 35 s.
    EXPECT_EQ(Time(routed).Value().Seconds(), 35);
    // The new leg from C back to A has no node, and one leg without a time makes the whole sum
    // unknown.
    routed.push_back(Via(L"A"), Path_t());
    EXPECT_FALSE(Time(routed).IsKnown());
}

TEST_F(RouteUtilities, StatsOverOneViaAndOverARoutedRange)
{
    Route_t::const_iterator second = route.begin();
    ++second;
    // The range holds A alone: there is no leg to measure, but its altitude of 100 still gives an
    // average.
    const RouteStats_t one = CalculateRouteStats(route.begin(), second, db);
    EXPECT_EQ(one.viaCount, 1u);
    EXPECT_EQ(one.instructionCount, 1u);
    EXPECT_FALSE(one.distance.IsKnown());
    EXPECT_FALSE(one.time.IsKnown());
    EXPECT_FALSE(one.startToEnd.IsKnown());
    EXPECT_EQ(one.averageAltitude.Value(), 100);

    Route_t routed;
    RouteNode_t node(At(0, L / 2), 300.0, WaypointType_t::MapPoint, 0, 0, 0, ExtFeatureId_t(), 0,
                     glo::TimeSpan_t(60), L"left", Maneuver_t());
    Path_t up(At(0, 0), At(0, L / 2));
    // push_back stores this path on A, so the climb of 200 counts once. No path states a descent,
    // which therefore stays unknown.
    up.Ascent(200.0);
    routed.push_back(Via(L"A"), Path_t());
    routed.push_back(node, up);
    // This key is not in the database. The point is left out of both counts, giving 2 via points
    // and 3 instructions, but the path leading to it still adds its 5 km.
    routed.push_back(Via(L"Missing"), Path_t(At(0, L / 2), At(0, L)));
    routed.push_back(Via(L"B"), Path_t());
    const RouteStats_t stats = CalculateRouteStats(routed.begin(), routed.end(), db);
    EXPECT_EQ(stats.viaCount, 2u);
    EXPECT_EQ(stats.instructionCount, 3u);
    EXPECT_EQ(stats.time.Value().Seconds(), 60);
    EXPECT_NEAR(stats.distance.Value(), 10000, 20);
    EXPECT_EQ(stats.minimumAltitude.Value(), 100);
    EXPECT_EQ(stats.maximumAltitude.Value(), 300);
    // B has no altitude, so the average is taken over A and the node: (100 + 300) / 2 = 200.
    EXPECT_EQ(stats.averageAltitude.Value(), 200);
    EXPECT_EQ(stats.totalAscent.Value(), 200);
    EXPECT_FALSE(stats.totalDescent.IsKnown());
    EXPECT_NEAR(stats.startToEnd.Value().Distance(), 10000, 20);
}

TEST(RouteProfiles, EnsureValidProfileTable)
{
    test::FakeProfiles_t profiles;
    struct Case_t
    {
        std::int32_t profile;
        bool own;
        bool autoroute;
        int vehicleType;
        int defaultProfile;
        std::int32_t expected;
        bool keepsOwn;
        bool assigned;
    };
    // Profile 3 exists and stays. For the missing 42 the own preferences decide first: autoroute
    // off gives 6, and vehicle types 5, 4, 6 and 9 give 4, 3, 5 and 1. Type 12 has no match and
    // takes the default, as does a route without preferences. With default 0 the route keeps 42
    // and its preferences, yet still counts as assigned.
    for (const Case_t& c : {Case_t{3, false, false, 0, 5, 3, false, false},
                            Case_t{42, false, false, 0, 5, 5, false, true},
                            Case_t{42, true, true, 5, 0, 4, false, true},
                            Case_t{42, true, true, 4, 0, 3, false, true},
                            Case_t{42, true, true, 6, 0, 5, false, true},
                            Case_t{42, true, true, 9, 0, 1, false, true},
                            Case_t{42, true, false, 5, 0, 6, false, true},
                            Case_t{42, true, true, 12, 2, 2, false, true},
                            Case_t{42, true, true, 12, 0, 42, true, true}})
    {
        Route_t route;
        route.ProfileId(c.profile);
        route.ProfileAssigned(false);
        if (c.own)
        {
            RoutePreferences_t own;
            own.UseAutoroute(c.autoroute);
            own.VehicleType(static_cast<RoutePreferencesIntf_t::VehicleType_t>(c.vehicleType));
            route.OwnPreferences(own);
        }
        EnsureValidProfile(route, c.defaultProfile);
        EXPECT_EQ(route.ProfileId(), c.expected) << c.vehicleType << " " << c.defaultProfile;
        EXPECT_EQ(route.OwnPreferences().IsKnown(), c.keepsOwn) << c.vehicleType;
        EXPECT_EQ(route.ProfileAssigned(), c.assigned) << c.profile;
    }
}

TEST(RouteProfiles, LegacyRoutesOfADatabaseGetProfiles)
{
    test::FakeProfiles_t profiles;
    // The old route never gets a profile and so holds 0. Taking 0 out of the fake profiles makes
    // it a missing one, which triggers the conversion.
    profiles.ids.erase(0);
    Database_t db(Name_t(L"Trip"), 32);
    db.wpt_insert(test::Key(L"A"), Waypoint_t());
    Route_t legacy;
    legacy.push_back(test::Via(L"A"), Path_t());
    RoutePreferences_t own;
    own.UseAutoroute(true);
    own.VehicleType(static_cast<RoutePreferencesIntf_t::VehicleType_t>(5));
    legacy.OwnPreferences(own);
    db.rte_insert_noAutoname(RouteId_t(Name_t(L"Old"), false), legacy);
    Route_t current = legacy;
    current.ProfileId(3);
    db.rte_insert_noAutoname(RouteId_t(Name_t(L"New"), false), current);

    EXPECT_TRUE(UpdateLegacyRoutes(db, 2));
    const Route_t& updated = db.rte_find(RouteId_t(Name_t(L"Old"), false))->second;
    // Vehicle type 5 leads to profile 4, ahead of the default 2 passed in.
    EXPECT_EQ(4, updated.ProfileId());
    EXPECT_FALSE(updated.OwnPreferences().IsKnown());
    // Profile 3 exists, so this route is left alone and keeps its own preferences.
    EXPECT_TRUE(db.rte_find(RouteId_t(Name_t(L"New"), false))->second.OwnPreferences().IsKnown());
    // The result tells whether a route was changed; a second run finds nothing left to convert.
    EXPECT_FALSE(UpdateLegacyRoutes(db, 2));
}

TEST(RouteProfiles, MdbVehicleTypes)
{
    struct Case_t
    {
        int vehicleType;
        std::uint8_t type;
        std::uint8_t subtype;
    };
    for (const Case_t& c :
         {Case_t{12, 4, 2}, Case_t{6, 6, 255}, Case_t{17, 6, 255}, Case_t{0, 0, 255},
          Case_t{10, 10, 0}, Case_t{15, 11, 0}, Case_t{18, 77, 77}})
    {
        // 77 marks an output that was not written: type 18 has no entry and leaves both values as
        // they were.
        std::uint8_t type = 77;
        std::uint8_t subtype = 77;
        GetMdbVehicleType(static_cast<RoutePreferencesIntf_t::VehicleType_t>(c.vehicleType), type,
                          subtype);
        EXPECT_EQ(type, c.type) << c.vehicleType;
        EXPECT_EQ(subtype, c.subtype) << c.vehicleType;
    }
    // This overload takes another enumeration with its own numbering: 6 gives type 0 here but type
    // 6 in the table above.
    for (const Case_t& c : {Case_t{3, 4, 0}, Case_t{2, 10, 0}, Case_t{13, 6, 255},
                            Case_t{6, 0, 255}, Case_t{14, 0, 255}, Case_t{1, 0, 255}})
    {
        std::uint8_t type = 77;
        std::uint8_t subtype = 77;
        GetMdbVehicleType(static_cast<pro::ProfileVehicleType_t>(c.vehicleType), type, subtype);
        EXPECT_EQ(type, c.type) << c.vehicleType;
        EXPECT_EQ(subtype, c.subtype) << c.vehicleType;
    }
}
} // namespace
} // namespace odb
