#pragma once
// The two bulk pipes of an opened MTP interface, as the transaction layer uses them. The
// libusb implementation lies in linux/; tests put a scripted fake in its place.

#include <cstdint>

namespace mtp
{
// The outcome of a pipe operation: 0, or one of libusb's (negative) error codes.
using UsbStatus_t = int;
constexpr UsbStatus_t gcUsbSuccess = 0;
// Also the transaction layer's own failure: the device's packets did not form the expected
// containers.
constexpr UsbStatus_t gcUsbErrorIo = -1;
// A transaction that does not fit its type.
constexpr UsbStatus_t gcUsbErrorInvalidParam = -2;
// The device is gone from the bus.
constexpr UsbStatus_t gcUsbErrorNoDevice = -4;
constexpr UsbStatus_t gcUsbErrorTimeout = -7;
// The endpoint is halted (stalled).
constexpr UsbStatus_t gcUsbErrorPipe = -9;

// Every transfer gives up after this time.
constexpr unsigned gcUsbTimeoutMs = 10000;

class UsbPipe_t
{
public:
    enum class Endpoint_t
    {
        eIn,
        eOut
    };

    virtual ~UsbPipe_t() = default;

    virtual std::uint16_t MaxPacketSize(Endpoint_t endpoint) const = 0;
    // Reads one transfer of at most size bytes from the bulk-in pipe; received is the count
    // that arrived (0 for a zero-length packet).
    virtual UsbStatus_t Read(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& received,
                             unsigned timeoutMs) = 0;
    // Writes the bytes to the bulk-out pipe as one transfer.
    virtual UsbStatus_t Write(const std::uint8_t* data, std::uint32_t size, unsigned timeoutMs) = 0;
    virtual bool IsStalled(Endpoint_t endpoint) = 0;
    // Clears the halt on the device's endpoint and the host's side of the pipe.
    virtual void ClearStall(Endpoint_t endpoint) = 0;

    // The still-image class requests on the interface: Cancel (0x64) of the transaction, and
    // Get Device Status (0x67), whose response code (such as OK or Device Busy) it gives.
    virtual UsbStatus_t Cancel(std::uint32_t transactionId) = 0;
    virtual UsbStatus_t DeviceStatus(std::uint16_t& code) = 0;
};
} // namespace mtp
