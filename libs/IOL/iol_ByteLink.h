#pragma once
// A link over a byte transport (a USB bulk pipe pair): frames are encoded and cut out of the
// received bytes with the framing of iol_FrameCodec.h.

#include "IOL/iol_FrameCodec.h"
#include "IOL/iol_Link.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace iol
{
// Limits of ByteLink_t::ReceiveAnswer: the bytes that may come before the answer's start mark
// (a whole largest frame), and the whole frames of other packets.
inline constexpr std::size_t gcMaxSkippedBytes =
    gcFrameHeaderBytes + gcMaxBodyBytes + gcFrameTrailerBytes;
inline constexpr std::size_t gcMaxSkippedFrames = 16;

class ByteLink_t : public Link_t
{
public:
    void Send(const Frame_t& frame) override;
    // Reads in slices of at most gcReadSlice, testing the cancellation flag between them.
    Frame_t Receive() override;
    // The next frame of the packet id, for the first answer of a session: stray bytes (at
    // most gcMaxSkippedBytes) and frames of other packets (at most gcMaxSkippedFrames) that
    // an earlier, interrupted exchange left are passed over. Past a limit it throws
    // iol::BadFrame_t; otherwise it waits and throws as Receive does.
    Frame_t ReceiveAnswer(std::uint16_t id);

    static constexpr win::Duration_t gcReadSlice = win::Duration_t::FromSeconds(0.1);

protected:
    explicit ByteLink_t(thr::CancelRequested_t& cancel) : Link_t(cancel) {}

    virtual void WriteBytes(const std::vector<std::uint8_t>& bytes) = 0;
    // Waits at most `wait` for bytes and returns how many were read (0: none came).
    virtual std::size_t ReadBytes(std::uint8_t* buffer, std::size_t capacity,
                                  win::Duration_t wait) = 0;

private:
    using Clock_t = std::chrono::steady_clock;
    Clock_t::time_point Deadline() const;
    // Feeds what comes within one slice; throws glo::Timeout_t past the deadline and
    // glo::Terminate_t on a cancellation.
    void ReadMore(Clock_t::time_point deadline);

    FrameDecoder_t mDecoder;
};
} // namespace iol
