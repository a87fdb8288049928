#include "WIN/linux/win_FreedSpace.h"

#include "WIN/win_Descriptor.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <new>
#include <optional>

namespace win::detail
{
namespace
{
constexpr std::size_t gcExtentsPerCall = 128;

// Whether a descriptor other than this one, in any process, has the file open (a mapping
// counts as its descriptor). A write lease is granted only when none has; the lease is given
// up at once. A lease refused for any other reason (not the owner, leases off, a file system
// without them) answers yes as well.
bool HeldElsewhere(int file)
{
    if (::fcntl(file, F_SETLEASE, F_WRLCK) != 0)
        return true;
    ::fcntl(file, F_SETLEASE, F_UNLCK);
    return false;
}

// The bytes of the file's extents that are its own, as the file system maps them; nothing
// when it gives no map. Shared extents count nothing, nor do those whose place on the disk is
// not plain: compressed, packed with other files' tails, or of unknown location (delayed
// allocation aside, which is fresh data of this file alone).
std::optional<std::uint64_t> UnsharedBytes(int file, std::uint64_t blocks)
{
    constexpr std::uint32_t notOwn = FIEMAP_EXTENT_SHARED | FIEMAP_EXTENT_ENCODED |
                                     FIEMAP_EXTENT_DATA_TAIL | FIEMAP_EXTENT_DATA_INLINE;
    alignas(fiemap)
        std::array<unsigned char, sizeof(fiemap) + gcExtentsPerCall * sizeof(fiemap_extent)>
            buffer{};
    std::uint64_t start = 0;
    std::uint64_t own = 0;
    // Every extent holds at least one block of 512 bytes: more extents than that are no true
    // map.
    std::uint64_t extents = 0;
    for (;;)
    {
        auto* map = new (buffer.data()) fiemap;
        map->fm_start = start;
        map->fm_length = FIEMAP_MAX_OFFSET - start;
        map->fm_flags = 0;
        map->fm_mapped_extents = 0;
        map->fm_extent_count = gcExtentsPerCall;
        map->fm_reserved = 0;
        if (::ioctl(file, FS_IOC_FIEMAP, map) != 0 || map->fm_mapped_extents > gcExtentsPerCall)
            return std::nullopt;
        if (map->fm_mapped_extents == 0)
            return own;
        extents += map->fm_mapped_extents;
        if (extents > blocks / 512)
            return std::nullopt;
        for (std::uint32_t i = 0; i < map->fm_mapped_extents; ++i)
        {
            const fiemap_extent& extent = map->fm_extents[i];
            const bool unknown = (extent.fe_flags & FIEMAP_EXTENT_UNKNOWN) != 0 &&
                                 (extent.fe_flags & FIEMAP_EXTENT_DELALLOC) == 0;
            if ((extent.fe_flags & notOwn) == 0 && !unknown)
                own = std::min<std::uint64_t>(
                    own + std::min<std::uint64_t>(extent.fe_length, blocks), blocks);
            if (extent.fe_flags & FIEMAP_EXTENT_LAST)
                return own;
        }
        const fiemap_extent& last = map->fm_extents[map->fm_mapped_extents - 1];
        if (last.fe_length > FIEMAP_MAX_OFFSET - last.fe_logical ||
            last.fe_logical + last.fe_length <= start)
            return std::nullopt;
        start = last.fe_logical + last.fe_length;
    }
}

// File systems that give no extent map and keep no block of a file for another: tmpfs, and
// FAT and exFAT, where each cluster chain belongs to one directory entry.
bool NeverShares(unsigned long type)
{
    return type == TMPFS_MAGIC || type == MSDOS_SUPER_MAGIC || type == EXFAT_SUPER_MAGIC;
}
} // namespace

std::uint64_t FreedByRemovingAt(int folder, const std::string& name)
{
    // Looked at before it is opened, so that no device node or pipe is opened for this.
    struct stat status = {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
        return 0;
    // Read-only, as a write lease needs; never waits for the lease of another holder.
    const Descriptor_t file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_nlink != 1 || status.st_blocks <= 0)
        return 0;
    // st_blocks counts blocks of 512 bytes whatever the file system's block size.
    const std::uint64_t blocks = static_cast<std::uint64_t>(status.st_blocks) * 512;
    // On an overlay, removing a file of a lower layer only hides it.
    struct statfs volume = {};
    if (::fstatfs(file.Get(), &volume) != 0 ||
        static_cast<unsigned long>(volume.f_type) == OVERLAYFS_SUPER_MAGIC ||
        HeldElsewhere(file.Get()))
        return 0;
    if (const std::optional<std::uint64_t> own = UnsharedBytes(file.Get(), blocks))
        return *own;
    return NeverShares(static_cast<unsigned long>(volume.f_type)) ? blocks : 0;
}
} // namespace win::detail
