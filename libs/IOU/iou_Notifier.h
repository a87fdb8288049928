#pragma once
// Arrival and removal of the maker's USB devices, told to callbacks on the run loop of the
// thread that made the notifier (the main thread's loop is driven from Qt in the program).

#include <cstdint>
#include <memory>
#include <string>

namespace iou
{
class HotplugSourceIntf_t;

class Notifier_t
{
public:
    using Callback_t = void (*)(const std::wstring& devicePath, void* user);

    // Watches the devices of the vendor id through libusb hotplug. Vendor id 0 (none
    // configured): nothing is watched and no callback ever runs. Throws iou::Exception_t
    // when the USB bus cannot be watched.
    explicit Notifier_t(std::uint16_t vendorId);
    // The same through the given source.
    Notifier_t(std::uint16_t vendorId, std::unique_ptr<HotplugSourceIntf_t> source);
    // Stops the source; changes not yet delivered are dropped. On the creating thread.
    ~Notifier_t();
    Notifier_t(const Notifier_t&) = delete;
    Notifier_t& operator=(const Notifier_t&) = delete;

    // A null callback tells nothing. On the creating thread; a change that is already on its
    // way reaches the callback set when it is delivered.
    void SetAttachCallback(Callback_t callback, void* user);
    void SetDetachCallback(Callback_t callback, void* user);

private:
    struct State_t;

    std::shared_ptr<State_t> mState;
    std::unique_ptr<HotplugSourceIntf_t> mSource;
};
} // namespace iou
