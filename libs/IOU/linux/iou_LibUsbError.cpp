/*
 * Widens libusb's constant name character by character, which works because it is ASCII.
 */
#include "IOU/linux/iou_LibUsbError.h"

#include <libusb.h>

namespace iou
{
std::wstring LibUsbErrorText(int status)
{
    const std::string name = libusb_error_name(status);
    return std::wstring(name.begin(), name.end());
}
} // namespace iou
