/*
 * Checks how a route works out arrival and departure times from its start time, leg times, stops
 * and arrivals set by the user. A helper builds a chain of four via points, lets a callback edit
 * it and then runs one full update; times are compared as seconds after a common start. Without a
 * user arrival the times add up forwards, and with one the earlier via points are counted back
 * from it. Later tests call the partial updates directly on a finished chain.
 */
#include "ODB/routes/odb_Route.h"

#include "ODB/database/tests/odb_TestRoutes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace odb
{
namespace
{
using test::After;
using test::gcStart;
using test::Node;
using test::Via;

// Seconds after the start, or -1 when unknown.
long Offset(const glo::Optional_t<glo::Time_t>& time)
{
    // One second before the start would also give -1, so tests with earlier times use other
    // values, such as -5.
    return time.IsKnown() ? static_cast<long>(time.Value().Get() - gcStart.Get()) : -1;
}

// Via points A, B, C, D; the legs from A, B and C take 100, 200 and 300 s in one node each.
Route_t Chain(const std::function<void(Route_t&)>& edit = {})
{
    Route_t route;
    // Must come before the first push_back, which already times the new via point and would
    // otherwise use the current time.
    route.DefaultStartTime(gcStart);
    const wchar_t* names[] = {L"A", L"B", L"C", L"D"};
    for (int v = 0; v < 4; ++v)
    {
        route.push_back(Via(names[v]), Path_t());
        if (v < 3)
            route.push_back(Node(v, 0, 100.0 * (v + 1)), Path_t());
    }
    // Runs once all via points exist, so it can reach each of them, and before the update that
    // spreads its changes.
    if (edit)
        edit(route);
    route.UpdateAllViaPointTimes();
    return route;
}

struct Times_t
{
    long arrival;
    long departure;
};

void ExpectTimes(const Route_t& route, const std::vector<Times_t>& times)
{
    for (std::size_t v = 0; v < times.size(); ++v)
    {
        EXPECT_EQ(Offset(route.Via(v)->ArrivalTimeForDisplay()), times[v].arrival) << v;
        EXPECT_EQ(Offset(route.Via(v)->DepartureTimeForDisplay()), times[v].departure) << v;
    }
}

TEST(RouteSchedule, RunsForwardFromTheStartTime)
{
    const Route_t route = Chain();
    ExpectTimes(route, {{0, 0}, {100, 100}, {300, 300}, {600, 600}});
    // A via point holds the travel time of the leg leading to it, here C to D, but the distance of
    // the leg leaving it, as seen at A below.
    EXPECT_EQ(route.Via(3)->TravelTime().Seconds(), 300);
    EXPECT_EQ(route.TravelTime().Seconds(), 600);

    Route_t direct;
    direct.DefaultStartTime(gcStart);
    direct.push_back(Via(L"A"), Path_t());
    // This leg has a path but no node, so it has a length and takes no time.
    direct.push_back(Via(L"B"), Path_t(test::At(0, 0), test::At(0, test::Arc(1000))));
    // Appending times the new via point only: A's leg distance waits for the next update.
    EXPECT_EQ(direct.Via(0)->LegDistance().Value(), 0);
    direct.UpdateAllViaPointTimes();
    ExpectTimes(direct, {{0, 0}, {0, 0}});
    EXPECT_NEAR(direct.Via(0)->LegDistance().Value(), 1000, 1);
}

TEST(RouteSchedule, WithoutAStartTimeTheFirstViaLeavesNow)
{
    const glo::Time_t before;
    Route_t route;
    route.push_back(Via(L"A"), Path_t());
    const glo::Time_t after;
    const std::int32_t first = route.Via(0)->CalculatedDepartureTime().Value().Get();
    EXPECT_LE(before.Get(), first);
    EXPECT_GE(after.Get(), first);
}

TEST(RouteSchedule, LayoversAndPlannedStopsDelayTheDeparture)
{
    // B arrives at 100 and leaves at 100 + 600 = 700; C follows at 900 and D at 1200.
    ExpectTimes(Chain([](Route_t& r) { r.Via(1)->Layover(glo::TimeSpan_t(600)); }),
                {{0, 0}, {100, 700}, {900, 900}, {1200, 1200}});
    ExpectTimes(Chain([](Route_t& r) { r.Via(1)->PlannedStopDuration(glo::TimeSpan_t(300)); }),
                {{0, 0}, {100, 400}, {600, 600}, {900, 900}});
    // Once the via point has a user time, its planned stop is ignored.
    const Route_t anchored = Chain(
        [](Route_t& r)
        {
            r.Via(1)->PlannedStopDuration(glo::TimeSpan_t(300));
            // The user time equals the calculated arrival, so only the ignored stop can change the
            // departure: 100 instead of 400.
            r.Via(1)->ArrivalTime(After(100));
        });
    EXPECT_EQ(Offset(anchored.Via(1)->DepartureTimeForDisplay()), 100);
}

TEST(RouteSchedule, AFixedArrivalTimesEarlierViasBackwards)
{
    const Route_t route = Chain(
        [](Route_t& r)
        {
            r.Via(1)->Layover(glo::TimeSpan_t(50));
            // The start time gives way to the fixed arrival: A moves from 0 to 650.
            r.Via(2)->ArrivalTime(After(1000));
        });
    // C arrives at 1000 after 200 s from B, which stays 50 s; A leaves 100 s before B.
    ExpectTimes(route, {{650, 650}, {750, 800}, {1000, 1000}, {1300, 1300}});
}

TEST(RouteSchedule, ASecondAnchorStartsNoSecondBackwardPass)
{
    const Route_t route = Chain(
        [](Route_t& r)
        {
            r.Via(1)->ArrivalTime(After(500));
            // C must leave at 5000 - 300 = 4700 but still arrives at 700, so it waits 4000 s, and
            // A and B keep their times.
            r.Via(3)->ArrivalTime(After(5000));
        });
    EXPECT_EQ(Offset(route.Via(0)->CalculatedDepartureTime()), 400);
    EXPECT_EQ(Offset(route.Via(2)->CalculatedArrivalTime()), 700);
    EXPECT_EQ(Offset(route.Via(2)->CalculatedDepartureTime()), 4700);
    EXPECT_EQ(Offset(route.Via(3)->ArrivalTimeForDisplay()), 5000);
}

TEST(RouteSchedule, UpdatingFromTheMiddleTakesTheLegBeforeIt)
{
    Route_t route = Chain();
    // Clearing the value shows that the update recalculates the leg from B to C, not just those
    // after C.
    route.Via(2)->TravelTime(glo::Optional_t<glo::TimeSpan_t>());
    route.UpdateViaTimesToEnd(route.Via(2));
    EXPECT_EQ(route.Via(2)->TravelTime().Seconds(), 200);
    EXPECT_EQ(Offset(route.Via(3)->CalculatedArrivalTime()), 600);
}

TEST(RouteSchedule, AnUntimedPreviousViaLeavesTheViaAlone)
{
    Route_t route = Chain();
    route.Via(1)->CalculatedDepartureTime(glo::Optional_t<glo::Time_t>());
    // A marker value that no calculation here would produce, so any write to it shows.
    route.Via(2)->CalculatedArrivalTime(After(-5));
    route.UpdateViaCalculatedTimes(route.Via(2));
    EXPECT_EQ(Offset(route.Via(2)->CalculatedArrivalTime()), -5);
    // Nor is there anything to count back from: the backward pass stops.
    route.Via(2)->CalculatedDepartureTime(glo::Optional_t<glo::Time_t>());
    route.UpdateViaDepartureTimes(route.Via(2));
    EXPECT_EQ(Offset(route.Via(1)->CalculatedArrivalTime()), 100);
}

TEST(RouteSchedule, TimesNearTheEpochDoNotThrow)
{
    Route_t route;
    route.DefaultStartTime(glo::Time_t(10L));
    route.push_back(Via(L"A"), Path_t());
    route.push_back(Node(0, 0, 1000), Path_t());
    RouteWaypoint_t b = Via(L"B");
    // Counting back gives 20 - 1000 = -980, before the epoch, so A's departure is held at 0. The
    // arrival is set before appending because push_back itself runs the calculation.
    b.ArrivalTime(glo::Time_t(20L));
    EXPECT_NO_THROW(route.push_back(b, Path_t()));
    EXPECT_EQ(route.Via(0)->CalculatedDepartureTime().Value().Get(), 0);
}
} // namespace
} // namespace odb
