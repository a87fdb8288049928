/*
 * Checks a route as a list of via points, each followed by the nodes of its leg, through
 * iteration, editing, reversing, copying, comparing and its binary record. Many tests start from
 * Pqr(), change the route with one call and read the result back through PointNames() and the
 * paths and times of single points. Behind the expected values stands one rule: push_back takes
 * the path that leads to the new point but stores it on the point before, so a point owns the path
 * that leaves it. Tests that depend on profiles keep a FakeProfiles_t alive for their whole body.
 */
#include "ODB/routes/odb_Route.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/waypoints/odb_Waypoint.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
using test::At;
using test::gcStart;
using test::Key;
using test::Node;
using test::Via;

// A leg path whose line runs along the given latitudes at longitude 0.
Path_t Leg(int from, int to)
{
    return Path_t(At(from, 0), At(to, 0));
}

// P, Q with nodes Q1 and Q2 (10 s and 20 s), R; every leg drawn.
Route_t Pqr()
{
    // P ends up with the path 0 to 100, Q with 100 to 150, Q1 with 150 to 200 and Q2 with 200 to
    // 300, while R, the last point, has none. The travel time of R is the sum over the nodes of Q,
    // 10 + 20 = 30 s.
    Route_t route;
    route.DefaultStartTime(gcStart);
    route.push_back(Via(L"P"), Path_t());
    route.push_back(Via(L"Q"), Leg(0, 100));
    route.push_back(Node(150, 0, 10, L"Q1"), Leg(100, 150));
    route.push_back(Node(200, 0, 20, L"Q2"), Leg(150, 200));
    route.push_back(Via(L"R"), Leg(200, 300));
    return route;
}

// Asking a node for its RouteWaypoint() halts on an assertion, so the kind is tested first and the
// turn directions serve as the node's name.
std::wstring PointNameOf(const RoutePointIntf_t& point)
{
    return point.IsRouteNode() ? point.TurnDirections() : point.RouteWaypoint().WaypointId().Name();
}

// Flattens the route in iteration order, so one comparison checks which points exist, their order
// and where the nodes sit among the via points.
std::vector<std::wstring> PointNames(const Route_t& route)
{
    std::vector<std::wstring> names;
    for (const RoutePointIntf_t& point : route)
        names.push_back(PointNameOf(point));
    return names;
}

TEST(Route, IteratesViaPointsAndNodesBothWays)
{
    Route_t route = Pqr();
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"P", L"Q", L"Q1", L"Q2", L"R"}));
    EXPECT_EQ(route.total_size(), 5u);
    EXPECT_EQ(route.via_size(), 3u);

    // Six steps back over five points: the sixth finds the iterator at P and leaves it there,
    // hence the second P.
    std::vector<std::wstring> backwards;
    Route_t::iterator it = route.end();
    for (int step = 0; step < 6; ++step)
    {
        --it;
        backwards.push_back(PointNameOf(*it));
    }
    EXPECT_EQ(backwards, (std::vector<std::wstring>{L"R", L"Q2", L"Q1", L"Q", L"P", L"P"}));
    EXPECT_TRUE(it == route.begin());

    Route_t::iterator q2 = route.begin();
    for (int step = 0; step < 3; ++step)
        ++q2;
    // Q1 lies between Q2 and its via point, so the search has to step over nodes.
    EXPECT_EQ(Route_t::PreceedingVia(q2)->WaypointId().Name(), L"Q");
    Route_t::iterator end = route.end();
    // Stepping forward from the end stays at the end, the counterpart of stepping back from P.
    ++end;
    EXPECT_TRUE(end == route.end());
    EXPECT_FALSE(q2 == route.end());
    Route_t::const_iterator constQ2 = q2;
    EXPECT_TRUE(constQ2 == q2);
    EXPECT_NO_THROW(route.DebugPrint());
}

// A router, a merge or a growing vector hands these over by move: a move that could throw would
// make a vector copy every element as it grows.
template <class T> constexpr bool MovesWithoutThrowing()
{
    return std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>;
}
// Breaks the build, not a test run, when one of these types gets a member whose move may throw.
static_assert(MovesWithoutThrowing<Route_t>() && MovesWithoutThrowing<RouteNode_t>() &&
              MovesWithoutThrowing<RouteWaypoint_t>() && MovesWithoutThrowing<Waypoint_t>() &&
              MovesWithoutThrowing<Track_t>());

