#pragma once
// What the application does around the wizard: at launch the usage-reporting question, the
// background start-up report and, outside sandboxed builds, the offer to report a crash of
// the previous run; at termination the "app_store" setting, the stop of the usage worker and
// the final usage report; and the error report for an exception of a page step.

#include "GLO/glo_Exception.h"

#include <functional>

namespace app
{
// The additional information of a page step's error report.
inline constexpr wchar_t gcStepExceptionInfo[] = L"Kelvane exception caught and reported.";

// Runs on the main thread once the window shows. `startInBackground` runs the start-up
// report (a new detached thread unless a test passes its own).
void ApplicationDidFinishLaunching(
    const std::function<void(std::function<void()>)>& startInBackground = {});
// Runs on the main thread when the application quits; waits for an opt-out notice or an
// error report still being sent.
void ApplicationWillTerminate();
// Opens the error-report dialog for the exception (shown only when the update service
// answers).
void ReportStepException(const glo::Exception_t& error);
} // namespace app
