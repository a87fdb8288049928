#pragma once
// The attached USB units of the maker's serial-protocol family.

#include <cstdint>
#include <string>
#include <vector>

namespace iou
{
// The product id of the serial-protocol units.
inline constexpr std::uint16_t gcSerialProtocolProduct = 3;

// The paths ("usb:<bus>-<port>...", as the hotplug watch names them) of the attached devices of
// the vendor id with product gcSerialProtocolProduct. Vendor id 0 (none configured) finds
// nothing and touches no USB. A USB system that cannot be reached throws iou::Exception_t.
std::vector<std::wstring> FindAllOrveltDevices(std::uint16_t vendorId);
} // namespace iou
