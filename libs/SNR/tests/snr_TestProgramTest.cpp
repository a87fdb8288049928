// The test program itself: nothing is made before its main, which gives the tests their own
// folders.
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

// With a file for its temporary folder, in which nothing can be made, the program still lists
// its tests: no object made before main writes there.
TEST(TestProgram, ListsItsTestsMakingNothing)
{
    const tst::ScratchFolder_t scratch;
    scratch.Write("file", "x");
    // Through the link itself: the path it reads may lie outside a chroot the program runs in.
    const std::string command = "TMPDIR='" + scratch.Path("file").string() + "' /proc/" +
                                std::to_string(::getpid()) + "/exe --gtest_list_tests 2>&1";
    FILE* const listing = ::popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr);
    std::string told;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, listing)) > 0;)
        told.append(buffer, n);
    const int status = ::pclose(listing);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
    EXPECT_NE(told.find("\nTestProgram.\n  ListsItsTestsMakingNothing\n"), std::string::npos)
        << told;
    EXPECT_EQ(scratch.Read("file"), "x");
}
} // namespace
