/*
 * Hands out the installed bus while there is one, else a libusb bus built at the first call that
 * needs it.
 */
#include "IOU/iou_UsbBus.h"

#include "IOU/linux/iou_LibUsbBus.h"

#include <atomic>

namespace iou
{
namespace
{
std::atomic<UsbBus_t*> gInstalled{nullptr};
} // namespace

UsbBus_t& UsbBus()
{
    if (UsbBus_t* bus = gInstalled.load())
        return *bus;
    static LibUsbBus_t libUsb;
    return libUsb;
}

UsbBus_t* InstallUsbBus(UsbBus_t* bus)
{
    return gInstalled.exchange(bus);
}
} // namespace iou
