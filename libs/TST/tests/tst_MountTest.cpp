// Mounts for a test, in the test process's own namespace.
#include "TST/tst_Mount.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <future>

namespace
{
bool OnTmpfs(const std::filesystem::path& folder)
{
    struct statfs status = {};
    return ::statfs(folder.c_str(), &status) == 0 &&
           static_cast<unsigned long>(status.f_type) == TMPFS_MAGIC;
}

// Where no namespace can be had, the process stays who it was (no user namespace makes it root
// for the rest of its life, where the ordinary user's ids could no longer be taken) and nothing
// is mounted.
TEST(Mount, WithoutANamespaceTheProcessStaysWhoItWasAndMountsNothing)
{
    const uid_t user = ::geteuid();
    const bool own = tst::OwnMountNamespace();
    EXPECT_EQ(::geteuid(), user);
    EXPECT_EQ(::getuid(), user);
    if (!own)
    {
        const tst::ScratchFolder_t scratch;
        const tst::Mount_t tmpfs(scratch.Path("tmpfs"), "mount -t tmpfs -o size=1m tmpfs " +
                                                            tst::Quoted(scratch.Path("tmpfs")));
        EXPECT_FALSE(tmpfs.Mounted());
        EXPECT_FALSE(OnTmpfs(scratch.Path("tmpfs")));
    }
}

// A thread that was running before a test's mount sees it as the test's own thread does.
TEST(Mount, AThreadStartedBeforeTheMountSeesIt)
{
    const tst::ScratchFolder_t scratch;
    std::promise<void> mounted;
    auto seen = std::async(std::launch::async,
                           [&, wait = mounted.get_future()]() mutable
                           {
                               wait.wait();
                               return OnTmpfs(scratch.Path("tmpfs"));
                           });
    bool made = false;
    {
        const tst::Mount_t tmpfs(scratch.Path("tmpfs"), "mount -t tmpfs -o size=1m tmpfs " +
                                                            tst::Quoted(scratch.Path("tmpfs")));
        made = tmpfs.Mounted();
        EXPECT_EQ(OnTmpfs(scratch.Path("tmpfs")), made);
        mounted.set_value();
        EXPECT_EQ(seen.get(), made);
    }
    if (!made)
        GTEST_SKIP() << "no mount namespace of its own can be had here (an ordinary user, or "
                        "root without CAP_SYS_ADMIN)";
    EXPECT_FALSE(OnTmpfs(scratch.Path("tmpfs")));
}
} // namespace