TEST(Route, AMoveTakesThePointsOverWhereTheyLie)
{
    Route_t route = Pqr();
    // The address is taken before the move. Finding the same one afterwards shows that the storage
    // changed hands and the first point was not copied.
    const RoutePointIntf_t* const first = &*route.begin();
    Route_t moved(std::move(route));
    EXPECT_EQ(&*moved.begin(), first);
    EXPECT_EQ(PointNames(moved), (std::vector<std::wstring>{L"P", L"Q", L"Q1", L"Q2", L"R"}));
}

TEST(Route, AnEmptyRouteHasNothingAndNeedsRouting)
{
    const test::FakeProfiles_t profiles;
    Route_t route;
    EXPECT_TRUE(route.begin() == route.end());
    EXPECT_EQ(route.total_size(), 0u);
    EXPECT_TRUE(route.IsDirectRoute());
    EXPECT_EQ(route.TravelTime().Seconds(), 0);
    EXPECT_TRUE(route.RequiresAutoRouting());
    // With no via points there is no leg to turn round; the route has to stay empty.
    route.reverse();
    EXPECT_EQ(route.via_size(), 0u);
    EXPECT_TRUE(route.Box().IsEmpty());
    EXPECT_EQ(route.Color(), 14);
}

TEST(Route, AutoRoutingFollowsProfileOwnPreferencesAndViaProfiles)
{
    test::FakeProfiles_t profiles;
    Route_t route = Pqr();
    route.ProfileId(1);
    EXPECT_FALSE(route.RequiresAutoRouting());
    route.ProfileId(2);
    EXPECT_TRUE(route.RequiresAutoRouting());
    // Profile 0 with default own preferences needs no routing, so the true result after the next
    // change can only come from the profile of R.
    route.ProfileId(0);
    RoutePreferences_t own;
    route.Preferences(own);
    EXPECT_FALSE(route.RequiresAutoRouting());
    route.Via(2)->ProfileId(2);
    EXPECT_TRUE(route.RequiresAutoRouting());
    // The range covers P alone, since its end Via(1) is left out, so profile 2 on R does not
    // count.
    EXPECT_FALSE(route.RequiresAutoRouting(route.via_begin(), route.Via(1)));
}

TEST(Route, PushBackGivesThePathToTheLastRoutePoint)
{
    const Route_t route = Pqr();
    const Route_t::Segments_t& segments = route.Segments();
    // The second segment is Q with its nodes. Its last node Q2 owns the path to R, which is why
    // that line begins at 200.
    const Route_t::Segment_t& q = *std::next(segments.begin());
    EXPECT_TRUE(q.via.Path().Polyline().size() > 0);
    EXPECT_EQ(q.nodes.back().Path().Polyline().begin()->Lat().Value(), 200);
    EXPECT_FALSE(route.IsDirectRoute());
    EXPECT_EQ(route.Box().North().Value(), 300);
    EXPECT_EQ(route.Via(2)->TravelTime().Seconds(), 30);
}

TEST(Route, ErasingTheMiddleViaEmptiesThePreviousLegAndRetimes)
{
    Route_t route;
    route.DefaultStartTime(gcStart);
    route.push_back(Via(L"P"), Path_t());
    route.push_back(Node(50, 0, 7, L"P1"), Leg(0, 50));
    route.push_back(Via(L"Q"), Leg(50, 100));
    route.push_back(Node(150, 0, 10, L"Q1"), Leg(100, 150));
    route.push_back(Via(L"R"), Leg(150, 300));

    // Erasing Q takes its node Q1 along and empties the path of P1, which led to Q. R now follows
    // P1, so its travel time is the 7 s of P1 alone and its arrival gcStart + 7, with no separate
    // update call.
    const Route_t::via_iterator next = route.erase(route.Via(1));
    EXPECT_EQ(next->WaypointId().Name(), L"R");
    EXPECT_TRUE(route.Segments().front().nodes.back().Path().Polyline().empty());
    EXPECT_EQ(route.Via(1)->TravelTime().Seconds(), 7);
    EXPECT_TRUE(route.Via(1)->CalculatedArrivalTime().Equal(glo::Time_t(gcStart.Get() + 7)));
    EXPECT_THROW(route.erase(route.via_end()), glo::OutOfRange_t);
}

TEST(Route, EraseRangeRemovesNodesAndSegmentsUpToTheLastVia)
{
    Route_t route = Pqr();
    route.push_back(Via(L"S"), Leg(300, 400));
    Route_t::iterator q1 = route.begin();
    ++q1;
    ++q1;
    // Removes Q1, Q2 and R, while S, the end of the range, stays. The replacement path from 100 to
    // 400 goes to Q, the last point before the gap.
    route.erase(q1, route.Via(3), Leg(100, 400));
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"P", L"Q", L"S"}));
    EXPECT_EQ(route.Via(1)->Path().Polyline().end()[-1].Lat().Value(), 400);

    Route_t other = Pqr();
    Route_t::iterator q2 = other.begin();
    for (int step = 0; step < 3; ++step)
        ++q2;
    // Q lies before Q2, so this range runs backwards. It has to be refused before a point is
    // removed, which the unchanged size of 5 confirms.
    EXPECT_THROW(other.erase(q2, other.Via(1), Path_t()), glo::OutOfRange_t);
    EXPECT_EQ(other.total_size(), 5u);
}

