/*
 * Moves the process into new user and mount namespaces, maps its one user and group to the wanted
 * id and cuts its mounts off from the outside.
 */
#include "TST/tst_UserNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tst
{
namespace
{
bool WriteProcFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes an id map in a single write, so a short write is a failure, not something
    // to continue.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}
} // namespace

bool EnterUserNamespace(unsigned inside, std::string& why)
{
    // Read before unshare: inside the new namespace the ids have no mapping yet and would read as
    // the overflow id.
    const std::string user = std::to_string(::geteuid());
    const std::string group = std::to_string(::getegid());
    const std::string id = std::to_string(inside);
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
    {
        why = std::string("no user namespace can be had here (") + std::strerror(errno) + ")";
        return false;
    }
    // An ordinary user may write gid_map only once setgroups is denied. For inside 0 and user 1000
    // the uid map reads "0 1000 1".
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", id + " " + user + " 1") ||
        !WriteProcFile("/proc/self/gid_map", id + " " + group + " 1"))
    {
        why = std::string("the ids of a user namespace cannot be mapped here (") +
              std::strerror(errno) + ")";
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    {
        why = std::string("the mounts of a user namespace cannot be made private here (") +
              std::strerror(errno) + ")";
        return false;
    }
    return true;
}
} // namespace tst
