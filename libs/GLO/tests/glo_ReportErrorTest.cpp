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

// Every report keeps to its line, whatever it names: the controls, the line and paragraph
// separators and the bytes that are not UTF-8 are written as "\xNN", and what is written so
// stays as it is.
TEST(ReportError, AReportWithLineBreaksAndControlsStaysOneLine)
{
    struct Case_t
    {
        std::string text;
        std::string line;
    };
    const Case_t cases[] = {
        {"Evil\nLine\rCR", "Evil\\x0ALine\\x0DCR"},
        {"esc \x1B[31m red \x7F", "esc \\x1B[31m red \\x7F"},
        {"nel \xC2\x85 ls \xE2\x80\xA8 ps \xE2\x80\xA9 tab\t",
         "nel \\xC2\\x85 ls \\xE2\\x80\\xA8 ps "
         "\\xE2\\x80\\xA9 tab\\x09"},
        // Letters past C1, the bidi marks and a character next to the separators stay.
        {"\xC2\xA0\xC3\xA9 \xE2\x80\xAE \xE2\x80\xA7",
         "\xC2\xA0\xC3\xA9 \xE2\x80\xAE \xE2\x80\xA7"},
        {"Caf\xE9 \\x0A", "Caf\\xE9 \\x0A"},
    };
    const glo::test::ReportedErrors_t reports;
    std::vector<std::string> lines;
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(glo::OneLogLine(c.text), c.line);
        EXPECT_EQ(glo::OneLogLine(c.line), c.line);
        glo::ReportError(c.text);
        lines.push_back(c.line);
    }
    EXPECT_EQ(reports.Get(), lines);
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
