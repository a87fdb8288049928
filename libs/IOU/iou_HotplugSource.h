#pragma once
// Where USB arrivals and removals come from: libusb hotplug in the program
// (iou::LibUsbHotplug_t), a scripted source in tests.

#include <cstdint>
#include <functional>
#include <string>

namespace iou
{
class HotplugSourceIntf_t
{
public:
    enum class Change_t
    {
        Attached,
        Detached
    };
    // Called on a thread of the source's own with the device path ("usb:<bus>-<ports>").
    using Handler_t = std::function<void(Change_t change, const std::wstring& devicePath)>;

    virtual ~HotplugSourceIntf_t() = default;

    // Starts reporting the devices of the vendor id that come and go (not those present).
    // Throws iou::Exception_t when it cannot watch the bus.
    virtual void Start(std::uint16_t vendorId, Handler_t handler) = 0;
    // No call of the handler runs or starts after it returns; nothing when not started.
    virtual void Stop() noexcept = 0;
};
} // namespace iou
