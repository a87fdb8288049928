#pragma once
// What a program does on its first use of a process-wide object (settings written, a
// container taken, a catalogue built) can be seen only before an earlier test of the same
// program has used it: such checks run in a program of their own.

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tst
{
// The exit status of a fresh process whose body skipped the test, and the line before its
// reason on the standard error.
inline constexpr int gcFreshProcessSkipped = 77;
inline constexpr char gcFreshProcessSkipLine[] = "[  SKIPPED ] ";

// Runs the body in the test program started anew for this test alone (GoogleTest's
// threadsafe death-test style, set for the call only), where nothing has been used yet. The
// test fails, showing the body's failures, when the body records one or ends the process
// itself; it is skipped, with the body's reason, when the body skips it.
template <class Body> void InFreshProcess(Body body)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int status = -1;
    std::string told;
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray results;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            int failed = 0;
            const char* skipped = nullptr;
            for (int i = 0; i < results.size(); ++i)
            {
                const ::testing::TestPartResult& result = results.GetTestPartResult(i);
                if (result.skipped())
                    skipped = result.message();
                if (!result.failed())
                    continue;
                ++failed;
                std::fprintf(stderr, "%s:%d: %s\n", result.file_name(), result.line_number(),
                             result.summary());
            }
            if (failed == 0 && skipped != nullptr)
            {
                std::fprintf(stderr, "%s%s\n", gcFreshProcessSkipLine, skipped);
                std::exit(gcFreshProcessSkipped);
            }
            std::exit(failed == 0 ? 0 : 1);
        },
        [&status](int exitStatus)
        {
            status = exitStatus;
            return WIFEXITED(exitStatus) && (WEXITSTATUS(exitStatus) == 0 ||
                                             WEXITSTATUS(exitStatus) == gcFreshProcessSkipped);
        },
        ::testing::Truly(
            [&told](const std::string& error)
            {
                told = error;
                return true;
            }));
    GTEST_FLAG_SET(death_test_style, style);
    if (WIFEXITED(status) && WEXITSTATUS(status) == gcFreshProcessSkipped)
    {
        const std::size_t line = told.rfind(gcFreshProcessSkipLine);
        std::string reason = line == std::string::npos
                                 ? told
                                 : told.substr(line + sizeof(gcFreshProcessSkipLine) - 1);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        GTEST_SKIP() << reason;
    }
}
} // namespace tst
