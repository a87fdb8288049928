/*
 * Tests the old waypoint record by writing it at data versions from 100 to 143, reading the bytes
 * back, and converting it from and to the current types. FullOldWaypoint fills a record, Expected
 * strips from it what a version cannot hold, and ExpectSame compares that with what was read.
 * Tests of single stored values work on byte offsets instead: Patched overwrites four bytes of a
 * default body before it is read, and I32At picks four bytes out of a written one. The offsets fit
 * default records only, so these tests change one fixed-width field at a time.
 */
#include "ODB/legacy/odb_Waypoint100to143.h"

#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/legacy/odb_WaypointId100to143.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace odb
{
namespace
{
using test::At;
using test::Bytes_t;
using test::LeBytes_t;
using OldWaypoint_t = Waypoint100to143_t;

// Offsets in the body of a default record at header version 1.02.
constexpr std::size_t gcModeAt = 11;
// Mode, colour and symbol are neighbouring four-byte integers, hence 11, 11 + 4 and 15 + 4.
constexpr std::size_t gcColorAt = 15;
constexpr std::size_t gcSymbolAt = 19;
// Usable from version 102 on, the first to hold a travel time. A description or a known altitude
// would shift this offset and the three above.
constexpr std::size_t gcTravelTimeAt = 30;

OldWaypoint_t FullOldWaypoint()
{
    OldWaypoint_t w;
    w.position = geo::PositionWithAlt_t(At(100, 200), 12.5);
    w.description = L"Desc";
    w.proximity = 50.0;
    // Mode 2, colour 5 and symbol 100 have to come back unchanged from each version tested. Colour
    // 17, for example, would be stored as 9 at version 105 and break the round trip.
    w.displayMode = 2;
    w.color = 5;
    w.symbol = 100;
    w.city = L"City";
    w.state = L"ST";
    w.alternateAddress = L"Alt address";
    w.featureSubClass = 3;
    w.depth = 4.0;
    w.streetAddress = L"Street";
    w.alternateCity = L"Alt city";
    // A whole number, because the body keeps no fraction of a second: 61.5 would come back as 62.
    w.travelTime = glo::TimeSpan_t(61);
    w.turnDirections = L"Left";
    w.links = Links_t({L"http://a.example"});
    w.categories = 0x8001;
    w.temperature = 21.5;
    w.creationTime = glo::Time_t(1000000L);
    w.contactInfos = {ContactInfo_t(L"123", std::wstring(L"phone"))};
    w.country = L"DE";
    w.postalCode = L"12345";
    w.maneuver = Maneuver_t(10);
    GeocacheData100to143_t cache;
    cache.cacheId = L"GC1";
    w.geocacheData = cache;
    w.samples = 4;
    w.expiration = glo::Time_t(2000000L);
    return w;
}

// The full record as a document of the version holds it.
OldWaypoint_t Expected(std::uint16_t version)
{
    OldWaypoint_t w = FullOldWaypoint();
    const OldWaypoint_t none;
    // The blocks add up, so an old version passes through several of them. Version 108 skips the
    // first two and loses the contact data, the maneuver, the geocache data, the samples and the
    // expiration.
    if (version < 102)
    {
        w.travelTime = none.travelTime;
        w.turnDirections.clear();
    }
    if (version < 106)
    {
        w.links = none.links;
        w.categories = 0;
        w.temperature.MakeUnknown();
        w.creationTime.MakeUnknown();
    }
    if (version < 109)
    {
        w.contactInfos.clear();
        w.country.clear();
        w.postalCode.clear();
    }
    if (version < 110)
        w.maneuver.MakeUnknown();
    if (version < 111)
        w.geocacheData.MakeUnknown();
    if (version < 119)
    {
        w.samples.MakeUnknown();
        w.expiration.MakeUnknown();
    }
    return w;
}

void ExpectSame(const OldWaypoint_t& a, const OldWaypoint_t& b)
{
    EXPECT_TRUE(a.position.Position() == b.position.Position());
    EXPECT_TRUE(a.position.Altitude().Equal(b.position.Altitude()));
    EXPECT_EQ(a.description, b.description);
    EXPECT_TRUE(a.proximity.Equal(b.proximity));
    EXPECT_EQ(a.displayMode, b.displayMode);
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.symbol, b.symbol);
    EXPECT_EQ(a.city + a.state + a.alternateAddress, b.city + b.state + b.alternateAddress);
    EXPECT_EQ(a.featureSubClass, b.featureSubClass);
    EXPECT_TRUE(a.depth.Equal(b.depth));
    EXPECT_EQ(a.streetAddress + a.alternateCity, b.streetAddress + b.alternateCity);
    EXPECT_EQ(a.travelTime.Seconds(), b.travelTime.Seconds());
    EXPECT_EQ(a.turnDirections, b.turnDirections);
    EXPECT_TRUE(a.links == b.links);
    EXPECT_EQ(a.categories, b.categories);
    EXPECT_TRUE(a.temperature.Equal(b.temperature));
    EXPECT_TRUE(a.creationTime.Equal(b.creationTime));
    EXPECT_EQ(a.contactInfos, b.contactInfos);
    EXPECT_EQ(a.country + a.postalCode, b.country + b.postalCode);
    EXPECT_TRUE(a.maneuver.Equal(b.maneuver));
    // A mismatch leaves this helper at once, so Value() below is reached only when both sides are
    // known. The calling test goes on regardless.
    ASSERT_EQ(a.geocacheData.IsKnown(), b.geocacheData.IsKnown());
    if (a.geocacheData.IsKnown())
    {
        EXPECT_EQ(a.geocacheData.Value().cacheId, b.geocacheData.Value().cacheId);
    }
    EXPECT_TRUE(a.samples.Equal(b.samples));
    EXPECT_TRUE(a.expiration.Equal(b.expiration));
}

// Copies the bytes because offsets such as 11 are not aligned for a 32-bit read. The value comes
// out in the host's byte order, and the body must hold four bytes from the offset on.
std::int32_t I32At(const Bytes_t& bytes, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// Apart from the four bytes replaced, the body is a valid default one of unchanged length, so a
// refused read can be put down to the patched value.
Bytes_t Patched(std::uint16_t version, std::size_t at, std::int32_t value)
{
    Bytes_t bytes = test::Written(OldWaypoint_t(), version);
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return bytes;
}

TEST(Waypoint100to143Test, EachFieldAppearsWithItsVersion)
{
    // The list holds the versions on both sides of each step in Expected: 101 and 102, 105 and
    // 106, 108 to 111, 118 and 119, and also both ends of the range.
    for (const std::uint16_t version :
         {100, 101, 102, 105, 106, 108, 109, 110, 111, 112, 118, 119, 143})
    {
        SCOPED_TRACE(version);
        // A new record for each version, so that a field the version lacks shows its default and
        // not a value left from the round before.
        OldWaypoint_t read;
        ASSERT_TRUE(test::RoundTrip(FullOldWaypoint(), read, version));
        ExpectSame(read, Expected(version));
    }
}

// Up to version 109 the stored modes 3 and 4 read as 0 and 1, while at 110 a 4 stays 4. Colour 0
// reads as 9. Symbols have a gap as well as an upper end: 563 is accepted, 254 and 564 are
// refused.
TEST(Waypoint100to143Test, StoredModeColourAndSymbolAreCheckedOnReading)
{
    struct Case_t
    {
        std::uint16_t version;
        std::size_t at;
        std::int32_t stored;
        bool good;
        // Compared only in the good rows; the 0 in the others is a filler.
        std::int32_t read;
    };
    const Case_t cases[] = {
        {109, gcModeAt, 3, true, 0},       {109, gcModeAt, 4, true, 1},
        {110, gcModeAt, 4, true, 4},       {109, gcModeAt, 5, true, 5},
        {109, gcModeAt, 6, false, 0},      {110, gcModeAt, 6, false, 0},
        {110, gcModeAt, -1, false, 0},     {120, gcColorAt, 0, true, 9},
        {120, gcColorAt, 17, true, 17},    {120, gcColorAt, 18, false, 0},
        {120, gcColorAt, -1, false, 0},    {120, gcSymbolAt, 0, true, 0},
        {120, gcSymbolAt, 563, true, 563}, {120, gcSymbolAt, 500, true, 500},
        {120, gcSymbolAt, 564, false, 0},  {120, gcSymbolAt, 254, false, 0},
        {120, gcSymbolAt, -1, false, 0},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " at " << c.at << ": " << c.stored);
        // The target starts out filled so that both outcomes show. A refused read must leave
        // "Desc" in place, and mode 2, colour 5 and symbol 100 differ from each value the good
        // rows expect.
        OldWaypoint_t read = FullOldWaypoint();
        EXPECT_EQ(test::ReadWhole(read, Patched(c.version, c.at, c.stored), c.version), c.good);
        if (!c.good)
        {
            EXPECT_EQ(read.description, L"Desc");
            continue;
        }
        const std::int32_t value = c.at == gcModeAt    ? read.displayMode
                                   : c.at == gcColorAt ? read.color
                                                       : read.symbol;
        EXPECT_EQ(value, c.read);
    }
}

// A value that the target version lacks is replaced, not refused. Symbol 150 becomes 18 at version
// 105 but is kept at 106, and 230 becomes 18 at 108 but is kept at 109. Colour 17 becomes 9 at
// 105, and modes 3 and 4 become 0 and 1 at 109.
TEST(Waypoint100to143Test, WritersStoreWhatTheTargetVersionKnows)
{
    struct Case_t
    {
        std::uint16_t version;
        std::size_t at;
        std::int32_t value;
        std::int32_t stored;
    };
    const Case_t cases[] = {
        {105, gcSymbolAt, 139, 139}, {105, gcSymbolAt, 150, 18},  {106, gcSymbolAt, 150, 150},
        {108, gcSymbolAt, 220, 220}, {108, gcSymbolAt, 230, 18},  {108, gcSymbolAt, 500, 18},
        {109, gcSymbolAt, 230, 230}, {109, gcSymbolAt, 500, 500}, {105, gcColorAt, 17, 9},
        {106, gcColorAt, 17, 17},    {120, gcColorAt, 0, 9},      {109, gcModeAt, 3, 0},
        {109, gcModeAt, 4, 1},       {110, gcModeAt, 3, 3},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.version << " at " << c.at << ": " << c.value);
        OldWaypoint_t w;
        (c.at == gcModeAt ? w.displayMode : c.at == gcColorAt ? w.color : w.symbol) = c.value;
        EXPECT_EQ(I32At(test::Written(w, c.version), c.at), c.stored);
    }
}

