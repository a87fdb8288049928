#pragma once
// The USB devices as the MTP library finds and opens them. The libusb implementation lies
// in linux/; tests put a fake in its place. A drive is named by its place on the bus,
// "usb:<bus>-<ports>", which survives the reset on close.

#include "MTP/mtp_UsbPipe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mtp
{
// An opened device with its first interface claimed.
class UsbConnection_t
{
public:
    virtual ~UsbConnection_t() = default;
    virtual std::shared_ptr<UsbPipe_t> Pipe() = 0;
    // Releases the interface, resets the device and closes it; errors are dropped.
    virtual void Close() = 0;
};

class UsbBus_t
{
public:
    struct Device_t
    {
        std::wstring path;
        std::uint16_t vendorId = 0;
    };

    virtual ~UsbBus_t() = default;

    virtual std::vector<Device_t> Devices() = 0;
    // The strings of the device's interfaces that name one, in its first language, over
    // all configurations. Throws mtp::Exception_t when the device cannot be examined.
    virtual std::vector<std::wstring> InterfaceNames(const std::wstring& path) = 0;
    // Empty when the device names no product.
    virtual std::wstring ProductName(const std::wstring& path) = 0;
    // Opens the device, claims its first interface and finds the bulk pipes, whose reported
    // halts it clears. Throws mtp::DeviceUnavailable_t when another program holds the interface or
    // access is denied, mtp::Exception_t for other failures.
    virtual std::unique_ptr<UsbConnection_t> Open(const std::wstring& path) = 0;
};
} // namespace mtp
