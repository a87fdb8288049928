// The main of the test programs that need widgets: the tests run in a home and a temporary
// folder of the run's own (tst::SetUpTestProgram) and in one QApplication, which draws off
// screen (tst::DrawOffScreen). Listing the tests (as CTest's discovery does, without the
// tests' environment) needs neither.

#include "TST/tst_TestProgram.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tst::DrawOffScreen();
    // Before Qt starts a thread.
    tst::SetUpTestProgram();
    std::optional<QApplication> application;
    if (!GTEST_FLAG_GET(list_tests))
        application.emplace(argc, argv);
    return RUN_ALL_TESTS();
}
