// The main of the application's tests: a home and a temporary folder of the run's own
// (tst::SetUpTestProgram), one QApplication opened as the program opens it, off screen
// (tst::DrawOffScreen), and the main run loop driven by Qt (the real builder answers through
// it).

#include "app_Display.h"

#include "GUI/gui_MainRunLoopDriver.h"
#include "TST/tst_TestProgram.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    tst::DrawOffScreen();
    // Before Qt starts a thread.
    tst::SetUpTestProgram();
    const std::unique_ptr<QApplication> application = app::OpenDisplay(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const gui::MainRunLoopDriver_t driver;
    return RUN_ALL_TESTS();
}
