#pragma once
// USB arrivals and removals from libusb-1.0 hotplug, reported from an event thread of its own.

#include "IOU/iou_HotplugSource.h"

#include <atomic>
#include <thread>

struct libusb_context;

namespace iou
{
class LibUsbHotplug_t : public HotplugSourceIntf_t
{
public:
    LibUsbHotplug_t() = default;
    ~LibUsbHotplug_t() override;
    LibUsbHotplug_t(const LibUsbHotplug_t&) = delete;
    LibUsbHotplug_t& operator=(const LibUsbHotplug_t&) = delete;

    // Once. Throws iou::Exception_t when libusb cannot start or has no hotplug here.
    void Start(std::uint16_t vendorId, Handler_t handler) override;
    void Stop() noexcept override;

    // Hands one change to the handler (from libusb's callback, which reports what it throws).
    void Tell(Change_t change, const std::wstring& devicePath) const
    {
        mHandler(change, devicePath);
    }

private:
    void HandleEvents() noexcept;

    Handler_t mHandler;
    libusb_context* mContext = nullptr;
    int mCallback = 0;
    std::atomic<bool> mStopping = false;
    std::thread mThread;
};
} // namespace iou
