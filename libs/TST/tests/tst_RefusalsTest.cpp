// The means by which tests have a write refused, also when they run as root.
#include "TST/tst_Refusals.h"
#include "TST/tst_ForkedBody.h"

#include "TST/tests/tst_LeftProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Result_t = ::testing::TestPartResult;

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
            GTEST_SKIP() << pinned.WhyNotHeld();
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

// What the body records comes back to the test as the body recorded it, whatever ends the body,
// and a body that does not end is ended at the limit.
TEST(Refusals, TheOrdinaryUsersBodyTellsTheTestWhatItRecorded)
{
    using namespace std::chrono_literals;
    const bool root = ::geteuid() == 0;
    const unsigned self = ::geteuid();
    const struct
    {
        const char* what;
        std::function<void()> body;
        std::chrono::milliseconds limit;
        std::vector<Result_t::Type> recorded;
        const char* lastSays;
        // Whether the body makes a scratch folder in the temporary folder.
        bool scratch = false;
    } rows[] = {
        {"passed checks",
         [&]
         {
             SUCCEED();
             EXPECT_EQ(::geteuid(), root ? tst::gcOrdinaryUserId : self);
             if (root)
             {
                 EXPECT_EQ(::getgroups(0, nullptr), 0);
             }
         },
         tst::gcBodyTimeLimit,
         {},
         ""},
        {"a skip",
         [] { GTEST_SKIP() << "nothing to prove here"; },
         tst::gcBodyTimeLimit,
         {Result_t::kSkip},
         "nothing to prove here"},
        {"failures",
         []
         {
             EXPECT_EQ(1, 2);
             ADD_FAILURE() << "and one more";
         },
         tst::gcBodyTimeLimit,
         {Result_t::kNonFatalFailure, Result_t::kNonFatalFailure},
         "and one more"},
        {"a fatal failure",
         []
         {
             ASSERT_TRUE(false) << "it stops here";
             ADD_FAILURE() << "never reached";
         },
         tst::gcBodyTimeLimit,
         {Result_t::kFatalFailure},
         "it stops here"},
        {"a throw",
         [] { throw std::runtime_error("no more"); },
         tst::gcBodyTimeLimit,
         {Result_t::kNonFatalFailure},
         "threw: no more"},
        {"an end of its own",
         []
         {
             const tst::ScratchFolder_t left;
             std::_Exit(3);
         },
         tst::gcBodyTimeLimit,
         {Result_t::kNonFatalFailure},
         "did not come to its end: its process ended itself with "
         "status 3",
         true},
        {"a hang",
         []
         {
             const tst::ScratchFolder_t left;
             for (;;)
                 ::pause();
         },
         300ms,
         {Result_t::kNonFatalFailure},
         "ran longer than 300 ms and was ended",
         true},
    };
    // Where the ordinary user may not reach the temporary folder, the rows that need it skip.
    const std::string unreachable = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
    std::vector<std::string> skipped;
    const std::set<fs::path> before = tst::TemporaryNames();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.scratch && !unreachable.empty())
        {
            skipped.push_back(std::string(row.what) + ": " + unreachable);
            continue;
        }
        ::testing::TestPartResultArray results;
        const auto start = std::chrono::steady_clock::now();
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            tst::AsOrdinaryUser(row.body, row.limit);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, row.limit + 10s);
        std::vector<Result_t::Type> recorded;
        for (int i = 0; i < results.size(); ++i)
            recorded.push_back(results.GetTestPartResult(i).type());
        EXPECT_EQ(recorded, row.recorded);
        if (results.size() > 0)
        {
            EXPECT_THAT(results.GetTestPartResult(results.size() - 1).message(),
                        ::testing::HasSubstr(row.lastSays));
        }
    }
    // Nothing of the bodies ended before their end stays in the temporary folder.
    EXPECT_EQ(tst::TemporaryNames(), before);
    if (!skipped.empty())
        GTEST_SKIP() << testing::PrintToString(skipped);
}

