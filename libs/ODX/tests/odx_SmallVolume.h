#pragma once
// Volumes for a test, mounted on a folder in a mount namespace of the test process's own, so
// that nothing outside the process sees them and the mounts go with the process: a small
// tmpfs of the size asked, which needs root or an unprivileged user namespace, and an XFS
// volume, where copies can share blocks, which needs root, mkfs.xfs (xfsprogs) and a loop
// device. Mounted() tells whether one was made.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace odx::test
{
// Once per process: a mount namespace of its own, as root, or in a user namespace of its own
// mapping the user to root.
inline bool OwnMountNamespace()
{
    static const bool made = []
    {
        if (::unshare(CLONE_NEWNS) != 0)
        {
            const auto uid = ::getuid();
            const auto gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return false;
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return made;
}

// The bytes free on the volume of the folder, as the system reports them.
inline std::uint64_t FreeBytes(const std::filesystem::path& folder)
{
    struct statvfs status = {};
    ::statvfs(folder.c_str(), &status);
    return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

class SmallVolume_t
{
public:
    SmallVolume_t(const std::filesystem::path& folder, std::uint64_t bytes) : mFolder(folder)
    {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mMounted = OwnMountNamespace() && ::mount("tmpfs", folder.c_str(), "tmpfs",
                                                  MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    ~SmallVolume_t()
    {
        if (mMounted)
            ::umount2(mFolder.c_str(), MNT_DETACH);
    }
    SmallVolume_t(const SmallVolume_t&) = delete;
    SmallVolume_t& operator=(const SmallVolume_t&) = delete;

    bool Mounted() const { return mMounted; }

    // The bytes free on the volume, as the system reports them.
    std::uint64_t Free() const { return FreeBytes(mFolder); }

private:
    std::filesystem::path mFolder;
    bool mMounted = false;
};

// An XFS volume made on a sparse image file (XFS wants 300 MiB at least), where a plain copy
// is a reflink clone that shares the original's blocks.
class CloneVolume_t
{
public:
    CloneVolume_t(const std::filesystem::path& folder, const std::filesystem::path& image)
        : mFolder(folder)
    {
        std::filesystem::create_directories(folder);
        const std::string file = "'" + image.string() + "'";
        const std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\"; (truncate -s 320M " + file +
                                    " && mkfs.xfs -q " + file + " && mount -o loop " + file + " '" +
                                    folder.string() + "') >/dev/null 2>&1";
        mMounted = ::geteuid() == 0 && OwnMountNamespace() && std::system(command.c_str()) == 0;
    }
    ~CloneVolume_t()
    {
        if (mMounted)
            ::umount2(mFolder.c_str(), MNT_DETACH);
    }
    CloneVolume_t(const CloneVolume_t&) = delete;
    CloneVolume_t& operator=(const CloneVolume_t&) = delete;

    bool Mounted() const { return mMounted; }
    std::uint64_t Free() const { return FreeBytes(mFolder); }

    // Takes all but about the bytes given with a file of that name holding allocated room.
    void LeaveFree(std::uint64_t bytes, const std::string& name) const
    {
        const int file = ::open((mFolder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (file >= 0 && Free() > bytes)
            ::posix_fallocate(file, 0, static_cast<off_t>(Free() - bytes));
        ::close(file);
    }

private:
    std::filesystem::path mFolder;
    bool mMounted = false;
};
} // namespace odx::test
