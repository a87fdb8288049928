/*
 * Joins the bus number and the port numbers from the root down to the device: bus 3 with ports 1
 * and 4 gives "usb:3-1.4".
 */
#include "IOU/linux/iou_UsbDevicePath.h"

#include <libusb.h>

#include <array>
#include <cstdint>

namespace iou
{
std::wstring UsbDevicePath(libusb_device* device)
{
    std::array<std::uint8_t, 8> ports{};
    const int depth = libusb_get_port_numbers(device, ports.data(), ports.size());
    std::wstring path = L"usb:" + std::to_wstring(libusb_get_bus_number(device)) + L"-";
    // An error (negative depth) or a root hub (0) adds no ports, leaving "usb:3-".
    for (int i = 0; i < depth; ++i)
        path += (i > 0 ? L"." : L"") + std::to_wstring(ports[static_cast<std::size_t>(i)]);
    return path;
}
} // namespace iou
