#pragma once
// A small volume for a test: a tmpfs of the size asked, mounted on a folder in a mount
// namespace of the test process's own, so that nothing outside the process sees it and the
// mount goes with the process. Making one needs root or an unprivileged user namespace;
// Mounted() tells whether it was made.

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace odx::test
{
class SmallVolume_t
{
public:
    SmallVolume_t(const std::filesystem::path& folder, std::uint64_t bytes) : mFolder(folder)
    {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        mMounted = OwnNamespace() && ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                                             options.c_str()) == 0;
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
    std::uint64_t Free() const
    {
        struct statvfs status = {};
        ::statvfs(mFolder.c_str(), &status);
        return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
    }

private:
    // Once per process: a mount namespace of its own, as root, or in a user namespace of its
    // own mapping the user to root.
    static bool OwnNamespace()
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

    std::filesystem::path mFolder;
    bool mMounted = false;
};
} // namespace odx::test
