#include "TST/tst_Refusals.h"

#include "TST/tst_ForkedBody.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <utility>

namespace tst
{
bool SetImmutable(const std::filesystem::path& path, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

Immutable_t::Immutable_t(std::filesystem::path path)
    : mPath(std::move(path)), mHeld(SetImmutable(mPath, true))
{
}

Immutable_t::~Immutable_t()
{
    if (mHeld)
        SetImmutable(mPath, false);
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

RefusedWrite_t::RefusedWrite_t(const std::filesystem::path& tree,
                               const std::filesystem::path& folder,
                               const std::filesystem::path& pinned)
    : mFolder(folder), mPinned(pinned)
{
    namespace fs = std::filesystem;
    const fs::perms all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
    if (mPinned.Held())
        return;
    if (::geteuid() != 0)
    {
        fs::permissions(mFolder, all & ~fs::perms::owner_write);
        return;
    }
    fs::permissions(tree, all);
    for (const auto& entry : fs::recursive_directory_iterator(tree))
        if (entry.is_directory())
            fs::permissions(entry.path(), all);
    mAsOrdinaryUser = true;
}

RefusedWrite_t::~RefusedWrite_t()
{
    std::error_code ignored;
    std::filesystem::permissions(mFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
}

void RefusedWrite_t::Run(const std::function<void()>& work) const
{
    if (mAsOrdinaryUser)
        tst::AsOrdinaryUser(work);
    else
        work();
}
} // namespace tst