TEST(Waypoint100to143Test, TravelTimeIsStoredInWholeSecondsHalvesAwayFromZero)
{
    // Both -0.5 and -1.4 round to -1, whose 32-bit pattern is 0xFFFFFFFF.
    const std::pair<double, std::uint32_t> cases[] = {
        {59.5, 60}, {59.4, 59}, {0.0, 0}, {-0.5, 0xFFFFFFFF}, {-1.4, 0xFFFFFFFF}};
    for (const auto& [seconds, stored] : cases)
    {
        SCOPED_TRACE(seconds);
        OldWaypoint_t w;
        w.travelTime = glo::TimeSpan_t(seconds);
        EXPECT_EQ(static_cast<std::uint32_t>(I32At(test::Written(w, 120), gcTravelTimeAt)), stored);
    }
}

TEST(Waypoint100to143Test, UnknownValuesTakePlaceholdersUpToHeader101)
{
    // At header version 101 an unknown altitude or proximity is a false flag followed by an
    // eight-byte zero, which makes this start 4 + 4 + 1 + 8 + 1 + 1 + 8 = 27 bytes long.
    const Bytes_t start =
        LeBytes_t().I32(0).I32(0).U8(false).F64(0).CText("").U8(false).F64(0).Vector();
    const Bytes_t written = test::Written(OldWaypoint_t(), 120, 101);
    // The length comes from the expected start alone, so the rest of the written body is not
    // compared.
    EXPECT_TRUE(std::equal(start.begin(), start.end(), written.begin()));
    // Without the two eight-byte placeholders the 27 bytes shrink to 11, which is where the mode
    // then stands.
    EXPECT_EQ(I32At(test::Written(OldWaypoint_t(), 120, 102), gcModeAt), 1);

    OldWaypoint_t read;
    // The header version must match the one used for writing, since it decides whether the
    // placeholders are skipped or taken for the next fields.
    EXPECT_TRUE(test::ReadWhole(read, written, 120, 101));
    EXPECT_FALSE(read.geocacheData.IsKnown());
}

