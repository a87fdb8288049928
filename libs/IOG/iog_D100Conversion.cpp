// The D100 family, the proximity records and D105/D106 to and from the geographic waypoint.

#include "GLO/glo_String.h"
#include "IOG/iog_D100Records.h"
#include "IOG/iog_D105Records.h"
#include "IOG/iog_ProximityRecords.h"
#include "WIN/win_Encoding.h"

namespace iog
{
namespace
{
using T = odb::WaypointType_t;

constexpr std::uint8_t gcD106MapClass = 255;
constexpr std::uint16_t gcD106Class82Feature = 41;
constexpr std::uint16_t gcD106Class91Feature = 32;

float SentProximity(const odb::Waypoint_t& waypoint)
{
    return waypoint.Proximity().IsKnown() ? static_cast<float>(waypoint.Proximity().Value()) : 0;
}

std::string Narrow(const std::wstring& text)
{
    return glo::string(text, win::SystemEncoding());
}
} // namespace

void D100Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    AcceptPosition(waypoint.Position());
    mIdent.Str(key.Name());
    if (mRemoveSpaces)
        mIdent.RemoveSpaces();
    mUnused = 0;
    mComment.Str(waypoint.Description());
}

void D100Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    text = Narrow(mIdent.Str());
    waypoint.Description(mComment.Str());
}

void D101Base_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D100Wpt_t::AcceptOdbWaypoint(key, waypoint);
    mProximity = SentProximity(waypoint);
}

void D101Base_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                    odb::Waypoint_t& waypoint) const
{
    D100Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Proximity(static_cast<double>(mProximity));
}

void D101Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D101Base_t::AcceptOdbWaypoint(key, waypoint);
    mSymbol.Value(waypoint.Symbol());
}

void D101Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D101Base_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
}

void D102Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D101Base_t::AcceptOdbWaypoint(key, waypoint);
    mSymbol.Value(waypoint.Symbol());
}

void D102Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D101Base_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
}

void D104Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D102Wpt_t::AcceptOdbWaypoint(key, waypoint);
    mDisplay.Value(waypoint.DisplayMode());
}

void D104Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D102Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.DisplayMode(mDisplay.Value());
}

void D103Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D100Wpt_t::AcceptOdbWaypoint(key, waypoint);
    mSymbol.Value(waypoint.Symbol());
    mDisplay.Value(waypoint.DisplayMode());
}

void D103Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D100Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
    waypoint.DisplayMode(mDisplay.Value());
}

void D107Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D103Wpt_t::AcceptOdbWaypoint(key, waypoint);
    mProximity = SentProximity(waypoint);
    mColor.Value(gcSentColor);
}

void D107Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D103Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Proximity(static_cast<double>(mProximity));
}

void D403Prx_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D103Wpt_t::AcceptOdbWaypoint(key, waypoint);
    mProximity = SentProximity(waypoint);
}

void D403Prx_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D103Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    waypoint.Proximity(static_cast<double>(mProximity));
}

void D105Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    AcceptPosition(waypoint.Position());
    mSymbol.Value(waypoint.Symbol());
    mIdent.Str(key.Name());
}

void D105Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    ProduceBase(text, key, waypoint);
    waypoint.Symbol(mSymbol.Value());
    text = Narrow(mIdent.Str());
}

void D106Wpt_t::AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint)
{
    D105Wpt_t::AcceptOdbWaypoint(key, waypoint);
    const auto type = key.Type().Value();
    mClass = type >= T::MapPoint && type <= T::MapLine ? gcD106MapClass : 0;
}

void D106Wpt_t::ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                   odb::Waypoint_t& waypoint) const
{
    D105Wpt_t::ProduceOdbWaypoint(text, key, waypoint);
    T::Type_t type = T::UserWaypoint;
    switch (mClass)
    {
    case 0x81:
        type = T::MapPoint;
        break;
    case 0x82:
        type = T::MapPoint;
        waypoint.FeatureClass(gcD106Class82Feature);
        break;
    case 0x83:
        type = T::MapArea;
        break;
    case 0x90:
    case 0x92:
        type = T::MapAddress;
        break;
    case 0x91:
        type = T::MapPoint;
        waypoint.FeatureClass(gcD106Class91Feature);
        break;
    case 0x93:
        type = T::MapLine;
        break;
    case 0x94:
        type = T::MapIntersection;
        break;
    default:
        break;
    }
    key = odb::WaypointId_t(odb::Name_t(), type);
}
} // namespace iog
