#pragma once
// A small volume for a test: a tmpfs of the size asked, mounted on a folder in a mount
// namespace of the test process's own, so that nothing outside the process sees it and the
// mount goes with the process (tst_Mount.h). Making one needs that namespace: root with
// CAP_SYS_ADMIN, or the body of tst::WhereItMayMount; Mounted() tells whether it was made.

#include "TST/tst_Mount.h"

#include <sys/mount.h>

#include <cstdint>
#include <filesystem>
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
        mMounted = tst::OwnMountNamespace() && ::mount("tmpfs", folder.c_str(), "tmpfs",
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
    std::uint64_t Free() const { return tst::FreeBytes(mFolder); }

private:
    std::filesystem::path mFolder;
    bool mMounted = false;
};
} // namespace odx::test
