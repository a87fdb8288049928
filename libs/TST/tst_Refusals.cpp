#include "TST/tst_Refusals.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
} // namespace tst
