// The means by which tests have a write refused, also when they run as root.
#include "TST/tst_Refusals.h"

#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace
{
namespace fs = std::filesystem;

bool CanWrite(const fs::path& file)
{
    std::ofstream out(file);
    return static_cast<bool>(out << "x");
}

TEST(Refusals, AnImmutableFolderTakesNoNewNameUntilItsScopeEnds)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directory(scratch.Path("pinned"));
    {
        const tst::Immutable_t pinned(scratch.Path("pinned"));
        if (!pinned.Held())
            GTEST_SKIP() << "this file system or process cannot set the immutable flag";
        EXPECT_FALSE(CanWrite(scratch.Path("pinned/new")));
    }
    EXPECT_TRUE(CanWrite(scratch.Path("pinned/new")));
}

TEST(Refusals, TheOrdinaryUserMayNotWriteIntoAFolderPrivateToAnother)
{
    const tst::ScratchFolder_t scratch;
    fs::permissions(scratch.Path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const bool root = ::geteuid() == 0;
    if (!root)
        GTEST_SKIP() << "the tests run as an ordinary user already";
    tst::AsOrdinaryUser(
        [&]
        {
            EXPECT_NE(::geteuid(), 0u);
            EXPECT_FALSE(CanWrite(scratch.Path("refused")));
        });
    EXPECT_TRUE(CanWrite(scratch.Path("allowed")));
}
} // namespace