// A body that leaves a process running, which holds what the child was given, ends as its own
// process ends: the call does not wait for the other (which runs until it is ended, so that a
// wait would outlast the limit), and ends it, in a session of its own too.
TEST(Refusals, TheOrdinaryUsersBodyEndsWithItsProcessWhateverItLeftRunning)
{
    for (const bool ownSession : {false, true})
    {
        SCOPED_TRACE(ownSession ? "in a session of its own" : "in the body's session");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &results);
            tst::AsOrdinaryUser(
                [&]
                {
                    const pid_t left = tst::test::RunUntilEnded(ownSession);
                    ASSERT_EQ(::write(ends[1], &left, sizeof left),
                              static_cast<ssize_t>(sizeof left));
                },
                std::chrono::seconds(5));
        }
        pid_t left = 0;
        ASSERT_EQ(::read(ends[0], &left, sizeof left), static_cast<ssize_t>(sizeof left));
        ::close(ends[0]);
        ::close(ends[1]);
        ASSERT_GT(left, 0);
        EXPECT_EQ(results.size(), 0) << results.GetTestPartResult(0).message();
        EXPECT_TRUE(tst::test::Gone(left)) << "the process the body left stays";
    }
}

// The first folder on the ordinary user's way that stops it is named, the folder itself the
// last; nothing is named where the way is open.
TEST(Refusals, TheFirstFolderThatStopsTheOrdinaryUserOnItsWayIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the tests run as an ordinary user, who reaches what they made";
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t scratch;
    fs::create_directories(scratch.Path("a/b"));
    const fs::perms shut = fs::perms::owner_all;
    const fs::perms passed = shut | fs::perms::others_exec;
    const struct
    {
        fs::perms top, a, b;
        std::string named;
    } rows[] = {
        {shut, passed, passed,
         "may not pass through " + scratch.Path().string() + " on the way to " +
             scratch.Path("a/b").string()},
        {passed, shut, passed,
         "may not pass through " + scratch.Path("a").string() + " on the way to "},
        {passed, passed, shut, "may not pass through " + scratch.Path("a/b").string()},
        {passed, passed, passed, ""},
    };
    for (const auto& row : rows)
    {
        fs::permissions(scratch.Path(), row.top);
        fs::permissions(scratch.Path("a"), row.a);
        fs::permissions(scratch.Path("a/b"), row.b);
        const std::string why = tst::WhyTheOrdinaryUserCannotReach(scratch.Path("a/b"));
        if (row.named.empty())
            EXPECT_EQ(why, "");
        else
            EXPECT_THAT(why, ::testing::HasSubstr(row.named));
    }
    fs::permissions(scratch.Path(), shut);
    EXPECT_THAT(tst::WhyTheOrdinaryUserCannotReach(scratch.Path("a/b")),
                ::testing::EndsWith(" on the way to " + scratch.Path("a/b").string()));
}

// Whether the process lives in the machine's own user namespace, whose ids are mapped onto
// themselves whole: in one made below it, its capabilities count for nothing outside, and the
// ordinary user has no id.
bool InTheMachinesUserNamespace()
{
    std::ifstream map("/proc/self/uid_map");
    unsigned long long inside = 1, outside = 1, count = 0;
    std::string more;
    return map >> inside >> outside >> count && inside == 0 && outside == 0 &&
           count == 4294967295ULL && !(map >> more);
}

