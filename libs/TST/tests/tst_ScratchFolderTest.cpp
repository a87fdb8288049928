// The scratch folder a test makes and leaves to go with everything in it.
#include "TST/tst_ScratchFolder.h"

#include "TST/tst_Refusals.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Folders the test closed to their owner, whose bits count for every user but root, go too:
// the test's own user runs the body (as root, the ordinary user does).
TEST(ScratchFolder, GoesWithTheFoldersItsTestClosedToItsOwner)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    tst::AsOrdinaryUser(
        []
        {
            fs::path made;
            {
                const tst::ScratchFolder_t scratch;
                made = scratch.Path();
                scratch.Write("closed/deeper/Old.txt", "old");
                scratch.Write("shut/Inner.txt", "inner");
                fs::create_symlink(scratch.Path("shut"), scratch.Path("link"));
                fs::permissions(scratch.Path("closed/deeper"),
                                fs::perms::owner_read | fs::perms::owner_exec);
                fs::permissions(scratch.Path("closed"),
                                fs::perms::owner_read | fs::perms::owner_exec);
                fs::permissions(scratch.Path("shut"), fs::perms::none);
            }
            EXPECT_FALSE(fs::exists(made));
        });
}

// What a test writes is readable by every user the scratch folder is opened to, whatever the
// umask of the run (here the narrowest), and a file the test narrowed keeps its mode when
// written again.
TEST(ScratchFolder, WritesFilesTheOrdinaryUserMayReadWhateverTheUmask)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const mode_t before = ::umask(077);
    const tst::ScratchFolder_t scratch;
    scratch.Write("top.txt", "top");
    scratch.Write("a/b/deep.txt", "deep");
    scratch.Write("narrowed.txt", "old");
    fs::permissions(scratch.Path("narrowed.txt"), fs::perms::owner_read | fs::perms::owner_write);
    scratch.Write("narrowed.txt", "new");
    ::umask(before);
    EXPECT_EQ(fs::status(scratch.Path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(scratch.Path("narrowed.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(scratch.Path(), fs::perms::others_exec, fs::perm_options::add);
    tst::AsOrdinaryUser(
        [&]
        {
            EXPECT_EQ(scratch.Read("top.txt"), "top");
            EXPECT_EQ(scratch.Read("a/b/deep.txt"), "deep");
            // Listed too, as a search of the tree lists it.
            EXPECT_TRUE(fs::exists(fs::directory_iterator(scratch.Path("a/b"))->path()));
        });
}
} // namespace
