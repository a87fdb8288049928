/*
 * Holds what the waypoint layouts have in common: the position with its range check, the unknown
 * value of float fields, the packet id and a plain route node. A layout calls the protected
 * helpers from its own conversions and adds its fields around them. The position is kept as raw
 * semicircles, so a bad latitude shows only when a record is produced, not when it is read.
 */
#include "IOG/iog_Waypoint.h"

#include "GLO/glo_Assert.h"
#include "IOG/iog_Exception.h"
#include "ODB/routes/odb_Maneuver.h"

namespace iog
{
namespace
{
constexpr std::uint16_t gcWaypointPacket = 35;
constexpr std::uint16_t gcProxWaypointPacket = 19;
constexpr std::uint16_t gcRouteWaypointPacket = 30;
} // namespace

float ToDeviceFloat(const glo::Optional_t<double>& value)
{
    // Narrowing keeps about seven digits: 0.1 comes back from FromDeviceFloat as roughly
    // 0.100000001.
    return value.IsKnown() ? static_cast<float>(value.Value()) : gcUnknownFloat;
}

glo::Optional_t<double> FromDeviceFloat(float value)
{
    return IsUnknownFloat(value) ? glo::Optional_t<double>() : glo::Optional_t<double>(value);
}

odb::RouteNode_t MakeRouteNode(const geo::Position_t& position, odb::WaypointType_t::Type_t type,
                               std::uint16_t featureClass, std::uint32_t mapId,
                               std::uint32_t linkId, const odb::ExtFeatureId_t& extFeatureId)
{
    return odb::RouteNode_t(position, glo::Optional_t<double>(), type, mapId, linkId,
                            odb::RouteNode_t::gcNoId, extFeatureId, featureClass, glo::TimeSpan_t(),
                            std::wstring(), odb::Maneuver_t());
}

std::uint16_t Waypoint_t::GetPacketId(const ioa::Protocol_t& transfer)
{
    // The id depends on the transfer, not on the layout: the same body travels as 35 under A100
    // and as 30 under A201.
    glo::Assert(transfer.mTag == 'A', __FILE__, __LINE__);
    switch (transfer.mNumber)
    {
    case 100:
        return gcWaypointPacket;
    case 400:
        return gcProxWaypointPacket;
    case 200:
    case 201:
        return gcRouteWaypointPacket;
    default:
        throw glo::Assert_t(__FILE__, __LINE__);
    }
}

void Waypoint_t::AcceptOdbRouteNode(const odb::RouteNode_t& node)
{
    AcceptPosition(node.Position());
}

void Waypoint_t::ProduceOdbRouteNode(odb::RouteNode_t& node) const
{
    // The node is replaced as a whole, so references it held before fall back to the defaults of
    // MakeRouteNode.
    node = MakeRouteNode(ProducePosition());
}

void Waypoint_t::AcceptPosition(const geo::Position_t& position)
{
    mLatitude = position.Lat().Value();
    mLongitude = position.Lon().Value();
}

geo::Position_t Waypoint_t::ProducePosition() const
{
    try
    {
        return geo::Position_t(geo::Semicircle_t(mLatitude), geo::Semicircle_t(mLongitude));
    }
    catch (const glo::OutOfRange_t&)
    {
        throw InvalidUserData_t(InvalidUserData_t::Waypoint, std::string(), __FILE__, __LINE__);
    }
}

void Waypoint_t::ProduceBase(std::string& text, odb::WaypointId_t& key,
                             odb::Waypoint_t& waypoint) const
{
    text.clear();
    key = odb::WaypointId_t(odb::Name_t(), odb::WaypointType_t::UserWaypoint);
    waypoint = odb::Waypoint_t();
    // Comes last because it may throw; by then text, key and waypoint are already reset and keep
    // nothing of an earlier record.
    waypoint.Position(ProducePosition());
}

void Waypoint_t::ReadPosition(bin::istream& in)
{
    in >> mLatitude >> mLongitude;
}

void Waypoint_t::WritePosition(bin::ostream& out) const
{
    out << mLatitude << mLongitude;
}
} // namespace iog