TEST(Waypoint100to143Test, DamagedBodiesLeaveTheRecordUnchanged)
{
    // The target begins as a default record, so an empty description shows that nothing of the cut
    // body, which carries "Desc", was assigned.
    test::ExpectCutBodiesFail<OldWaypoint_t>(FullOldWaypoint(), OldWaypoint_t(), 119,
                                             [](const OldWaypoint_t& w)
                                             { return w.description.empty(); });

    Bytes_t forged = test::Written(OldWaypoint_t(), 109);
    // A default body of version 109 ends with the four-byte contact count and the one-byte empty
    // texts of country and postal code, together 6 bytes. Version 110 would add the maneuver
    // behind them and move the count.
    const std::size_t countAt = forged.size() - 6;
    // The count becomes 0xFFFFFFFF with only two bytes left behind it, so the read has to fail.
    forged[countAt] = forged[countAt + 1] = forged[countAt + 2] = forged[countAt + 3] = 0xFF;
    OldWaypoint_t read = FullOldWaypoint();
    EXPECT_FALSE(test::ReadWhole(read, forged, 109));
    EXPECT_EQ(read.description, L"Desc");
}

TEST(Waypoint100to143Test, ConvertsFromRouteNodesAndCurrentWaypoints)
{
    const RouteNode_t node(At(1, 2), 7.0, WaypointType_t::MapPoint, 1, 2, 3, ExtFeatureId_t(), 4,
                           glo::TimeSpan_t(12), L"Right", Maneuver_t(10));
    const OldWaypoint_t fromNode(node);
    // A route node brings no mode, colour or symbol here, so the record gets the fixed values 0, 9
    // and 18.
    EXPECT_EQ(fromNode.displayMode, 0);
    EXPECT_EQ(fromNode.color, 9);
    EXPECT_EQ(fromNode.symbol, 18);
    EXPECT_TRUE(fromNode.maneuver.Equal(Maneuver_t(10)));
    EXPECT_EQ(fromNode.travelTime.Seconds(), 12.0);
    EXPECT_EQ(fromNode.turnDirections, L"Right");
    EXPECT_TRUE(fromNode.position.Altitude().Equal(7.0));

    Waypoint_t current(At(5, 6), L"Note", 30.0, 2, 150);
    current.City(L"Town");
    current.Categories(0x0102);
    GeocacheData_t cache;
    cache.CacheId(L"GC9");
    current.GeocacheData(cache);
    // Different numbers show where each part goes. The subtype 2 lands in the old record's
    // featureSubClass, while type 1, map 3, link 4 and feature 5 land in the old id checked
    // further down.
    current.DestinationMapIds(MapIds_t(1, 2, 3, 4, 5, ExtFeatureId_t()));
    const OldWaypoint_t old(current);
    EXPECT_EQ(old.color, 9);
    // The current waypoint supplies no maneuver and no travel time, so these end up unknown and
    // zero.
    EXPECT_FALSE(old.maneuver.IsKnown());
    EXPECT_EQ(old.travelTime.Seconds(), 0.0);
    EXPECT_EQ(old.symbol, 150);
    EXPECT_EQ(old.city, L"Town");
    EXPECT_EQ(old.categories, 0x0102U);
    EXPECT_EQ(old.featureSubClass, 2);
    ASSERT_TRUE(old.geocacheData.IsKnown());
    EXPECT_EQ(old.geocacheData.Value().cacheId, L"GC9");

    const WaypointId100to143_t id(WaypointId_t(Name_t(L"Home"), WaypointType_t::Poi), current);
    EXPECT_EQ(id.name.Str(), L"Home");
    EXPECT_TRUE(id.type == WaypointType_t::Poi);
    EXPECT_EQ(id.mapId, 3U);
    EXPECT_EQ(id.linkId, 4U);
    EXPECT_EQ(id.featureId, 5U);
    EXPECT_EQ(id.featureClass, 1);
}