// Whether the process has the capability where it counts: in its effective set, in the
// machine's own user namespace.
bool HasCapability(int capability)
{
    if (!InTheMachinesUserNamespace())
        return false;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("CapEff:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> capability & 1) != 0;
    return false;
}

constexpr int gcLinuxImmutable = 9;

// The flag is refused for the reason that holds: a process without CAP_LINUX_IMMUTABLE is told
// so, whatever the file system keeps; where it can be set, it is not left set by the asking.
TEST(Refusals, TheImmutableFlagIsRefusedForTheReasonThatHolds)
{
    const tst::ScratchFolder_t scratch;
    std::ofstream(scratch.Path("file")) << "x";
    const std::string why = tst::WhyNoImmutableFlag(scratch.Path("file"));
    EXPECT_TRUE(CanWrite(scratch.Path("file"))) << "not left immutable";
    const tst::Immutable_t pinned(scratch.Path("file"));
    EXPECT_EQ(why.empty(), pinned.Held()) << why;
    EXPECT_EQ(pinned.WhyNotHeld(), why);
    if (!HasCapability(gcLinuxImmutable))
    {
        EXPECT_EQ(why, "the process may not set the immutable flag: it lacks CAP_LINUX_IMMUTABLE");
    }
}

// On a file system that keeps no file flags (ramfs), a process that lacks the capability is told
// that first: the ordinary user, and the root of a user namespace, whose capabilities count for
// nothing outside it. Only a process that holds it hears of the file system.
TEST(Refusals, WithoutFileFlagsTheMissingCapabilityIsToldFirst)
{
    const std::string lacks = "the process may not set the immutable flag: it lacks "
                              "CAP_LINUX_IMMUTABLE";
    const tst::ScratchFolder_t scratch;
    fs::permissions(scratch.Path(), fs::perms::others_exec, fs::perm_options::add);
    const fs::path ramfs = scratch.Path("ramfs");
    const bool root = ::geteuid() == 0;
    const bool reached = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder().empty();
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t mount(ramfs, "mount -t ramfs ramfs " + tst::Quoted(ramfs));
            ASSERT_TRUE(mount.Mounted());
            fs::permissions(ramfs, fs::perms::all | fs::perms::sticky_bit);
            std::ofstream(ramfs / "mine") << "x";
            EXPECT_EQ(tst::WhyNoImmutableFlag(ramfs / "mine"),
                      root && HasCapability(gcLinuxImmutable)
                          ? "the file system keeps no immutable flag"
                          : lacks);
            if (root && reached && InTheMachinesUserNamespace())
                tst::AsOrdinaryUser(
                    [&]
                    {
                        std::ofstream(ramfs / "theirs") << "x";
                        EXPECT_EQ(tst::WhyNoImmutableFlag(ramfs / "theirs"), lacks);
                    });
        });
}

// The work of a refused write reads what the tree holds, a file private to its maker (as under
// umask 077) too, and the tree takes back the modes its folders and files had, whichever way
// the write was refused.
TEST(Refusals, ARefusedWriteGivesItsTreeItsModesBack)
{
    const tst::ScratchFolder_t scratch;
    fs::create_directories(scratch.Path("folder/deeper"));
    fs::permissions(scratch.Path("folder/deeper"), fs::perms::owner_all);
    std::ofstream(scratch.Path("folder/deeper/private")) << "kept";
    fs::permissions(scratch.Path("folder/deeper/private"),
                    fs::perms::owner_read | fs::perms::owner_write);
    const auto modes = [&]
    {
        std::vector<fs::perms> each;
        for (const char* name : {"", "folder", "folder/deeper", "folder/deeper/private"})
            each.push_back(fs::status(scratch.Path(name)).permissions());
        return each;
    };
    const std::vector<fs::perms> before = modes();
    {
        // Nothing to pin: the folder's bits or the ordinary user refuse the write.
        const tst::RefusedWrite_t refused(scratch.Path(), scratch.Path("folder"),
                                          scratch.Path("missing"));
        refused.Run(
            [&]
            {
                EXPECT_FALSE(CanWrite(scratch.Path("folder/new")));
                EXPECT_EQ(scratch.Read("folder/deeper/private"), "kept");
            });
    }
    EXPECT_EQ(modes(), before);
    EXPECT_TRUE(CanWrite(scratch.Path("folder/new")));
}
} // namespace
