#pragma once
// The waypoint record of the device protocol's user-data transfers: one packet whose body is
// one of the layouts D100 to D110, D150 to D155, D400 or D403. Every record is also a packet
// the link layer fills and sends. Bodies are little-endian.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "IOA/ioa_Protocols.h"
#include "IOL/iol_Packet.h"

#include <cstdint>

namespace iog
{
// The value of an unknown float field (altitude, depth, proximity distance, temperature):
// bytes 51 59 04 69 on the wire. Only an equal value is unknown; a NaN is known.
inline constexpr float gcUnknownFloat = 1.0e25F;
inline bool IsUnknownFloat(float value)
{
    return value == gcUnknownFloat;
}

class WaypointInterface_t
{
public:
    virtual ~WaypointInterface_t() = default;
};

class Waypoint_t : public WaypointInterface_t, public iol::Packet_t
{
public:
    // A400 gives 19, A100 35, A200 and A201 30; any other entry halts (glo::Assert).
    static std::uint16_t GetPacketId(const ioa::Protocol_t& transfer);

    // Semicircles.
    std::int32_t Latitude() const { return mLatitude; }
    void Latitude(std::int32_t latitude) { mLatitude = latitude; }
    std::int32_t Longitude() const { return mLongitude; }
    void Longitude(std::int32_t longitude) { mLongitude = longitude; }

    virtual bool IsRouteNode() const { return false; }
    // Whether the device keeps identifiers of this record unique (SaveRouteWaypoint).
    virtual bool IsUniquenessGuaranteed() const { return true; }

    // The body, field by field. Bad data fails the stream; nothing throws but the D109 and
    // D110 format checks (glo::CommunicationsError_t).
    virtual void Read(bin::istream& in) = 0;
    virtual void Write(bin::ostream& out) const = 0;

    // A body that leaves the stream failed throws iol::BadFrame_t, and the record's fields are
    // then partly overwritten. Bytes after the layout are ignored. A frame of another packet
    // id halts (glo::Assert).
    void AcceptFrame(const iol::Frame_t& frame) override;
    iol::Frame_t ProduceFrame() const override;

protected:
    explicit Waypoint_t(std::uint16_t packetId) : iol::Packet_t(packetId) {}

    void ReadPosition(bin::istream& in);
    void WritePosition(bin::ostream& out) const;

private:
    std::int32_t mLatitude = 0;
    std::int32_t mLongitude = 0;
};
} // namespace iog
