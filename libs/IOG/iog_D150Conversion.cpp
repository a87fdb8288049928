// The aviation records D150 to D155 to and from the geographic waypoint.

#include "GLO/glo_String.h"
#include "IOG/iog_D150Records.h"
#include "WIN/win_Encoding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

// A known altitude truncated toward zero to whole metres and held within 16 bits; 0 when
// unknown (or not a number).
std::int16_t SentAltitude(const glo::Optional_t<double>& altitude)
{
    if (!altitude.IsKnown() || std::isnan(altitude.Value()))
        return 0;
    constexpr double gcLow = std::numeric_limits<std::int16_t>::min();
    constexpr double gcHigh = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::trunc(std::clamp(altitude.Value(), gcLow, gcHigh)));
}

glo::Optional_t<double> ReceivedAltitude(std::int16_t metres, T::Type_t type)
{
    return type == T::Airport ? glo::Optional_t<double>(metres) : glo::Optional_t<double>();
}

std::string D150Narrow(const std::wstring& text)
{
    return glo::string(text, win::SystemEncoding());
}
} // namespace

void D150Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    AcceptPosition(waypoint.Position());
    mIdent.Str(key.Name());
    mCountry.Str(waypoint.Country());
    mClass.Value(key.Type().Value());
    mAltitude = SentAltitude(waypoint.Altitude());
    mCity.Str(waypoint.City());
    mState.Str(waypoint.State());
    mFacility.Str(waypoint.StreetAddress());
    mComment.Str(waypoint.Description());
}

void D150Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    text = D150Narrow(mIdent.Str());
    waypoint.Country(mCountry.Str());
    const auto type = mClass.Value();
    key = odb::WaypointId_t(odb::Name_t(), type);
    waypoint.Altitude(ReceivedAltitude(mAltitude, type));
    waypoint.City(mCity.Str());
    waypoint.State(mState.Str());
    waypoint.StreetAddress(mFacility.Str());
    waypoint.Description(mComment.Str());
}

void D151Base_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D101Base_t::AcceptOdbWaypoint(key, waypoint);
    mFacility.Str(waypoint.StreetAddress());
    mCity.Str(waypoint.City());
    mState.Str(waypoint.State());
    mAltitude = SentAltitude(waypoint.Altitude());
    mCountry.Str(waypoint.Country());
    mUnusedByte = 0;
    ClassType(key.Type().Value());
    Type(ClassType());
}

void D151Base_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                    odb::Waypoint_t& waypoint) const
{
    D101Base_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.StreetAddress(mFacility.Str());
    waypoint.City(mCity.Str());
    waypoint.State(mState.Str());
    if (waypoint.Description().empty())
        waypoint.Description(mFacility.Str());
    waypoint.Country(mCountry.Str());
    const auto type = ClassType();
    key = odb::WaypointId_t(odb::Name_t(), type);
    waypoint.Altitude(ReceivedAltitude(mAltitude, type));
}

void D154Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D151Base_t::AcceptOdbWaypoint(key, waypoint);
    mSymbol.Value(waypoint.Symbol());
}

void D154Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D151Base_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
}

void D155Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D151Base_t::AcceptOdbWaypoint(key, waypoint);
    mSymbol.Value(waypoint.Symbol());
    mDisplay.Value(waypoint.DisplayMode());
}

void D155Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D151Base_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
    waypoint.DisplayMode(mDisplay.Value());
}
} // namespace iog
