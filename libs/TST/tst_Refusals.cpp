#include "TST/tst_Refusals.h"

#include "TST/tst_ForkedBody.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tst
{
namespace
{
// Whether the process lives in the machine's own user namespace, whose ids are mapped onto
// themselves whole: the capabilities of a namespace made below it count for nothing outside.
bool InTheMachinesUserNamespace()
{
    std::ifstream map("/proc/self/uid_map");
    unsigned long long inside = 1, outside = 1, count = 0;
    std::string rest;
    map >> inside >> outside >> count;
    return map && inside == 0 && outside == 0 && count == 4294967295ULL && !(map >> rest);
}

// Whether the process holds CAP_LINUX_IMMUTABLE, which setting the immutable or the append flag
// takes on every file system that keeps them (asked of the machine's namespace).
bool MaySetTheProtectingFlags()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned effective = data[CAP_TO_INDEX(CAP_LINUX_IMMUTABLE)].effective;
    return (effective & CAP_TO_MASK(CAP_LINUX_IMMUTABLE)) != 0 && InTheMachinesUserNamespace();
}

// Sets or clears the flag; false, with errno telling why, where that cannot be done. A process
// without the capability is refused the protecting flags before the file system is asked, so
// that the reason holds also where the file system keeps no flags at all.
bool SetFlag(const std::filesystem::path& path, int flag, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (on && (flag & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0 && !MaySetTheProtectingFlags())
    {
        ::close(fd);
        errno = EPERM;
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | flag) : (flags & ~flag);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    // The caller may ask why it failed.
    const int error = errno;
    ::close(fd);
    errno = error;
    return done;
}

// What the error of SetFlag says of the flag here.
std::string WhyRefused(const std::filesystem::path& path, const std::string& name, int error)
{
    switch (error)
    {
    case EPERM:
        // Else the file is another user's, which the capability alone does not let it change.
        if (!MaySetTheProtectingFlags())
            return "the process may not set the " + name + " flag: it lacks CAP_LINUX_IMMUTABLE";
        break;
    case ENOTTY:
    case EOPNOTSUPP:
    case EINVAL:
    case ENOSYS:
        return "the file system keeps no " + name + " flag";
    default:
        break;
    }
    return "the " + name + " flag cannot be set on " + path.string() + ": " + std::strerror(error);
}
} // namespace

bool SetImmutable(const std::filesystem::path& path, bool on)
{
    return SetFlag(path, FS_IMMUTABLE_FL, on);
}

std::string WhyNoImmutableFlag(const std::filesystem::path& path)
{
    return Immutable_t(path).WhyNotHeld();
}

FileFlag_t::FileFlag_t(std::filesystem::path path, int flag, const std::string& name)
    : mPath(std::move(path)), mFlag(flag), mHeld(SetFlag(mPath, mFlag, true)),
      mWhyNotHeld(mHeld ? std::string() : WhyRefused(mPath, name, errno))
{
}

FileFlag_t::~FileFlag_t()
{
    if (mHeld)
        SetFlag(mPath, mFlag, false);
}

Immutable_t::Immutable_t(std::filesystem::path path)
    : FileFlag_t(std::move(path), FS_IMMUTABLE_FL, "immutable")
{
}

bool DropToOrdinaryUser()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(gcOrdinaryUserId) == 0 &&
           ::setuid(gcOrdinaryUserId) == 0 && ::geteuid() == gcOrdinaryUserId;
}

void AsOrdinaryUser(const std::function<void()>& body, std::chrono::milliseconds limit)
{
    RunForked(
        []
        {
            if (DropToOrdinaryUser())
                return true;
            ADD_FAILURE() << "the ordinary user's ids could not be taken";
            return false;
        },
        body, limit, "the body under the ordinary user's ids");
}

std::string WhyTheOrdinaryUserCannotReach(const std::filesystem::path& folder)
{
    if (::geteuid() != 0)
        return std::string();
    // Each folder on the way, from the top, made before the child is: it only asks.
    std::vector<std::filesystem::path> way;
    const std::filesystem::path whole = std::filesystem::absolute(folder);
    std::filesystem::path step;
    for (const std::filesystem::path& name : whole)
        way.push_back(step /= name);
    // The exit status of the child: 0 where the user passes, else the failed step counted from
    // one (the last for every step past the status's range), or gcNoIds.
    constexpr int gcNoIds = 255;
    const std::size_t last = std::min<std::size_t>(way.size(), gcNoIds - 1);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (!DropToOrdinaryUser())
            std::_Exit(gcNoIds);
        for (std::size_t i = 0; i < way.size(); ++i)
            if (::access(way[i].c_str(), X_OK) != 0)
                std::_Exit(static_cast<int>(std::min(i + 1, last)));
        std::_Exit(0);
    }
    if (child < 0)
        return std::string("no process to ask as the ordinary user: ") + std::strerror(errno);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFEXITED(status))
        return "the process that asked as the ordinary user " + EndingOf(status);
    const int failed = WEXITSTATUS(status);
    if (failed == 0)
        return std::string();
    if (failed == gcNoIds)
        return "the ordinary user's ids could not be taken";
    const std::filesystem::path& refused = way[static_cast<std::size_t>(failed) - 1];
    return "the ordinary user (uid " + std::to_string(gcOrdinaryUserId) +
           ") may not pass through " + refused.string() +
           (refused == whole ? std::string() : " on the way to " + whole.string());
}

std::string WhyTheOrdinaryUserCannotReachTheTemporaryFolder()
{
    return WhyTheOrdinaryUserCannotReach(std::filesystem::temp_directory_path());
}

RefusedWrite_t::RefusedWrite_t(const std::filesystem::path& tree,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& pinned)
    : mTree(tree), mFolder(folder), mPinned(pinned)
{
    namespace fs = std::filesystem;
    const fs::perms all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    const auto change = [this](const fs::path& changed, fs::perms mode)
    {
        mChanged.emplace_back(changed, fs::symlink_status(changed).permissions());
        fs::permissions(changed, mode);
    };
    // Each folder opened to all, and each file made readable by all, whatever the umask it was
    // made under; through no link: what the tree holds is the test's own.
    const auto open = [&](const fs::path& opened)
    {
        const fs::file_status status = fs::symlink_status(opened);
        if (status.type() == fs::file_type::directory)
            change(opened, all);
        else if (status.type() == fs::file_type::regular)
            change(opened, status.permissions() | fs::perms::owner_read | fs::perms::group_read |
                               fs::perms::others_read);
    };
    if (mPinned.Held())
        return;
    if (::geteuid() != 0)
    {
        if (fs::symlink_status(mFolder).type() == fs::file_type::directory)
            change(mFolder, all & ~fs::perms::owner_write);
        return;
    }
    try
    {
        open(tree);
        for (const auto& entry : fs::recursive_directory_iterator(tree))
            open(entry.path());
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws.
        GiveBack();
        throw;
    }
    mAsOrdinaryUser = true;
}

RefusedWrite_t::~RefusedWrite_t()
{
    GiveBack();
}

void RefusedWrite_t::GiveBack()
{
    // The deepest first, each as it was.
    std::error_code ignored;
    for (auto it = mChanged.rbegin(); it != mChanged.rend(); ++it)
        std::filesystem::permissions(it->first, it->second, ignored);
}

void RefusedWrite_t::Run(const std::function<void()>& work) const
{
    if (!mAsOrdinaryUser)
    {
        work();
        return;
    }
    if (const std::string why = WhyTheOrdinaryUserCannotReach(mTree); !why.empty())
        GTEST_SKIP() << why;
    tst::AsOrdinaryUser(work);
}
} // namespace tst
