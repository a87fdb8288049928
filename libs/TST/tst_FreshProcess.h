#pragma once
// What a program does on its first use of a process-wide object (settings written, a
// container taken, a catalogue built) can be seen only before an earlier test of the same
// program has used it: such checks run in a program of their own.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tst
{
// Runs the body in the test program started anew for this test alone (GoogleTest's
// threadsafe death-test style, set for the call only), where nothing has been used yet. The
// test fails, showing the body's failures, when the body records one or ends the process
// itself.
template <class Body> void InFreshProcess(Body body)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray failures;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
                body();
            }
            for (int i = 0; i < failures.size(); ++i)
                std::fprintf(stderr, "%s:%d: %s\n", failures.GetTestPartResult(i).file_name(),
                             failures.GetTestPartResult(i).line_number(),
                             failures.GetTestPartResult(i).summary());
            std::exit(failures.size() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}
} // namespace tst
