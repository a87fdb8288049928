#pragma once
// Tells the main thread when the mount table changes (a volume mounted or unmounted). A small
// thread waits on the table; a burst of changes gives one call.

#include <functional>
#include <memory>
#include <thread>

namespace iom
{
class VolumeNotifier_t
{
public:
    // The callback runs on the main run loop, never after this object is gone (both on the
    // main thread).
    explicit VolumeNotifier_t(std::function<void()> callback);
    ~VolumeNotifier_t();
    VolumeNotifier_t(const VolumeNotifier_t&) = delete;
    VolumeNotifier_t& operator=(const VolumeNotifier_t&) = delete;

private:
    struct State_t;
    void Watch();

    std::shared_ptr<State_t> mState;
    int mStop[2] = {-1, -1};
    std::thread mThread;
};
} // namespace iom
