#pragma once
// Map regions uploaded to a serial-protocol unit on USB over the application protocol
// (docs/serial-link.md), one region of a stream or every region of a region package file
// (odx_RegionFile.h). The unit prepares a region, may restart meanwhile, and is waited for:
// the waits go through the cancellation test's Wait and block the calling thread, a
// transfer's worker; a cancellation ends a wait at once, and the upload with
// glo::Terminate_t.

#include "ODX/odx_DeviceXferIntf.h"
#include "WIN/win_Duration.h"

#include <cstdint>
#include <string>

namespace bin
{
class istream;
}
namespace thr
{
class CancelRequested_t;
}

namespace odx
{
class UsbGps_t;

// The response time-out of a region upload's links.
inline constexpr win::Duration_t gcRegionLinkTimeout = win::Duration_t::FromSeconds(6.0);

// Uploads the size bytes that follow in the stream into the region: the start packet, a wait
// for the unit (up to 5 tries, 6 s apart), its region status, then the data (phase 13) and
// the region-complete packet. When waiting for the status fails in the USB transport
// (iou::Exception_t) the unit is taken to have restarted: after 10 s the data goes at once
// over a new link. A failed data transfer, a cancellation included, is odx::Exception_t with
// the failure's file and line; failures before it (opening a link, the start, a refused
// region: iol::Abort_t) pass unchanged, after the region-complete packet where one is due.
// A link that is no USB link is a programming error.
void TransferRegion(bin::istream& in, std::uint16_t region, std::uint32_t size,
                    XferProgress_t& progress, UsbGps_t& device, std::uint32_t unitId,
                    thr::CancelRequested_t& cancel);

// Whether the unit answers with that unit id; false for another id or any failure.
bool isDeviceAvailable(UsbGps_t& device, std::uint32_t unitId);

// Uploads every region of the package with TransferRegion, region 0 passed over, waiting
// after each for the unit (up to 5 tries, 3 s before each) and for the record's delay (phase
// 17), then phase 16. The whole file is checked before anything is sent: a wrong signature is
// odx::Exception_t "The update file is corrupted.", any other damage (an unreadable header,
// version or record, a size beyond the bytes present, a delay beyond gcMaxRegionDelay)
// odx::BadRegionFile_t, an exception without reason.
void TransferRegionPackageFile(const std::wstring& path, UsbGps_t& device, XferProgress_t& progress,
                               std::uint32_t unitId, thr::CancelRequested_t& cancel);
} // namespace odx
