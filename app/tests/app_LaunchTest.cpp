// Launch, termination and the report of a failed page step.

#include "app_Launch.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "GLO/glo_String.h"
#include "Pentavel/pv_AnalyticsReporter.h"
#include "Pentavel/pv_AppUsageDBManager.h"
#include "Pentavel/pv_ErrorReportController.h"
#include "SQL/sql_DBManager.h"
#include "SQL/sql_Database.h"
#include "TST/tst_HttpServer.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_Settings.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_RegValue.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
// Answers with a list that is present but empty, which is distinct from nullopt: the query has a
// result, and it holds no update.
class Query_t : public pv::UpdateQueryIntf_t
{
public:
    std::optional<std::vector<pv::AvailableUpdate_t>>
    FirstResponseUpdates(const std::vector<std::wstring>&, const win::Version_t&) override
    {
        return std::vector<pv::AvailableUpdate_t>{};
    }
};

// Records the windows run and leaves each through "Don't Report" or "Allow Reporting".
class Runner_t : public afx::DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override
    {
        shown.push_back(dialog.objectName().toStdString());
        // The order decides: in a window with both buttons, mDoNotReportBtn is clicked. A window
        // with neither is recorded and left at once.
        for (const char* name : {"mDoNotReportBtn", "mAllowBtn"})
            if (auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name)))
            {
                button->click();
                return;
            }
    }
    std::vector<std::string> shown;
};

// Installs process-wide hooks and settings around each test. Members are built before the
// constructor body runs and destroyed after the destructor body, so the hooks never point at a
// dead query or runner.
class Launch : public testing::Test
{
protected:
    Launch()
    {
        pv::SetUpdateQuery(&query);
        afx::SetDialogRunner(&runner);
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
        // Uploads go to a server that keeps the database.
        win::RegValue_t<std::wstring> url(usg::AnalyticsKey(), L"UsageReportServiceUrl",
                                          std::wstring());
        // Each character is widened on its own, which holds only for a plain ASCII address.
        const std::string address = server.Url("/emailDispatch/servlet/EmailDispatch");
        url.Set(std::wstring(address.begin(), address.end()));
        url.Flush();
    }
    ~Launch() override
    {
        pv::SetUpdateQuery(nullptr);
        afx::SetDialogRunner(nullptr);
        unsetenv("APP_SANDBOX_CONTAINER_ID");
        // A test may have ended the manager through ApplicationWillTerminate; it is started again
        // for whatever runs next in this process.
        pv::PVAppUsageDBManager::sharedInstance().ensureStart();
    }
    static void LeaveCrashLog()
    {
        // XDG_CACHE_HOME must be set by the test environment, as a path cannot be built from a
        // null pointer.
        const std::filesystem::path folder =
            std::filesystem::path(std::getenv("XDG_CACHE_HOME")) / "Orvelt" / "DiagnosticReports";
        std::filesystem::create_directories(folder);
        // The name is the same at every call, so a second pass overwrites the log instead of
        // adding another.
        std::ofstream(folder / (glo::string(win::AppMetaData().ProductName(), win::Utf8Encoding()) +
                                "_20260101-000000.crash"))
            << "crash";
    }

    Query_t query;
    Runner_t runner;
    tst::HttpServer_t server{tst::HttpResponder_t(
        [](const tst::HttpRequest_t&) {
            return tst::HttpAnswer_t{500, {}, "busy"};
        })};
};

TEST_F(Launch, AFailedStepOpensTheErrorReport)
{
    app::ReportStepException(
        glo::Exception_t("src/Step.cpp", 42, std::wstring(L"It failed"), "", false));
    EXPECT_EQ(runner.shown, std::vector<std::string>{"PVErrorReportController"});
}

TEST_F(Launch, TheCrashOfThePreviousRunIsOfferedOutsideASandboxOnly)
{
    for (const bool sandboxed : {true, false})
    {
        SCOPED_TRACE(sandboxed ? "sandboxed" : "not sandboxed");
        if (sandboxed)
            setenv("APP_SANDBOX_CONTAINER_ID", "com.orvelt.Kelvane", 1);
        else
            unsetenv("APP_SANDBOX_CONTAINER_ID");
        LeaveCrashLog();
        // Reset in each pass, so the second starts from the same recorded version as the first and
        // the analytics window is expected again.
        usg::AppAnalyticsAppVersion().Set(L"");
        runner.shown.clear();
        int started = 0;
        // The callback only counts and never runs the function it is given, so the test sees that
        // the start was reached, exactly once.
        app::ApplicationDidFinishLaunching([&started](const std::function<void()>&) { ++started; });
        EXPECT_EQ(started, 1);
        std::vector<std::string> expected{"PVAnalyticsReporter"};
        if (!sandboxed)
            expected.push_back("PVErrorReportController");
        EXPECT_EQ(runner.shown, expected);
        EXPECT_EQ(pv::PVAnalyticsReporter::sharedInstance().HasCrashed(), !sandboxed);
        // The reporter is one shared instance that outlives the test, so the mark of a found crash
        // is taken back before other tests see it.
        pv::PVAnalyticsReporter::sharedInstance().setHasCrashed(false);
    }
}

TEST_F(Launch, TerminationRecordsWhetherTheBuildIsSandboxed)
{
    for (const bool sandboxed : {false, true})
    {
        SCOPED_TRACE(sandboxed ? "sandboxed" : "not sandboxed");
        if (sandboxed)
            setenv("APP_SANDBOX_CONTAINER_ID", "com.orvelt.Kelvane", 1);
        else
            unsetenv("APP_SANDBOX_CONTAINER_ID");
        // The second pass comes after a termination, so the manager must be running again before
        // it can be ended once more.
        pv::PVAppUsageDBManager::sharedInstance().ensureStart();
        app::ApplicationWillTerminate();
        // The server refused the upload: the database stays.
        sql::Database_t database(usg::DatabaseFilePath());
        auto value = database.MakeQuery(
            "select setting_value from system_settings where setting_name='app_store'");
        ASSERT_TRUE(value->GotoNextRow());
        EXPECT_EQ(value->GetString(0), sandboxed ? L"TRUE" : L"FALSE");
    }
    // Two passes ran, each expected to try at least one upload; further requests are allowed.
    EXPECT_GE(server.Requests().size(), 2u);
}
} // namespace
