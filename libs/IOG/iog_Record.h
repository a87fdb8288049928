#pragma once
// A packet record whose body is read from and written to a binary memory stream. Bodies are
// little-endian.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "IOL/iol_Packet.h"

#include <cstdint>

namespace iog
{
class Record_t : public iol::Packet_t
{
public:
    // The body, field by field. Bad data fails the stream.
    virtual void Read(bin::istream& in) = 0;
    virtual void Write(bin::ostream& out) const = 0;

    // A body that leaves the stream failed throws iol::BadFrame_t, and the record's fields are
    // then partly overwritten. Bytes after the layout are ignored. A frame of another packet
    // id halts (glo::Assert).
    void AcceptFrame(const iol::Frame_t& frame) override;
    iol::Frame_t ProduceFrame() const override;

protected:
    explicit Record_t(std::uint16_t packetId) : iol::Packet_t(packetId) {}
};
} // namespace iog
