/*
 * Parses one line of the mount table into an entry and holds the rules that sort mounts and disks.
 * A line is first split at spaces and its text fields are unescaped afterwards, so that an escaped
 * space in a mount point does not divide the field. The rules work on plain values and read
 * nothing from the system.
 */
#include "ODX/linux/iom_MountInfo.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

namespace iom
{
namespace
{
// The fields are views into the line and are valid only as long as its text. Runs of spaces give
// no empty fields.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size())
    {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ParseUnsigned(std::string_view text, unsigned& value)
{
    // The whole text must be digits: "8x" stops before its end and is refused, as are an empty
    // text and a number too large for unsigned.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}
} // namespace

std::string UnescapeMountField(std::string_view field)
{
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. The output is not scanned again, so
        // "\134040" becomes the four characters "\040" and not a space.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3]))
        {
            text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                      (field[i + 3] - '0'));
            i += 3;
        }
        else
            text += field[i];
    }
    return text;
}

// id parent major:minor root mount-point options [optional fields...] - type source options
std::optional<MountEntry_t> ParseMountInfoLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 6)
        return std::nullopt;
    // Fields 0 to 5 are fixed and any number of optional ones may follow, so the "-" is searched
    // from 6. In "36 35 8:1 / /mnt rw - vfat /dev/sda1 rw" it is field 6, the type 7 and the
    // source 8. Without a "-" the index reaches the field count and the next test refuses the
    // line.
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    if (separator + 2 >= fields.size())
        return std::nullopt;
    const std::string_view device = fields[2];
    const std::size_t colon = device.find(':');
    MountEntry_t entry;
    if (colon == std::string_view::npos || !ParseUnsigned(device.substr(0, colon), entry.major) ||
        !ParseUnsigned(device.substr(colon + 1), entry.minor))
        return std::nullopt;
    entry.root = UnescapeMountField(fields[3]);
    entry.mountPoint = UnescapeMountField(fields[4]);
    entry.fsType = UnescapeMountField(fields[separator + 1]);
    entry.source = UnescapeMountField(fields[separator + 2]);
    return entry;
}

bool IsVolumeMount(const MountEntry_t& entry)
{
    // The root test drops bind mounts of a subfolder; the source test drops file systems such as
    // tmpfs and proc.
    return entry.root == "/" && entry.source.starts_with("/dev/");
}

bool IsSystemMountPoint(std::string_view mountPoint)
{
    static constexpr std::string_view exact[] = {"/", "/usr", "/var", "/home", "/efi"};
    // Only "/boot" is matched as a prefix: "/boot/efi" is a system folder, while "/home/user/card"
    // is not.
    return mountPoint.starts_with("/boot") ||
           std::find(std::begin(exact), std::end(exact), mountPoint) != std::end(exact);
}

bool IsDeviceDisk(bool removable, std::string_view mmcType,
                  const std::vector<std::string>& diskMountPoints)
{
    if (!removable && mmcType != "SD")
        return false;
    // A disk with no mounted volume passes, as none_of is true for an empty list.
    return std::none_of(diskMountPoints.begin(), diskMountPoints.end(),
                        [](const std::string& at) { return IsSystemMountPoint(at); });
}
} // namespace iom
