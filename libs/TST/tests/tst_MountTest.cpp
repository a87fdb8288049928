// Mounts for a test, in the test process's own namespace.
#include "TST/tst_Mount.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <filesystem>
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

// A thread that was running before a test's mount sees it as the test's own thread does;
// where the test process has no namespace of its own, in the child that has one.
TEST(Mount, AThreadStartedBeforeTheMountSeesIt)
{
    const tst::ScratchFolder_t scratch;
    const uid_t user = ::geteuid();
    tst::WhereItMayMount(
        [&]
        {
            std::promise<void> mounted;
            auto seen = std::async(std::launch::async,
                                   [&, wait = mounted.get_future()]() mutable
                                   {
                                       wait.wait();
                                       return OnTmpfs(scratch.Path("tmpfs"));
                                   });
            {
                const tst::Mount_t tmpfs(scratch.Path("tmpfs"),
                                         "mount -t tmpfs -o size=1m tmpfs " +
                                             tst::Quoted(scratch.Path("tmpfs")));
                EXPECT_TRUE(tmpfs.Mounted());
                EXPECT_TRUE(OnTmpfs(scratch.Path("tmpfs")));
                mounted.set_value();
                EXPECT_TRUE(seen.get());
            }
            EXPECT_FALSE(OnTmpfs(scratch.Path("tmpfs")));
        });
    // Nothing of the child's namespaces stays with the test process.
    EXPECT_EQ(::geteuid(), user);
    EXPECT_FALSE(OnTmpfs(scratch.Path("tmpfs")));
}

// What the body makes, on its mount or beside it, is the running user's, which the test can
// remove, and the mount goes with the body.
TEST(Mount, WhatTheBodyMakesIsTheRunningUsers)
{
    const tst::ScratchFolder_t scratch;
    const uid_t user = ::geteuid();
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t tmpfs(scratch.Path("tmpfs"), "mount -t tmpfs -o size=1m tmpfs " +
                                                                tst::Quoted(scratch.Path("tmpfs")));
            ASSERT_TRUE(tmpfs.Mounted());
            EXPECT_TRUE(tst::OwnMountNamespace());
            scratch.Write("tmpfs/file", "on the volume");
            scratch.Write("beside", "on the test tree");
            EXPECT_EQ(scratch.Read("tmpfs/file"), "on the volume");
        });
    // Where nothing could be mounted, the body made nothing to look at.
    if (::testing::Test::IsSkipped())
        return;
    struct stat status = {};
    ASSERT_EQ(::stat(scratch.Path("beside").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, user);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("tmpfs/file")));
}
} // namespace