TEST(Route, InsertAndPreconditions)
{
    Route_t route = Pqr();
    route.insert(route.Via(1), Via(L"X"));
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"P", L"X", L"Q", L"Q1", L"Q2", L"R"}));
    // The old path of P led to Q. With X in between it describes neither new leg, so it is
    // emptied.
    EXPECT_TRUE(route.Segments().front().via.Path().Polyline().empty());

    Route_t::iterator r = route.begin();
    // Stops at Q2; one step further is R, so Q3 goes in as the last node of the leg from Q.
    while (!r->IsRouteNode() || r->TurnDirections() != L"Q2")
        ++r;
    ++r;
    const Route_t::iterator added = route.insert(r, Node(250, 0, 5, L"Q3"), Leg(200, 250), true);
    EXPECT_EQ(added->TurnDirections(), L"Q3");
    EXPECT_EQ(PointNames(route),
              (std::vector<std::wstring>{L"P", L"X", L"Q", L"Q1", L"Q2", L"Q3", L"R"}));
    // A node needs a via point before it, so it cannot go in at begin(). The same mistake through
    // push_back on an empty route halts on an assertion instead of throwing.
    EXPECT_THROW(route.insert(route.begin(), Node(0, 0, 0), Path_t(), true), glo::OutOfRange_t);

    Route_t empty;
    EXPECT_DEATH(empty.push_back(Node(0, 0, 0), Path_t()), "Assertion failed");
    // X has moved Q from index 1 to 2, so this removes Q1, Q2 and Q3.
    route.erase_nodes(route.Via(2));
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"P", L"X", L"Q", L"R"}));
}

TEST(Route, ViaRangeAndViasContainingWaypoint)
{
    Route_t route = Pqr();
    route.push_back(Via(L"p"), Leg(300, 0));
    Route_t::iterator q1 = route.begin();
    ++q1;
    ++q1;
    Route_t::iterator q2 = q1;
    ++q2;
    // The start is moved on to the next via point: after Q1 that is R, index 2.
    auto [first, last] = route.ViaRange(q1, route.end());
    EXPECT_TRUE(first == route.Via(2));
    EXPECT_TRUE(last == route.via_end());
    // The end is moved on in the same way. Q2 belongs to the leg from Q, so the range closes at R
    // and covers P and Q.
    std::tie(first, last) = route.ViaRange(route.begin(), q2);
    EXPECT_TRUE(first == route.Via(0));
    EXPECT_TRUE(last == route.Via(2));
    // No via point lies between Q1 and Q2, and both results are via_end(), not an empty range at
    // R.
    std::tie(first, last) = route.ViaRange(q1, q2);
    EXPECT_TRUE(first == route.via_end() && last == route.via_end());

    // Letter case does not count in the name: the key P finds both P at index 0 and p at index 3,
    // in route order.
    const std::vector<Route_t::via_iterator> found =
        route.ViasContainingWaypoint(Key(L"P", WaypointType_t::Geocache));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0] == route.Via(0));
    EXPECT_TRUE(found[1] == route.Via(3));
}

TEST(Route, ReversingARoutedRouteMakesItDirect)
{
    Route_t route = Pqr();
    // The profile belongs to the leg between P and Q. Once reversed, that leg starts at Q, so the
    // 4 moves to index 1 and R at index 0 has none.
    route.Via(0)->ProfileId(4);
    route.reverse();
    EXPECT_EQ(PointNames(route), (std::vector<std::wstring>{L"R", L"Q", L"P"}));
    // The nodes go first, and with them every leg path: the reversed legs are empty.
    EXPECT_TRUE(route.IsDirectRoute());
    for (const RoutePointIntf_t& point : route)
        EXPECT_TRUE(point.Path().Polyline().empty());
    EXPECT_TRUE(route.Via(1)->ProfileId().Equal(4));
    EXPECT_FALSE(route.Via(0)->ProfileId().IsKnown());

    Route_t direct;
    direct.push_back(Via(L"A"), Path_t());
    direct.push_back(Via(L"B"), Leg(0, 100));
    direct.push_back(Via(L"C"), Leg(100, 300));
    // Without nodes the legs survive, turned round and moved to their new start: C gets 300 to
    // 100, B gets 100 to 0, and A, now last, gets none.
    direct.reverse();
    EXPECT_EQ(PointNames(direct), (std::vector<std::wstring>{L"C", L"B", L"A"}));
    EXPECT_EQ(direct.Via(0)->Path().Polyline().begin()->Lat().Value(), 300);
    EXPECT_EQ(direct.Via(1)->Path().Polyline().end()[-1].Lat().Value(), 0);
    EXPECT_TRUE(direct.Via(2)->Path().Polyline().empty());
}

