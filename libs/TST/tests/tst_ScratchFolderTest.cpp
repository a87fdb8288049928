// The scratch folder a test makes and leaves to go with everything in it.
#include "TST/tst_ScratchFolder.h"

#include "TST/tst_Refusals.h"

#include <gtest/gtest.h>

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
} // namespace
