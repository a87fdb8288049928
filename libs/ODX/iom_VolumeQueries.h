#pragma once
// Which mounted volumes are removable, which carry the maker's description file, and which
// belong to the same USB device (a device showing its memory and its card as two volumes).
// Nothing throws: a missing volume, path or name gives empty answers.

#include "GLO/glo_Optional.h"
#include "ODX/linux/iom_VolumeSource.h"

#include <map>
#include <string>
#include <vector>

namespace iom
{
using Disk_t = Volume_t;

// Path (ending in "/") → name of every removable volume, ordered by path.
std::map<std::wstring, std::wstring> FindAllRemovableVolumes();
// In mount-table order.
std::vector<Disk_t> FindAllOrveltDevices();
glo::Optional_t<Disk_t> FindFirstOrveltDevice();
std::vector<Disk_t> FindAllRemovableMedia();
// Removable, and its description file exists (letter case ignored).
bool IsOrveltMassStorage(const Disk_t& disk);
// The mount path without its final "/".
std::wstring GetOrveltDevicePath(const Disk_t& disk);
// The path of the description file as the volume spells it; empty when it has none.
std::wstring GetOrveltDeviceXMLPath(const Disk_t& disk);
// The volume name, else the mount path without a leading "/media/<user>/" or
// "/run/media/<user>/".
std::wstring GetOrveltDeviceName(const Disk_t& disk);
// The plain removable volumes on the USB device of the described volume at the path (which
// ends in "/"), and the mirror image.
std::vector<Disk_t> FindAllMediaForDeviceAtVolume(const std::wstring& path);
std::vector<Disk_t> FindAllMStorsForMediaAtVolume(const std::wstring& path);
} // namespace iom
