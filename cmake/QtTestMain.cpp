// The main of the test programs that need widgets: one QApplication for all their tests.
// Listing the tests (as CTest's discovery does, without the tests' environment) needs none.

#include <QApplication>

#include <gtest/gtest.h>

#include <optional>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::optional<QApplication> application;
    if (!GTEST_FLAG_GET(list_tests))
        application.emplace(argc, argv);
    return RUN_ALL_TESTS();
}
