#pragma once
// Native fonts need the platform's font system: tests that make fonts bring up one
// QGuiApplication on the offscreen platform, kept until the program ends.

#include <QtGui/QGuiApplication>

#include <stdlib.h>

namespace gdi::test
{
inline void EnsureFontSystem()
{
    static QGuiApplication* const application = []
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "tests";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    static_cast<void>(application);
}
} // namespace gdi::test
