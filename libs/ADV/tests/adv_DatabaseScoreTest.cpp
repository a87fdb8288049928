// The score of a track with the waypoints of its database: the track part from its length
// and box, altitudes, elapsed time, links and notes, and the waypoint part by type, each
// capped at 50.
#include "ADV/adv_DatabaseScore.h"
#include "ADV/tests/adv_TestRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace adv::test;

// The score of a database holding the track alone.
std::uint32_t TrackAlone(const odb::Track_t& track)
{
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"T"), track);
    return adv::DatabaseScore(*db, TrackKey(L"T"));
}

// East along the equator, then north: a box of east by north metres, about their sum long.
odb::Track_t Ell(double east, double north)
{
    return TrackThrough({At(0, 0), At(0, east), At(north, east)});
}

double ScoreBoxArea(const odb::Track_t& track)
{
    const double k = geo::gcMetresPerSemicircle;
    return static_cast<double>(track.BoundingBox().Width().Value()) *
           track.BoundingBox().Height().Value() * k * k;
}

TEST(DatabaseScore, LengthAndAreaBothStrictlyOverTheirLimits)
{
    const struct
    {
        double east, north;
        std::uint32_t expected;
    } cases[] = {
        {1000, 1000, 10}, // 2000 m in a 1000 m by 1000 m box
        {850.3, 850, 10}, // just over 1700 m
        {849.7, 850, 0},  // just under 1700 m
        {2000, 5.01, 10}, // just over 10000 m2
        {2000, 4.99, 0},  // just under 10000 m2
        {5000, 0, 0},     // no height, no area
    };
    for (const auto& c : cases)
    {
        const odb::Track_t track = Ell(c.east, c.north);
        // The track's own measures put each case on the side of the limit it stands for.
        const bool longEnough = track.Length() > 1700;
        const bool largeEnough = ScoreBoxArea(track) > 10000;
        EXPECT_EQ(longEnough && largeEnough, c.expected == 10) << c.east << " " << c.north;
        EXPECT_EQ(TrackAlone(track), c.expected) << c.east << " " << c.north;
    }
}

TEST(DatabaseScore, ElapsedTimeAltitudeLinksAndNotes)
{
    const struct
    {
        int seconds; // -1: untimed
        std::uint32_t expected;
    } times[] = {{3601, 30}, {3600, 20}, {1801, 20}, {1800, 5}, {901, 5}, {900, 0}, {-1, 0}};
    for (const auto& t : times)
    {
        const odb::Track_t track =
            t.seconds < 0 ? TrackThrough({At(0, 0), At(0, 10)})
                          : TrackThrough({At(0, 0), At(0, 10)}, glo::Time_t(1000), t.seconds);
        EXPECT_EQ(TrackAlone(track), t.expected) << t.seconds;
    }

    odb::Track_t withAltitude = TrackThrough({At(0, 0), At(0, 10)});
    odb::Trackpoint_t high(At(0, 20));
    high.Alt(812.0);
    withAltitude.push_back(high);
    EXPECT_EQ(TrackAlone(withAltitude), 10u);

    odb::Track_t annotated = TrackThrough({At(0, 0), At(0, 10)});
    annotated.Links() = odb::Links_t({L"http://example.invalid/walk"});
    EXPECT_EQ(TrackAlone(annotated), 5u);
    annotated.Notes(L"Along the river");
    EXPECT_EQ(TrackAlone(annotated), 10u);

    // 10 + 10 + 30 + 5 + 5 is cut to 50.
    odb::Track_t everything =
        TrackThrough({At(0, 0), At(0, 1000), At(1000, 1000)}, glo::Time_t(1000), 3600);
    everything.push_back(high);
    everything.Links() = odb::Links_t({L"http://example.invalid/walk"});
    everything.Notes(L"All of it");
    EXPECT_EQ(TrackAlone(everything), 50u);
}

TEST(DatabaseScore, WaypointsByTypeCappedAt50)
{
    using Type = odb::WaypointType_t;
    const struct
    {
        std::vector<Type::Type_t> types; // named w0, w1, ... in key order
        std::uint32_t expected;
    } cases[] = {
        {{}, 0},
        {std::vector<Type::Type_t>(5, Type::GeotaggedPhoto), 22},
        {std::vector<Type::Type_t>(5, Type::Video), 50},
        {{Type::UserWaypoint, Type::GeotaggedPhoto, Type::GeotaggedPhoto}, 1 + 10 + 3},
        {{Type::Annotation, Type::Geocache, Type::Airport, Type::Poi, Type::AdventurePoint},
         2 + 5 + 1 + 1 + 1},
        {{Type::Video, Type::Video, Type::Video, Type::Video, Type::Annotation, Type::Annotation,
          Type::Annotation, Type::GeotaggedPhoto},
         50},
    };
    for (const auto& c : cases)
    {
        const auto db = EmptyDatabase();
        for (std::size_t i = 0; i < c.types.size(); ++i)
            db->wpt_insert(WaypointKey(L"w" + std::to_wstring(i), c.types[i]),
                           WaypointAt(At(0, 10.0 * i)));
        // The track is not in the database: the waypoints alone score.
        EXPECT_EQ(adv::DatabaseScore(*db, TrackKey(L"missing")), c.expected) << c.types.size();
    }
}

TEST(DatabaseScore, TrackAndWaypointPartsAdd)
{
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"T"), TrackThrough({At(0, 0), At(0, 10)}, glo::Time_t(1000), 1801));
    db->wpt_insert(WaypointKey(L"p", odb::WaypointType_t::GeotaggedPhoto), WaypointAt(At(0, 5)));
    EXPECT_EQ(adv::DatabaseScore(*db, TrackKey(L"T")), 20u + 10u);
    EXPECT_EQ(adv::DatabaseScore(*db, TrackKey(L"t")), 20u + 10u) << "keys ignore case";
}

TEST(DatabaseScore, APointlessTrackScoresWithoutThrowing)
{
    odb::Track_t pointless;
    pointless.Notes(L"Planned");
    const auto db = EmptyDatabase();
    db->trk_insert(TrackKey(L"T"), pointless);
    db->wpt_insert(WaypointKey(L"w"), WaypointAt(At(0, 0)));
    EXPECT_EQ(adv::DatabaseScore(*db, TrackKey(L"T")), 5u + 1u);
}
} // namespace
