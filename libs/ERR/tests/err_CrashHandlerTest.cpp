#include "ERR/err_CrashHandler.h"
#include "ERR/err_CrashLog.h"
#include "ERR/tests/err_TestEnvironment.h"

#include "GLO/glo_Blackbox.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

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
} // namespace
