/*
 * Covers old routes as bytes and as the source or result of a conversion. The byte tests write a
 * fully filled route or via point at versions on both sides of each layout change and compare what
 * comes back with the fields that version can hold. The fixture tests convert a current route to
 * the old form, which adds waypoints to the table it is given, and convert old routes back, which
 * looks up their keys in that table. Damaged bodies must fail without touching the target.
 */
#include "ODB/legacy/odb_Route100to143.h"

#include "GEO/geo_Polyline.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/legacy/odb_WaypointTable100to143.h"
#include "ODB/routes/odb_Route.h"

#include <gtest/gtest.h>

#include <cstring>

namespace odb
{
namespace
{
using test::At;
using test::Bytes_t;
using OldRoute_t = Route100to143_t;
using OldVia_t = RouteWaypoint100to143_t;

// 1099511627777 needs more than 32 bits; cut down to 32 it would become 1.
constexpr std::int64_t gcBigNumber = (std::int64_t{1} << 40) + 1;

// Sets every optional field, so an unknown value after a round trip can only come from the
// version.
OldVia_t FullOldVia(const std::wstring& name)
{
    OldVia_t via(WaypointId100to143_t(Name_t(name)), Path_t(At(1, 1), At(2, 2)));
    via.arrivalTime = glo::Time_t(1000L);
    via.departureTime = glo::Time_t(2000L);
    via.layover = glo::TimeSpan_t(30.0);
    via.firstNumber = 1.5;
    via.secondNumber = 2.5;
    via.flag = true;
    return via;
}

// Starts from the full via point and takes away what the version cannot store. At 1.08 the times,
// layover, both numbers and flag go; at 1.09 the times stay; at 1.17 the layover and first number
// stay too; from 1.18 nothing is removed.
OldVia_t ExpectedVia(const std::wstring& name, std::uint16_t version)
{
    OldVia_t via = FullOldVia(name);
    if (version < 109)
    {
        via.arrivalTime.MakeUnknown();
        via.departureTime.MakeUnknown();
    }
    if (version < 117)
    {
        via.layover.MakeUnknown();
        via.firstNumber.MakeUnknown();
    }
    if (version < 118)
    {
        via.secondNumber.MakeUnknown();
        via.flag.MakeUnknown();
    }
    return via;
}

// Paths are compared by their number of points and layovers by presence; the other fields are
// compared by value.
void ExpectSameVia(const OldVia_t& a, const OldVia_t& b)
{
    EXPECT_EQ(a.waypointId.name.Str(), b.waypointId.name.Str());
    EXPECT_EQ(a.path.Polyline().size(), b.path.Polyline().size());
    EXPECT_TRUE(a.arrivalTime.Equal(b.arrivalTime));
    EXPECT_TRUE(a.departureTime.Equal(b.departureTime));
    EXPECT_EQ(a.layover.IsKnown(), b.layover.IsKnown());
    EXPECT_TRUE(a.firstNumber.Equal(b.firstNumber));
    EXPECT_TRUE(a.secondNumber.Equal(b.secondNumber));
    EXPECT_TRUE(a.flag.Equal(b.flag));
}

OldRoute_t FullOldRoute()
{
    OldRoute_t route;
    route.boundingBox = geo::Box_t(At(10, 10), At(-10, -10));
    route.viaPoints = {FullOldVia(L"A"), FullOldVia(L"B")};
    route.links = Links_t({L"http://r.example"});
    route.color = 5;
    route.preferences = RoutePreferences_t();
    route.notes = L"Notes";
    route.profileFlag = true;
    geo::PolylineWithAlt_t trail;
    trail.push_back(geo::PositionWithAlt_t(At(1, 1), 3.0));
    trail.push_back(geo::PositionWithAlt_t(At(2, 2), {}));
    route.trail = trail;
    route.trailBox = geo::Box_t(At(2, 2), At(1, 1));
    route.extraNumber = gcBigNumber;
    return route;
}

TEST(Route100to143Test, ViaPointFieldsAppearWithTheirVersions)
{
    // Pairs such as 108 and 109 sit directly on either side of a layout change; 100 and 143 are
    // the ends of the range.
    for (const std::uint16_t version : {100, 108, 109, 116, 117, 118, 143})
    {
        SCOPED_TRACE(version);
        OldVia_t read;
        ASSERT_TRUE(test::RoundTrip(FullOldVia(L"A"), read, version));
        ExpectSameVia(read, ExpectedVia(L"A", version));
    }
    // Two presence bytes more at 1.17: the layover and the first number.
    const OldVia_t plain;
    EXPECT_EQ(test::Written(plain, 117).size(), test::Written(plain, 116).size() + 2);
}

TEST(Route100to143Test, RouteFieldsAppearWithTheirVersions)
{
    for (const std::uint16_t version : {100, 108, 109, 112, 113, 114, 115, 117, 118, 143})
    {
        SCOPED_TRACE(version);
        OldRoute_t read;
        ASSERT_TRUE(test::RoundTrip(FullOldRoute(), read, version));
        EXPECT_TRUE(geo::Box_t(read.boundingBox).Equals(geo::Box_t(FullOldRoute().boundingBox)));
        ASSERT_EQ(read.viaPoints.size(), 2U);
        ExpectSameVia(read.viaPoints[1], ExpectedVia(L"B", version));
        // Links start at 1.06, before the colour, preferences and notes of 1.09, so version 1.08
        // yields one link together with the default colour and empty notes.
        EXPECT_EQ(read.links.Vector().size(), version < 106 ? 0U : 1U);
        const bool v109 = version >= 109;
        EXPECT_EQ(read.color, v109 ? 5 : OldRoute_t::gcNewRouteColor);
        EXPECT_EQ(read.preferences.IsKnown(), v109);
        EXPECT_EQ(read.notes, v109 ? L"Notes" : L"");
        EXPECT_EQ(read.profileFlag, version >= 113);
        EXPECT_EQ(read.trail.size(), version >= 115 ? 2U : 0U);
        EXPECT_EQ(read.trailBox.IsEmpty(), version < 115);
        EXPECT_TRUE(read.extraNumber.Equal(version >= 118
                                               ? glo::Optional_t<std::int64_t>(gcBigNumber)
                                               : glo::Optional_t<std::int64_t>()));
    }
    OldRoute_t empty;
    ASSERT_TRUE(test::RoundTrip(OldRoute_t(), empty, 143));
    EXPECT_TRUE(empty.viaPoints.empty());
}

TEST(Route100to143Test, ColourAndCountAreChecked)
{
    // The last fields at 1.09 with no preferences and no notes: colour, a byte, a byte.
    const Bytes_t body = test::Written(OldRoute_t(), 109);
    // Found by counting back from the end: four bytes of colour and the two single bytes make 6.
    // The count starts eight bytes before the colour. Both offsets hold only for this empty 1.09
    // body.
    const std::size_t colorAt = body.size() - 6;
    const std::size_t countAt = colorAt - 8;
    const auto patched = [&body](std::size_t at, std::uint32_t value)
    {
        // Patches a fresh copy each time, so the changes do not add up. The offset need not be
        // aligned for a 32-bit value, hence memcpy.
        Bytes_t bytes = body;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    OldRoute_t read;
    // Colour 0 is accepted but replaced by 9, unlike 18 and 0xFFFFFFFF, which make the read fail.
    ASSERT_TRUE(test::ReadWhole(read, patched(colorAt, 0), 109));
    EXPECT_EQ(read.color, 9);
    for (const Bytes_t& bad : {patched(colorAt, 18), patched(colorAt, 0xFFFFFFFF),
                               patched(countAt, 0xFFFFFFFF), patched(countAt, 1)})
    {
        // Refilled on each pass, so that finding the notes again after the failure shows the
        // target was left alone.
        read = FullOldRoute();
        EXPECT_FALSE(test::ReadWhole(read, bad, 109));
        EXPECT_EQ(read.notes, L"Notes");
    }
    // The predicate can tell the two routes apart: the full one has two via points, the default
    // one none.
    test::ExpectCutBodiesFail<OldRoute_t>(FullOldRoute(), OldRoute_t(), 143,
                                          [](const OldRoute_t& r) { return r.viaPoints.empty(); });
}

// The table knows only the two end points, while the route has three routing nodes between them.
// The table spells the first name "a" and the route "A", which lets the tests see whose spelling
// is used.
class Route100to143ConversionTest : public testing::Test
{
protected:
    Route100to143ConversionTest()
    {
        mTable.Waypoints().emplace(WaypointId100to143_t(Name_t(L"a")), Waypoint100to143_t());
        mTable.Waypoints().emplace(WaypointId100to143_t(Name_t(L"B")), Waypoint100to143_t());
        mRoute.push_back(test::Via(L"A"), Path_t());
        // Node i lies at (i, i) with a travel time of 10 * i seconds, so each can be recognised
        // after conversion; the second one has 20.
        for (int i = 1; i <= 3; ++i)
            mRoute.push_back(test::Node(i, i, 10.0 * i, L"Turn"), Path_t(At(i, i), At(i + 1, i)));
        mRoute.push_back(test::Via(L"B"), Path_t());
        mRoute.Color(3);
    }

    // Members are built in this order and destroyed in reverse, so the fake profiles exist for the
    // whole life of mRoute.
    test::FakeProfiles_t mProfiles;
    WaypointTable100to143_t mTable;
    Route_t mRoute;
};

TEST_F(Route100to143ConversionTest, RouteNodesBecomeCounterNamedWaypoints)
{
    // Changes mTable as well: the three nodes have no waypoint yet, so the conversion adds one for
    // each and the table grows from 2 to 5 entries.
    const OldRoute_t old(mRoute, mTable);
    ASSERT_EQ(old.viaPoints.size(), 5U);
    // The lookup ignores case and the old route takes the table's spelling, hence "a" for the via
    // "A". Nodes are numbered from 1 with four digits.
    const wchar_t* names[] = {L"a", L"0001", L"0002", L"0003", L"B"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(old.viaPoints[i].waypointId.name.Str(), names[i]);
    EXPECT_EQ(old.viaPoints[2].path.Polyline().size(), 2U);
    EXPECT_EQ(old.color, 3);
    ASSERT_EQ(mTable.Waypoints().size(), 5U);
    const Waypoint100to143_t& node = mTable.Waypoints().at(WaypointId100to143_t(Name_t(L"0002")));
    EXPECT_EQ(node.symbol, 18);
    EXPECT_EQ(node.displayMode, 0);
    EXPECT_EQ(node.travelTime.Seconds(), 20.0);
}

TEST_F(Route100to143ConversionTest, MissingWaypointsThrowNotFound)
{
    // Leaves the last via point of mRoute without a table entry.
    mTable.Waypoints().erase(WaypointId100to143_t(Name_t(L"B")));
    try
    {
        const OldRoute_t old(mRoute, mTable);
        // Reached only if the constructor did not throw.
        FAIL() << "converted";
    }
    catch (const KeyNotFound_t& missing)
    {
        EXPECT_EQ(missing.Reason(), L"B does not exist.");
    }

    // The opposite direction has the same rule: a via point whose key is not in the table cannot
    // be converted.
    OldRoute_t old;
    old.viaPoints = {FullOldVia(L"Nowhere")};
    EXPECT_THROW((Route_t(old, mTable)), KeyNotFound_t);
}

TEST_F(Route100to143ConversionTest, RoutingNodeKeysBecomeRouteNodesAgain)
{
    // Keys of routing nodes, as an old document stores them.
    OldRoute_t old;
    old.viaPoints = {FullOldVia(L"a"), FullOldVia(L"n1"), FullOldVia(L"n2"), FullOldVia(L"B")};
    old.color = 7;
    old.notes = L"old";
    old.extraNumber = gcBigNumber;
    // Only the two middle keys get a feature id and a link id. That makes them routing nodes, so
    // the new route has 4 points in total but just 2 via points.
    for (std::size_t i = 1; i <= 2; ++i)
    {
        WaypointId100to143_t id = old.viaPoints[i].waypointId;
        id.extFeatureId = ExtFeatureId_t(ExtFeatureId_t::Bytes_t{31, 0, 0, 0, 0, 0, 0, 0});
        id.linkId = 77;
        old.viaPoints[i].waypointId = id;
        Waypoint100to143_t waypoint;
        waypoint.travelTime = glo::TimeSpan_t(9.0);
        // Stored under exactly the id the via point carries, since the conversion finds the
        // waypoint by that key. The travel time of 9 seconds comes from this entry, the link id 77
        // from the key itself.
        mTable.Waypoints().emplace(id, waypoint);
    }
    const Route_t route(old, mTable);
    EXPECT_EQ(route.via_size(), 2U);
    EXPECT_EQ(route.total_size(), 4U);
    // The first element is the via point "a"; the node made from "n1" follows it.
    Route_t::const_iterator second = route.begin();
    ++second;
    const RouteNode_t& node = second->RouteNode();
    EXPECT_EQ(node.LinkId(), 77U);
    EXPECT_EQ(node.TravelTime().Seconds(), 9.0);
    EXPECT_EQ(route.via_front().WaypointId().Name(), L"a");
    EXPECT_TRUE(route.via_front().ArrivalTime().Equal(glo::Time_t(1000L)));
    EXPECT_EQ(route.Color(), 7);
    EXPECT_EQ(route.Notes(), L"old");
    EXPECT_TRUE(route.VehicleId().Equal(gcBigNumber));
    EXPECT_NE(route.ProfileId(), Route_t::gcDirectProfileId);

    // With the profile flag set the route gets the direct profile, and the stored preferences are
    // not carried over as its own.
    old.profileFlag = true;
    old.preferences = RoutePreferences_t();
    const Route_t direct(old, mTable);
    EXPECT_EQ(direct.ProfileId(), Route_t::gcDirectProfileId);
    EXPECT_FALSE(direct.OwnPreferences().IsKnown());
}
} // namespace
} // namespace odb
