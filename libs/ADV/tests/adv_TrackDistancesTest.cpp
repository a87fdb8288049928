// Where a waypoint lies along a track, by its time or its position, and distance against
// elapsed time on a database's main track.
#include "ADV/adv_TrackDistances.h"
#include "ADV/tests/adv_TestRecords.h"
#include "ODB/tracks/odb_Track.h"
#include "TST/tst_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
using namespace adv::test;

constexpr std::int32_t gcDistanceLeg = 10717; // semicircles between the points, about 100 m
constexpr long gcDistanceStart = 100000;

// 21 points along the equator, a leg and 10 s apart: 2 km.
odb::Track_t TimedEquatorTrack()
{
    std::vector<geo::Position_t> positions;
    for (int i = 0; i <= 20; ++i)
        positions.push_back(AtSemicircles(0, i * gcDistanceLeg));
    return TrackThrough(positions, glo::Time_t(gcDistanceStart));
}

double LegMetres()
{
    return geo::Distance(AtSemicircles(0, 0), AtSemicircles(0, gcDistanceLeg));
}

// Whole metres of n legs.
std::uint32_t Legs(int n)
{
    return static_cast<std::uint32_t>(n * LegMetres());
}

TEST(TrackDistances, ByLocationUpToThePointBeforeTheNearest)
{
    const odb::Track_t track = TimedEquatorTrack();
    const struct
    {
        geo::Position_t position;
        std::uint32_t expected;
    } cases[] = {
        {At(200, 1000), Legs(9)},                                     // 200 m beside point 10
        {At(200, 1040), Legs(9)},                                     // nearer point 10 than 11
        {At(-200, 1060), Legs(10)},                                   // nearer point 11
        {At(200, 0), 0},                                              // beside the first point
        {At(200, -300), 0},                                           // before the first point
        {At(200, 100), 0},                                            // beside the second point
        {At(200, 2000), Legs(19)},                                    // beside the last point
        {At(2000000, 0), static_cast<std::uint32_t>(track.Length())}, // 2,000 km away
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(adv::FindDistanceIntoTrackByLocation(c.position, track), c.expected)
            << c.position.LatDegrees() << " " << c.position.LonDegrees();
        // Without a time the placement is the one by location.
        EXPECT_EQ(adv::FindDistanceIntoTrack(WaypointAt(c.position), track), c.expected);
    }
    EXPECT_EQ(adv::FindDistanceIntoTrack(WaypointAt(At(0, 0)), odb::Track_t()), 0u);

    // A track read from a file may wind round the earth past 2^32 m: its whole length, as a
    // placement, stays at the top of the range.
    std::vector<geo::Position_t> antipodes;
    for (int i = 0; i < 220; ++i)
        antipodes.push_back(
            AtSemicircles(0, i % 2 == 0 ? 0 : std::numeric_limits<std::int32_t>::min()));
    const odb::Track_t winding = TrackThrough(antipodes);
    ASSERT_GT(winding.Length(), 4294967296.0);
    EXPECT_EQ(adv::FindDistanceIntoTrackByLocation(AtSemicircles(1 << 30, 0), winding),
              std::numeric_limits<std::uint32_t>::max());
}

TEST(TrackDistances, ByTimeFirstThenByLocation)
{
    const odb::Track_t track = TimedEquatorTrack();
    const struct
    {
        geo::Position_t position;
        long seconds; // after the start; -1: no time
        std::uint32_t byTime;
        std::uint32_t placed;
    } cases[] = {
        // Taken 3 s after point 15, beside point 5: the time wins.
        {At(10, 500), 153, Legs(14), Legs(14)},
        // Nearer point 16 in its interval.
        {At(10, 1580), 157, Legs(15), Legs(15)},
        // At point 5's time exactly: the interval from point 5 gives point 6.
        {At(0, 500), 50, Legs(5), Legs(5)},
        // At the first point's time: the second point, 0, so the location decides.
        {At(20, 1000), 0, 0, Legs(9)},
        // Before the track's first time, at its start: 0 both ways.
        {At(0, 0), -100, 0, 0},
        // After its last time: the location decides.
        {At(20, 1000), 500, 0, Legs(9)},
        {At(20, 1000), -1, 0, Legs(9)},
    };
    for (const auto& c : cases)
    {
        const odb::Waypoint_t waypoint =
            c.seconds == -1 ? WaypointAt(c.position)
                            : WaypointAt(c.position, glo::Time_t(gcDistanceStart + c.seconds));
        EXPECT_EQ(adv::FindDistanceIntoTrackByTime(waypoint, track), c.byTime) << c.seconds;
        EXPECT_EQ(adv::FindDistanceIntoTrack(waypoint, track), c.placed) << c.seconds;
    }
}

