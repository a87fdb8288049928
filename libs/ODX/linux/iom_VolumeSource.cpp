#include "ODX/linux/iom_VolumeSource.h"
#include "GLO/glo_String.h"
#include "ODX/linux/iom_MountInfo.h"
#include "WIN/win_Encoding.h"

#include <libudev.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <set>

namespace iom
{
namespace
{
const char* const gcMountInfoPath = "/proc/self/mountinfo";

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

class SystemVolumeSource_t : public VolumeSource_t
{
public:
    std::vector<Volume_t> Volumes() const override
    {
        std::vector<Volume_t> volumes;
        const std::unique_ptr<udev, UdevDelete_t> handle(udev_new());
        std::ifstream table(gcMountInfoPath);
        std::set<std::string> seen;
        std::string line;
        while (std::getline(table, line))
        {
            const std::optional<MountEntry_t> entry = ParseMountInfoLine(line);
            if (!entry || !IsVolumeMount(*entry) || !seen.insert(entry->mountPoint).second)
                continue;
            volumes.push_back(VolumeOf(handle.get(), *entry));
        }
        return volumes;
    }

private:
    static Volume_t VolumeOf(udev* handle, const MountEntry_t& entry)
    {
        Volume_t volume;
        volume.path = glo::wstring(entry.mountPoint, win::gcEncodingUtf8);
        if (volume.path.empty() || volume.path.back() != L'/')
            volume.path += L'/';
        const std::unique_ptr<udev_device, UdevDelete_t> device(
            handle ? udev_device_new_from_devnum(handle, 'b', makedev(entry.major, entry.minor))
                   : nullptr);
        const std::string label = DecodeUdevValue(Property(device.get(), "ID_FS_LABEL_ENC"));
        volume.name = label.empty() ? LastComponent(entry.mountPoint)
                                    : glo::wstring(label, win::gcEncodingUtf8);
        if (!device)
            return volume;
        // A partition's flags are its disk's; the parents are owned by the device.
        udev_device* disk = device.get();
        const char* type = udev_device_get_devtype(disk);
        if (type && std::string(type) == "partition")
            disk = udev_device_get_parent_with_subsystem_devtype(disk, "block", "disk");
        if (!disk)
            return volume;
        const char* removable = udev_device_get_sysattr_value(disk, "removable");
        const bool card = udev_device_get_parent_with_subsystem_devtype(disk, "mmc", nullptr) ||
                          Property(disk, "ID_DRIVE_FLASH_SD") == "1" ||
                          Property(disk, "ID_DRIVE_MEDIA_FLASH_SD") == "1";
        volume.removable = (removable && std::string(removable) == "1") || card;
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
