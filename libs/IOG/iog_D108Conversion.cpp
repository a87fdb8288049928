// The D108 family to and from the geographic waypoint and route node.

#include "GLO/glo_GpsTime.h"
#include "GLO/glo_String.h"
#include "IOG/iog_D108Records.h"
#include "WIN/win_Encoding.h"

#include <cmath>
#include <limits>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

constexpr std::uint32_t gcNone = 0xFFFFFFFF;
// A route node is sent with display mode 0 and symbol 18.
constexpr odb::DisplayMode_t gcNodeDisplay = 0;
constexpr odb::Symbol_t gcNodeSymbol = 18;
// A D108 feature class is one byte.
constexpr std::uint16_t gcD108FeatureClassEnd = 256;

constexpr std::uint32_t gcIdentBytes = 50;
constexpr std::size_t gcCommentChars = 50;
constexpr std::size_t gcFacilityChars = 30;
constexpr std::size_t gcCityChars = 24;
constexpr std::size_t gcAddressChars = 50;
constexpr std::size_t gcCrossroadChars = 50;

void Cut(std::wstring& text, std::size_t n)
{
    if (text.size() > n)
        text.resize(n);
}

std::uint32_t SentTime(const glo::Optional_t<glo::Time_t>& time)
{
    if (!time.IsKnown() || time.Value() < glo::GpsEpoch())
        return glo::GpsTime_t::gcUnknownAll;
    return glo::GpsTime_t(time.Value()).Count();
}

glo::Optional_t<glo::Time_t> ReceivedTime(std::uint32_t count)
{
    if (count == glo::GpsTime_t::gcUnknownAll)
        return glo::Optional_t<glo::Time_t>();
    return glo::GpsTime_t(count);
}

odb::WaypointId_t EmptyKey(T::Type_t type)
{
    return odb::WaypointId_t(odb::Name_t(), type);
}
} // namespace

std::uint32_t LegSeconds(const glo::TimeSpan_t& travelTime)
{
    const double seconds = std::round(travelTime.Seconds());
    if (!(seconds > 0))
        return 0;
    if (seconds >= std::numeric_limits<std::uint32_t>::max())
        return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(seconds);
}

void MapWaypointFields_t::Enforce(WaypointKind_t type)
{
    mIdent = CutAtCharacter(mIdent, gcIdentBytes);
    Cut(mComment, gcCommentChars);
    Cut(mFacility, gcFacilityChars);
    Cut(mCity, gcCityChars);
    Cut(mAddress, gcAddressChars);
    Cut(mCrossroad, gcCrossroadChars);
    if (type < T::MapPoint || type > T::MapLine)
    {
        mFeatureClass = 0;
        mFeatureSubclass = 0;
        mMapId = 0;
        mFeatureId = gcNone;
        mExtFeatureId.Clear();
    }
    if (!T(type).IsUser())
        mComment.clear();
    if (type < T::Airport || type > T::AirportNdb)
    {
        mFacility.clear();
        mCity.clear();
    }
    if (type != T::MapAddress)
        mAddress.clear();
    if (type != T::MapIntersection)
        mCrossroad.clear();
}

void MapWaypointFields_t::AcceptWaypoint(const odb::WaypointId_t& key,
                                         const odb::Waypoint_t& waypoint)
{
    mSymbol.Value(waypoint.Symbol());
    mFeatureClass = waypoint.FeatureClass();
    mFeatureSubclass = waypoint.FeatureSubClass();
    mMapId = waypoint.MapId();
    mFeatureId = waypoint.FeatureId();
    mExtFeatureId = waypoint.ExtFeatureId();
    mAltitude = ToDeviceFloat(waypoint.Altitude());
    mDepth = ToDeviceFloat(waypoint.Depth());
    mProximity = ToDeviceFloat(waypoint.Proximity());
    mState.Str(waypoint.State());
    mCountry.Str(waypoint.Country());
    mIdent = glo::string(key.Name(), win::SystemEncoding());
    mComment = waypoint.Description();
    mFacility.clear();
    mCity = waypoint.City();
    mAddress = waypoint.StreetAddress();
    mCrossroad.clear();
}

