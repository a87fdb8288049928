#include "ERR/err_CrashHandler.h"
#include "ERR/err_CrashLog.h"
#include "ERR/tests/err_TestEnvironment.h"

#include "GLO/glo_Blackbox.h"
#include "TST/tst_Refusals.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using err::test::Sandbox_t;

TEST(CrashHandlerDeathTest, WritesTheCrashLogAndDiesOfTheSignal)
{
    Sandbox_t sandbox;
    EXPECT_EXIT(
        {
            glo::Blackbox().Update("last words");
            if (err::InstallCrashHandler())
                std::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");

    const std::filesystem::path folder = sandbox.Folder().Path(sandbox.CrashFolder());
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        logs.push_back(entry.path());
    ASSERT_EQ(logs.size(), 1U);
    EXPECT_TRUE(logs[0].filename().string().starts_with("Kelvane_"));
    EXPECT_EQ(logs[0].extension(), ".crash");
    std::ifstream file(logs[0]);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_TRUE(text.str().starts_with("Signal: 11\n\nBlackbox:\nlast words\n\nBacktrace:\n"))
        << text.str();

    // The log is found at the next start like any other.
    EXPECT_TRUE(err::DetectCrashLogAtStart());
}
// The log is not written, and the crash says so with the folder and why; the signal still ends
// the process.
TEST(CrashHandlerDeathTest, ALogThatCannotBeKeptIsToldOnStandardError)
{
    const Sandbox_t sandbox;
    sandbox.Folder().Write("file", "");
    const std::string file = sandbox.Folder().Path("file").string();
    // A file stands at the crash folder's own name.
    sandbox.Folder().Write("taken/Orvelt/DiagnosticReports", "");
    const std::string taken = sandbox.Folder().Path("taken").string();
    const std::string folder = sandbox.Folder().Path(sandbox.CrashFolder()).string();
    const struct
    {
        // Where the caches are, and whether the crash folder is gone by the crash.
        std::string cache;
        bool removed;
        std::string told;
    } rows[] = {
        {file, false,
         "The crash log cannot be kept in " + file +
             "/Orvelt/DiagnosticReports/: Orvelt cannot be made in the folder " + file +
             ": Not a directory.\n"},
        {taken, false,
         "The crash log cannot be kept in " + taken +
             "/Orvelt/DiagnosticReports/: DiagnosticReports cannot be made in the folder " + taken +
             "/Orvelt: File exists.\n"},
        {sandbox.Folder().Path("cache").string(), true,
         "The crash log cannot be kept in " + folder + ": No such file or directory.\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.cache);
        EXPECT_EXIT(
            {
                ::setenv("XDG_CACHE_HOME", row.cache.c_str(), 1);
                if (err::InstallCrashHandler())
                {
                    if (row.removed)
                        std::filesystem::remove_all(folder);
                    std::raise(SIGSEGV);
                }
            },
            testing::KilledBySignal(SIGSEGV), ::testing::HasSubstr(row.told));
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// The caches' folder is there but refuses the log's folders, as a root-owned ~/.cache does.
TEST(CrashHandlerDeathTest, AFolderThatRefusesTheLogsFolderIsNamedWithWhy)
{
    const Sandbox_t sandbox;
    const std::filesystem::path cache = sandbox.Folder().Path("cache");
    std::filesystem::create_directory(cache);
    const tst::RefusedWrite_t refused(sandbox.Folder().Path(), cache, cache);
    const std::string told = "The crash log cannot be kept in " + cache.string() +
                             "/Orvelt/DiagnosticReports/: Orvelt cannot be made in the folder " +
                             cache.string() + ": ";
    refused.Run(
        [&]
        {
            EXPECT_EXIT(
                {
                    if (err::InstallCrashHandler())
                        std::raise(SIGSEGV);
                },
                testing::KilledBySignal(SIGSEGV),
                // Refused by the folder's mode, or by its immutable flag.
                testing::AnyOf(testing::HasSubstr(told + "Permission denied.\n"),
                               testing::HasSubstr(told + "Operation not permitted.\n")));
        });
    EXPECT_FALSE(std::filesystem::exists(cache / "Orvelt"));
}

// The user's own caches' folder closed to its owner (mode 0000), before the handler makes the
// log's folders or after: the folder that may not be passed is named. Root passes every folder
// whatever its mode, so the crashes run as the ordinary user, whose folder it is.
TEST(CrashHandlerDeathTest, AFolderThatMayNotBePassedIsNamed)
{
    namespace fs = std::filesystem;
    const Sandbox_t sandbox;
    const fs::path cache = sandbox.Folder().Path("home/.cache");
    fs::create_directories(cache);
    fs::permissions(sandbox.Folder().Path(), fs::perms::owner_all | fs::perms::others_exec);
    if (::geteuid() == 0)
    {
        for (const fs::path& folder : {cache.parent_path(), cache})
        {
            ASSERT_EQ(::chown(folder.c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId), 0);
        }
    }
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReach(cache); !why.empty())
        GTEST_SKIP() << why;
    const std::string told = "The crash log cannot be kept in " + cache.string() +
                             "/Orvelt/DiagnosticReports/: the folder " + cache.string() +
                             " may not be opened: Permission denied.\n";
    tst::AsOrdinaryUser(
        [&]
        {
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            for (const bool closedFirst : {true, false})
            {
                SCOPED_TRACE(closedFirst ? "closed before the handler is installed"
                                         : "closed after the log's folders were made");
                EXPECT_EXIT(
                    {
                        if (closedFirst)
                            fs::permissions(cache, fs::perms::none);
                        if (err::InstallCrashHandler())
                        {
                            fs::permissions(cache, fs::perms::none);
                            std::raise(SIGSEGV);
                        }
                    },
                    testing::KilledBySignal(SIGSEGV), testing::HasSubstr(told));
                fs::permissions(cache, fs::perms::owner_all);
                EXPECT_EQ(fs::exists(cache / "Orvelt/DiagnosticReports"), !closedFirst);
            }
        });
}
} // namespace
