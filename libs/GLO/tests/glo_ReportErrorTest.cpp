#include "GLO/glo_ReportError.h"

#include "GLO/glo_Exception.h"
#include "glo_ReportedErrors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
TEST(ReportError, WithoutAHookTheLineGoesToStandardError)
{
    const glo::ErrorReportHook_t old = glo::SetErrorReportHook(nullptr);
    testing::internal::CaptureStderr();
    glo::ReportError("Error: one line");
    EXPECT_EQ("Error: one line\n", testing::internal::GetCapturedStderr());
    glo::SetErrorReportHook(old);
}

TEST(ReportError, ACaughtExceptionIsReportedWithWhereItWasThrownAndCaught)
{
    const glo::test::ReportedErrors_t reports;
    try
    {
        throw glo::Exception_t("thrower.cpp", 12, std::wstring(L"reason"), "", false);
    }
    catch (...)
    {
        glo::ReportCaughtException("catcher.cpp", 34);
    }
    try
    {
        throw std::runtime_error("not ours");
    }
    catch (...)
    {
        glo::ReportCaughtException("catcher.cpp", 56);
    }
    EXPECT_EQ(
        (std::vector<std::string>{"Exception thrown at thrower.cpp, 12; caught at catcher.cpp, 34",
                                  "Unknown exception caught at catcher.cpp, 56"}),
        reports.Get());
}
} // namespace