void MapWaypointFields_t::ProduceWaypoint(std::string& text, odb::Waypoint_t& waypoint) const
{
    waypoint.Symbol(mSymbol.Value());
    waypoint.FeatureClass(mFeatureClass);
    waypoint.FeatureSubClass(static_cast<std::uint8_t>(mFeatureSubclass));
    waypoint.MapId(mMapId);
    waypoint.FeatureId(mFeatureId);
    waypoint.ExtFeatureId(mExtFeatureId);
    waypoint.Altitude(FromDeviceFloat(mAltitude));
    waypoint.Depth(FromDeviceFloat(mDepth));
    waypoint.Proximity(FromDeviceFloat(mProximity));
    waypoint.State(mState.Str());
    waypoint.Country(mCountry.Str());
    text = mIdent;
    waypoint.Description(mComment);
    waypoint.City(mCity.empty() && !mCrossroad.empty() ? mCrossroad : mCity);
    waypoint.StreetAddress(mAddress.empty() && !mFacility.empty() ? mFacility : mAddress);
}

void MapWaypointFields_t::AcceptNode(const odb::RouteNode_t& node)
{
    mSymbol.Value(gcNodeSymbol);
    mFeatureClass = node.LinkType();
    mFeatureSubclass = 0;
    mMapId = node.MapId();
    mFeatureId = gcNone;
    mExtFeatureId = node.ExtFeatureId();
    mAltitude = gcUnknownFloat;
    mDepth = gcUnknownFloat;
    mProximity = gcUnknownFloat;
    mState.Str(std::wstring());
    mCountry.Str(std::wstring());
    mIdent.clear();
    mComment.clear();
    mFacility.clear();
    mCity.clear();
    mAddress.clear();
    mCrossroad.clear();
}

odb::RouteNode_t MapWaypointFields_t::ProduceNode(const geo::Position_t& position,
                                                  WaypointKind_t type, std::uint32_t linkId) const
{
    return MakeRouteNode(position, type, mFeatureClass, mMapId, linkId, mExtFeatureId);
}

void D108Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    if (waypoint.FeatureClass() >= gcD108FeatureClassEnd)
    {
        odb::Waypoint_t plain(waypoint.Position(), waypoint.Description(), waypoint.Proximity(),
                              waypoint.DisplayMode(), waypoint.Symbol());
        plain.Depth(waypoint.Depth());
        plain.UpdateTimeStamp();
        AcceptOdbWaypoint(odb::WaypointId_t(odb::Name_t(key.Name()), T::UserWaypoint), plain);
        return;
    }
    AcceptPosition(waypoint.Position());
    mClass.Value(key.Type().Value());
    mColor.Value(gcSentColor);
    mDisplay.Value(waypoint.DisplayMode());
    mFields.AcceptWaypoint(key, waypoint);
    EnforceConstraints();
}

void D108Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    key = EmptyKey(mClass.Value());
    waypoint.DisplayMode(mDisplay.Value());
    mFields.ProduceWaypoint(text, waypoint);
}

void D108Wpt_t::AcceptOdbRouteNode(const odb::RouteNode_t& node)
{
    if (node.LinkType() >= gcD108FeatureClassEnd)
    {
        AcceptOdbWaypoint(EmptyKey(T::UserWaypoint), odb::Waypoint_t(node.Position()));
        return;
    }
    AcceptPosition(node.Position());
    mClass.Value(node.Type().Value());
    mColor.Value(gcSentColor);
    mDisplay.Value(gcNodeDisplay);
    mFields.AcceptNode(node);
    EnforceConstraints();
}

void D108Wpt_t::ProduceOdbRouteNode(odb::RouteNode_t& node) const
{
    node = mFields.ProduceNode(ProducePosition(), mClass.Value(), gcNone);
}