TEST(Route, CopyAppendsARangeWithItsLegsAndProfile)
{
    Route_t source = Pqr();
    source.ProfileId(3);
    Route_t copy;
    copy.copy(source, source.begin(), source.end());
    EXPECT_EQ(PointNames(copy), PointNames(source));
    EXPECT_EQ(copy.Via(2)->TravelTime().Seconds(), 30);
    // The copied legs keep the source's profile; with it they match the source.
    EXPECT_TRUE(copy.Via(0)->ProfileId().Equal(3));
    // The copied via points hold profile 3 themselves, while in the source only the route does.
    // The two differ until the loop below writes 3 to each via point of the source.
    EXPECT_FALSE(copy.Equals(source));
    for (auto v = source.via_begin(); v != source.via_end(); ++v)
        v->ProfileId(3);
    copy.DefaultStartTime(source.DefaultStartTime());
    EXPECT_TRUE(copy.Equals(source));

    Route_t tail;
    tail.push_back(Via(L"Z"), Path_t());
    Route_t::const_iterator q = source.begin();
    ++q;
    // Q is not the first point of the source, so the leg that leads to it, 0 to 100, comes along
    // and is stored on Z.
    tail.copy(source, q, source.end());
    EXPECT_EQ(PointNames(tail), (std::vector<std::wstring>{L"Z", L"Q", L"Q1", L"Q2", L"R"}));
    EXPECT_EQ(tail.Via(0)->Path().Polyline().end()[-1].Lat().Value(), 100);
}

TEST(Route, FuzzyEqualsIgnoresNodesAndStartTime)
{
    const Route_t route = Pqr();
    Route_t other = route;
    // Q loses both nodes here, which FuzzyEquals overlooks and Equals does not.
    other.erase_nodes(other.Via(1));
    other.DefaultStartTime(glo::Time_t(5));
    EXPECT_TRUE(route.FuzzyEquals(other));
    EXPECT_FALSE(route.Equals(other));
    other = route;
    // Colour counts even for FuzzyEquals, whereas notes and profile below do not count even for
    // Equals.
    other.Color(3);
    EXPECT_FALSE(route.FuzzyEquals(other));
    other = route;
    other.Notes(L"other notes");
    other.ProfileId(5);
    EXPECT_TRUE(route.Equals(other));
}

// An empty route's record, byte by byte.
test::Bytes_t EmptyRecord(std::uint16_t version, std::int32_t color, bool direct,
                          std::int32_t profile)
{
    // Later versions only add at the end: 145 the four-byte profile, then 149, 152 and 173 one
    // byte each, so a record of version 182 is 7 bytes longer than one of 144. The leading U32 is
    // the segment count.
    test::LeBytes_t bytes;
    bytes.U32(0).U8(true).U32(0).I32(color).U8(false).CText("").U8(direct);
    bytes.U32(0).U8(true).U8(false);
    if (version >= 145)
        bytes.I32(profile);
    if (version >= 149)
        bytes.U8(false);
    if (version >= 152)
        bytes.U8(false);
    if (version >= 173)
        bytes.U8(false);
    return bytes.Vector();
}

