#pragma once
// The framing of packets on a byte link (docs/serial-link.md): a start mark, the packet id, the
// body length, the body and a CRC-32 of id, length and body, little-endian.

#include "IOL/iol_Frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace iol
{
inline constexpr std::uint8_t gcFrameMark[2] = {0x4B, 0x56};
inline constexpr std::size_t gcFrameHeaderBytes = 8;
inline constexpr std::size_t gcFrameTrailerBytes = 4;
// The largest body a frame may carry; a longer one is refused before anything is allocated.
inline constexpr std::uint32_t gcMaxBodyBytes = 65536;

// CRC-32 (IEEE 802.3, reflected, initial and final value 0xFFFFFFFF).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

// The wire bytes of a frame. A body above gcMaxBodyBytes halts (glo::Assert).
std::vector<std::uint8_t> EncodeFrame(const Frame_t& frame);

// Cuts frames out of the bytes a link receives, in whatever pieces they come.
class FrameDecoder_t
{
public:
    void Feed(const std::uint8_t* data, std::size_t size);
    // The next whole frame, or none while its bytes are still missing. A wrong start mark, a
    // body length above gcMaxBodyBytes or a wrong CRC throws iol::BadFrame_t (the packet id as
    // far as known and the bytes held) and drops every byte held.
    std::optional<Frame_t> Next();
    // As Next, but what cannot begin a frame is passed over instead of refused: bytes before
    // a start mark, a start mark whose length is above gcMaxBodyBytes or whose CRC is wrong
    // (its first byte, then the search goes on), and a start mark whose body has not all
    // come while a whole frame follows within the bytes held (everything before that frame).
    // Adds the bytes passed over to `skipped`. Never throws. A frame whose body holds a whole
    // frame of its own is taken for a cut one until its last byte has come.
    std::optional<Frame_t> NextSkipping(std::size_t& skipped);
    // Bytes held that do not yet make a frame.
    std::size_t Pending() const { return mBytes.size() - mStart; }

private:
    [[noreturn]] void Refuse(std::uint16_t id);

    std::vector<std::uint8_t> mBytes;
    std::size_t mStart = 0;
};
} // namespace iol
