/*
 * Tests the identifiers of waypoints, routes and tracks and the exceptions raised for keys that
 * exist already or are missing. They pin down that identifiers compare by name, ignoring case, and
 * that a failed read leaves the identifier unchanged. The stored forms are checked by round trips
 * at given data versions and by hand-built bytes.
 */
#include "ODB/core/odb_Key.h"
#include "ODB/routes/odb_RouteId.h"
#include "ODB/tracks/odb_TrackId.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Type = odb::WaypointType_t;

// An identifier puts its own text into the message, while a plain number gives only the general
// wording. File and line must come back exactly as passed in.
TEST(Key, ExceptionMessages)
{
    const odb::WaypointId_t home(odb::Name_t(L"Home"), Type::UserWaypoint);
    EXPECT_EQ(odb::KeyExists_t(home, __FILE__, __LINE__).Reason(),
              L"Waypoint: Home already exists.");
    EXPECT_EQ(odb::KeyExists_t(42LL, __FILE__, __LINE__).Reason(), L"key already exists.");
    const odb::KeyNotFound_t missing(odb::TrackId_t(odb::Name_t(L"Run"), {}).String(), "here.cpp",
                                     7);
    EXPECT_EQ(missing.Reason(), L"Track: Run does not exist.");
    EXPECT_EQ(missing.File(), "here.cpp");
    EXPECT_EQ(missing.Line(), 7);
    EXPECT_TRUE(missing.SubId().empty());
    EXPECT_TRUE(missing.CallStack().empty());
}

TEST(WaypointId, SameKeyByNameWhateverTheType)
{
    const odb::WaypointId_t home(odb::Name_t(L"Home"), Type::UserWaypoint);
    // The name differs in case and has a trailing space, which is expected to be trimmed while the
    // case is kept. Neither identifier may sort before the other, so that ordering agrees with
    // equality.
    const odb::WaypointId_t other(odb::Name_t(L"home "), Type::GeotaggedPhoto);
    EXPECT_TRUE(home == other);
    EXPECT_FALSE(home != other);
    EXPECT_FALSE(home < other);
    EXPECT_FALSE(other < home);
    EXPECT_EQ(other.Name(), L"home");
    EXPECT_EQ(other.String(), L"Waypoint: home");
    EXPECT_EQ(other.Type(), Type::GeotaggedPhoto);
}

TEST(WaypointId, RoundTripAndFailedTypeKeepsIdentifier)
{
    const odb::WaypointId_t written(odb::Name_t(L"Cache"), Type::Geocache);
    odb::WaypointId_t read(odb::Name_t(L"Old"), Type::Poi);
    ASSERT_TRUE(RoundTrip(written, read, 182));
    EXPECT_EQ(read.Name(), L"Cache");
    EXPECT_EQ(read.Type(), Type::Geocache);

    // Both numbers must be refused as waypoint types. The name comes first in the bytes and is
    // readable, so this shows that "New" is not taken over when the type after it fails.
    for (const std::int32_t stored : {21, -1})
    {
        odb::WaypointId_t kept(odb::Name_t(L"Old"), Type::Poi);
        EXPECT_FALSE(ReadWhole(kept, LeBytes_t().CText("New").I32(stored).Vector(), 182)) << stored;
        EXPECT_EQ(kept.Name(), L"Old");
        EXPECT_EQ(kept.Type(), Type::Poi);
    }
    // The last argument states what must still hold for the target after a failed read: the old
    // name and the old type.
    ExpectCutBodiesFail<odb::WaypointId_t>(
        written, odb::WaypointId_t(odb::Name_t(L"Old"), Type::Poi), 182,
        [](const odb::WaypointId_t& id) { return id.Name() == L"Old" && id.Type() == Type::Poi; });
}

TEST(RouteId, DefaultIsAutomaticallyNamed)
{
    const odb::RouteId_t automatic;
    EXPECT_EQ(automatic.Name(), L"");
    EXPECT_TRUE(automatic.AutoName());
    EXPECT_EQ(automatic.String(), L"Route: ");

    const odb::RouteId_t given(odb::Name_t(L"To work"), false);
    EXPECT_EQ(Written(given, 182), LeBytes_t().CText("To work").U8(false).Vector());
    odb::RouteId_t read;
    ASSERT_TRUE(RoundTrip(given, read, 182));
    EXPECT_EQ(read.Name(), L"To work");
    EXPECT_FALSE(read.AutoName());
    // In plain character order "B" comes before "a", so this passes only if case is ignored.
    EXPECT_TRUE(odb::RouteId_t(odb::Name_t(L"a"), true) < odb::RouteId_t(odb::Name_t(L"B"), false));

    ExpectCutBodiesFail<odb::RouteId_t>(given, automatic, 182,
                                        [](const odb::RouteId_t& id)
                                        { return id.Name().empty() && id.AutoName(); });
}

TEST(TrackId, TypeStoredFromDataVersion165)
{
    const odb::TrackId_t sonar(odb::Name_t(L"Lake"), odb::TrackType_t::SonarTrack);
    EXPECT_TRUE(sonar.IsSonar());
    EXPECT_EQ(sonar.String(), L"Track: Lake");
    const struct
    {
        // The target starts as a sonar track. At version 164 the type is not stored, and the
        // expected false shows that reading resets it to a user track instead of leaving the old
        // one.
        std::uint16_t version;
        bool sonar;
    } cases[] = {{164, false}, {165, true}, {182, true}};
    for (const auto& c : cases)
    {
        odb::TrackId_t read(odb::Name_t(L"Old"), odb::TrackType_t::SonarTrack);
        ASSERT_TRUE(RoundTrip(sonar, read, c.version)) << c.version;
        EXPECT_EQ(read.Name(), L"Lake");
        EXPECT_EQ(read.IsSonar(), c.sonar) << c.version;
    }

    odb::TrackId_t kept(odb::Name_t(L"Old"), odb::TrackType_t::UserTrack);
    // 2 is the first number above SonarTrack. The read must fail and keep the old name, and the
    // same object then serves as the unchanged starting value for the cut bodies below.
    EXPECT_FALSE(ReadWhole(kept, LeBytes_t().CText("New").I32(2).Vector(), 182));
    EXPECT_EQ(kept.Name(), L"Old");
    // A user track and a sonar track with the same name are equal, so the type is no part of the
    // key.
    EXPECT_TRUE(odb::TrackId_t(odb::Name_t(L"lake"), {}) == sonar);
    ExpectCutBodiesFail<odb::TrackId_t>(sonar, kept, 182,
                                        [](const odb::TrackId_t& id)
                                        { return id.Name() == L"Old" && !id.IsSonar(); });
}
} // namespace
