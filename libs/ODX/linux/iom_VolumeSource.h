#pragma once
// Where the volume queries learn which volumes are mounted: the kernel's mount table and udev,
// or a replacement in tests.

#include <memory>
#include <string>
#include <vector>

namespace iom
{
struct Volume_t
{
    // The mount path, ending in "/".
    std::wstring path;
    // The file-system label, else the last component of the mount path.
    std::wstring name;
    // A removable disk or a memory card.
    bool removable = false;
    // The sysfs path of the USB device the disk sits on; empty when it is on none. Two
    // volumes of one device share it.
    std::string usbLocation;
};

class VolumeSource_t
{
public:
    virtual ~VolumeSource_t() = default;
    // The mounted volumes in mount-table order.
    virtual std::vector<Volume_t> Volumes() const = 0;
};

// The mount table and udev, unless replaced.
const VolumeSource_t& VolumeSource();
// Replaces the source process-wide (null restores the system's) and returns the one it
// replaces. Main thread only.
std::shared_ptr<const VolumeSource_t> SetVolumeSource(std::shared_ptr<const VolumeSource_t> source);

// The mount point as a volume path, ending in "/"; empty when it is not UTF-8.
std::wstring VolumePathOf(const std::string& mountPoint);
// A udev property value with its "\xHH" escapes decoded.
std::string DecodeUdevValue(const std::string& value);
} // namespace iom
