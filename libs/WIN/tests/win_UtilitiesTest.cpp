/*
 * Checks the system descriptions by their fixed words and the machine figures by loose bounds,
 * since the actual values differ between machines. The sandbox test changes the process
 * environment and clears its variable again at the end.
 */
#include "WIN/win_Utilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(Utilities, SystemTextsKeepTheirFixedWords)
{
    const std::wstring os = win::OsStr();
    EXPECT_EQ(os.rfind(L"Linux ", 0), 0u) << os;
    EXPECT_NE(os.find(L" kernel Linux "), std::wstring::npos) << os;

    const std::wstring processor = win::ProcessorStr();
    const std::wstring ending = L" " + std::to_wstring(win::NumberOfProcessors()) + L" CPU(s)";
    // Has to stop the test: with a shorter text the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(processor.size(), ending.size());
    EXPECT_EQ(processor.substr(processor.size() - ending.size()), ending) << processor;
}

TEST(Utilities, MachineFactsArePlausible)
{
    EXPECT_GE(win::NumberOfProcessors(), 1);
    EXPECT_GE(win::NumberOfPhysicalProcessors(), 1);
    EXPECT_GT(win::RamSizeKilobytes(), 1024u);
    EXPECT_GE(win::ProcessorSpeedInGHz(), 0.0f);
    EXPECT_EQ(win::Is64bitKernel(), sizeof(void*) == 8);
    EXPECT_TRUE(win::OsVersionIsMountainLionOrGreater());
}

TEST(Utilities, TheSandboxIsToldByTheEnvironment)
{
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_FALSE(win::IsAppSandboxed());
    ::setenv("APP_SANDBOX_CONTAINER_ID", "", 1);
    EXPECT_TRUE(win::IsAppSandboxed());
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
}
