// The main of the application's tests: the settings and caches in a folder of the run's own,
// one QApplication opened as the program opens it, and the main run loop driven by Qt (the
// real builder answers through it).

#include "app_Display.h"

#include "GUI/gui_MainRunLoopDriver.h"
#include "TST/tst_ScratchFolder.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const tst::ScratchFolder_t home;
    ::setenv("XDG_CONFIG_HOME", home.Path("config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", home.Path("cache").c_str(), 1);
    const std::unique_ptr<QApplication> application = app::OpenDisplay(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const gui::MainRunLoopDriver_t driver;
    return RUN_ALL_TESTS();
}
