#include "GLO/glo_ReportError.h"

#include "GLO/glo_Exception.h"
#include "glo_ReportedErrors.h"

#include <gtest/gtest.h>

#include <functional>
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

// Each exception with its reason, the bytes of a what() that are not UTF-8 text and its line
// ends shown by their values, so that the report stays one line of UTF-8.
TEST(ReportError, ACaughtExceptionIsReportedWithWhereItWasThrownAndCaughtAndWhy)
{
    const glo::test::ReportedErrors_t reports;
    const auto report = [](const std::function<void()>& thrower, int line)
    {
        try
        {
            thrower();
        }
        catch (...)
        {
            glo::ReportCaughtException("catcher.cpp", line);
        }
    };
    report([]
           { throw glo::Exception_t("thrower.cpp", 12, std::wstring(L"r\u00e9ason"), "", false); },
           34);
    report([] { throw glo::Exception_t("thrower.cpp", 13, std::wstring(), "", false); }, 35);
    report([] { throw std::runtime_error("not ours"); }, 56);
    report([] { throw std::runtime_error("Caf\xE9 \xE2\x82 \xE2\x82\xAC\nnext"); }, 57);
    report([] { throw std::runtime_error(""); }, 58);
    report([] { throw 5; }, 78);
    EXPECT_EQ((std::vector<std::string>{
                  "Exception thrown at thrower.cpp, 12; caught at catcher.cpp, 34: r\xC3\xA9"
                  "ason",
                  "Exception thrown at thrower.cpp, 13; caught at catcher.cpp, 35",
                  "Exception caught at catcher.cpp, 56: not ours",
                  "Exception caught at catcher.cpp, 57: Caf\\xE9 \\xE2\\x82 \xE2\x82\xAC\\x0Anext",
                  "Exception caught at catcher.cpp, 58",
                  "Unknown exception caught at catcher.cpp, 78",
              }),
              reports.Get());
}
} // namespace
