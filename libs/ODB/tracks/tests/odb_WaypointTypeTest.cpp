/*
 * Pins down the numbers behind waypoint types, since these numbers are what records store. The
 * tests walk the range 0 to 20 for predicates and texts, then check which number is written for a
 * given record version and which numbers are refused on reading. Renumbering a type would break
 * both the predicates and existing records.
 */
#include "ODB/waypoints/odb_WaypointType.h"
#include "ODB/tracks/odb_TrackType.h"

#include "GLO/glo_Exception.h"
#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Type = odb::WaypointType_t;

TEST(WaypointType, Predicates)
{
    for (std::int32_t value = 0; value <= 20; ++value)
    {
        const Type type(static_cast<Type::Type_t>(value));
        EXPECT_EQ(type.IsRouteOnly(), value >= 1 && value <= 13) << value;
        // The two groups do not cover everything: 18 is neither route-only nor user.
        EXPECT_EQ(type.IsUser(), value == 0 || (value >= 14 && value != 18)) << value;
    }
    EXPECT_TRUE(Type(Type::GeotaggedPhoto).IsGeotaggedPhoto());
    EXPECT_TRUE(Type(Type::Annotation).IsAnnotation());
    EXPECT_TRUE(Type(Type::Video).IsVideo());
    EXPECT_TRUE(Type(Type::Geocache).IsGeocache());
    EXPECT_TRUE(Type(Type::Poi).LessThan(Type::GeotaggedPhoto));
}

TEST(WaypointType, Texts)
{
    EXPECT_EQ(Type(Type::UserWaypoint).String(), L"User Waypoint");
    EXPECT_EQ(Type(Type::Poi).String(), L"POI");
    EXPECT_EQ(Type(Type::AirportNdb).String(), L"Airport NDB");
    for (std::int32_t value = 14; value <= 20; ++value)
        EXPECT_THROW(Type(static_cast<Type::Type_t>(value)).String(), glo::OutOfRange_t) << value;
    EXPECT_EQ(odb::TrackType_t(odb::TrackType_t::SonarTrack).String(), L"Sonar Track");
}

TEST(WaypointType, WriteDowngradesForOlderReaders)
{
    const struct
    {
        Type::Type_t type;
        std::uint16_t version;
        std::int32_t stored;
    } cases[] = {
        {Type::Annotation, 154, 0},
        {Type::Annotation, 155, 15},
        {Type::Poi, 108, 0},
        {Type::Poi, 109, 13},
        {Type::MapLine, 108, 12},
        {Type::GeotaggedPhoto, 109, 14},
        {Type::AdventurePoint, 154, 0},
        {Type::AdventurePoint, 182, 20},
    };
    for (const auto& c : cases)
    {
        // A type too new for the version is written as 0, a plain user waypoint: Annotation gives
        // 0 at 154 and 15 at 155. The limit differs by type, as GeotaggedPhoto keeps its 14 at
        // 109.
        EXPECT_EQ(Written(Type(c.type), c.version), LeBytes_t().I32(c.stored).Vector())
            << c.type << " at " << c.version;
        // Starting from a type that no case stores shows that the read really set the value.
        Type read(Type::Video);
        ASSERT_TRUE(RoundTrip(Type(c.type), read, c.version));
        EXPECT_EQ(read.Value(), c.stored);
    }
}

TEST(WaypointType, ReadRefusesNumbersOutsideTheTable)
{
    // 21 is the first number past the last type. A refused number must leave the old value in
    // place.
    for (const std::int32_t stored : {21, -1, 0x7FFFFFFF})
    {
        Type kept(Type::Video);
        EXPECT_FALSE(ReadWhole(kept, LeBytes_t().I32(stored).Vector(), 182)) << stored;
        EXPECT_EQ(kept, Type::Video);
    }
    Type read(Type::Video);
    EXPECT_TRUE(ReadWhole(read, LeBytes_t().I32(20).Vector(), 182));
    EXPECT_EQ(read, Type::AdventurePoint);

    // Track types follow the same rule with a smaller range, in which 2 is already refused.
    for (const std::int32_t stored : {2, -1})
    {
        odb::TrackType_t kept(odb::TrackType_t::SonarTrack);
        EXPECT_FALSE(ReadWhole(kept, LeBytes_t().I32(stored).Vector(), 182)) << stored;
        EXPECT_EQ(kept, odb::TrackType_t::SonarTrack);
    }
}
} // namespace
