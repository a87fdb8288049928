#include "WIN/linux/win_FreedSpace.h"

#include "WIN/win_Descriptor.h"

#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win::detail
{
namespace
{
constexpr std::size_t gcExtentsPerCall = 128;
// Room for the longest line of the kernel's tables read here: two paths of PATH_MAX bytes,
// each byte escaped in four at most, and the rest of the line.
constexpr std::size_t gcLongestLine = 64 * 1024;
// The stack of the child that asks for the lease, which makes two system calls.
constexpr std::size_t gcAskStack = 16 * 1024;

// The file as the kernel's tables name it: the device numbers of its file system (those of
// the superblock, which on btrfs differ from what stat reports) and its inode.
struct TableName_t
{
    unsigned major;
    unsigned minor;
    std::uint64_t inode;
};

bool SameFile(const struct statx& one, const struct statx& other)
{
    return one.stx_dev_major == other.stx_dev_major && one.stx_dev_minor == other.stx_dev_minor &&
           one.stx_ino == other.stx_ino;
}

// Calls the test with each line of the kernel's table until it answers true. True when it
// did, false when it never did, nothing when the table cannot be read whole (missing, or a
// line longer than any it writes).
std::optional<bool> AnyLine(const char* table, const std::function<bool(std::string_view)>& test)
{
    const Descriptor_t file(::open(table, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return std::nullopt;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(gcLongestLine);
    std::size_t held = 0;
    for (;;)
    {
        const ssize_t count = ::read(file.Get(), buffer.get() + held, gcLongestLine - held);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        held += static_cast<std::size_t>(count);
        const std::string_view text(buffer.get(), held);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string_view::npos;
             start = end + 1, end = text.find('\n', start))
            if (test(text.substr(start, end - start)))
                return true;
        if (count == 0)
            return start < held && test(text.substr(start));
        if (start == 0 && held == gcLongestLine)
            return std::nullopt;
        std::memmove(buffer.get(), buffer.get() + start, held - start);
        held -= start;
    }
}

// The next field of a table's line, separated by one space.
std::string_view NextField(std::string_view& line)
{
    const std::size_t space = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, space);
    line.remove_prefix(std::min(space + 1, line.size()));
    return field;
}

template <class Number> bool ParsedAs(std::string_view text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// A path of the mount table, whose space, tab, line break and backslash are written as
// octal escapes.
std::string Unescaped(std::string_view field)
{
    std::string path;
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        const auto octal = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3))
        {
            path += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        }
        else
            path += field[i];
    }
    return path;
}

// How the lock table names the file seen; nothing when a mount binds it anywhere in this
// thread's mount namespace (the file itself a mount point, or mounted on another file), or
// when that cannot be told: the mount table, or the point of a mount of part of the file's
// file system, cannot be read. A bound file keeps its blocks after its name is
// removed: the mount holds it, as O_PATH does, without counting as open.
std::optional<TableName_t> UnboundFile(const struct statx& seen)
{
    struct Mount_t
    {
        unsigned major;
        unsigned minor;
        std::string point;
    };
    // Mounts of some part of a file system rather than its root: only those can bind a file.
    std::vector<Mount_t> parts;
    std::optional<TableName_t> name;
    const bool mountKnown = (seen.stx_mask & STATX_MNT_ID) != 0;
    bool unreadable = false;
    const std::optional<bool> read =
        AnyLine("/proc/thread-self/mountinfo",
                [&](std::string_view line)
                {
                    std::uint64_t id = 0;
                    Mount_t mount{};
                    const std::string_view idField = NextField(line);
                    NextField(line);
                    const std::string_view device = NextField(line);
                    const std::string_view root = NextField(line);
                    const std::string_view point = NextField(line);
                    const std::size_t colon = device.find(':');
                    if (!ParsedAs(idField, id) || colon == std::string_view::npos ||
                        !ParsedAs(device.substr(0, colon), mount.major) ||
                        !ParsedAs(device.substr(colon + 1), mount.minor) || point.empty())
                    {
                        unreadable = true;
                        return true;
                    }
                    if (mountKnown && id == seen.stx_mnt_id)
                        name = TableName_t{mount.major, mount.minor, seen.stx_ino};
                    if (root != "/")
                    {
                        mount.point = Unescaped(point);
                        parts.push_back(std::move(mount));
                    }
                    return false;
                });
    if (!read || unreadable)
        return std::nullopt;
    if (!name)
        name = TableName_t{seen.stx_dev_major, seen.stx_dev_minor, seen.stx_ino};
    // A mount of this file system whose point cannot be looked at may be the file's.
    for (const Mount_t& mount : parts)
    {
        struct statx point = {};
        if (mount.major == name->major && mount.minor == name->minor &&
            (::statx(AT_FDCWD, mount.point.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                     STATX_TYPE | STATX_INO, &point) != 0 ||
             (S_ISREG(point.stx_mode) && SameFile(point, seen))))
            return std::nullopt;
    }
    return name;
}

