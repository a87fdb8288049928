#include "TST/tst_LeftFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tst
{
namespace
{
namespace fs = std::filesystem;

// A program's folder is named so by mkdtemp.
constexpr std::string_view gcPrefix = "kelvane-tests-";
constexpr std::size_t gcSuffix = 6;
constexpr char gcLock[] = "lock";
// The lock's name while it is being taken.
constexpr char gcTaking[] = "lock.taking";
// What one start removes at most, and the deepest folder it goes into.
constexpr std::size_t gcMostNames = 100000;
constexpr std::size_t gcDeepest = 256;

bool IsProgramsFolderName(std::string_view name)
{
    if (!name.starts_with(gcPrefix) || name.size() != gcPrefix.size() + gcSuffix)
        return false;
    for (const char c : name.substr(gcPrefix.size()))
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return false;
    return true;
}

std::string Error(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// The immutable and append-only flags, which keep a name (and a folder's names) from going,
// cleared where they are set and the process may.
void ClearProtectingFlags(int fd)
{
    constexpr int gcProtecting = FS_IMMUTABLE_FL | FS_APPEND_FL;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || (flags & gcProtecting) == 0)
        return;
    flags &= ~gcProtecting;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
}

// The mount a name of the folder lies on (its device where the system tells no mount), never
// through a link; false where it cannot be looked at.
bool Look(int folder, const char* name, struct statx& status)
{
    return ::statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_EMPTY_PATH, STATX_TYPE | STATX_MNT_ID,
                   &status) == 0;
}

bool OnOneMount(const struct statx& a, const struct statx& b)
{
    if ((a.stx_mask & b.stx_mask & STATX_MNT_ID) != 0)
        return a.stx_mnt_id == b.stx_mnt_id;
    return a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

// Removes a name that is no folder, clearing the flags of a file that keep it; false, with errno
// telling why, where it stays.
bool Unlink(int folder, const char* name, unsigned mode)
{
    if (::unlinkat(folder, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EPERM || !S_ISREG(mode))
        return false;
    if (const int file = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        file >= 0)
    {
        ClearProtectingFlags(file);
        ::close(file);
    }
    return ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
}

// A folder being emptied: its listing, its name in the folder above, and whether this pass
// over its listing removed a name (whereupon it is listed again: a listing need not show every
// name that was there while names go).
struct Level_t
{
    DIR* listing;
    std::string name;
    bool removed = false;
};

// Empties the folder open at `folder`, the deepest names first, with a stack of the folders on
// the way instead of recursion; counts each name it meets against the budget. Answers why it
// stopped short, empty when the folder is empty.
std::string Empty(int folder, std::size_t& budget)
{
    struct statx top = {};
    if (!Look(folder, "", top))
        return Error("it cannot be looked at");
    ClearProtectingFlags(folder);
    std::vector<Level_t> way;
    const auto close = [&way]
    {
        for (const Level_t& level : way)
            ::closedir(level.listing);
        way.clear();
    };
    const auto path = [&way](const char* name)
    {
        std::string named;
        for (std::size_t i = 1; i < way.size(); ++i)
            named += way[i].name + "/";
        return named + name;
    };
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed);
    if (listing == nullptr)
    {
        if (listed >= 0)
            ::close(listed);
        return Error("it cannot be listed");
    }
    way.push_back({listing, std::string()});
    while (!way.empty())
    {
        Level_t& level = way.back();
        const int at = ::dirfd(level.listing);
        errno = 0;
        const dirent* entry = ::readdir(level.listing);
        if (entry == nullptr)
        {
            if (errno != 0)
            {
                const std::string why = Error(path(".") + " cannot be listed");
                close();
                return why;
            }
            if (level.removed)
            {
                level.removed = false;
                ::rewinddir(level.listing);
                continue;
            }
            const std::string name = level.name;
            ::closedir(level.listing);
            way.pop_back();
            if (way.empty())
                break;
            if (::unlinkat(::dirfd(way.back().listing), name.c_str(), AT_REMOVEDIR) != 0)
            {
                const std::string why = Error(path(name.c_str()) + " cannot be removed");
                close();
                return why;
            }
            way.back().removed = true;
            continue;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (budget == 0)
        {
            close();
            return "it holds more than the " + std::to_string(gcMostNames) +
                   " names one start removes; the next start goes on";
        }
        --budget;
        struct statx status = {};
        if (!Look(at, entry->d_name, status))
        {
            if (errno == ENOENT)
                continue;
            const std::string why = Error(path(entry->d_name) + " cannot be looked at");
            close();
            return why;
        }
        if (!S_ISDIR(status.stx_mode))
        {
            if (!Unlink(at, entry->d_name, status.stx_mode))
            {
                const std::string why = Error(path(entry->d_name) + " cannot be removed");
                close();
                return why;
            }
            level.removed = true;
            continue;
        }
        if (!OnOneMount(status, top))
        {
            close();
            return path(entry->d_name) + " holds a mount";
        }
        if (way.size() > gcDeepest)
        {
            close();
            return path(entry->d_name) + " lies deeper than " + std::to_string(gcDeepest) +
                   " folders";
        }
        constexpr int gcFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int below = ::openat(at, entry->d_name, gcFolder);
        // A folder a test closed to its owner, for whom its bits count.
        if (below < 0 && errno == EACCES && ::fchmodat(at, entry->d_name, S_IRWXU, 0) == 0)
            below = ::openat(at, entry->d_name, gcFolder);
        DIR* deeper = below < 0 ? nullptr : ::fdopendir(below);
        if (deeper == nullptr)
        {
            if (below >= 0)
                ::close(below);
            const std::string why = Error(path(entry->d_name) + " cannot be opened");
            close();
            return why;
        }
        ClearProtectingFlags(below);
        way.push_back({deeper, std::string(name)});
    }
    return std::string();
}

// Removes the folder of the name in the temporary folder where it is a program's that is gone.
void RemoveIfLeft(int temporary, const fs::path& path, std::size_t& budget)
{
    const std::string name = path.filename().string();
    struct stat named = {};
    if (::fstatat(temporary, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISDIR(named.st_mode) || named.st_uid != ::geteuid())
        return;
    const int folder =
        ::openat(temporary, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    const int lock = ::openat(folder, gcLock, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened = {};
    struct stat locked = {};
    // Held while the folder goes, so that no other start removes it meanwhile.
    if (lock >= 0 && ::fstat(folder, &opened) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino && ::fstat(lock, &locked) == 0 && S_ISREG(locked.st_mode) &&
        locked.st_uid == ::geteuid() && ::flock(lock, LOCK_EX | LOCK_NB) == 0)
    {
        std::string why = Empty(folder, budget);
        struct stat still = {};
        if (why.empty() && (::fstatat(temporary, name.c_str(), &still, AT_SYMLINK_NOFOLLOW) != 0 ||
                            still.st_dev != named.st_dev || still.st_ino != named.st_ino ||
                            ::unlinkat(temporary, name.c_str(), AT_REMOVEDIR) != 0))
            why = Error("it cannot be removed");
        if (!why.empty())
            std::fprintf(stderr,
                         "The folder %s, which a test program that is gone left, stays: %s\n",
                         path.c_str(), why.c_str());
    }
    if (lock >= 0)
        ::close(lock);
    ::close(folder);
}
} // namespace

int HoldFolderLock(const fs::path& folder)
{
    const fs::path taking = folder / gcTaking;
    const int fd =
        ::open(taking.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0 || ::rename(taking.c_str(), (folder / gcLock).c_str()))
    {
        const std::string why = Error("the lock of " + folder.string() + " cannot be taken");
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error(why);
    }
    return fd;
}

void ShareFolderLock(const fs::path& folder)
{
    // Held until the process ends. Where a start is removing the folder (its program gone), the
    // lock is not waited for.
    const int fd = ::open((folder / gcLock).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        ::close(fd);
}

void RemoveLeftFolders(const fs::path& temporary)
{
    const int folder = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // Named first, removed after: the listing is not read while its names go.
    std::vector<fs::path> left;
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (DIR* listing = listed < 0 ? nullptr : ::fdopendir(listed))
    {
        while (const dirent* entry = ::readdir(listing))
            if (IsProgramsFolderName(entry->d_name))
                left.push_back(temporary / entry->d_name);
        ::closedir(listing);
    }
    else if (listed >= 0)
        ::close(listed);
    std::size_t budget = gcMostNames;
    for (const fs::path& path : left)
        RemoveIfLeft(folder, path, budget);
    ::close(folder);
}
} // namespace tst
