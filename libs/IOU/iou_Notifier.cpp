/*
 * Carries each USB change from the source's thread to the run loop of the thread that made the
 * notifier. The handler only posts a task; the task, run by that loop, picks the attach or detach
 * callback. Handler and tasks share ownership of the state, so a task that runs after the notifier
 * is gone still has a flag to read and tells nothing.
 */
#include "IOU/iou_Notifier.h"

#include "IOU/iou_HotplugSource.h"
#include "IOU/linux/iou_LibUsbHotplug.h"
#include "THR/thr_RunLoop.h"

namespace iou
{
namespace
{
struct Target_t
{
    Notifier_t::Callback_t callback = nullptr;
    void* user = nullptr;
};
} // namespace

// Shared with the changes on their way: they find the notifier gone.
struct Notifier_t::State_t
{
    // Taken while the notifier is constructed, so the constructing thread decides where callbacks
    // run.
    std::shared_ptr<thr::RunLoop_t> loop = thr::RunLoop_t::Current();
    // The creating thread's alone.
    bool alive = true;
    Target_t attach;
    Target_t detach;

    void Deliver(HotplugSourceIntf_t::Change_t change, const std::wstring& devicePath) const
    {
        if (!alive)
            return;
        const Target_t& target =
            change == HotplugSourceIntf_t::Change_t::Attached ? attach : detach;
        if (target.callback != nullptr)
            target.callback(devicePath, target.user);
    }
};

Notifier_t::Notifier_t(std::uint16_t vendorId)
    : Notifier_t(vendorId, std::make_unique<LibUsbHotplug_t>())
{
}

Notifier_t::Notifier_t(std::uint16_t vendorId, std::unique_ptr<HotplugSourceIntf_t> source)
    : mState(std::make_shared<State_t>()), mSource(std::move(source))
{
    if (vendorId == 0)
        return;
    mSource->Start(
        vendorId, [state = mState](HotplugSourceIntf_t::Change_t change, const std::wstring& path)
        { state->loop->PostTask([state, change, path] { state->Deliver(change, path); }); });
}

Notifier_t::~Notifier_t()
{
    // Stopped first, so no further task is posted; those already queued find the flag cleared.
    mSource->Stop();
    mState->alive = false;
}

void Notifier_t::SetAttachCallback(Callback_t callback, void* user)
{
    mState->attach = {callback, user};
}

void Notifier_t::SetDetachCallback(Callback_t callback, void* user)
{
    mState->detach = {callback, user};
}
} // namespace iou
