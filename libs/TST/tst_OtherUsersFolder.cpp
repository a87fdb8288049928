#include "TST/tst_OtherUsersFolder.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace tst
{
namespace
{
// The machine's folder that stands in for another user's: root's, and never written here.
constexpr char gcTheirs[] = "/usr";

bool WriteProcFile(const char* name, const std::string& text)
{
    const int fd = ::open(name, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && written;
}
} // namespace

OtherUsersFolder_t::OtherUsersFolder_t()
{
    const uid_t user = ::geteuid();
    const gid_t group = ::getegid();
    struct stat theirs = {};
    if (user == 0 || ::stat(gcTheirs, &theirs) != 0 || theirs.st_uid == user ||
        ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return;
    // The namespaces are the process's own from here on, whatever fails below.
    mEntered = WriteProcFile("/proc/self/setgroups", "deny") &&
               WriteProcFile("/proc/self/uid_map",
                             std::to_string(gcInsideUserId) + " " + std::to_string(user) + " 1") &&
               WriteProcFile("/proc/self/gid_map",
                             std::to_string(gcInsideUserId) + " " + std::to_string(group) + " 1") &&
               ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

OtherUsersFolder_t::~OtherUsersFolder_t()
{
    // Before the scratch folder that holds the path is removed with all that is in it.
    if (!mBound.empty())
        ::umount2(mBound.c_str(), MNT_DETACH);
}

bool OtherUsersFolder_t::Bind(const std::filesystem::path& path)
{
    std::error_code error;
    if (!mEntered || !mBound.empty() || !std::filesystem::create_directory(path, error) ||
        ::mount(gcTheirs, path.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return false;
    mBound = path;
    // Read-only, so that nothing of the machine's can be changed through it.
    if (::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return false;
    return true;
}
} // namespace tst
