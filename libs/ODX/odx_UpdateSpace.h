#pragma once
// Whether a device has room for map or update data, and which region or file such data
// occupies: a memory region of a serial-protocol unit on USB, or a file of a described
// mass-storage volume. The texts of the failures come from the table "ODX_mac".

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

namespace odx
{
class Device_t;
class OrveltMassStorage_t;
class UsbGps_t;

// The region used for update data that no region of the unit's inventory names.
inline constexpr std::uint8_t gcDefaultUpdateRegion = 49;

// True when the region has at least the bytes free. odx::Exception_t when the unit cannot
// answer the question, or answers no size; the link's and the protocol's failures pass.
bool SufficientSpaceOnUsbDevice(std::uint64_t size, std::uint8_t region, UsbGps_t& device);
// The same for data meant for the part number (the default target when none is given): on a
// unit, in its update region; on a described volume, in its update file (the free space of
// that file's volume plus the file's own size). odx::Exception_t for any other kind of device.
bool SufficientSpaceOnDevice(std::uint64_t size, Device_t& device,
                             glo::Optional_t<std::wstring> partNumber);
// The same for the size of the file at the path.
bool SufficientSpaceOnDevice(const std::wstring& path, Device_t& device,
                             glo::Optional_t<std::wstring> partNumber);

// The region of the first entry of the unit's product inventory whose part number (its
// first text) is exactly the one given; gcDefaultUpdateRegion without a part number, which
// asks the unit nothing, or without such an entry.
std::uint8_t RegionForUpdate(const glo::Optional_t<std::wstring>& partNumber, UsbGps_t& device);
// The absolute path of the update file: the preinstalled-maps location without a part
// number, else the description's update file of the part number with that location's folder
// and name as its defaults. odx::Exception_t when the device has no preinstalled-maps
// location.
std::wstring FileForUpdate(const glo::Optional_t<std::wstring>& partNumber,
                           const OrveltMassStorage_t& device);
} // namespace odx
