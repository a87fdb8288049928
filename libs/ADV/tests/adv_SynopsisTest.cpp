// The one-line synopsis: the distance, the duration when known, and the counted kinds of
// waypoints in their fixed order.
#include "ADV/adv_Synopsis.h"
#include "ADV/tests/adv_TestRecords.h"
#include "MAT/mat_Units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace adv::test;
using Type = odb::WaypointType_t;

// Formats the length with the program's own converter, so the expected text follows whatever
// distance unit is set and the tests hold no literal number or unit.
std::wstring DistanceText(const odb::Track_t& track)
{
    return L"Distance: " +
           mat::Units().DistanceConverter().AsString(track.Length(), true, glo::Optional_t<int>());
}

TEST(DatabaseSynopsis, DistanceDurationAndCountsInTheirOrder)
{
    // Has its points at 0, 700 and 1400 m, the same as the timed track below, so one distance text
    // can serve every case.
    const odb::Track_t untimed = EquatorTrack(3, 700);
    // 2 legs of 3725 s: 2:04:10.
    const odb::Track_t timed =
        TrackThrough({At(0, 0), At(0, 700), At(0, 1400)}, glo::Time_t(1000), 3725);
    const std::wstring distance = DistanceText(untimed);
    ASSERT_EQ(distance, DistanceText(timed));
    // The rows insert waypoints in mixed order to show that the text keeps its own: photos,
    // videos, annotations, geocaches, waypoints. A count of 1 takes the singular, a kind with no
    // waypoints is left out, and airports, points of interest and the like add nothing.
    const struct
    {
        bool timed;
        std::vector<Type::Type_t> types;
        std::wstring rest; // after the distance
    } cases[] = {
        {false, {}, L""},
        {false, {Type::UserWaypoint}, L", 1 Waypoint"},
        {true, {}, L", Duration: 2:04:10"},
        {true,
         {Type::GeotaggedPhoto, Type::Video, Type::GeotaggedPhoto, Type::GeotaggedPhoto},
         L", Duration: 2:04:10, 3 Photos, 1 Video"},
        {false, {Type::GeotaggedPhoto}, L", 1 Photo"},
        {false, {Type::GeotaggedPhoto, Type::GeotaggedPhoto}, L", 2 Photos"},
        {false,
         {Type::UserWaypoint, Type::Geocache, Type::Annotation, Type::Video, Type::Annotation,
          Type::Geocache, Type::UserWaypoint},
         L", 1 Video, 2 Annotations, 2 Geocaches, 2 Waypoints"},
        {false, {Type::Airport, Type::Ndb, Type::MapPoint, Type::Poi, Type::AdventurePoint}, L""},
        {false, {Type::Poi, Type::UserWaypoint, Type::Airport}, L", 1 Waypoint"},
    };
    for (const auto& c : cases)
    {
        // A new database for each row, so that no counts carry over from the row before.
        const auto db = EmptyDatabase();
        db->trk_insert(TrackKey(L"T"), c.timed ? timed : untimed);
        // The index makes each name unique, so several waypoints of one type stay separate entries
        // and are counted separately.
        for (std::size_t i = 0; i < c.types.size(); ++i)
            db->wpt_insert(WaypointKey(L"w" + std::to_wstring(i), c.types[i]),
                           WaypointAt(At(0, 10.0 * i)));
        EXPECT_EQ(adv::DatabaseSynopsis(*db, TrackKey(L"T")), distance + c.rest);
    }
}

TEST(DatabaseSynopsis, AMissingTrackGivesTheCountsAlone)
{
    const auto db = EmptyDatabase();
    // With neither the track nor any waypoints the text is empty, without a distance of zero.
    EXPECT_EQ(adv::DatabaseSynopsis(*db, TrackKey(L"gone")), L"");
    // Another track in the database must not stand in for the missing one.
    db->trk_insert(TrackKey(L"Other"), EquatorTrack(3, 700));
    db->wpt_insert(WaypointKey(L"p", Type::GeotaggedPhoto), WaypointAt(At(0, 0)));
    db->wpt_insert(WaypointKey(L"q", Type::GeotaggedPhoto), WaypointAt(At(0, 10)));
    db->wpt_insert(WaypointKey(L"w"), WaypointAt(At(0, 20)));
    // The counts cover the database's waypoints even without the track, and the text then starts
    // with no leading comma.
    EXPECT_EQ(adv::DatabaseSynopsis(*db, TrackKey(L"gone")), L"2 Photos, 1 Waypoint");
}
} // namespace
