#pragma once
// The region file sender: uploads a file into a memory region of a unit (docs/serial-link.md).
// On a cancellation (glo::Terminate_t) or an iol::Abort_t each step clears the cancellation
// flag, sends the region-complete packet and passes the exception on.

#include "IOA/ioa_Channel.h"
#include "IOL/iol_Link.h"

#include <cstdint>
#include <istream>

namespace ioa
{
inline constexpr std::uint16_t gcRegionStart = 75;
inline constexpr std::uint16_t gcRegionStatus = 74;
inline constexpr std::uint16_t gcRegionData = 36;
inline constexpr std::uint16_t gcRegionComplete = 45;
// The most data bytes of one data packet (after its 32-bit offset).
inline constexpr std::uint32_t gcRegionDataBytes = 250;
// Data packets never cross a boundary of this many bytes of the offset.
inline constexpr std::uint32_t gcRegionBoundary = 65536;
inline constexpr win::Duration_t gcRegionStartTimeout = win::Duration_t::FromSeconds(60);
// The longest wait for the unit to prepare a region; it erases memory, which takes long.
inline constexpr win::Duration_t gcRegionPrepareTimeout = win::Duration_t::FromSeconds(600);

class FileSender_t
{
public:
    explicit FileSender_t(iol::Link_t& link) : mLink(link) {}

    // Sends the start packet under a 60 s time-out and restores the link's time-out.
    void InitializeSend(std::uint16_t region);
    // Phase 4 with a total of 0, then waits (at most gcRegionPrepareTimeout) for the region's
    // status; a status other than 0 throws iol::Abort_t with status 2.
    void WaitForResponse(std::uint16_t region, TransferProgress_t& progress);
    // The phase with the size as total, then size bytes of the stream in data packets of at
    // most maxPacket − 4 data bytes (0: 250), split at 64 KiB boundaries of the offset, then
    // the region-complete packet. A stream that ends early throws glo::FileError_t.
    void CompleteSend(std::uint16_t region, std::uint32_t size, std::istream& in,
                      TransferProgress_t& progress, std::uint32_t maxPacket,
                      thr::TransferPhase_t phase);

private:
    void SendComplete(std::uint16_t region);
    template <class Step> void Guarded(std::uint16_t region, Step step);

    iol::Link_t& mLink;
};
} // namespace ioa
