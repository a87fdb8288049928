/*
 * Checks how waypoint records convert to and from odb waypoints and route nodes across the D100,
 * D105, D108 to D110 and D150 families. Data goes from an odb object through AcceptOdbWaypoint or
 * AcceptOdbRouteNode into record fields, through ProduceFrame and AcceptFrame when the wire
 * matters, and back through the matching produce call. Many tests stop halfway and read or set
 * record fields directly, which separates the conversion rules from the frame coding. Most
 * expectations concern what a type cannot carry, and the value that takes its place.
 */
#include "GLO/glo_GpsTime.h"
#include "GLO/glo_String.h"
#include "IOG/iog_D105Records.h"
#include "IOG/iog_D108Records.h"
#include "IOG/iog_D150Records.h"
#include "IOG/iog_Exception.h"
#include "IOG/iog_MakeWaypoint.h"
#include "IOG/iog_ProximityRecords.h"

#include "IOG/tests/iog_TestBytes.h"
#include "IOL/iol_Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;
using test::Bytes_t;
using Data_t = std::vector<unsigned char>;

// All bits set, the value expected where a feature id, link id or creation time is absent. Map ids
// differ: an absent one is 0.
constexpr std::uint32_t gcNone = 0xFFFFFFFF;

// The data type alone does not settle the class. With protocol A904 in the list, D109 yields
// D109BWpt_t, which uses the feature id field for the link id.
std::unique_ptr<Waypoint_t> WaypointConversionMake(std::uint16_t dataType, bool autoRouting = false)
{
    const ioa::Protocols_t protocols(autoRouting ? std::vector<ioa::Protocol_t>{{'A', 904}}
                                                 : std::vector<ioa::Protocol_t>{});
    return MakeWaypoint({'A', 100}, {'D', dataType}, protocols);
}

// Gives access to members of the concrete class. Ownership moves from the base pointer to the
// typed one, and the result is null if the factory chose another class.
template <class Record>
std::unique_ptr<Record> MakeAs(std::uint16_t dataType, bool autoRouting = false)
{
    return std::unique_ptr<Record>(
        dynamic_cast<Record*>(WaypointConversionMake(dataType, autoRouting).release()));
}

odb::WaypointId_t WaypointConversionKey(const std::wstring& name, T::Type_t type)
{
    return odb::WaypointId_t(odb::Name_t(name), type);
}

