// A device's root is known by what stands at its path, not by the path: the same folder
// however it is reached, another folder or volume at the same path is another.

#include "ODX/odx_RootIdentity.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Exception.h"
#include "TST/tst_ScratchFolder.h"
#include "odx_SmallVolume.h"

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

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
    const bool canMount = ::geteuid() == 0 && ::prctl(PR_CAPBSET_READ, CAP_SYS_ADMIN) == 1;
    struct Case_t
    {
        const char* what;
        // What happens to the folder "root" after its identity is taken, and whether "root"
        // is then the same root; where it is asked from, below the scratch folder.
        std::function<void()> change;
        bool same;
        std::string askedAt;
    };
    std::optional<odx::test::SmallVolume_t> volume;
    std::string skipped;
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
         false, "root"},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "another volume mounted over it" && !canMount)
        {
            skipped = "no volume can be mounted here (root with CAP_SYS_ADMIN is needed)";
            continue;
        }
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
        for (const char* name : {"root", "away", "link"})
            fs::remove_all(scratch.Path(name));
    }
    // Nothing, or no folder, at the path has no identity.
    EXPECT_FALSE(odx::RootIdentityOf(scratch.W("missing")));
    EXPECT_FALSE(odx::RootIdentityOf(scratch.Write("file", "x")));
    EXPECT_FALSE(odx::RootIdentityOf(std::wstring()));
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}
} // namespace
