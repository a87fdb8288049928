#pragma once
// The bulk pipes of a claimed interface, on libusb-1.0. The handle and the claim belong to
// the caller and must outlive the pipe.

#include "MTP/mtp_UsbPipe.h"

#include <cstdint>

struct libusb_device_handle;

namespace mtp
{
class LibUsbPipe_t : public UsbPipe_t
{
public:
    // The interface number and the endpoint addresses as the interface descriptor gives them
    // (bulk-in with bit 7 set).
    LibUsbPipe_t(libusb_device_handle* handle, int interface, std::uint8_t inEndpoint,
                 std::uint8_t outEndpoint);

    std::uint16_t MaxPacketSize(Endpoint_t endpoint) const override;
    UsbStatus_t Read(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& received,
                     unsigned timeoutMs) override;
    UsbStatus_t Write(const std::uint8_t* data, std::uint32_t size, unsigned timeoutMs) override;
    // Asks the device for the endpoint's halt bit; a pipe whose last transfer ended in a halt
    // counts as stalled too.
    bool IsStalled(Endpoint_t endpoint) override;
    void ClearStall(Endpoint_t endpoint) override;
    UsbStatus_t Cancel(std::uint32_t transactionId) override;
    UsbStatus_t DeviceStatus(std::uint16_t& code) override;

private:
    std::uint8_t Address(Endpoint_t endpoint) const;
    UsbStatus_t Transfer(Endpoint_t endpoint, std::uint8_t* data, std::uint32_t size,
                         std::uint32_t& transferred, unsigned timeoutMs);

    libusb_device_handle* mHandle;
    std::uint16_t mInterface;
    std::uint8_t mInEndpoint;
    std::uint8_t mOutEndpoint;
    std::uint16_t mInMaxPacketSize;
    std::uint16_t mOutMaxPacketSize;
    bool mHalted[2] = {false, false};
};
} // namespace mtp
