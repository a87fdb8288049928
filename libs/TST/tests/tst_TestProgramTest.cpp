// The home and temporary folder of a test program's own.
#include "TST/tst_TestProgram.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

fs::path Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? fs::path() : fs::path(value);
}

// Waits for a child and answers its status, -1 when it did not end by itself.
int StatusOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// This program's own folder: every variable names a place in it, and scratch folders are made
// there.
TEST(TestProgram, TheTestsRunInAFolderOfTheirOwn)
{
    const fs::path folder = Variable("HOME").parent_path();
    EXPECT_EQ(folder.filename().string().rfind("kelvane-tests-", 0), 0u) << folder;
    EXPECT_EQ(Variable("HOME"), folder / "home");
    EXPECT_EQ(Variable("XDG_CONFIG_HOME"), folder / "home/.config");
    EXPECT_EQ(Variable("XDG_CACHE_HOME"), folder / "home/.cache");
    EXPECT_EQ(Variable("XDG_DATA_HOME"), folder / "home/.local/share");
    EXPECT_EQ(Variable("TMPDIR"), folder / "tmp");
    const tst::ScratchFolder_t scratch;
    EXPECT_EQ(scratch.Path().parent_path(), folder / "tmp");

    // Private to the user; as root open to the ordinary user's group to pass through, and to
    // make its own temporary folders in the temporary folder.
    const bool root = ::geteuid() == 0;
    const struct
    {
        fs::path path;
        mode_t mode;
    } rows[] = {{folder, root ? 0710u : 0700u},
                {folder / "home", 0700u},
                {folder / "tmp", root ? 01770u : 0700u}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.path);
        struct stat status = {};
        ASSERT_EQ(::lstat(row.path.c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_mode & 07777, row.mode);
        EXPECT_EQ(status.st_uid, ::geteuid());
        if (root && row.mode != 0700u)
        {
            EXPECT_EQ(status.st_gid, 65534u);
        }
    }
}

// Made anew in a child of the test (a process that is no death test's), the folder stays while
// a process forked from its maker ends, and goes, closed folders and all, when its maker ends.
TEST(TestProgram, TheFolderGoesWhenTheProcessThatMadeItEnds)
{
    const fs::path outer = Variable("HOME");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        int failed = 0;
        {
            const tst::TestProgram_t program;
            const fs::path folder = Variable("HOME").parent_path();
            failed |= Variable("TMPDIR") == folder / "tmp" ? 0 : 1;
            failed |= folder.parent_path() == outer.parent_path() / "tmp" ? 0 : 2;
            fs::create_directories(folder / "tmp/closed/deeper");
            fs::permissions(folder / "tmp/closed", fs::perms::none);
            const pid_t forked = ::fork();
            if (forked == 0)
                std::_Exit(program.Ended(0));
            failed |= StatusOf(forked) == 0 && fs::exists(folder / "home") ? 0 : 4;
            failed |= program.Ended(7) == 7 ? 0 : 8;
            failed |= fs::exists(folder) ? 16 : 0;
        }
        std::_Exit(failed);
    }
    EXPECT_EQ(StatusOf(child), 0) << "1: TMPDIR, 2: the place, 4: the fork, 8: the status, "
                                     "16: the removal";
}
} // namespace