TEST(Waypoint100to143Test, BuildsTheCurrentWaypoint)
{
    OldWaypoint_t old = FullOldWaypoint();
    // With city and country empty, the new waypoint has to fall back on the alternate city and on
    // the country of the id.
    old.city.clear();
    old.country.clear();
    WaypointId100to143_t id{Name_t(L"Home")};
    id.type = WaypointType_t::Poi;
    id.country = L"FR";
    // No link id is set: a map id other than 0 with a feature id is enough for MapIds_t::IsValid.
    id.mapId = 3;
    id.featureId = 5;
    // The leading 13 sends the map ids to the shaping point. The second half of the test clears
    // this id, and the same numbers then go to the destination.
    id.extFeatureId = ExtFeatureId_t(ExtFeatureId_t::Bytes_t{13, 0, 0, 0, 0, 0, 0, 0});
    id.featureClass = 1;

    const Waypoint_t shaping(id, old);
    EXPECT_EQ(shaping.City(), L"Alt city");
    EXPECT_EQ(shaping.StreetAddress(), L"Street");
    EXPECT_EQ(shaping.Country(), L"FR");
    EXPECT_TRUE(shaping.Altitude().Equal(12.5));
    // The old record has no modification time of its own, so its creation time is used.
    EXPECT_TRUE(shaping.ModificationTime().Equal(glo::Time_t(1000000L)));
    EXPECT_EQ(shaping.Categories(), 0x8001);
    ASSERT_NE(shaping.GeocacheData(), nullptr);
    EXPECT_EQ(shaping.GeocacheData()->CacheId(), L"GC1");
    // The subtype comes from the record's featureSubClass, the other map numbers from the id, so
    // both are needed to build the map ids.
    EXPECT_EQ(shaping.ShapingMapIds().FeatureSubtype(), 3);
    EXPECT_FALSE(shaping.DestinationMapIds().IsValid());

    id.extFeatureId = ExtFeatureId_t();
    // An empty street address makes the alternate address take its place.
    old.streetAddress.clear();
    const Waypoint_t destination(id, old);
    EXPECT_EQ(destination.StreetAddress(), L"Alt address");
    EXPECT_EQ(destination.DestinationMapIds().MapId(), 3U);
    EXPECT_FALSE(destination.ShapingMapIds().IsValid());

    const WaypointId_t key(id, old);
    EXPECT_EQ(key.Name(), L"Home");
    EXPECT_TRUE(key.Type() == WaypointType_t::Poi);
}
} // namespace
} // namespace odb
