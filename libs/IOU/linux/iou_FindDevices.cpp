/*
 * Lists the attached devices that match both the vendor id and the serial-protocol product id,
 * using a libusb context that is opened and closed within the call. Only path text leaves the
 * function, so no result depends on that context.
 */
#include "IOU/iou_FindDevices.h"

#include "IOU/iou_Exception.h"
#include "IOU/linux/iou_LibUsbError.h"
#include "IOU/linux/iou_UsbDevicePath.h"

#include <libusb.h>

namespace iou
{
std::vector<std::wstring> FindAllOrveltDevices(std::uint16_t vendorId)
{
    std::vector<std::wstring> paths;
    if (vendorId == 0)
        return paths;
    libusb_context* context = nullptr;
    if (const int status = libusb_init(&context); status != LIBUSB_SUCCESS)
        throw Exception_t(__FILE__, __LINE__,
                          L"USB devices cannot be listed: " + LibUsbErrorText(status));
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    for (ssize_t i = 0; i < count; ++i)
    {
        libusb_device_descriptor descriptor{};
        // A device whose descriptor cannot be read is passed over and does not fail the listing.
        if (libusb_get_device_descriptor(list[i], &descriptor) == LIBUSB_SUCCESS &&
            descriptor.idVendor == vendorId && descriptor.idProduct == gcSerialProtocolProduct)
            paths.push_back(UsbDevicePath(list[i]));
    }
    // A negative count is an error code and comes without a list. The 1 also drops the list's
    // reference to each device.
    if (count >= 0)
        libusb_free_device_list(list, 1);
    libusb_exit(context);
    if (count < 0)
        throw Exception_t(__FILE__, __LINE__,
                          L"USB devices cannot be listed: " +
                              LibUsbErrorText(static_cast<int>(count)));
    return paths;
}
} // namespace iou
