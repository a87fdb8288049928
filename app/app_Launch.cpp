/*
 * Ties the start and the end of the application to usage reporting, crash detection and error
 * reports. At launch the reporting question comes first, then the start-up report is handed to the
 * background, and last a crash log is looked for. Termination waits for pending posts before it
 * records a setting and shuts the usage services down.
 */
#include "app_Launch.h"

#include "ERR/err_CrashLog.h"
#include "Pentavel/pv_AnalyticsReporter.h"
#include "Pentavel/pv_AppUsageDBManager.h"
#include "Pentavel/pv_ErrorReportController.h"
#include "USG/usg_AnalyticsCollector.h"
#include "WIN/win_Utilities.h"

#include <thread>

namespace app
{
void ApplicationDidFinishLaunching(
    const std::function<void(std::function<void()>)>& startInBackground)
{
    pv::PVAnalyticsReporter& reporter = pv::PVAnalyticsReporter::sharedInstance();
    reporter.displayAnonymousReportingOptMessage();
    // The capture refers to the shared reporter, not to a local object, so the function can run
    // after this one has returned.
    std::function<void()> startUp = [&reporter] { reporter.onAppStartup(); };
    // A default-constructed std::function tests false, which selects the detached thread.
    if (startInBackground)
        startInBackground(std::move(startUp));
    else
        std::thread(std::move(startUp)).detach();
    // In a sandbox the short circuit means that the crash log is not even looked for.
    if (!win::IsAppSandboxed() && err::DetectCrashLogAtStart())
    {
        reporter.setHasCrashed(true);
        pv::PVErrorReportController::reportCrash();
    }
}

void ApplicationWillTerminate()
{
    // A notice or report still being sent ends first (each bounds its own waits).
    pv::PVAnalyticsReporter::sharedInstance().waitForOptOut();
    pv::PVErrorReportController::waitForPosts();
    // Recorded before shutDown() and the terminate call below, while the usage services are still
    // up.
    usg::AnalyticsCollector().RecordSettingsData(L"app_store",
                                                 win::IsAppSandboxed() ? L"TRUE" : L"FALSE");
    pv::PVAppUsageDBManager::sharedInstance().shutDown();
    pv::PVAnalyticsReporter::sharedInstance().onAppTerminate();
}

void ReportStepException(const glo::Exception_t& error)
{
    pv::PVErrorReportController::reportWithException(error, gcStepExceptionInfo);
}
} // namespace app
