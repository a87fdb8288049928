/*
 * Checks what survives when waypoints, routes and tracks go from the database through the writer
 * into bytes and through the reader into a second database. The expected losses are tested as
 * closely as the kept values: classes without a code of their own, symbols and colours the device
 * lacks, and times too early to store. Where a round trip could hide an error made alike on both
 * sides, tests look at the written bytes or build the file by hand.
 */
#include "ADM/adm_Exception.h"
#include "ADM/adm_Fields.h"
#include "ADM/adm_Lookups.h"
#include "ADM/adm_Track.h"
#include "IOG/iog_Colors.h"
#include "IOG/iog_Symbols.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/routes/odb_RouteWaypoint.h"
#include "adm_TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace adm
{
namespace
{
using T = odb::WaypointType_t;

using odb::test::At;
using odb::test::Key;

// The one waypoint of a database written with write and read into an empty one.
std::pair<odb::WaypointId_t, odb::Waypoint_t>
RoundTrip(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint, test::Write_t write)
{
    // Source and target are separate databases, so whatever is found in the target must have come
    // through the bytes.
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(key, waypoint);
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, test::Written(source, write));
    EXPECT_EQ(1U, target.wpt_size());
    // Returned by value, because the target database ends with this function.
    return *target.wpt_begin();
}

odb::Symbol_t SymbolOfCode(std::uint32_t code)
{
    // The code must be in the table, since the result of the search is used unchecked.
    return iog::Smbl102_t::mcTable.FindByFirst(code)->second;
}

TEST(AdmLookups, ClassesAndDisplayOptionsTranslateBothWays)
{
    WaypointClass_t cls;
    cls.Value(T::MapLine);
    EXPECT_EQ(5, cls.Code());
    // Poi has no code of its own and falls back to 0, the code of a user waypoint, so it cannot be
    // told apart when read.
    cls.Value(T::Poi);
    EXPECT_EQ(0, cls.Code());
    EXPECT_EQ(T::AirportNdb, WaypointClass_t(12).Value());
    // 12 is the highest class code.
    EXPECT_THROW(WaypointClass_t(13), glo::OutOfRange_t);

    // Without bit 0 the option is the plain symbol, as 2 shows. With it, bit 1 adds the name and
    // wins over bit 2, as in 7 (binary 111); bit 2 alone adds the comment, as in 5 (101). The
    // higher bits set in 0xFD make no difference.
    const std::pair<std::uint8_t, DisplayOption_t::Dspl_t> normalised[] = {
        {0, DisplayOption_t::eSymbol},
        {1, DisplayOption_t::eSymbol},
        {2, DisplayOption_t::eSymbol},
        {3, DisplayOption_t::eSymbolAndName},
        {7, DisplayOption_t::eSymbolAndName},
        {5, DisplayOption_t::eSymbolAndComment},
        {0xFD, DisplayOption_t::eSymbolAndComment}};
    for (const auto& [flags, option] : normalised)
        EXPECT_EQ(option, DisplayOption_t(flags).Code()) << int(flags);
    DisplayOption_t option;
    // Value takes the database's display mode, which is numbered differently from the flags above:
    // mode 4 is symbol with name, mode 2 symbol with comment.
    option.Value(4);
    EXPECT_EQ(DisplayOption_t::eSymbolAndName, option.Code());
    option.Value(2);
    EXPECT_EQ(DisplayOption_t::eSymbolAndComment, option.Code());
    EXPECT_EQ(0, DisplayOption_t(1).Value());
}

TEST(AdmWaypoints, AUserWaypointKeepsItsFieldsAndBecomesClassZero)
{
    odb::Waypoint_t waypoint(At(1000, -2000));
    waypoint.Description(L"by the lake");
    waypoint.Symbol(SymbolOfCode(8));
    waypoint.DisplayMode(2);
    // Depth and temperature are stored as 32-bit floats. 12.5 and -4.25 are exact in that format,
    // so they can be compared without a tolerance; a value such as 0.1 could not.
    waypoint.Depth(12.5);
    waypoint.Temperature(-4.25);
    waypoint.CreationTime(glo::Time_t(2020, 5, 17));
    const auto [key, read] =
        RoundTrip(Key(L"Camp", T::GeotaggedPhoto), waypoint, &FileWriter_t::WriteUserWaypoints);
    EXPECT_EQ(L"Camp", key.Name());
    // The type was GeotaggedPhoto on the way in; a user waypoint file brings it back as a plain
    // user waypoint.
    EXPECT_EQ(T::UserWaypoint, key.Type().Value());
    EXPECT_TRUE(read.Position().Equal(At(1000, -2000)));
    EXPECT_EQ(L"by the lake", read.Description());
    EXPECT_EQ(SymbolOfCode(8), read.Symbol());
    EXPECT_EQ(2, read.DisplayMode());
    EXPECT_DOUBLE_EQ(12.5, read.Depth().Value());
    EXPECT_DOUBLE_EQ(-4.25, read.Temperature().Value());
    EXPECT_EQ(glo::Time_t(2020, 5, 17).Get(), read.CreationTime().Value().Get());
    EXPECT_FALSE(read.Proximity().IsKnown());
}

const odb::ExtFeatureId_t gcExtId(odb::ExtFeatureId_t::Bytes_t{1, 2, 3, 4, 5, 6, 7, 8});

// The values differ from field to field, so two fields swapped on the way would show up.
odb::Waypoint_t MapPoint()
{
    odb::Waypoint_t waypoint(At(500, 600));
    waypoint.Proximity(250.0);
    waypoint.StreetAddress(L"1 Main St");
    waypoint.City(L"Springfield");
    waypoint.FeatureClass(0x1234);
    waypoint.FeatureSubClass(7);
    waypoint.MapId(11);
    waypoint.FeatureId(22);
    waypoint.ExtFeatureId(gcExtId);
    return waypoint;
}

TEST(AdmWaypoints, AMapPointKeepsTypeNameAddressAndIdsThroughAProximityFile)
{
    const auto [key, read] =
        RoundTrip(Key(L"Diner", T::MapPoint), MapPoint(), &FileWriter_t::WriteProxWaypoints);
    EXPECT_EQ(L"Diner", key.Name());
    EXPECT_EQ(T::MapPoint, key.Type().Value());
    EXPECT_DOUBLE_EQ(250.0, read.Proximity().Value());
    EXPECT_EQ(L"1 Main St", read.StreetAddress());
    EXPECT_EQ(L"Springfield", read.City());
    EXPECT_EQ(0x1234, read.FeatureClass());
    EXPECT_EQ(7, read.FeatureSubClass());
    EXPECT_EQ(11U, read.MapId());
    EXPECT_EQ(22U, read.FeatureId());
    EXPECT_EQ(gcExtId, read.ExtFeatureId());
}

TEST(AdmWaypoints, AMapPointAsRoutePointLosesOnlyItsExtendedFeatureId)
{
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(Key(L"Diner", T::MapPoint), MapPoint());
    // The route points below carry just a key and an empty path, so the address and ids checked at
    // the end can come only from these stored waypoints.
    source.wpt_insert(Key(L"Home"), odb::Waypoint_t(At(0, 0)));
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(Key(L"Home"), odb::Path_t()), odb::Path_t());
    route.push_back(odb::RouteWaypoint_t(Key(L"Diner", T::MapPoint), odb::Path_t()), odb::Path_t());
    odb::RouteId_t routeKey(odb::Name_t(L"Lunch"), false);
    source.rte_insert(routeKey, route);
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, test::Written(source, &FileWriter_t::WriteRoutes));
    // No type is given for the key here; the type in the entry found tells which class came back.
    const auto diner = target.wpt_find(Key(L"Diner"));
    ASSERT_NE(target.wpt_end(), diner);
    EXPECT_EQ(T::MapPoint, diner->first.Type().Value());
    EXPECT_EQ(L"Springfield", diner->second.City());
    EXPECT_EQ(11U, diner->second.MapId());
    EXPECT_EQ(odb::ExtFeatureId_t(), diner->second.ExtFeatureId());
}