TEST(TrackDistances, MainTrackDistanceAndTime)
{
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"Main"), TimedEquatorTrack());
    const double leg = LegMetres();

    const auto at = [&](double seconds) {
        return adv::FindDistanceIntoMainTrackByTime(*db, TrackKey(L"Main"),
                                                    glo::TimeSpan_t(seconds));
    };
    ASSERT_TRUE(at(0).IsKnown());
    EXPECT_EQ(at(0).Value(), 0);
    ASSERT_TRUE(at(25).IsKnown());
    EXPECT_NEAR(at(25).Value(), 2 * leg, 1e-6); // up to point 2, before point 3 at 30 s
    ASSERT_TRUE(at(195).IsKnown());
    EXPECT_NEAR(at(195).Value(), 19 * leg, 1e-6); // before the last point, at 200 s
    EXPECT_FALSE(at(201).IsKnown());
    EXPECT_FALSE(
        adv::FindDistanceIntoMainTrackByTime(*db, TrackKey(L"gone"), glo::TimeSpan_t(0)).IsKnown());

    const glo::Optional_t<glo::TimeSpan_t> halfway =
        adv::FindTimeIntoMainTrackByDistance(*db, TrackKey(L"Main"), 10.5 * leg);
    ASSERT_TRUE(halfway.IsKnown());
    EXPECT_NEAR(halfway.Value().Seconds(), 105, 0.01);
    EXPECT_FALSE(adv::FindTimeIntoMainTrackByDistance(*db, TrackKey(L"Main"), 30 * leg).IsKnown());
    EXPECT_FALSE(adv::FindTimeIntoMainTrackByDistance(*db, TrackKey(L"gone"), 0).IsKnown());
}
} // namespace

