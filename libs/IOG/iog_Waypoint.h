#pragma once
// The waypoint record of the device protocol's user-data transfers: one packet whose body is
// one of the layouts D100 to D110, D150 to D155, D400 or D403. Every record is also a packet
// the link layer fills and sends. Bodies are little-endian.

#include "IOA/ioa_Protocols.h"
#include "IOG/iog_Record.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteNode.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"

#include <cstdint>
#include <string>

namespace iog
{
// The value of an unknown float field (altitude, depth, proximity distance, temperature):
// bytes 51 59 04 69 on the wire. Only an equal value is unknown; a NaN is known.
inline constexpr float gcUnknownFloat = 1.0e25F;
inline bool IsUnknownFloat(float value)
{
    return value == gcUnknownFloat;
}
// The database colour every waypoint record with a colour sends: 9, dark gray.
inline constexpr odb::Color_t gcSentColor = 9;

// A known value narrowed to float, else the unknown value.
float ToDeviceFloat(const glo::Optional_t<double>& value);
// Unknown exactly for the unknown value.
glo::Optional_t<double> FromDeviceFloat(float value);

// A route node at the position with the given references; travel time 0, no turn text.
odb::RouteNode_t MakeRouteNode(const geo::Position_t& position,
                               odb::WaypointType_t::Type_t type = odb::WaypointType_t::MapPoint,
                               std::uint16_t featureClass = 0, std::uint32_t mapId = 0,
                               std::uint32_t linkId = odb::RouteNode_t::gcNoId,
                               const odb::ExtFeatureId_t& extFeatureId = odb::ExtFeatureId_t());

class WaypointInterface_t
{
public:
    virtual ~WaypointInterface_t() = default;
};

class Waypoint_t : public WaypointInterface_t, public Record_t
{
public:
    // A400 gives 19, A100 35, A200 and A201 30; any other entry halts (glo::Assert).
    static std::uint16_t GetPacketId(const ioa::Protocol_t& transfer);

    // Semicircles.
    std::int32_t Latitude() const { return mLatitude; }
    void Latitude(std::int32_t latitude) { mLatitude = latitude; }
    std::int32_t Longitude() const { return mLongitude; }
    void Longitude(std::int32_t longitude) { mLongitude = longitude; }

    // Fills the record from a waypoint and its key before sending; cannot fail.
    virtual void AcceptOdbWaypoint(const odb::WaypointId_t& key,
                                   const odb::Waypoint_t& waypoint) = 0;
    // Replaces key and waypoint by the received record's and hands back its identifier as
    // narrow text in the system encoding. A latitude outside -2^30..2^30 throws
    // InvalidUserData_t (a waypoint, empty name).
    virtual void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                                    odb::Waypoint_t& waypoint) const = 0;
    // Here only the position travels; the D108 family carries the map references too.
    virtual void AcceptOdbRouteNode(const odb::RouteNode_t& node);
    virtual void ProduceOdbRouteNode(odb::RouteNode_t& node) const;
    virtual bool IsRouteNode() const { return false; }
    // Whether the device keeps identifiers of this record unique (SaveRouteWaypoint).
    virtual bool IsUniquenessGuaranteed() const { return true; }

    // Read throws nothing but the D109 and D110 format checks (glo::CommunicationsError_t).

protected:
    explicit Waypoint_t(std::uint16_t packetId) : Record_t(packetId) {}

    void AcceptPosition(const geo::Position_t& position);
    // The position, or InvalidUserData_t (a waypoint, empty name).
    geo::Position_t ProducePosition() const;
    // Clears the text, resets the key to an empty user waypoint and the waypoint to a new one
    // at the record's position.
    void ProduceBase(std::string& text, odb::WaypointId_t& key, odb::Waypoint_t& waypoint) const;

    void ReadPosition(bin::istream& in);
    void WritePosition(bin::ostream& out) const;

private:
    std::int32_t mLatitude = 0;
    std::int32_t mLongitude = 0;
};
} // namespace iog