TEST(AdmWaypoints, APoiComesBackAsAUserWaypointWithoutItsAddress)
{
    // The same details as the map point that keeps its address above. Only the type differs, so
    // the type alone decides that the address is dropped.
    odb::Waypoint_t poi = MapPoint();
    const auto [key, read] =
        RoundTrip(Key(L"Shop", T::Poi), poi, &FileWriter_t::WriteProxWaypoints);
    EXPECT_EQ(T::UserWaypoint, key.Type().Value());
    EXPECT_EQ(L"", read.City());
    EXPECT_EQ(L"", read.StreetAddress());
}

TEST(AdmWaypoints, UnknownValuesAreWrittenAsTheUnknownFloatAndUnknownTime)
{
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(Key(L"A"), odb::Waypoint_t(At(1, 2)));
    const auto bytes = test::Written(source, &FileWriter_t::WriteUserWaypoints);
    // The record ends in depth, temperature and time, just before the footer.
    const std::size_t depth = bytes.size() - 10 - 12;
    const std::vector<unsigned char> tail(bytes.begin() + depth, bytes.end() - 10);
    // The bytes are spelled out, not derived from gcUnknownFloat, so a changed constant or byte
    // order fails here even if writer and reader still agree. The writer uses 0xFFFFFFFF for an
    // unknown time, one of three values the reader takes as such.
    EXPECT_EQ((std::vector<unsigned char>{0x51, 0x59, 0x04, 0x69, 0x51, 0x59, 0x04, 0x69, 0xFF,
                                          0xFF, 0xFF, 0xFF}),
              tail);
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, bytes);
    const odb::Waypoint_t& read = target.wpt_begin()->second;
    EXPECT_FALSE(read.Depth().IsKnown());
    EXPECT_FALSE(read.Temperature().IsKnown());
    EXPECT_FALSE(read.CreationTime().IsKnown());
}

