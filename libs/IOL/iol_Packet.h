#pragma once
// The base of every packet record: the link layer fills a record from a received frame and
// sends the frame a record produces.

#include "IOL/iol_Frame.h"

#include <cstdint>

namespace iol
{
class Packet_t
{
public:
    virtual ~Packet_t() = default;

    std::uint16_t PacketId() const { return mPacketId; }

    // Fills the record from a frame of its packet id; a body that does not parse throws
    // iol::BadFrame_t.
    virtual void AcceptFrame(const Frame_t& frame) = 0;
    virtual Frame_t ProduceFrame() const = 0;

protected:
    explicit Packet_t(std::uint16_t packetId) : mPacketId(packetId) {}
    Packet_t(const Packet_t&) = default;
    Packet_t& operator=(const Packet_t&) = default;

private:
    std::uint16_t mPacketId;
};
} // namespace iol
