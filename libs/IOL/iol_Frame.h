#pragma once
// A packet of the link layer: its id and its body bytes. Copies share the body.

#include "BIN/bin_stringstream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace iol
{
// The memory stream a packet body is written into and read from.
using FrameStream_t = bin::stringstream;

class Frame_t
{
public:
    using Bytes_t = std::vector<unsigned char>;

    Frame_t(std::uint16_t id, Bytes_t data);
    // The bytes written into the stream, whatever its read position.
    Frame_t(unsigned short id, FrameStream_t& stream);

    std::uint16_t Id() const { return mId; }
    const Bytes_t& Data() const { return *mData; }

private:
    std::uint16_t mId;
    std::shared_ptr<const Bytes_t> mData;
};

// A frame whose body is one unsigned 16-bit value.
Frame_t U16Frame(std::uint16_t id, std::uint16_t value);
} // namespace iol
