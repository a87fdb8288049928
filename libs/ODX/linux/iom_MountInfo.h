#pragma once
// Lines of the kernel's mount table (/proc/self/mountinfo).

#include <optional>
#include <string>
#include <string_view>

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
// Whole file systems on block devices: the mounts a volume can be.
bool IsVolumeMount(const MountEntry_t& entry);
} // namespace iom