geo::Position_t WaypointConversionPos(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// A waypoint with every field the records carry set.
odb::Waypoint_t Rich()
{
    // The 60 character description is longer than the 50 that the comment field takes, so cutting
    // shows up, while the 55 character address below passes whole. Then come proximity 25, display
    // mode 2 and symbol 18. The link id stays unset; tests that need one add it.
    odb::Waypoint_t waypoint(WaypointConversionPos(1000, -2000), std::wstring(60, L'd'), 25.0, 2,
                             18);
    waypoint.City(L"Bern");
    waypoint.StreetAddress(std::wstring(55, L's'));
    waypoint.State(L"BE");
    waypoint.Country(L"CH");
    waypoint.Altitude(540.0);
    waypoint.Depth(3.0);
    waypoint.Temperature(12.5);
    waypoint.Categories(0x0005);
    waypoint.MapId(7);
    waypoint.FeatureId(99);
    waypoint.FeatureClass(40);
    waypoint.FeatureSubClass(3);
    waypoint.ExtFeatureId(
        odb::ExtFeatureId_t(odb::ExtFeatureId_t::Bytes_t{1, 2, 3, 4, 5, 6, 7, 8}));
    return waypoint;
}

// Receives the three outputs of ProduceOdbWaypoint. The name arrives as UTF-8 text apart from the
// key, so tests read the name from text and only the type from key.
struct Produced_t
{
    std::string text;
    odb::WaypointId_t key{odb::Name_t(), T::UserWaypoint};
    odb::Waypoint_t waypoint;
};

Produced_t WaypointConversionProduce(const Waypoint_t& record)
{
    Produced_t out;
    record.ProduceOdbWaypoint(out.text, out.key, out.waypoint);
    return out;
}

Data_t WaypointConversionBody(const Waypoint_t& record)
{
    return record.ProduceFrame().Data();
}

void WaypointConversionAccept(Waypoint_t& record, const Data_t& body)
{
    record.AcceptFrame(iol::Frame_t(record.PacketId(), body));
}

// A default glo::Time_t is taken as the present moment, and a minute of difference is allowed for
// slow runs. It covers records that carry no usable time.
bool IsAboutNow(const glo::Optional_t<glo::Time_t>& time)
{
    return time.IsKnown() && std::abs(time.Value().Get() - glo::Time_t().Get()) < 60;
}

// A D110 body: colour 8, display 1 (symbol and name); map references, position,
// altitude, depth and proximity, state and country, leg time, temperature, time, categories,
// then the texts.
Bytes_t D110Body(std::uint8_t classCode, float altitude, float depth, std::uint32_t time,
                 const std::string& city, const std::string& crossroad)
{
    // Colour sits in the low five bits and display above them, so 1 << 5 | 8 is 32 + 8 = 40. The
    // feature id field holds 1234. Proximity and temperature are the unknown float and the leg
    // time is 0.
    return Bytes_t()
        .U8(1)
        .U8(classCode)
        .U8(1 << 5 | 8)
        .U8(0x80)
        .U16(18)
        .U16(40)
        .U32(7)
        .U32(1234)
        .Fill(0xFF, 8)
        .I32(1000)
        .I32(-2000)
        .F32(altitude)
        .F32(depth)
        .Unknown()
        .Text("BECH")
        .U32(0)
        .Unknown()
        .U32(time)
        .U16(5)
        .Sz("Bridge")
        .Sz("")
        .Sz("")
        .Sz(city)
        .Sz("")
        .Sz(crossroad);
}

TEST(WaypointConversion, D110SendsAUserWaypointWithoutMapReferencesCityOrAddress)
{
    auto record = MakeAs<D110Wpt_t>(110);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Home", T::UserWaypoint), Rich());
    const auto& fields = record->Fields();
    EXPECT_EQ(record->Class().Code(), 0U);
    // The display mode of 2 in the waypoint comes back as 2 from DisplayMode, while the stored
    // code for it is 1, as the route node test reads through DsplCode.
    EXPECT_EQ(record->DisplayColor().ColorCode(), 8U);
    EXPECT_EQ(record->DisplayColor().DisplayMode(), 2);
    // Cut from 60 characters to 50.
    EXPECT_EQ(fields.mComment, std::wstring(50, L'd'));
    EXPECT_EQ(fields.mCity, L"");
    EXPECT_EQ(fields.mAddress, L"");
    // A user waypoint has no place on a map, so the references set in Rich are replaced by their
    // empty values: 0 for the class, subclass and map id, but all bits set for the feature id.
    // State, altitude, temperature and categories are still sent.
    EXPECT_EQ(fields.mFeatureClass, 0);
    EXPECT_EQ(fields.mFeatureSubclass, 0);
    EXPECT_EQ(fields.mMapId, 0U);
    EXPECT_EQ(fields.mFeatureId, gcNone);
    EXPECT_EQ(fields.mExtFeatureId, odb::ExtFeatureId_t());
    EXPECT_EQ(fields.mIdent, "Home");
    EXPECT_EQ(fields.mAltitude, 540.0F);
    EXPECT_EQ(fields.mState.Str(), L"BE");
    EXPECT_EQ(record->Temperature(), 12.5F);
    EXPECT_EQ(record->Categories(), 0x0005);
    EXPECT_EQ(record->LegTime(), 0U);
}

TEST(WaypointConversion, D109SendsAMapAddressWithItsAddressButNoComment)
{
    auto record = MakeAs<D109Wpt_t>(109);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Main St 1", T::MapAddress), Rich());
    const auto& fields = record->Fields();
    // For a map address the choice is the reverse of that for a user waypoint: the description is
    // left out, and the street address and map references stay. The city is left out in both
    // cases.
    EXPECT_EQ(fields.mComment, L"");
    EXPECT_EQ(fields.mCity, L"");
    EXPECT_EQ(fields.mAddress, std::wstring(50, L's'));
    EXPECT_EQ(fields.mMapId, 7U);
    EXPECT_EQ(fields.mFeatureId, 99U);
    EXPECT_EQ(record->DisplayColor().ColorCode(), 8U);
}

TEST(WaypointConversion, IdentifiersAreCutToFiftyBytesAtACharacterBoundary)
{
    // In UTF-8 the accented letter takes two bytes, so 49 + 2 = 51 exceeds the limit. The whole
    // letter is dropped rather than half of it, and the z after it is not moved up, which leaves
    // 49 bytes.
    auto record = MakeAs<D110Wpt_t>(110);
    record->AcceptOdbWaypoint(
        WaypointConversionKey(std::wstring(49, L'a') + L"\u00e9z", T::UserWaypoint),
        odb::Waypoint_t());
    EXPECT_EQ(record->Fields().mIdent, std::string(49, 'a'));
}

TEST(WaypointConversion, D110CarriesTheLinkIdInTheFeatureIdField)
{
    odb::Waypoint_t waypoint = Rich();
    // The link id takes the place of feature id 99 in the one field they share. On the way back
    // the field is read as a link id, so the feature id ends up absent and 99 does not survive.
    waypoint.LinkId(1234);
    auto record = MakeAs<D110Wpt_t>(110);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Shop", T::MapPoint), waypoint);
    EXPECT_EQ(record->Fields().mFeatureId, 1234U);

    const Produced_t back = WaypointConversionProduce(*record);
    EXPECT_EQ(back.waypoint.LinkId(), 1234U);
    EXPECT_EQ(back.waypoint.FeatureId(), gcNone);
    EXPECT_EQ(back.waypoint.MapId(), 7U);
    EXPECT_EQ(back.key.Type().Value(), T::MapPoint);
}

TEST(WaypointConversion, D109BKeepsTheLinkIdThatTheRulesResetElsewhere)
{
    odb::Waypoint_t waypoint = Rich();
    waypoint.LinkId(77);
    // D109B writes the link id even for a user waypoint, although the map id is still reset to 0.
    // D110 resets both for that type. Plain D109 never sends the link: for a map point its field
    // holds feature id 99.
    auto d109b = MakeAs<D109BWpt_t>(109, true);
    ASSERT_NE(d109b, nullptr);
    d109b->AcceptOdbWaypoint(WaypointConversionKey(L"Home", T::UserWaypoint), waypoint);
    EXPECT_EQ(d109b->Fields().mFeatureId, 77U);
    EXPECT_EQ(d109b->Fields().mMapId, 0U);

    auto d110 = MakeAs<D110Wpt_t>(110);
    d110->AcceptOdbWaypoint(WaypointConversionKey(L"Home", T::UserWaypoint), waypoint);
    EXPECT_EQ(d110->Fields().mFeatureId, gcNone);

    auto d109 = MakeAs<D109Wpt_t>(109);
    d109->AcceptOdbWaypoint(WaypointConversionKey(L"Shop", T::MapPoint), waypoint);
    EXPECT_EQ(d109->Fields().mFeatureId, 99U);
}

TEST(WaypointConversion, D108SendsAWideFeatureClassAsAPlainUserWaypoint)
{
    odb::Waypoint_t waypoint = Rich();
    // Feature class 300 does not fit in one byte. The record then falls back to a plain user
    // waypoint and not to a map point with a cut class.
    waypoint.FeatureClass(300);
    auto record = MakeAs<D108Wpt_t>(108);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Shop", T::MapPoint), waypoint);
    const auto& fields = record->Fields();
    EXPECT_EQ(record->Class().Code(), 0U);
    EXPECT_EQ(record->Color().Code(), 8U);
    EXPECT_EQ(record->Display().Value(), 2);
    EXPECT_EQ(record->Latitude(), 1000);
    EXPECT_EQ(fields.mComment, std::wstring(50, L'd'));
    EXPECT_EQ(fields.mProximity, 25.0F);
    EXPECT_EQ(fields.mDepth, 3.0F);
    EXPECT_EQ(fields.mSymbol.Code(), 18U);
    // The fallback also leaves out the altitude of 540 and the state, though both are set in Rich.
    // Comment, proximity, depth, symbol and position are kept.
    EXPECT_TRUE(IsUnknownFloat(fields.mAltitude));
    EXPECT_EQ(fields.mState.Str(), L"");
    EXPECT_EQ(fields.mIdent, "Shop");
    EXPECT_EQ(fields.mFeatureClass, 0);
}

TEST(WaypointConversion, ReceivedCityAndAddressFallBackOnIntersectionAndFacility)
{
    auto record = MakeAs<D110Wpt_t>(110);
    // With no city in the body, the crossroad text stands in for it. A city that is present wins.
    WaypointConversionAccept(*record, D110Body(0, 1, 2, 100, "", "Cross"));
    EXPECT_EQ(WaypointConversionProduce(*record).waypoint.City(), L"Cross");
    WaypointConversionAccept(*record, D110Body(0, 1, 2, 100, "Bern", "Cross"));
    EXPECT_EQ(WaypointConversionProduce(*record).waypoint.City(), L"Bern");

    // Fields are changed without a new frame, and the next produce call follows them, so the
    // fallback is applied when producing and not when the frame is read. The facility serves as
    // street address only until an address is set.
    record->Fields().mFacility = L"Airfield";
    EXPECT_EQ(WaypointConversionProduce(*record).waypoint.StreetAddress(), L"Airfield");
    record->Fields().mAddress = L"Main St";
    EXPECT_EQ(WaypointConversionProduce(*record).waypoint.StreetAddress(), L"Main St");
}

TEST(WaypointConversion, D110UnknownValuesAndTimes)
{
    auto record = MakeAs<D110Wpt_t>(110);
    // The altitude argument is the unknown marker and the depth is 0, which shows that zero counts
    // as a measured value. Time 1 is one second after the GPS epoch.
    WaypointConversionAccept(*record, D110Body(0, gcUnknownFloat, 0, 1, "", ""));
    Produced_t back = WaypointConversionProduce(*record);
    EXPECT_FALSE(back.waypoint.Altitude().IsKnown());
    ASSERT_TRUE(back.waypoint.Depth().IsKnown());
    EXPECT_EQ(back.waypoint.Depth().Value(), 0.0);
    EXPECT_FALSE(back.waypoint.Proximity().IsKnown());
    EXPECT_FALSE(back.waypoint.Temperature().IsKnown());
    EXPECT_EQ(back.waypoint.CreationTime().Value().Get(), glo::GpsEpoch().Get() + 1);
    EXPECT_EQ(back.text, "Bridge");

    // Without a device time the waypoint is dated to the present. Track points treat the same
    // three values differently and leave their time unknown.
    for (const std::uint32_t unknown : {0U, 0x7FFFFFFFU, 0xFFFFFFFFU})
    {
        WaypointConversionAccept(*record, D110Body(0, 1, 2, unknown, "", ""));
        EXPECT_TRUE(IsAboutNow(WaypointConversionProduce(*record).waypoint.CreationTime()))
            << unknown;
    }

    // A time before the epoch is sent as all bits set, not as the 0 that track points use. One day
    // after the epoch gives 86400.
    odb::Waypoint_t old;
    old.CreationTime(glo::Time_t(1989, 12, 30, 0, 0, 0));
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Old", T::UserWaypoint), old);
    EXPECT_EQ(record->Time(), gcNone);
    old.CreationTime(glo::Time_t(1990, 1, 1, 0, 0, 0));
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Old", T::UserWaypoint), old);
    EXPECT_EQ(record->Time(), 86400U);
}

TEST(WaypointConversion, AReceivedMapPointFrameRoundTripsByteForByte)
{
    // The values are chosen to survive the trip: 530.5 is exact as a float, 5000 is a real time,
    // and city and crossroad are both empty, because a crossroad would come back as the city.
    const Data_t body = D110Body(0x80, 530.5F, 2, 5000, "", "");
    auto record = MakeAs<D110Wpt_t>(110);
    WaypointConversionAccept(*record, body);
    const Produced_t back = WaypointConversionProduce(*record);
    ASSERT_EQ(back.key.Type().Value(), T::MapPoint);

    // A second record does the sending, so bytes kept by the receiving one cannot make the
    // comparison succeed.
    auto resent = MakeAs<D110Wpt_t>(110);
    resent->AcceptOdbWaypoint(
        WaypointConversionKey(glo::FromUtf8(back.text), back.key.Type().Value()), back.waypoint);
    EXPECT_EQ(WaypointConversionBody(*resent), body);
}

TEST(WaypointConversion, RouteNodesTravelWithTheirLinkAndLegTime)
{
    const odb::ExtFeatureId_t routing(odb::ExtFeatureId_t::Bytes_t{31, 0, 0, 0, 0, 0, 0, 1});
    // Link type 40, map id 7 and link id 55, with a routing id that has to come back unchanged.
    // Travel time is not among the arguments and is set separately below.
    odb::RouteNode_t node =
        MakeRouteNode(WaypointConversionPos(500, 600), T::MapPoint, 40, 7, 55, routing);

    struct Case_t
    {
        std::uint16_t dataType;
        bool autoRouting;
        std::uint32_t featureField;
        std::uint32_t producedLink;
    };
    // D110 and D109B return link 55. Plain D109 and D108 have nowhere to put it, so the receiver
    // finds no link, yet link type, map id and routing id return in all four cases.
    for (const Case_t& c : {Case_t{110, false, 55, 55}, Case_t{109, false, gcNone, gcNone},
                            Case_t{109, true, 55, 55}, Case_t{108, false, gcNone, gcNone}})
    {
        SCOPED_TRACE(c.dataType);
        auto record = WaypointConversionMake(c.dataType, c.autoRouting);
        node.TravelTime(glo::TimeSpan_t(12.5));
        record->AcceptOdbRouteNode(node);
        EXPECT_TRUE(record->IsRouteNode());
        const Data_t body = WaypointConversionBody(*record);
        auto received = WaypointConversionMake(c.dataType, c.autoRouting);
        WaypointConversionAccept(*received, body);
        odb::RouteNode_t back;
        received->ProduceOdbRouteNode(back);
        EXPECT_EQ(back.Position().Lat().Value(), 500);
        EXPECT_EQ(back.Type().Value(), T::MapPoint);
        EXPECT_EQ(back.LinkType(), 40);
        EXPECT_EQ(back.MapId(), 7U);
        EXPECT_EQ(back.ExtFeatureId(), routing);
        EXPECT_EQ(back.LinkId(), c.producedLink);
    }

    // The node still has the 12.5 seconds set in the loop. Leg times are rounded to whole seconds:
    // 12.5 becomes 13 and 12.4 becomes 12. A negative span gives 0, since the field is unsigned.
    auto d109 = MakeAs<D109Wpt_t>(109);
    d109->AcceptOdbRouteNode(node);
    EXPECT_EQ(d109->LegTime(), 13U);
    EXPECT_EQ(d109->Fields().mSymbol.Code(), 18U);
    EXPECT_EQ(d109->DisplayColor().DsplCode(), 1U);
    node.TravelTime(glo::TimeSpan_t(12.4));
    d109->AcceptOdbRouteNode(node);
    EXPECT_EQ(d109->LegTime(), 12U);
    node.TravelTime(glo::TimeSpan_t(-3.0));
    d109->AcceptOdbRouteNode(node);
    EXPECT_EQ(d109->LegTime(), 0U);
}

TEST(WaypointConversion, D108SendsAWideNodeAsAnUnnamedUserWaypoint)
{
    auto record = MakeAs<D108Wpt_t>(108);
    // Link type 300 is too wide for D108, just as feature class 300 is for a waypoint. Only the
    // position remains useful: the record has no name and no map id, and it no longer counts as a
    // route node.
    record->AcceptOdbRouteNode(
        MakeRouteNode(WaypointConversionPos(500, 600), T::MapPoint, 300, 7, 55));
    EXPECT_EQ(record->Class().Code(), 0U);
    EXPECT_EQ(record->Fields().mMapId, 0U);
    EXPECT_EQ(record->Fields().mIdent, "");
    EXPECT_EQ(record->Latitude(), 500);
    EXPECT_FALSE(record->IsRouteNode());
}

TEST(WaypointConversion, AnOutOfRangeLatitudeIsInvalidUserData)
{
    for (const std::uint16_t dataType : {100, 105, 108, 110, 150, 151})
    {
        SCOPED_TRACE(dataType);
        auto record = WaypointConversionMake(dataType);
        // One semicircle beyond 90 degrees. The setter takes it without complaint, and the error
        // appears only on producing, for a waypoint and for a route node alike.
        record->Latitude((1 << 30) + 1);
        EXPECT_THROW(WaypointConversionProduce(*record), InvalidUserData_t);
        odb::RouteNode_t node;
        EXPECT_THROW(record->ProduceOdbRouteNode(node), InvalidUserData_t);
    }
}

TEST(WaypointConversion, D101SendsAnUnknownProximityAsZeroAndReceivesItKnown)
{
    auto record = MakeAs<D101Wpt_t>(101);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"ab 1", T::UserWaypoint),
                              odb::Waypoint_t(WaypointConversionPos(1, 2)));
    // D101 has no way to say that the proximity is unknown. It sends 0, and the receiver takes
    // that as a known distance of 0, so the difference is lost.
    EXPECT_EQ(record->Proximity(), 0.0F);
    const Produced_t back = WaypointConversionProduce(*record);
    ASSERT_TRUE(back.waypoint.Proximity().IsKnown());
    EXPECT_EQ(back.waypoint.Proximity().Value(), 0.0);
    // The space is dropped but the case is kept, because no frame is involved here. In the family
    // test below the same type passes through a frame and "Pt" becomes "PT".
    EXPECT_EQ(back.text, "ab1");
    EXPECT_TRUE(IsAboutNow(back.waypoint.ModificationTime()));
}

