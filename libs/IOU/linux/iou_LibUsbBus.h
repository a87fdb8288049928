#pragma once
// The USB bus through libusb-1.0: one context for the process, a port per opened unit.

#include "IOU/iou_UsbBus.h"

#include <mutex>

struct libusb_context;

namespace iou
{
class LibUsbBus_t : public UsbBus_t
{
public:
    LibUsbBus_t() = default;
    ~LibUsbBus_t() override;
    LibUsbBus_t(const LibUsbBus_t&) = delete;
    LibUsbBus_t& operator=(const LibUsbBus_t&) = delete;

    std::vector<std::string> FindDevices(std::uint16_t vendorId) override;
    // Claims the first interface with a bulk-in and a bulk-out endpoint. A busy interface is
    // reported, never taken from its holder.
    std::unique_ptr<UsbPort_t> Open(const std::string& path) override;

private:
    // Started on first use.
    libusb_context* Context();

    std::mutex mLock;
    libusb_context* mContext = nullptr;
};
} // namespace iou