TEST(AdmWaypoints, SymbolsWithoutADeviceCodeAreWrittenAs36AndUnknownCodesReadAs18)
{
    odb::Waypoint_t waypoint(At(1, 2));
    // A value with no entry in the device's symbol table.
    waypoint.Symbol(123456);
    odb::Database_t source = test::CardDatabase();
    source.wpt_insert(Key(L"A"), waypoint);
    auto bytes = test::Written(source, &FileWriter_t::WriteUserWaypoints);
    // Record at 77: kind, latitude, longitude, name (1), comment (0), then the symbol.
    const std::size_t symbol = 77 + 1 + 4 + 4 + 1;
    // The symbol is stored low byte first in two bytes; 77 is 15 + 22 + 40, the end of the
    // descriptors.
    EXPECT_EQ(36, bytes[symbol] | bytes[symbol + 1] << 8);
    bytes[symbol] = 0x0F;
    bytes[symbol + 1] = 0x27; // 9999
    // The symbol lies before the footer, so without a new sum the file would be refused and its
    // code never looked up.
    test::Resum(bytes);
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, bytes);
    EXPECT_EQ(SymbolOfCode(18), target.wpt_begin()->second.Symbol());
}

TEST(AdmWaypoints, AWaypointCreatedBeforeTheDeviceEpochIsWrittenWithAnUnknownTime)
{
    odb::Waypoint_t waypoint(At(1, 2));
    // Stored times are unsigned and count from a start later than 1985, so this date has no valid
    // number.
    waypoint.CreationTime(glo::Time_t(1985, 6, 1));
    const auto [key, read] = RoundTrip(Key(L"Old"), waypoint, &FileWriter_t::WriteUserWaypoints);
    EXPECT_FALSE(read.CreationTime().IsKnown());
}