TEST(Route, RecordFixesColourProfileAndDirectFlag)
{
    const test::FakeProfiles_t profiles;
    Route_t route;
    // Colour 0 becomes 9 both on writing and on reading, while 18 makes the read fail and leaves
    // the target as it was.
    route.Color(0);
    EXPECT_EQ(test::Written(route, 182), EmptyRecord(182, 9, false, 0));

    Route_t read;
    ASSERT_TRUE(test::ReadWhole(read, EmptyRecord(182, 0, false, 0), 182));
    EXPECT_EQ(read.Color(), 9);

    Route_t kept = Pqr();
    EXPECT_FALSE(test::ReadWhole(kept, EmptyRecord(182, 18, false, 0), 182));
    EXPECT_EQ(kept.via_size(), 3u);

    // Version 146 has the profile but not the flag byte after it; the route still counts as having
    // a profile assigned.
    ASSERT_TRUE(test::ReadWhole(read, EmptyRecord(146, 9, false, 7), 146));
    EXPECT_EQ(read.ProfileId(), 0);
    EXPECT_TRUE(read.ProfileAssigned());

    Route_t withPreferences;
    RoutePreferences_t own;
    own.UseAutoroute(true);
    withPreferences.Preferences(own);
    test::Bytes_t bytes = test::Written(withPreferences, 182);
    ASSERT_TRUE(test::ReadWhole(read, bytes, 182));
    EXPECT_TRUE(read.OwnPreferences().IsKnown());
    // The legacy direct flag, before the empty line (4), the empty box (1), the vehicle (1),
    // the profile (4), its flag (1), the named road (1) and the start time (1).
    const std::size_t flag = bytes.size() - 14;
    // Guards the offset: the sizes above add up to 13, so the flag is the 14th byte from the end,
    // and it must be 0 before it is changed.
    ASSERT_EQ(bytes[flag], 0);
    // With the flag set, the same record selects profile 6 and the own preferences are dropped.
    bytes[flag] = 1;
    ASSERT_TRUE(test::ReadWhole(read, bytes, 182));
    EXPECT_EQ(read.ProfileId(), 6);
    EXPECT_FALSE(read.OwnPreferences().IsKnown());
}

TEST(Route, ReadingGivesAMissingProfileTheCurrentOne)
{
    test::FakeProfiles_t profiles;
    // The record asks for profile 42, which the fake profiles do not hold, so the current one, 5,
    // takes its place.
    profiles.current = 5;
    Route_t read;
    ASSERT_TRUE(test::ReadWhole(read, EmptyRecord(182, 9, false, 42), 182));
    EXPECT_EQ(read.ProfileId(), 5);
    EXPECT_TRUE(read.ProfileAssigned());
}

TEST(Route, WrittenAndReadBackIsEqualWithTheSameSchedule)
{
    const test::FakeProfiles_t profiles;
    Route_t route = Pqr();
    route.Via(1)->Layover(glo::TimeSpan_t(600));
    route.Via(2)->ArrivalTime(glo::Time_t(gcStart.Get() + 3600));
    route.NamedRoad(RouteTrail_t(L"Ridge trail", 1, 2));
    route.Links(Links_t({L"http://example.org/route"}));
    route.VehicleId(std::int64_t{77});
    route.Notes(L"Notes «é»");
    route.ProfileId(2);
    // The layover and the fixed arrival change the schedule, so the calculated times are refreshed
    // before they serve as the expected values below.
    route.UpdateAllViaPointTimes();
    Route_t read;
    ASSERT_TRUE(test::RoundTrip(route, read, 182));
    EXPECT_TRUE(read.Equals(route));
    EXPECT_EQ(read.Notes(), route.Notes());
    EXPECT_EQ(read.ProfileId(), 2);
    EXPECT_TRUE(read.NamedRoad().Value().equals(route.NamedRoad().Value()));
    route.UpdateDrawnPath();
    EXPECT_EQ(read.DrawnLine().size(), route.DrawnLine().size());
    for (std::size_t v = 0; v < 3; ++v)
    {
        EXPECT_TRUE(read.Via(v)->CalculatedArrivalTime().Equal(
            route.Via(v)->CalculatedArrivalTime().Value()))
            << v;
        EXPECT_TRUE(read.Via(v)->CalculatedDepartureTime().Equal(
            route.Via(v)->CalculatedDepartureTime().Value()))
            << v;
    }
}

TEST(Route, DamagedRecordsFailAndLeaveTheRoute)
{
    const test::FakeProfiles_t profiles;
    const Route_t route = Pqr();
    // The target starts empty, so a via size of 0 shows that no half-read segment got into it.
    test::ExpectCutBodiesFail<Route_t>(route, Route_t(), 182,
                                       [](const Route_t& r) { return r.via_size() == 0; });
    // Both counts promise segments that the bytes do not hold, one absurdly many and one a
    // plausible few.
    for (const std::uint32_t count : {0x10000000u, 4u})
    {
        Route_t kept = Pqr();
        test::Bytes_t bytes = test::LeBytes_t().U32(count).Vector();
        const test::Bytes_t body = EmptyRecord(182, 9, false, 0);
        // Skips the four-byte count of the empty record, so that the false count takes its place.
        bytes.insert(bytes.end(), body.begin() + 4, body.end());
        EXPECT_FALSE(test::ReadWhole(kept, bytes, 182)) << count;
        EXPECT_EQ(kept.via_size(), 3u);
    }
}
} // namespace
} // namespace odb
