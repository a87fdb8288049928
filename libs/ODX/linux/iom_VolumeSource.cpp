#include "ODX/linux/iom_VolumeSource.h"
#include "GLO/glo_String.h"
#include "ODX/linux/iom_MountInfo.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

#include <libudev.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>

namespace iom
{
namespace
{
const char* const gcVolumeSourceMountInfoPath = "/proc/self/mountinfo";

struct UdevDelete_t
{
    void operator()(udev* handle) const { udev_unref(handle); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Property(udev_device* device, const char* key)
{
    const char* value = device ? udev_device_get_property_value(device, key) : nullptr;
    return value ? value : "";
}

std::wstring LastComponent(const std::string& mountPoint)
{
    std::string path = mountPoint;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return glo::wstring(path.substr(path.find_last_of('/') + 1), win::gcEncodingUtf8);
}

using Device_t = std::unique_ptr<udev_device, UdevDelete_t>;

// The block device of a mount: its own number, or for a FUSE mount (major 0) the number of
// the device its source names. None when the source is no block device.
Device_t BlockDevice(udev* handle, const MountEntry_t& entry)
{
    dev_t number = makedev(entry.major, entry.minor);
    if (entry.major == 0)
    {
        struct stat status = {};
        if (::stat(entry.source.c_str(), &status) != 0 || !S_ISBLK(status.st_mode))
            return nullptr;
        number = status.st_rdev;
    }
    return Device_t(handle ? udev_device_new_from_devnum(handle, 'b', number) : nullptr);
}

// The disk of a partition, or the device itself; owned by the device.
udev_device* DiskOf(udev_device* device)
{
    const char* type = device ? udev_device_get_devtype(device) : nullptr;
    if (type && std::string(type) == "partition")
        return udev_device_get_parent_with_subsystem_devtype(device, "block", "disk");
    return device;
}

std::string SysAttribute(udev_device* device, const char* name)
{
    const char* value = device ? udev_device_get_sysattr_value(device, name) : nullptr;
    return value ? value : "";
}

struct Mount_t
{
    MountEntry_t entry;
    Device_t device;
    // The sysfs path of the disk; empty when udev does not know the device.
    std::string disk;
};

class SystemVolumeSource_t : public VolumeSource_t
{
public:
    std::vector<Volume_t> Volumes() const override
    {
        const std::unique_ptr<udev, UdevDelete_t> handle(udev_new());
        std::vector<Mount_t> mounts;
        // Every mount point of each disk, bind and sub-volume mounts included.
        std::map<std::string, std::vector<std::string>> diskMounts;
        std::ifstream table(gcVolumeSourceMountInfoPath);
        for (std::string line; std::getline(table, line);)
        {
            std::optional<MountEntry_t> entry = ParseMountInfoLine(line);
            if (!entry || !entry->source.starts_with("/dev/"))
                continue;
            Device_t device = BlockDevice(handle.get(), *entry);
            udev_device* disk = DiskOf(device.get());
            const char* syspath = disk ? udev_device_get_syspath(disk) : nullptr;
            const std::string diskPath = syspath ? syspath : "";
            if (!diskPath.empty())
                diskMounts[diskPath].push_back(entry->mountPoint);
            if (IsVolumeMount(*entry))
                mounts.push_back({std::move(*entry), std::move(device), diskPath});
        }
        std::vector<Volume_t> volumes;
        std::set<std::string> seen;
        for (const Mount_t& mount : mounts)
        {
            if (!seen.insert(mount.entry.mountPoint).second)
                continue;
            const std::wstring path = VolumePathOf(mount.entry.mountPoint);
            if (path.empty())
            {
                win::Log(L"A volume whose mount point is not UTF-8 is left out (" +
                         glo::wstring(mount.entry.source, win::gcEncodingUtf8) + L")");
                continue;
            }
            volumes.push_back(VolumeOf(mount, path, diskMounts[mount.disk]));
        }
        return volumes;
    }

private:
    static Volume_t VolumeOf(const Mount_t& mount, const std::wstring& path,
                             const std::vector<std::string>& diskMountPoints)
    {
        Volume_t volume;
        volume.path = path;
        // A label that is not UTF-8 gives no name.
        const std::string label = DecodeUdevValue(Property(mount.device.get(), "ID_FS_LABEL_ENC"));
        const std::wstring name = glo::wstring(label, win::gcEncodingUtf8);
        volume.name = name.empty() ? LastComponent(mount.entry.mountPoint) : name;
        // A partition's flags are its disk's; the parents are owned by the device.
        udev_device* disk = DiskOf(mount.device.get());
        if (!disk)
            return volume;
        // Card readers on USB that udev marks as such count as removable.
        const bool removable = SysAttribute(disk, "removable") == "1" ||
                               Property(disk, "ID_DRIVE_FLASH_SD") == "1" ||
                               Property(disk, "ID_DRIVE_MEDIA_FLASH_SD") == "1";
        const std::string mmcType = SysAttribute(
            udev_device_get_parent_with_subsystem_devtype(disk, "mmc", nullptr), "type");
        volume.removable = IsDeviceDisk(removable, mmcType, diskMountPoints);
        if (udev_device* usb =
                udev_device_get_parent_with_subsystem_devtype(disk, "usb", "usb_device"))
            volume.usbLocation = udev_device_get_syspath(usb);
        return volume;
    }
};

std::shared_ptr<const VolumeSource_t>& Installed()
{
    static std::shared_ptr<const VolumeSource_t> source;
    return source;
}
} // namespace

const VolumeSource_t& VolumeSource()
{
    static const SystemVolumeSource_t system;
    const std::shared_ptr<const VolumeSource_t>& installed = Installed();
    if (installed)
        return *installed;
    return system;
}

std::shared_ptr<const VolumeSource_t> SetVolumeSource(std::shared_ptr<const VolumeSource_t> source)
{
    std::shared_ptr<const VolumeSource_t> old = std::move(Installed());
    Installed() = std::move(source);
    return old;
}

std::wstring VolumePathOf(const std::string& mountPoint)
{
    std::wstring path = glo::wstring(mountPoint, win::gcEncodingUtf8);
    if (path.empty() || path.find(L'\0') != std::wstring::npos)
        return {};
    if (path.back() != L'/')
        path += L'/';
    return path;
}

std::string DecodeUdevValue(const std::string& value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && i + 3 < value.size() && value[i + 1] == 'x' &&
            HexDigit(value[i + 2]) >= 0 && HexDigit(value[i + 3]) >= 0)
        {
            text += static_cast<char>(HexDigit(value[i + 2]) * 16 + HexDigit(value[i + 3]));
            i += 3;
        }
        else
            text += value[i];
    }
    return text;
}
} // namespace iom