TEST(WaypointConversion, TheD100FamilyKeepsItsFields)
{
    // The trailing blanks of the description are lost in the fixed-width field, and its letters
    // come back in capitals. The map point type returns as a user waypoint, since these records
    // have no class for it.
    const odb::Waypoint_t waypoint(WaypointConversionPos(10, 20), L"Note  ", 30.0, 2, 18);
    for (const std::uint16_t dataType : {100, 101, 102, 103, 104, 107, 400, 403})
    {
        SCOPED_TRACE(dataType);
        auto record = WaypointConversionMake(dataType);
        record->AcceptOdbWaypoint(WaypointConversionKey(L"Pt", T::MapPoint), waypoint);
        auto received = WaypointConversionMake(dataType);
        WaypointConversionAccept(*received, WaypointConversionBody(*record));
        const Produced_t back = WaypointConversionProduce(*received);
        EXPECT_EQ(back.text, "PT");
        EXPECT_EQ(back.key.Type().Value(), T::UserWaypoint);
        EXPECT_EQ(back.waypoint.Description(), L"NOTE");
        EXPECT_EQ(back.waypoint.Position().Lon().Value(), 20);
        // D100 and D103 have no proximity field, so theirs is unknown after the trip. The other
        // types in the list return the 30.
        const bool keepsProximity = dataType != 100 && dataType != 103;
        EXPECT_EQ(back.waypoint.Proximity().IsKnown(), keepsProximity);
        if (keepsProximity)
        {
            EXPECT_EQ(back.waypoint.Proximity().Value(), 30.0);
        }
        const bool keepsDisplay =
            dataType == 103 || dataType == 104 || dataType == 107 || dataType == 403;
        if (keepsDisplay)
        {
            EXPECT_EQ(back.waypoint.DisplayMode(), 2);
        }
    }
}

