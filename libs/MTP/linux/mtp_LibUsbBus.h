#pragma once
// The USB bus on libusb-1.0. Drives are named by bus number and port path
// ("usb:1-2.3"). A device another program holds is never detached from its driver, reset
// or claimed: opening it fails with mtp::DeviceUnavailable_t telling the user what to do.

#include "MTP/mtp_UsbBus.h"

struct libusb_context;
struct libusb_device;

namespace mtp
{
class LibUsbBus_t : public UsbBus_t
{
public:
    // Throws mtp::Exception_t when libusb cannot start.
    LibUsbBus_t();
    ~LibUsbBus_t() override;
    LibUsbBus_t(const LibUsbBus_t&) = delete;
    LibUsbBus_t& operator=(const LibUsbBus_t&) = delete;

    std::vector<Device_t> Devices() override;
    std::vector<std::wstring> InterfaceNames(const std::wstring& path) override;
    std::wstring ProductName(const std::wstring& path) override;
    std::unique_ptr<UsbConnection_t> Open(const std::wstring& path) override;

private:
    libusb_context* mContext = nullptr;
};
} // namespace mtp
