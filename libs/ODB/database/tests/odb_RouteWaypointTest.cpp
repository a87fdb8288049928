/*
 * Checks the two kinds of route point, via points and nodes, and the named trail: which values
 * count in a comparison, which survive a record of a given version, and what halts or throws.
 * Round trips write an object for one version and read it into a fresh one, while cut records must
 * fail and leave the target as it was. FullVia() supplies a via point with its stored fields set,
 * so that a field lost on the way shows up.
 */
#include "ODB/routes/odb_RouteWaypoint.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/routes/odb_RouteTrail.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/routes/odb_RoutePointPositionIntf.h"

#include <gtest/gtest.h>

namespace odb
{
namespace
{
using test::After;
using test::At;
using test::gcStart;
using test::Key;

// Answers no waypoint at all.
class NoPositions_t : public RoutePointPositionIntf_t
{
public:
    // Throws for every key, so a call that succeeds with this resolver cannot have used it.
    const geo::Position_t& Position(const WaypointId_t& key) const override
    {
        throw KeyNotFound_t(key.String(), __FILE__, __LINE__);
    }
};

RouteWaypoint_t FullVia()
{
    // Path, times, layover, stored values, profile and planned stop all differ from a new via
    // point. The calculated values stay unset, since they come from the route.
    RouteWaypoint_t via(Key(L"Ridge"), Path_t(At(0, 0), At(1000, 1000)));
    via.ViaType(RouteWaypoint_t::ShapingPoint);
    via.ArrivalTime(gcStart);
    via.DepartureTime(After(600));
    via.Layover(glo::TimeSpan_t(600));
    via.StoredValue1(1.5);
    via.StoredValue2(-2.5);
    via.StoredFlag(true);
    via.ProfileId(3);
    via.PlannedStopDuration(glo::TimeSpan_t(120));
    return via;
}

TEST(RouteWaypoint, LayoverForDisplayTakesLayoverThenPlannedStopThenTheSchedule)
{
    RouteWaypoint_t via = test::Via(L"A");
    // An explicit layover is enough by itself; neither an arrival nor a schedule is needed.
    via.Layover(glo::TimeSpan_t(900));
    EXPECT_EQ(via.LayoverTimeForDisplay().Seconds(), 900);

    via = test::Via(L"A");
    via.PlannedStopDuration(glo::TimeSpan_t(300));
    EXPECT_EQ(via.LayoverTimeForDisplay().Seconds(), 300);

    // The planned stop of 300 s is still set, yet once there is an arrival and a calculated
    // departure, their difference of 450 s is shown.
    via.ArrivalTime(gcStart);
    via.CalculatedDepartureTime(After(450));
    EXPECT_EQ(via.LayoverTimeForDisplay().Seconds(), 450);
}

TEST(RouteWaypoint, LayoverForDisplayOfAScheduleNeverComputedIsZero)
{
    RouteWaypoint_t via = test::Via(L"A");
    EXPECT_EQ(via.LayoverTimeForDisplay().Seconds(), 0);
    // An arrival without a calculated departure gives no difference to show, so the result is 0
    // and not a meaningless span.
    via.ArrivalTime(gcStart);
    EXPECT_EQ(via.LayoverTimeForDisplay().Seconds(), 0);
}

TEST(RouteWaypoint, EqualIgnoresPathComputedValuesAndTypeButNotTimes)
{
    const RouteWaypoint_t via = FullVia();
    RouteWaypoint_t other = via;
    // None of these changes affects equality: the path, the calculated arrival, the travel time,
    // and the letter case and type of the key.
    other.Path(Path_t());
    other.CalculatedArrivalTime(After(5));
    other.TravelTime(glo::TimeSpan_t(77));
    other.WaypointId(Key(L"RIDGE", WaypointType_t::Geocache));
    EXPECT_TRUE(via.Equal(other));

    other = via;
    // Times are compared with a small tolerance: 0.00005 s apart is still equal, 0.001 s is not.
    other.Layover(glo::TimeSpan_t(600.00005));
    EXPECT_TRUE(via.Equal(other));
    other.Layover(glo::TimeSpan_t(600.001));
    EXPECT_FALSE(via.Equal(other));

    other = via;
    // An unknown profile differs from a known one; it does not match just any value.
    other.ProfileId(glo::Optional_t<std::int32_t>());
    EXPECT_FALSE(via.Equal(other));
    other = via;
    other.DepartureTime(After(601));
    EXPECT_FALSE(via.Equal(other));
}

TEST(RouteWaypoint, RoundTripsAtEveryLayoutStep)
{
    struct Case_t
    {
        std::uint16_t version;
        RouteWaypoint_t::Type_t type;
        bool profile;
        bool plannedStop;
    };
    // The rows bracket the layout changes. The point type is lost at 152 and kept at 153, the
    // profile is missing at 153 and present at 167, and the planned stop is missing at 167 and
    // present at 182. A lost type reads back as ViaPoint.
    for (const Case_t& c : {Case_t{144, RouteWaypoint_t::ViaPoint, false, false},
                            Case_t{152, RouteWaypoint_t::ViaPoint, false, false},
                            Case_t{153, RouteWaypoint_t::ShapingPoint, false, false},
                            Case_t{167, RouteWaypoint_t::ShapingPoint, true, false},
                            Case_t{182, RouteWaypoint_t::ShapingPoint, true, true}})
    {
        RouteWaypoint_t read;
        ASSERT_TRUE(test::RoundTrip(FullVia(), read, c.version)) << c.version;
        EXPECT_EQ(read.WaypointId().Name(), L"Ridge");
        EXPECT_EQ(read.Path().Polyline().size(), FullVia().Path().Polyline().size());
        EXPECT_EQ(read.ViaType(), c.type) << c.version;
        EXPECT_EQ(read.ProfileId().IsKnown(), c.profile) << c.version;
        EXPECT_EQ(read.PlannedStopDuration().IsKnown(), c.plannedStop) << c.version;
        EXPECT_TRUE(read.ArrivalTime().Equal(gcStart));
        EXPECT_EQ(read.Layover().Value().Seconds(), 600);
        EXPECT_EQ(read.StoredValue2().Value(), -2.5);
        EXPECT_TRUE(read.StoredFlag().Value());
        // Older layouts drop fields, so full equality can be asked for only here.
        if (c.version == 182)
        {
            EXPECT_TRUE(read.Equal(FullVia()));
        }
    }
}

TEST(RouteWaypoint, CutRecordsFailAndLeaveTheTarget)
{
    // The target carries another name than the record, so finding Kept afterwards shows that a
    // failed read wrote nothing into it.
    test::ExpectCutBodiesFail<RouteWaypoint_t>(FullVia(), test::Via(L"Kept"), 182,
                                               [](const RouteWaypoint_t& via)
                                               { return via.WaypointId().Name() == L"Kept"; });
}

TEST(RouteWaypoint, OlderLayoutsAndTheOtherKindHalt)
{
    bin::stringstream stream;
    doc::Output_t out(stream, test::Header(143), L"");
    // 144 is the oldest version the round trips use. One below it, both writing and reading halt
    // on an assertion instead of reporting a failure.
    EXPECT_DEATH(FullVia().Write(out), "Assertion failed");
    RouteWaypoint_t read;
    EXPECT_DEATH(test::ReadWhole(read, {}, 143), "Assertion failed");
    // Each kind answers only for its own side of the interface: a via point has no node or
    // maneuver, and a node has no via point.
    EXPECT_DEATH(FullVia().RouteNode(), "Assertion failed");
    EXPECT_DEATH(FullVia().Maneuver(), "Assertion failed");
    EXPECT_DEATH(test::Node(0, 0, 0).RouteWaypoint(), "Assertion failed");
}

TEST(RoutePoint, ViaPointsAskTheResolverNodesDoNot)
{
    const NoPositions_t none;
    // A via point knows only its key and needs the resolver. A node holds its own position and
    // answers without one.
    EXPECT_THROW(FullVia().Position(none), KeyNotFound_t);
    EXPECT_EQ(test::Node(5, 6, 0).Position(none).Lon().Value(), 6);
    EXPECT_TRUE(FullVia().TurnDirections().empty());
    EXPECT_EQ(FullVia().TravelTime().Seconds(), 0);
}

TEST(RouteNode, TravelTimeIsStoredInWholeSecondsHalvesAway)
{
    for (const auto& [seconds, stored] :
         {std::pair{12.5, 13.0}, std::pair{12.4, 12.0}, std::pair{0.5, 1.0}, std::pair{-3.0, 0.0}})
    {
        RouteNode_t read;
        ASSERT_TRUE(test::RoundTrip(test::Node(1, 2, seconds), read, 182));
        EXPECT_EQ(read.TravelTime().Seconds(), stored) << seconds;
    }
}

TEST(RouteNode, RoundTripDropsTheNodeIdAndKeepsTheRest)
{
    ExtFeatureId_t feature(ExtFeatureId_t::Bytes_t{31, 1, 2, 3, 4, 5, 6, 7});
    RouteNode_t node(At(100, -200), 812.5, WaypointType_t::MapPoint, 11, 12, 42, feature, 13,
                     glo::TimeSpan_t(9), L"Turn «left»", Maneuver_t(3));
    node.Path(Path_t(At(100, -200), At(300, 300)));
    RouteNode_t read;
    ASSERT_TRUE(test::RoundTrip(node, read, 182));
    // Equality holds although the node id is not stored, so Equal cannot serve to detect a lost
    // id; it is checked on its own below.
    EXPECT_TRUE(read.Equal(node));
    EXPECT_EQ(read.NodeId(), RouteNode_t::gcNoId);
    EXPECT_EQ(read.TurnDirections(), L"Turn «left»");
    EXPECT_EQ(read.Maneuver().Byte(), 3);
    EXPECT_EQ(read.Altitude().Value(), 812.5);
    EXPECT_EQ(read.Path().Polyline().size(), node.Path().Polyline().size());

    RouteNode_t old;
    // Version 150 has no room for the altitude, so it reads back as unknown rather than as 0.
    ASSERT_TRUE(test::RoundTrip(node, old, 150));
    EXPECT_FALSE(old.Altitude().IsKnown());
    test::ExpectCutBodiesFail<RouteNode_t>(
        node, RouteNode_t(), 182, [](const RouteNode_t& n) { return n.Equal(RouteNode_t()); });
}

TEST(RouteNode, EqualComparesTheMapIdentityOnly)
{
    const RouteNode_t node = test::Node(1, 2, 5, L"left");
    // Travel time and turn directions do not count, but a shift of one unit in longitude does.
    EXPECT_TRUE(node.Equal(test::Node(1, 2, 99, L"right")));
    EXPECT_FALSE(node.Equal(test::Node(1, 3, 5, L"left")));
    // Same position as node, but with map numbers and a feature id of its own, which is enough to
    // make the two differ.
    const RouteNode_t other(At(1, 2), glo::Optional_t<double>(), WaypointType_t::MapPoint, 1, 2, 3,
                            ExtFeatureId_t(ExtFeatureId_t::Bytes_t{}), 4, glo::TimeSpan_t(5), L"",
                            Maneuver_t());
    EXPECT_FALSE(node.Equal(other));
}

TEST(RouteTrail, RecordAndStackForms)
{
    const RouteTrail_t trail(L"Pacific Crest", 7, 9);
    RouteTrail_t read;
    // 152 is the first version with a trail record; at 151, below, writing halts. This matches the
    // byte that EmptyRecord() adds for a route from 152 on.
    ASSERT_TRUE(test::RoundTrip(trail, read, 152));
    EXPECT_TRUE(read.equals(trail));
    // Unlike waypoint keys, trail names are compared with regard to letter case.
    EXPECT_FALSE(read.equals(RouteTrail_t(L"pacific crest", 7, 9)));
    bin::stringstream stream;
    doc::Output_t out(stream, test::Header(151), L"");
    EXPECT_DEATH(trail.Write(out), "Assertion failed");

    thr::Stack_t stack;
    // The stack form carries no version. Reading has to take the values off in the reverse order
    // of writing, which this pair of calls checks.
    stack << trail;
    RouteTrail_t popped;
    stack >> popped;
    EXPECT_TRUE(popped.equals(trail));
}
} // namespace
} // namespace odb