TEST(WaypointConversion, D106ClassesGiveMapTypes)
{
    auto record = MakeAs<D106Wpt_t>(106);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Shop", T::MapPoint), odb::Waypoint_t());
    // A map waypoint is sent with class 255 whatever its map type. Any type without map meaning,
    // such as Poi below, is sent with 0.
    EXPECT_EQ(record->Class(), 255);
    // Reading refuses the class it sends for map waypoints; devices rely on it.
    auto received = MakeAs<D106Wpt_t>(106);
    EXPECT_THROW(WaypointConversionAccept(*received, WaypointConversionBody(*record)),
                 iol::BadFrame_t);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Home", T::Poi), odb::Waypoint_t());
    EXPECT_EQ(record->Class(), 0);

    struct Case_t
    {
        std::uint8_t code;
        T::Type_t type;
        std::uint16_t featureClass;
    };
    // Nine class codes and what they produce. Several codes share a type, and the feature class
    // then tells some apart: 0x81, 0x82 and 0x91 are all map points, with classes 0, 41 and 32.
    for (const Case_t& c : {Case_t{0, T::UserWaypoint, 0}, Case_t{0x81, T::MapPoint, 0},
                            Case_t{0x82, T::MapPoint, 41}, Case_t{0x83, T::MapArea, 0},
                            Case_t{0x90, T::MapAddress, 0}, Case_t{0x91, T::MapPoint, 32},
                            Case_t{0x92, T::MapAddress, 0}, Case_t{0x93, T::MapLine, 0},
                            Case_t{0x94, T::MapIntersection, 0}})
    {
        // Setting the class directly avoids the frame check that refuses some codes. The name
        // stays "Home" from the last accepted waypoint, which is why the text is the same for each
        // code.
        record->Class(c.code);
        const Produced_t back = WaypointConversionProduce(*record);
        EXPECT_EQ(back.key.Type().Value(), c.type) << int(c.code);
        EXPECT_EQ(back.waypoint.DestinationMapIds().FeatureType(), c.featureClass) << int(c.code);
        EXPECT_EQ(back.text, "Home");
    }
}

