#pragma once
// The link to a serial-protocol unit over its USB bulk pipes: frames of iol_FrameCodec.h, and a
// session start that yields the unit id (docs/serial-link.md).

#include "IOL/iol_ByteLink.h"
#include "IOU/iou_UsbBus.h"

#include <cstdint>
#include <memory>
#include <string>

namespace iou
{
inline constexpr std::uint16_t gcSessionStart = 0x0F00;
inline constexpr std::uint16_t gcSessionStarted = 0x0F01;
// The session version this program speaks; a unit that answers a higher one throws
// iou::FutureApi_t.
inline constexpr std::uint16_t gcSessionVersion = 1;
// The one packet-checking mode: every frame carries its CRC.
inline constexpr std::uint32_t gcCheckedPackets = 0;
// Before the session start, what the unit still has queued (the rest of an interrupted
// transfer) is read and dropped: until a read of gcDrainSlice brings nothing, for at most
// gcDrainLimit.
inline constexpr win::Duration_t gcDrainSlice = win::Duration_t::FromSeconds(0.02);
inline constexpr win::Duration_t gcDrainLimit = win::Duration_t::FromSeconds(0.25);

class UsbLink_t : public iol::ByteLink_t
{
public:
    // Opens the unit at the path through UsbBus(), drains what it still had queued and starts
    // the session under the time-out; stray bytes and other packets before the answer are
    // passed over within the limits of iol::ByteLink_t::ReceiveAnswer. A unit that cannot be
    // opened, or a mode other than gcCheckedPackets, throws iou::Exception_t; a newer
    // session version iou::FutureApi_t; no answer glo::Timeout_t; a damaged answer, or
    // too much before it, iol::BadFrame_t.
    UsbLink_t(thr::CancelRequested_t& cancel, const std::string& path, std::uint32_t mode,
              win::Duration_t timeout);

    // From the session start.
    std::uint32_t UnitId() const { return mUnitId; }

protected:
    void WriteBytes(const std::vector<std::uint8_t>& bytes) override;
    std::size_t ReadBytes(std::uint8_t* buffer, std::size_t capacity,
                          win::Duration_t wait) override;

private:
    void Drain();

    std::unique_ptr<UsbPort_t> mPort;
    std::uint32_t mUnitId = 0;
};
} // namespace iou
