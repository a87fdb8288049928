/*
 * Turns the callbacks of the POI file builder and sender into calls on the AppController, run
 * later from the event loop of the controller's thread. Each callback copies its arguments into a
 * closure, queues it and returns without waiting, so the reporting side is not held up by the
 * window. Calls queued from one thread arrive in the order in which they were made, so a final
 * result comes after the progress reported before it.
 */
#include "app_OpfFileBridges.h"

#include "app_AppController.h"

#include <QMetaObject>

namespace app
{
namespace
{
// The controller's thread needs a running event loop, or the call stays queued. Qt drops calls
// still waiting when the controller is destroyed.
template <class Call_t> void Post(AppController& controller, Call_t call)
{
    // Queued even when the caller is already on the controller's thread, where the automatic
    // connection type would run the call at once, inside the callback.
    QMetaObject::invokeMethod(&controller, std::move(call), Qt::QueuedConnection);
}
} // namespace

void OpfFileBuilderBridge_t::CreateOpfSucceeded(const std::vector<std::wstring>& texts)
{
    // The closure holds the controller and not the bridge, and texts by copy, since the caller's
    // vector may be gone when the call runs.
    Post(mController, [&c = mController, texts] { c.createOpfSucceeded(texts); });
}

void OpfFileBuilderBridge_t::CreateOpfFailed(const std::wstring& message)
{
    Post(mController, [&c = mController, message] { c.createOpfFailed(message); });
}

void OpfFileBuilderBridge_t::ProgressPhaseChange(const std::wstring& phase)
{
    Post(mController, [&c = mController, phase] { c.progressPhaseChange(phase); });
}

void OpfFileBuilderBridge_t::ProgressPercentChange(int percent, const std::wstring& message)
{
    // Number and message travel in one call, so the controller gets them together.
    Post(mController,
         [&c = mController, percent, message] { c.progressPercentChange(percent, message); });
}

void OpfFileBuilderBridge_t::Cancelled()
{
    Post(mController, [&c = mController] { c.cancelled(); });
}

void OpfFileSenderBridge_t::SendOpfSucceeded()
{
    Post(mController, [&c = mController] { c.sendOpfSucceeded(); });
}

void OpfFileSenderBridge_t::SendOpfFailed(const std::wstring& message)
{
    Post(mController, [&c = mController, message] { c.sendOpfFailed(message); });
}

void OpfFileSenderBridge_t::RemoveOpfSucceeded()
{
    Post(mController, [&c = mController] { c.removeOpfSucceeded(); });
}

void OpfFileSenderBridge_t::RemoveOpfFailed(const std::wstring& message)
{
    Post(mController, [&c = mController, message] { c.removeOpfFailed(message); });
}

void OpfFileSenderBridge_t::ProgressPhaseChange(const std::wstring& phase)
{
    // Ends in the same controller method as the builder's phase change, with nothing in the call
    // to tell the two apart.
    Post(mController, [&c = mController, phase] { c.progressPhaseChange(phase); });
}

void OpfFileSenderBridge_t::ProgressPercentChange(int percent, const std::wstring& message)
{
    Post(mController,
         [&c = mController, percent, message] { c.progressPercentChange(percent, message); });
}

void OpfFileSenderBridge_t::Cancelled()
{
    Post(mController, [&c = mController] { c.cancelled(); });
}
} // namespace app
