// A device's root is known by what stands at its path, not by the path: the same folder
// however it is reached, another folder or volume at the same path is another.

#include "ODX/odx_RootIdentity.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Exception.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"
#include "odx_SmallVolume.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

TEST(RootIdentity, AnotherFolderOrVolumeAtThePathIsAnotherRootTheSameFolderElsewhereIsNot)
{
    const tst::ScratchFolder_t scratch;
    struct Case_t
    {
        const char* what;
        // What happens to the folder "root" after its identity is taken, and whether "root"
        // is then the same root; where it is asked from, below the scratch folder.
        std::function<void()> change;
        bool same;
        std::string askedAt;
        bool mounts = false;
    };
    std::optional<odx::test::SmallVolume_t> volume;
    // A bind mount of the folder over itself: the same device and inode, another mount, as a
    // card of one file system mounted again at the same point (a FAT root's inode is always 1).
    bool bound = false;
    const std::vector<Case_t> cases = {
        {"left as it is", [] {}, true, "root/"},
        {"its content changed", [&] { scratch.Write("root/new.opf", "x"); }, true, "root"},
        {"reached through a link", [&] { fs::create_symlink("root", scratch.Path("link")); }, true,
         "link"},
        {"moved away, another made at its name",
         [&]
         {
             fs::rename(scratch.Path("root"), scratch.Path("away"));
             fs::create_directory(scratch.Path("root"));
         },
         false, "root"},
        {"another volume mounted over it", [&] { volume.emplace(scratch.Path("root"), 1 << 20); },
         false, "root", true},
        {"the same folder mounted over itself",
         [&]
         {
             bound = ::mount(scratch.Path("root").c_str(), scratch.Path("root").c_str(), nullptr,
                             MS_BIND, nullptr) == 0;
             ASSERT_TRUE(bound) << std::strerror(errno);
         },
         false, "root", true},
    };
    const auto once = [&](const Case_t& c)
    {
        SCOPED_TRACE(c.what);
        fs::create_directory(scratch.Path("root"));
        const std::optional<odx::RootIdentity_t> before = odx::RootIdentityOf(scratch.W("root/"));
        ASSERT_TRUE(before);
        c.change();
        const std::optional<odx::RootIdentity_t> after = odx::RootIdentityOf(scratch.W(c.askedAt));
        ASSERT_TRUE(after);
        EXPECT_EQ(odx::SameRoot(*before, *after), c.same);
        EXPECT_TRUE(odx::SameRoot(*after, *after));
        // The volume check knows the device by it too (every folder here plays a mount point).
        const odx::MountPointCheck_t old =
            odx::SetMountPointCheck([](const std::wstring&) { return true; });
        if (c.same)
            EXPECT_NO_THROW(odx::CheckVolume(scratch.W(c.askedAt), before));
        else
            EXPECT_THROW(odx::CheckVolume(scratch.W(c.askedAt), before), odx::Exception_t);
        odx::SetMountPointCheck(old);
        volume.reset();
        if (bound)
            ::umount2(scratch.Path("root").c_str(), MNT_DETACH);
        bound = false;
        for (const char* name : {"root", "away", "link"})
            fs::remove_all(scratch.Path(name));
    };
    for (const Case_t& c : cases)
        if (!c.mounts)
            once(c);
    // Nothing, or no folder, at the path has no identity.
    EXPECT_FALSE(odx::RootIdentityOf(scratch.W("missing")));
    EXPECT_FALSE(odx::RootIdentityOf(scratch.Write("file", "x")));
    EXPECT_FALSE(odx::RootIdentityOf(std::wstring()));
    // Where a volume may be mounted.
    for (const Case_t& c : cases)
        if (c.mounts)
            tst::WhereItMayMount(
                [&]
                {
                    if (!odx::test::SmallVolume_t(scratch.Path("probe"), 1 << 20).Mounted())
                        GTEST_SKIP() << c.what << ": no volume can be mounted here";
                    once(c);
                });
}
} // namespace
