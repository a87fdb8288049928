/*
 * Watches the bus with a libusb context and an event thread of its own. The thread sits in
 * libusb's event loop, which calls OnHotplug for each change, and that reaches the handler through
 * Tell. Stop ends the thread before it deregisters the callback and closes the context, so nothing
 * is still using them. It must not be called from the handler: the thread would have to join
 * itself.
 */
#include "IOU/linux/iou_LibUsbHotplug.h"

#include "GLO/glo_ReportError.h"
#include "IOU/iou_Exception.h"
#include "IOU/linux/iou_LibUsbError.h"
#include "IOU/linux/iou_UsbDevicePath.h"

#include <libusb.h>

#include <cstdint>
#include <string>

namespace iou
{
namespace
{
// No exception may cross back into libusb.
int LIBUSB_CALL OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                          void* source)
{
    try
    {
        static_cast<LibUsbHotplug_t*>(source)->Tell(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED
                                                        ? HotplugSourceIntf_t::Change_t::Attached
                                                        : HotplugSourceIntf_t::Change_t::Detached,
                                                    iou::UsbDevicePath(device));
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return 0; // stay registered
}
} // namespace

LibUsbHotplug_t::~LibUsbHotplug_t()
{
    Stop();
}

void LibUsbHotplug_t::Start(std::uint16_t vendorId, Handler_t handler)
{
    // Stored before the event thread exists, so that thread can read it without a lock.
    mHandler = std::move(handler);
    if (const int status = libusb_init(&mContext); status != LIBUSB_SUCCESS)
    {
        mContext = nullptr;
        throw Exception_t(__FILE__, __LINE__,
                          L"USB devices cannot be watched: " + LibUsbErrorText(status));
    }
    // Stands as the result when the platform has no hotplug, so that case shares the cleanup below
    // with a failed registration.
    int status = LIBUSB_ERROR_NOT_SUPPORTED;
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0)
        status = libusb_hotplug_register_callback(
            mContext, LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
            LIBUSB_HOTPLUG_NO_FLAGS, vendorId, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            &OnHotplug, this, &mCallback);
    if (status != LIBUSB_SUCCESS)
    {
        libusb_exit(mContext);
        mContext = nullptr;
        throw Exception_t(__FILE__, __LINE__,
                          L"USB devices cannot be watched: " + LibUsbErrorText(status));
    }
    // Started last, when the context and the registration it serves are in place.
    mThread = std::thread([this] { HandleEvents(); });
}

void LibUsbHotplug_t::Stop() noexcept
{
    // Null when Start was not called or failed, or after an earlier Stop; the destructor's call
    // then does nothing.
    if (mContext == nullptr)
        return;
    mStopping = true;
    // The event thread blocks inside libusb and would not look at the flag until something woke
    // it.
    libusb_interrupt_event_handler(mContext);
    if (mThread.joinable())
        mThread.join();
    libusb_hotplug_deregister_callback(mContext, mCallback);
    libusb_exit(mContext);
    mContext = nullptr;
}

void LibUsbHotplug_t::HandleEvents() noexcept
{
    while (!mStopping)
    {
        const int status = libusb_handle_events(mContext);
        // An interrupted wait just goes round again. Another error is reported once and ends the
        // thread, but the context stays open until Stop joins and cleans up.
        if (status != LIBUSB_SUCCESS && status != LIBUSB_ERROR_INTERRUPTED && !mStopping)
        {
            glo::ReportError("USB events are no longer watched: " +
                             std::string(libusb_error_name(status)));
            return;
        }
    }
}
} // namespace iou
