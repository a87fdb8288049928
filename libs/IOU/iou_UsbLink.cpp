/*
 * Opens the unit's port, empties its input and runs the session handshake, all in the constructor,
 * so a link that exists has a session and knows its unit id. Afterwards the port carries the bytes
 * the base class writes and reads.
 */
#include "IOU/iou_UsbLink.h"

#include "IOL/iol_Exception.h"
#include "IOU/iou_Exception.h"

#include <array>
#include <chrono>

namespace iou
{
namespace
{
// Session version u16, unit id u32.
constexpr std::size_t gcSessionAnswerBytes = 6;
constexpr std::size_t gcDrainBytes = 4096;
} // namespace

UsbLink_t::UsbLink_t(thr::CancelRequested_t& cancel, const std::string& path, std::uint32_t mode,
                     win::Duration_t timeout)
    : ByteLink_t(cancel)
{
    if (mode != gcCheckedPackets)
        throw Exception_t(__FILE__, __LINE__,
                          L"Unknown packet-checking mode " + std::to_wstring(mode));
    // Set before the first Send, because WriteBytes takes its time-out from here.
    Timeout(timeout);
    mPort = UsbBus().Open(path);
    Drain();
    Send(iol::U16Frame(gcSessionStart, gcSessionVersion));
    const iol::Frame_t answer = ReceiveAnswer(gcSessionStarted);
    const auto& body = answer.Data();
    if (answer.Id() != gcSessionStarted || body.size() != gcSessionAnswerBytes)
        throw iol::BadFrame_t(answer, __FILE__, __LINE__);
    // Low byte first: 01 00 is version 1. A lower version than ours is accepted.
    const auto version = static_cast<std::uint16_t>(body[0] | body[1] << 8);
    if (version > gcSessionVersion)
        throw FutureApi_t(__FILE__, __LINE__, version);
    // Bytes are widened before the shift so that a top byte of 0x80 or more stays unsigned. 78 56
    // 34 12 gives 0x12345678.
    mUnitId = static_cast<std::uint32_t>(body[2]) | static_cast<std::uint32_t>(body[3]) << 8 |
              static_cast<std::uint32_t>(body[4]) << 16 | static_cast<std::uint32_t>(body[5]) << 24;
}

void UsbLink_t::Drain()
{
    using Clock_t = std::chrono::steady_clock;
    const auto end = Clock_t::now() + std::chrono::duration_cast<Clock_t::duration>(
                                          std::chrono::duration<double>(gcDrainLimit.Seconds()));
    std::array<std::uint8_t, gcDrainBytes> buffer{};
    // A unit that keeps sending is cut off at the limit, and the session start is then sent all
    // the same.
    while (Clock_t::now() < end)
    {
        CheckCancel();
        if (mPort->Read(buffer.data(), buffer.size(), gcDrainSlice) == 0)
            break;
    }
}

void UsbLink_t::WriteBytes(const std::vector<std::uint8_t>& bytes)
{
    mPort->Write(bytes, Timeout());
}

std::size_t UsbLink_t::ReadBytes(std::uint8_t* buffer, std::size_t capacity, win::Duration_t wait)
{
    return mPort->Read(buffer, capacity, wait);
}
} // namespace iou