namespace
{
// Random walks of short and long steps at the latitudes given, with repeated points, and
// waypoints near them, far off, beyond the search radius and on a point.
TEST(TrackPlacement, PlacesEveryWaypointAsTheSearchOverEveryPointDoes)
{
    tst::Random_t random(221);
    const struct
    {
        const char* name;
        std::int64_t lat, lon;
        int step;
    } cases[] = {
        {"equator", 0, 0, 2000},
        {"60 north", 715827882, 0, 2000},
        {"near the pole", 1060000000, 0, 3000},
        {"across 180 degrees", -300000000, 2147400000, 5000},
        {"continental", 400000000, 100000000, 400000},
    };
    for (const auto& c : cases)
    {
        std::vector<geo::Position_t> positions;
        std::int64_t lat = c.lat;
        std::int64_t lon = c.lon;
        for (int i = 0; i < 1500; ++i)
        {
            positions.push_back(AtSemicircles(lat, lon));
            if (i % 97 == 0)
                positions.push_back(AtSemicircles(lat, lon));
            lat = std::clamp<std::int64_t>(lat + random(-c.step, c.step), -1073741823, 1073741823);
            lon = static_cast<std::int32_t>(lon + random(-c.step / 2, c.step * 2));
        }
        const odb::Track_t track = TrackThrough(positions);
        const adv::TrackPlacement_t placement(track);
        for (int i = 0; i < 200; ++i)
        {
            const geo::Position_t& on = positions[static_cast<std::size_t>(random(0, 1499))];
            const int spread = i % 3 == 0 ? 100 : i % 3 == 1 ? 50000 : 150000000;
            const odb::Waypoint_t waypoint = WaypointAt(AtSemicircles(
                std::clamp<std::int64_t>(std::int64_t(on.Lat().Value()) + random(-spread, spread),
                                         -1073741823, 1073741823),
                static_cast<std::int32_t>(std::int64_t(on.Lon().Value()) +
                                          random(-spread, spread))));
            ASSERT_EQ(placement.Distance(waypoint), adv::FindDistanceIntoTrack(waypoint, track))
                << c.name << " " << i;
        }
        EXPECT_EQ(placement.Distance(WaypointAt(positions[500])),
                  adv::FindDistanceIntoTrack(WaypointAt(positions[500]), track));
    }
    // An empty track, and a waypoint with a time.
    const odb::Track_t empty;
    EXPECT_EQ(adv::TrackPlacement_t(empty).Distance(WaypointAt(At(0, 0))), 0u);
    const odb::Track_t timed = TimedEquatorTrack();
    const odb::Waypoint_t dated =
        WaypointAt(AtSemicircles(0, 5 * gcDistanceLeg), glo::Time_t(gcDistanceStart + 50));
    EXPECT_EQ(adv::TrackPlacement_t(timed).Distance(dated),
              adv::FindDistanceIntoTrack(dated, timed));
    // Far off a track of several chunks whose length a device gave: that length, as the walk
    // gives it.
    std::vector<geo::Position_t> along;
    for (int i = 0; i < 300; ++i)
        along.push_back(AtSemicircles(0, i * gcDistanceLeg));
    odb::Track_t measured = TrackThrough(along);
    odb::DeviceTrackStats_t device;
    device.Distance = 12345.0;
    measured.DeviceStats(device);
    const odb::Waypoint_t farOff = WaypointAt(AtSemicircles(-400000000, 0));
    EXPECT_EQ(adv::TrackPlacement_t(measured).Distance(farOff), 12345u);
    EXPECT_EQ(adv::FindDistanceIntoTrack(farOff, measured), 12345u);
}
TEST(TrackPlacement, AWaypointOnEachPointIsPlacedAsTheWalkAlongTheTrackPlacesIt)
{
    // Several chunks, uneven legs and a new segment: each point before the one found may end a
    // chunk, start one or lie inside one. Times 10 s apart on long legs, or out of order and
    // some unknown on legs short enough that a waypoint's box meets several chunks, so that
    // the first chunk in track order that holds the time and meets the box decides.
    const struct
    {
        const char* name;
        int points, newSegment;
        std::int64_t spread, shortest, longest;
        bool ordered;
    } cases[] = {
        {"times in order", 350, 150, 3000, 500, 20000, true},
        {"times out of order", 400, 230, 300, 20, 400, false},
    };
    tst::Random_t random(222);
    const geo::Position_t farOff = AtSemicircles(500000000, 0);
    for (const auto& c : cases)
    {
        odb::Track_t track;
        std::int64_t lon = 0;
        for (int i = 0; i < c.points; ++i)
        {
            odb::Trackpoint_t point(AtSemicircles(random(-c.spread, c.spread), lon));
            point.mNewSegment = i == c.newSegment;
            if (c.ordered)
                point.mTime = glo::Time_t(gcDistanceStart + 10L * i);
            else if (i % 5 != 0)
                point.mTime = glo::Time_t(gcDistanceStart + random(0, 2000));
            track.push_back(point);
            lon += random(c.shortest, c.longest);
        }
        const adv::TrackPlacement_t placement(track);
        for (auto point = track.begin(); point != track.end(); ++point)
        {
            // By position; then on the point at its time and a second either side (at any
            // time when it has none), and far off at its time and inside the interval after.
            const long at = point->mTime.IsKnown() ? point->mTime.Value().Get()
                                                   : gcDistanceStart + random(-5, 2005);
            for (const odb::Waypoint_t& waypoint :
                 {WaypointAt(point->Position()), WaypointAt(point->Position(), glo::Time_t(at - 1)),
                  WaypointAt(point->Position(), glo::Time_t(at)),
                  WaypointAt(point->Position(), glo::Time_t(at + 1)),
                  WaypointAt(farOff, glo::Time_t(at)), WaypointAt(farOff, glo::Time_t(at + 4))})
                ASSERT_EQ(placement.Distance(waypoint), adv::FindDistanceIntoTrack(waypoint, track))
                    << c.name << " " << point->Position().Lon().Value() << " " << at;
        }
    }
}
} // namespace
