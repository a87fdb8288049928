#pragma once
// The drive search: the USB devices of the maker's vendor id with an interface named "MTP"
// in any letter case. Errors never leave it: a device that cannot be examined is left out.

#include "MTP/mtp_UsbBus.h"

#include <cstdint>
#include <map>
#include <string>

namespace mtp
{
// Drive path → product name. Vendor id 0 means none configured: nothing is found.
std::map<std::wstring, std::wstring> GetMtpDrives(UsbBus_t& bus, std::uint16_t vendorId);
// Longer than 2 characters and "MTP" after ASCII upper-casing.
bool IsMtpInterfaceName(const std::wstring& name);
} // namespace mtp