void D109Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    AcceptPosition(waypoint.Position());
    mClass.Value(key.Type().Value());
    mDisplayColor.Color(gcSentColor);
    mDisplayColor.DisplayMode(waypoint.DisplayMode());
    mFields.AcceptWaypoint(key, waypoint);
    mLegTime = 0;
    EnforceConstraints();
}

void D109Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    key = EmptyKey(mClass.Value());
    waypoint.DisplayMode(mDisplayColor.DisplayMode());
    mFields.ProduceWaypoint(text, waypoint);
}

void D109Wpt_t::AcceptOdbRouteNode(const odb::RouteNode_t& node)
{
    AcceptPosition(node.Position());
    mClass.Value(node.Type().Value());
    mDisplayColor.Color(gcSentColor);
    mDisplayColor.DisplayMode(gcNodeDisplay);
    mFields.AcceptNode(node);
    mLegTime = LegSeconds(node.TravelTime());
    EnforceConstraints();
}

void D109Wpt_t::ProduceOdbRouteNode(odb::RouteNode_t& node) const
{
    node = mFields.ProduceNode(ProducePosition(), mClass.Value(), gcNone);
}

void D109BWpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D109Wpt_t::AcceptOdbWaypoint(key, waypoint);
    if (waypoint.LinkId() != gcNone)
        Fields().mFeatureId = waypoint.LinkId();
}

void D109BWpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                    odb::Waypoint_t& waypoint) const
{
    D109Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.LinkId(Fields().mFeatureId);
    waypoint.FeatureId(gcNone);
}

void D109BWpt_t::AcceptOdbRouteNode(const odb::RouteNode_t& node)
{
    D109Wpt_t::AcceptOdbRouteNode(node);
    if (node.LinkId() != gcNone)
        Fields().mFeatureId = node.LinkId();
}

void D109BWpt_t::ProduceOdbRouteNode(odb::RouteNode_t& node) const
{
    node = Fields().ProduceNode(ProducePosition(), Class().Value(), Fields().mFeatureId);
}

void D110Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    AcceptPosition(waypoint.Position());
    mClass.Value(key.Type().Value());
    mDisplayColor.Color(gcSentColor);
    mDisplayColor.DisplayMode(waypoint.DisplayMode());
    mFields.AcceptWaypoint(key, waypoint);
    if (waypoint.LinkId() != gcNone)
        mFields.mFeatureId = waypoint.LinkId();
    mLegTime = 0;
    EnforceConstraints();
    mTemperature = ToDeviceFloat(waypoint.Temperature());
    mTime = SentTime(waypoint.CreationTime());
    mCategories = waypoint.Categories();
}

void D110Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    key = EmptyKey(mClass.Value());
    waypoint.DisplayMode(mDisplayColor.DisplayMode());
    mFields.ProduceWaypoint(text, waypoint);
    waypoint.LinkId(mFields.mFeatureId);
    waypoint.FeatureId(gcNone);
    waypoint.Temperature(FromDeviceFloat(mTemperature));
    waypoint.CreationTime(ReceivedTime(mTime));
    waypoint.Categories(mCategories);
}

void D110Wpt_t::AcceptOdbRouteNode(const odb::RouteNode_t& node)
{
    AcceptPosition(node.Position());
    mClass.Value(node.Type().Value());
    mDisplayColor.Color(gcSentColor);
    mDisplayColor.DisplayMode(gcNodeDisplay);
    mFields.AcceptNode(node);
    mFields.mFeatureId = node.LinkId();
    mTemperature = gcUnknownFloat;
    mTime = glo::GpsTime_t::gcUnknownAll;
    mLegTime = LegSeconds(node.TravelTime());
    EnforceConstraints();
    mCategories = 0;
}

void D110Wpt_t::ProduceOdbRouteNode(odb::RouteNode_t& node) const
{
    node = mFields.ProduceNode(ProducePosition(), mClass.Value(), mFields.mFeatureId);
}
} // namespace iog