TEST(WaypointConversion, D151GroupAppliesTheTypeRuleAndTruncatesAltitudes)
{
    odb::Waypoint_t waypoint = Rich();
    waypoint.Altitude(123.9);
    auto record = MakeAs<D151Wpt_t>(151);
    record->AcceptOdbWaypoint(WaypointConversionKey(L"Home", T::UserWaypoint), waypoint);
    // The 0 comes from the type rule and not from truncation, which would give 123. A user
    // waypoint sends no altitude, facility, city, state or country in this record.
    EXPECT_EQ(record->Altitude(), 0);
    EXPECT_EQ(record->Facility().Str(), L"");
    EXPECT_EQ(record->City().Str(), L"");
    EXPECT_EQ(record->State().Str(), L"");
    EXPECT_EQ(record->Country().Str(), L"");

    struct Case_t
    {
        double metres;
        std::int16_t field;
    };
    // For an airport the altitude is sent. The fraction is cut toward zero, so -12.7 gives -12 and
    // not -13, and values outside 16 bits stop at the limits 32767 and -32768.
    for (const Case_t& c : {Case_t{-12.7, -12}, Case_t{40000, 32767}, Case_t{-40000, -32768}})
    {
        waypoint.Altitude(c.metres);
        record->AcceptOdbWaypoint(WaypointConversionKey(L"LSZB", T::Airport), waypoint);
        EXPECT_EQ(record->Altitude(), c.field) << c.metres;
    }
    // The record still holds the airport from the last pass of the loop. Its facility field
    // carries the street address, all 55 characters of it.
    EXPECT_EQ(record->City().Str(), L"Bern");
    EXPECT_EQ(record->Facility().Str(), std::wstring(55, L's'));
}

