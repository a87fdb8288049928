#pragma once
// The name of a USB device by where it is plugged in: "usb:<bus>-<port>.<port>...".

#include <string>

struct libusb_device;

namespace iou
{
std::wstring UsbDevicePath(libusb_device* device);
} // namespace iou
