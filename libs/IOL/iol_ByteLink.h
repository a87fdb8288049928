#pragma once
// A link over a byte transport (a USB bulk pipe pair): frames are encoded and cut out of the
// received bytes with the framing of iol_FrameCodec.h.

#include "IOL/iol_FrameCodec.h"
#include "IOL/iol_Link.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace iol
{
class ByteLink_t : public Link_t
{
public:
    void Send(const Frame_t& frame) override;
    // Reads in slices of at most gcReadSlice, testing the cancellation flag between them.
    Frame_t Receive() override;

    static constexpr win::Duration_t gcReadSlice = win::Duration_t::FromSeconds(0.1);

protected:
    explicit ByteLink_t(thr::CancelRequested_t& cancel) : Link_t(cancel) {}

    virtual void WriteBytes(const std::vector<std::uint8_t>& bytes) = 0;
    // Waits at most `wait` for bytes and returns how many were read (0: none came).
    virtual std::size_t ReadBytes(std::uint8_t* buffer, std::size_t capacity,
                                  win::Duration_t wait) = 0;

private:
    FrameDecoder_t mDecoder;
};
} // namespace iol
