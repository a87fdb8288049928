#pragma once
// Native fonts need the platform's font system: tests that make fonts bring up one
// QGuiApplication on the offscreen platform, which goes when the tests end (a program that
// never destroys it leaves fontconfig's allocations behind).

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <stdlib.h>

namespace gdi::test
{
class FontSystem_t : public ::testing::Environment
{
public:
    static QGuiApplication*& Application()
    {
        static QGuiApplication* application = nullptr;
        return application;
    }
    void TearDown() override
    {
        delete Application();
        Application() = nullptr;
    }
};

inline ::testing::Environment* const gcFontSystem =
    ::testing::AddGlobalTestEnvironment(new FontSystem_t);

inline void EnsureFontSystem()
{
    static_cast<void>(gcFontSystem);
    if (FontSystem_t::Application() != nullptr)
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    FontSystem_t::Application() = new QGuiApplication(argc, argv);
}
} // namespace gdi::test
