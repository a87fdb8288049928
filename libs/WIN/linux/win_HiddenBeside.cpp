#include "WIN/linux/win_HiddenBeside.h"

#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SafeReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace win
{
namespace
{
// Keeps the hidden name within NAME_MAX however long the target's name is.
constexpr std::size_t gcMaxNameBytes = 200;
constexpr std::size_t gcSuffixBytes = 8;
constexpr std::string_view gcSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsHidden(std::string_view entry, const std::string& prefix)
{
    return entry.size() == prefix.size() + gcSuffixBytes && entry.starts_with(prefix) &&
           std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                       [](char c) { return gcSuffixLetters.find(c) != std::string_view::npos; });
}

bool SameInode(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::optional<struct stat> Named(int folder, const std::string& name)
{
    struct stat status = {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// Why a hidden file of the pattern stays: what it is, or what refused it; none when it is
// removed, gone meanwhile or a live writer's.
std::optional<std::wstring> Sweep(int folder, const std::string& hidden)
{
    const std::optional<struct stat> named = Named(folder, hidden);
    if (!named)
        return std::nullopt;
    // Only a regular file is opened: opening a device node may do something.
    if (S_ISLNK(named->st_mode))
        return L"it is a symbolic link";
    if (S_ISDIR(named->st_mode))
        return L"it is a folder";
    if (!S_ISREG(named->st_mode))
        return L"it is not a regular file";
    if (named->st_uid != ::geteuid())
        return L"it is another user's";
    const Descriptor_t file(::openat(folder, hidden.c_str(),
                                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened = {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::wstring>(L"it cannot be opened");
    // Another file took the name since it was looked at: it is left.
    if (!S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid())
        return L"it changed while it was looked at";
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? std::nullopt
                                    : std::optional<std::wstring>(L"it cannot be locked");
    // Removed while locked, so that its writer, should it just have made it, sees it gone.
    const std::optional<struct stat> still = Named(folder, hidden);
    if (!still || !SameInode(*still, opened))
        return std::nullopt;
    if (::unlinkat(folder, hidden.c_str(), 0) != 0 && errno != ENOENT)
        return L"it cannot be removed";
    return std::nullopt;
}
} // namespace

namespace detail
{
std::string HiddenPrefix(const std::string& name)
{
    std::size_t kept = std::min(name.size(), gcMaxNameBytes);
    while (kept > 0 && kept < name.size() &&
           (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
        --kept;
    return "." + name.substr(0, kept) + ".";
}

std::string HiddenName(const std::string& prefix)
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, gcSuffixLetters.size() - 1);
    std::string hidden = prefix;
    for (std::size_t i = 0; i < gcSuffixBytes; ++i)
        hidden += gcSuffixLetters[pick(generator)];
    return hidden;
}

bool HoldAsWriter(int folder, const std::string& hidden, int fd)
{
    // Waits only for a sweep, which holds the lock for a few calls. Without locks the write
    // goes on unlocked: no sweep removes what it cannot lock.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR)
    {
    }
    struct stat mine = {};
    const std::optional<struct stat> named = Named(folder, hidden);
    return ::fstat(fd, &mine) == 0 && named && SameInode(*named, mine);
}
} // namespace detail

// One listing of the folder: each name of the pattern is looked at as it comes; what is left
// that is not a live writer's is logged, naming the target.
void RemoveLeftoversAt(int folder, const std::string& name, const std::wstring& target)
{
    // Listed through a description of its own, so the folder's stays unmoved.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return;
    DIR* listing = ::fdopendir(own);
    if (listing == nullptr)
    {
        ::close(own);
        return;
    }
    const std::string prefix = detail::HiddenPrefix(name);
    while (const dirent* entry = ::readdir(listing))
    {
        if (!IsHidden(entry->d_name, prefix))
            continue;
        const std::string hidden = entry->d_name;
        if (const std::optional<std::wstring> why = Sweep(folder, hidden))
            Log(L"Left the hidden file " + PathForMessage(std::filesystem::path(hidden)) +
                L" of an earlier write beside " + target + L": " + *why);
    }
    ::closedir(listing);
}
} // namespace win