// Whether the lock table names the file: a lease, delegation or lock of any process, each of
// which holds it open. Asked before the file is opened here, since any open, ours too,
// breaks another's lease or delegation. A table that cannot be read names nothing: the
// lease asked later still tells whether the file is held.
bool Locked(const TableName_t& name)
{
    std::array<char, 64> token{};
    const int length = std::snprintf(token.data(), token.size(), " %02x:%02x:%llu ", name.major,
                                     name.minor, static_cast<unsigned long long>(name.inode));
    const std::string_view wanted(token.data(), static_cast<std::size_t>(length));
    return AnyLine("/proc/locks", [&](std::string_view line)
                   { return line.find(wanted) != std::string_view::npos; })
        .value_or(false);
}

struct LeaseQuestion_t
{
    int file;
    bool granted;
};

// The child's part: a write lease taken and given up at once. It shares the caller's memory
// and descriptors and makes system calls only, with every signal blocked, so that what a
// lease's break sends it stays pending and goes with it. Returning ends the child (clone
// makes the exit call), without a call that never returns on a stack the caller's
// instrumentation does not know.
int AskForLease(void* data)
{
    auto* question = static_cast<LeaseQuestion_t*>(data);
    if (::fcntl(question->file, F_SETLEASE, F_WRLCK) == 0 &&
        ::fcntl(question->file, F_SETLEASE, F_UNLCK) == 0)
        question->granted = true;
    return 0;
}

// Whether a descriptor other than this one, in any process, has the file open (a mapping
// counts as its descriptor). A write lease is granted only when none has. The lease is taken
// by a short-lived child, which the system makes the lease's owner: when another process
// opens the file while the lease stands, the signal of its break goes to the child, never to
// this process, whose signal handling stays as it is. A lease refused for any other reason
// (not the owner, leases off, a file system without them), or a child that cannot be made,
// answers yes as well.
bool HeldElsewhere(int file)
{
    LeaseQuestion_t question{file, false};
    alignas(16) std::array<unsigned char, gcAskStack> stack;
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    if (::pthread_sigmask(SIG_SETMASK, &all, &before) != 0)
        return true;
    // The caller waits until the child is gone (CLONE_VFORK); with no exit signal, no
    // SIGCHLD reaches the process and no other wait takes the child.
    const pid_t child = ::clone(AskForLease, stack.data() + stack.size(),
                                CLONE_VM | CLONE_VFORK | CLONE_FILES, &question);
    if (child > 0)
        while (::waitpid(child, nullptr, __WALL) < 0 && errno == EINTR)
        {
        }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return child <= 0 || !question.granted;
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
    // Looked at before it is opened: no device node or pipe is opened for this, and no open
    // of a file that is bound elsewhere or locked by another breaks that one's lease.
    constexpr unsigned wanted = STATX_TYPE | STATX_NLINK | STATX_INO | STATX_BLOCKS;
    struct statx seen = {};
    if (::statx(folder, name.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, wanted | STATX_MNT_ID,
                &seen) != 0 ||
        (seen.stx_mask & wanted) != wanted || !S_ISREG(seen.stx_mode) || seen.stx_nlink != 1 ||
        seen.stx_blocks == 0)
        return 0;
    const std::optional<TableName_t> tableName = UnboundFile(seen);
    if (!tableName || Locked(*tableName))
        return 0;
    // Read-only, as a write lease needs; never waits for the lease of another holder.
    const Descriptor_t file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct statx opened = {};
    if (file.Get() < 0 || ::statx(file.Get(), "", AT_EMPTY_PATH, wanted, &opened) != 0 ||
        (opened.stx_mask & wanted) != wanted || !SameFile(opened, seen) ||
        !S_ISREG(opened.stx_mode) || opened.stx_nlink != 1 || opened.stx_blocks == 0)
        return 0;
    // stx_blocks counts blocks of 512 bytes whatever the file system's block size.
    const std::uint64_t blocks = opened.stx_blocks * 512;
    // On an overlay, removing a file of a lower layer only hides it.
    struct statfs volume = {};
    if (::fstatfs(file.Get(), &volume) != 0 ||
        static_cast<unsigned long>(volume.f_type) == OVERLAYFS_SUPER_MAGIC)
        return 0;
    const std::optional<std::uint64_t> mapped = UnsharedBytes(file.Get(), blocks);
    const std::uint64_t own = mapped                                                   ? *mapped
                              : NeverShares(static_cast<unsigned long>(volume.f_type)) ? blocks
                                                                                       : 0;
    // Last, and only when something would count: the lease stands for as short a time as
    // can be.
    return own == 0 || HeldElsewhere(file.Get()) ? 0 : own;
}
} // namespace win::detail
