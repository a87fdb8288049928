#include "IOU/linux/iou_LibUsbHotplug.h"
#include "IOU/iou_Exception.h"

#include <gtest/gtest.h>

namespace
{
// The event thread is waiting in libusb when Stop comes: it must be woken and joined.
TEST(LibUsbHotplug, StopEndsTheEventThread)
{
    iou::LibUsbHotplug_t source;
    try
    {
        source.Start(0x1234, [](iou::HotplugSourceIntf_t::Change_t, const std::wstring&) {});
    }
    catch (const iou::Exception_t& error)
    {
        GTEST_SKIP() << error.what();
    }
    source.Stop();
    source.Stop();
}
} // namespace