TEST(WaypointConversion, D152DescriptionFallsBackOnTheFacility)
{
    auto record = MakeAs<D152Wpt_t>(152);
    record->Class().Value(T::Airport);
    // With an empty comment the facility supplies both the description and the street address.
    // Once a comment exists, it takes over the description.
    record->Facility().Str(L"Belp");
    Produced_t back = WaypointConversionProduce(*record);
    EXPECT_EQ(back.waypoint.Description(), L"Belp");
    EXPECT_EQ(back.waypoint.StreetAddress(), L"Belp");
    record->Comment().Str(L"Field");
    back = WaypointConversionProduce(*record);
    EXPECT_EQ(back.waypoint.Description(), L"Field");
    EXPECT_EQ(back.key.Type().Value(), T::Airport);
}

TEST(WaypointConversion, D150AltitudeIsKnownForAirportsOnly)
{
    auto record = MakeAs<D150Wpt_t>(150);
    record->Class().Value(T::Airport);
    record->Altitude(1500);
    Produced_t back = WaypointConversionProduce(*record);
    ASSERT_TRUE(back.waypoint.Altitude().IsKnown());
    EXPECT_EQ(back.waypoint.Altitude().Value(), 1500.0);
    // The stored 1500 is unchanged, but for a user waypoint the number is not reported as an
    // altitude.
    record->Class().Value(T::UserWaypoint);
    back = WaypointConversionProduce(*record);
    EXPECT_FALSE(back.waypoint.Altitude().IsKnown());

    odb::Waypoint_t waypoint = Rich();
    // Sending is less strict than reading: D150 stores altitude 540 and the city even for a user
    // waypoint, where D151 blanks them. The name keeps its space and its case in the record.
    record->AcceptOdbWaypoint(WaypointConversionKey(L"My Home", T::UserWaypoint), waypoint);
    EXPECT_EQ(record->Ident().Str(), L"My Home");
    EXPECT_EQ(record->Altitude(), 540);
    EXPECT_EQ(record->City().Str(), L"Bern");
}
} // namespace
} // namespace iog