// Without a time argument the point's time is unknown.
odb::Trackpoint_t Point(int lat, const glo::Optional_t<glo::Time_t>& time = {})
{
    odb::Trackpoint_t point(At(lat, 10));
    point.mTime = time;
    point.mAltitude = 100.0;
    point.mDepth = 3.0;
    return point;
}

TEST(AdmTracks, StoredSegmentsBecomeOneTrackFlaggedOnItsFirstPointOnly)
{
    odb::Track_t track;
    track.push_back(Point(1, glo::Time_t(1985, 6, 1)));
    track.push_back(Point(2, glo::Time_t(2001, 1, 1)));
    odb::Trackpoint_t second = Point(3);
    // Marks a break before the third point. The record has three points but sets the flag on the
    // first alone, so this break is lost in the file.
    second.mNewSegment = true;
    track.push_back(second);
    track.Color(99);
    const Track_t record(odb::TrackId_t(odb::Name_t(L"Walk"), odb::TrackType_t::UserTrack), track);
    ASSERT_EQ(3U, record.Points().size());
    EXPECT_TRUE(record.Points()[0].NewSegment());
    EXPECT_FALSE(record.Points()[1].NewSegment());
    EXPECT_FALSE(record.Points()[2].NewSegment());

    odb::Database_t source = test::CardDatabase();
    source.trk_insert(odb::TrackId_t(odb::Name_t(L"Walk"), odb::TrackType_t::UserTrack), track);
    odb::Database_t target = test::CardDatabase();
    test::ReadInto(target, test::Written(source, &FileWriter_t::WriteTracks));
    ASSERT_EQ(1U, target.trk_size());
    const odb::Track_t& read = target.trk_begin()->second;
    ASSERT_EQ(3U, read.size());
    EXPECT_EQ(9, read.Color());            // no device colour: 255, read as the default
    EXPECT_FALSE(read[0].mTime.IsKnown()); // 1985 cannot be written
    EXPECT_EQ(glo::Time_t(2001, 1, 1).Get(), read[1].mTime.Value().Get());
    // Point set an altitude of 100 and a depth of 3; the depth comes back and the altitude does
    // not.
    EXPECT_FALSE(read[0].mAltitude.IsKnown());
    EXPECT_DOUBLE_EQ(3.0, read[2].mDepth.Value());
}

TEST(AdmTracks, AnUnnamedTrackReadsBackAsTrack)
{
    test::AdmBuilder records;
    // List header at 15, tables at 45 and 61, the track at 69, its point at 77, footer at 85.
    records.U16(1).U8(1).U8(3).U32(77); // no name: count, display, colour, point offset
    // The point holds latitude and longitude only; time and the other point fields are left out of
    // its table.
    records.I32(5).I32(6);
    test::AdmBuilder file;
    file.U16(0).U32(85).U8(3).U32(15).U32(100);
    // An item list has two tables, one for items and one for points, so its header is 2 + 7 * 4 =
    // 30 bytes and ends at 45. The list size is 30 + 24 + 8 + 8 = 70, which puts the footer at 15
    // + 70 = 85.
    file.U16(2).U32(70).U32(45).U32(4).U32(61).U32(2).U32(69).U32(1);
    // Id 300 is left out, and that is what makes the track unnamed. The widths 2 + 1 + 1 + 4 give
    // the 8 bytes of the track record.
    file.Field(301, 2).Field(302, 1).Field(303, 1).Field(304, 4);
    file.Field(500, 4).Field(501, 4);
    file.Append(records);
    odb::Database_t db = test::CardDatabase();
    test::ReadInto(db, file.WithFooter());
    ASSERT_EQ(1U, db.trk_size());
    EXPECT_EQ(L"Track", db.trk_begin()->first.Name());
    EXPECT_EQ(4, db.trk_begin()->second.Color()); // device colour 3
}
} // namespace
} // namespace adm
