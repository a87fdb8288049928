#pragma once
// Lines of the kernel's mount table (/proc/self/mountinfo).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace iom
{
struct MountEntry_t
{
    unsigned major = 0;
    unsigned minor = 0;
    // The folder of the file system that is mounted ("/" for a whole file system).
    std::string root;
    std::string mountPoint;
    std::string fsType;
    std::string source;
};

// The octal escapes of the table ("\040" for a space) turned back into their bytes; other
// backslashes are kept.
std::string UnescapeMountField(std::string_view field);
// The entry of one line; none for a line that does not have the fields of the table.
std::optional<MountEntry_t> ParseMountInfoLine(std::string_view line);
// Whole file systems from a "/dev" source: the mounts a volume can be. The device number is
// the block device's, except for FUSE mounts (major 0), whose source names the device.
bool IsVolumeMount(const MountEntry_t& entry);

// The folders of the running system: "/", "/boot" and what begins so, "/usr", "/var",
// "/home" and "/efi".
bool IsSystemMountPoint(std::string_view mountPoint);
// The card rule: a disk is a device's when it is removable or is an SD card (an mmc disk
// whose card type is "SD"), and none of its volumes is mounted at a system folder, so that a
// computer booting from a card or an internal eMMC never lists its own disk.
bool IsDeviceDisk(bool removable, std::string_view mmcType,
                  const std::vector<std::string>& diskMountPoints);
} // namespace iom
