// The error-report dialog: shown only when the update service answers, the update notice for
// a newer release, report later for crashes, and the post of the report.

#include "Pentavel/pv_ErrorReportController.h"

#include "AFX/afx_DontShowAgainMsgController.h"
#include "ERR/err_CrashLog.h"
#include "ERR/tests/err_TestEnvironment.h"
#include "GLO/glo_String.h"
#include "GUI/gui_AlertPresenter.h"
#include "NET/net_PercentCoding.h"
#include "TST/tst_HttpServer.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace
{
using err::test::Facts;
using err::test::FixedEnvironment;
using err::test::Sandbox_t;
using pv::AvailableUpdate_t;
using pv::PVErrorReportController;

// Plays the update service, and keeps the part numbers it was asked for even when it then throws.
class Query_t : public pv::UpdateQueryIntf_t
{
public:
    std::optional<std::vector<AvailableUpdate_t>>
    FirstResponseUpdates(const std::vector<std::wstring>& partNumbers,
                         const win::Version_t&) override
    {
        asked = partNumbers;
        if (!answer)
            throw std::runtime_error("no connection");
        return *answer;
    }
    // Three states: empty makes the query throw, a filled outer with an empty inner optional is a
    // reply without any response, and a vector, even an empty one, is a real answer.
    std::optional<std::optional<std::vector<AvailableUpdate_t>>> answer;
    std::vector<std::wstring> asked;
};

// Plays the user of the dialogs. No event loop runs: action does its typing and clicking before
// Run returns, and without an action the dialog is left unanswered.
class ReportRunner_t : public afx::DialogRunnerIntf_t
{
public:
    void Run(QDialog& dialog) override
    {
        ++runs;
        if (action)
            action(dialog);
    }
    int runs = 0;
    std::function<void(QDialog&)> action;
};

// Collects alert texts instead of showing them. Timed alerts are answered with 0 and leave nothing
// in told.
class Presenter_t : public gui::AlertPresenterIntf_t
{
public:
    int RunAlert(const gui::AlertContent_t& content) override
    {
        told.push_back(content.text);
        return 1;
    }
    int RunTimed(const gui::AlertContent_t&, double) override { return 0; }
    std::vector<std::wstring> told;
};

// Gives null when no child has both the type and the name; the tests use that to tell one dialog
// from another.
template <class T> T* Child(QDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

void Click(QDialog& dialog, const char* name)
{
    QPushButton* button = Child<QPushButton>(dialog, name);
    // A failure here leaves just this helper, and the calling test carries on.
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void SetSetting(const wchar_t* name, const std::wstring& value)
{
    win::RegValue_t<std::wstring> setting(win::RegKey_t(win::SettingsKey(), L"ERR"), name,
                                          glo::Optional_t<std::wstring>(value));
    setting.Set(value);
    // The object is local, so the value is written out for the code under test, which reads it
    // through an object of its own.
    setting.Flush();
}

// Settings and folders of the process in a temporary tree, made before any test's own.
struct TestTree_t
{
    // The static is made with the first fixture and kept for the whole run, so later tests share
    // the same tree.
    TestTree_t() { static const win::test::TestTree_t tree; }
};

std::string Decoded(const std::string& text)
{
    std::string decoded;
    EXPECT_TRUE(net::PercentDecode(text, decoded)) << text;
    return decoded;
}

// TestTree_t is a base class and so is built before the members; the sandbox and the fakes find
// the temporary settings already in place.
class ErrorReportController : public testing::Test, private TestTree_t
{
protected:
    ErrorReportController()
    {
        // By default the service answers and has no updates, the state in which the report dialog
        // is shown.
        query.answer.emplace(std::vector<AvailableUpdate_t>{});
        pv::SetUpdateQuery(&query);
        afx::SetDialogRunner(&runner);
        gui::SetAlertPresenter(&presenter);
    }
    ~ErrorReportController() override
    {
        // The three fakes are members and die right after this body, so none of their addresses
        // may stay registered.
        pv::SetUpdateQuery(nullptr);
        afx::SetDialogRunner(nullptr);
        gui::SetAlertPresenter(nullptr);
    }
    // Puts a log into the crash folder and has it detected, which must come before reportCrash if
    // the dialog is to show that log.
    void NoticeCrash()
    {
        sandbox.Folder().Write(sandbox.CrashFolder() + "Kelvane_1.crash", "crash log text");
        ASSERT_TRUE(err::DetectCrashLogAtStart());
    }
    bool ReportFileExists() const
    {
        return std::filesystem::exists(sandbox.Folder().Path(sandbox.Report()));
    }

    Sandbox_t sandbox;
    Query_t query;
    ReportRunner_t runner;
    Presenter_t presenter;
    // Its file and line come back as "Step.cpp 42" in the subject of the report, its text as the
    // exception reason.
    const glo::Exception_t exception{"src/Step.cpp", 42, std::wstring(L"It failed"), "", false};
};

// When the service cannot be reached, a crash and a client error are passed over in silence, while
// the text of an exception still reaches the user as an alert.
TEST_F(ErrorReportController, ShowsNothingWithoutAnAnswerButTellsAnException)
{
    // Empties the outer optional, so the query throws.
    query.answer.reset();
    PVErrorReportController::reportCrash();
    PVErrorReportController::reportWithClientError(err::ClientError_t("a.cpp", 1, L"", "", {}));
    EXPECT_TRUE(presenter.told.empty());
    PVErrorReportController::reportWithException(exception,
                                                 L"Kelvane exception caught and reported.");
    EXPECT_EQ(runner.runs, 0);
    EXPECT_EQ(presenter.told, std::vector<std::wstring>{L"It failed"});
    EXPECT_FALSE(ReportFileExists()) << "no report file is left for a dialog never shown";

    // An answer without any response is no answer either.
    query.answer.emplace(std::nullopt);
    // The outer optional is filled now and the inner one empty: the query returns normally but
    // brings no response.
    PVErrorReportController::reportCrash();
    EXPECT_EQ(runner.runs, 0);
}

TEST_F(ErrorReportController, ANewerReleaseShowsTheUpdateNoticeInstead)
{
    struct Case_t
    {
        std::vector<AvailableUpdate_t> updates;
        bool notice;
    };
    const std::vector<Case_t> cases = {
        {{}, false},
        {{{win::Version_t(L"2.0.0.0"), L"Beta"}}, false},
        {{{win::Version_t(L"1.2.3.4"), L"Release"}, {win::Version_t(L"1.0"), L"Release"}}, false},
        {{{win::Version_t(L"2.0.0.0"), L"Beta"}, {win::Version_t(L"1.2.3.5"), L"Release"}}, true},
    };
    SetSetting(L"SoftwarePageUrl", L"https://www.orvelt.example/software/");
    for (const Case_t& c : cases)
    {
        query.answer.emplace(c.updates);
        bool notice = false;
        runner.action = [&](QDialog& dialog)
        {
            // The update notice has this button and the report dialog does not, so its presence
            // tells which of the two was opened.
            notice = Child<QPushButton>(dialog, "mOKBtn") != nullptr;
            if (notice)
            {
                EXPECT_EQ(Child<QPushButton>(dialog, "mReportBtn"), nullptr);
                const QString link = Child<QLabel>(dialog, "mUrlTextField")->text();
                // The link target keeps the scheme while the visible text leaves it out.
                EXPECT_TRUE(link.contains(QStringLiteral(
                    "href=\"https://www.orvelt.example/software/\">www.orvelt.example/software/<")))
                    << link.toStdString();
                Click(dialog, "mOKBtn");
            }
            else
                Click(dialog, "mDoNotReportBtn");
        };
        PVErrorReportController::reportWithException(exception, L"");
        EXPECT_EQ(notice, c.notice) << c.updates.size();
    }
    // Both part numbers are asked for in one query, in this order; asked holds the latest query
    // alone, since each call overwrites it.
    EXPECT_EQ(query.asked, (std::vector<std::wstring>{L"006-A0123-06", L"006-A0123-00"}));
    EXPECT_FALSE(ReportFileExists());
}

TEST_F(ErrorReportController, OnlyACrashCanBeReportedLater)
{
    bool laterOffered = false;
    runner.action = [&](QDialog& dialog)
    {
        // isVisibleTo tells whether the button would show if the dialog did. isVisible would be
        // false for every button here, because no window is opened.
        laterOffered = Child<QPushButton>(dialog, "mReportLaterBtn")->isVisibleTo(&dialog);
        Click(dialog, laterOffered ? "mReportLaterBtn" : "mDoNotReportBtn");
    };
    PVErrorReportController::reportWithException(exception, L"");
    EXPECT_FALSE(laterOffered);
    PVErrorReportController::reportWithClientError(err::ClientError_t("a.cpp", 1, L"", "", {}));
    EXPECT_FALSE(laterOffered);
    EXPECT_FALSE(ReportFileExists()) << "declining removes the report file";

    NoticeCrash();
    PVErrorReportController::reportCrash();
    EXPECT_TRUE(laterOffered);
    // The detection serves as the check: it finds the log for as long as the crash is still to be
    // reported.
    EXPECT_TRUE(err::DetectCrashLogAtStart()) << "report later offers the crash again";

    runner.action = [](QDialog& dialog) { Click(dialog, "mDoNotReportBtn"); };
    PVErrorReportController::reportCrash();
    EXPECT_FALSE(err::DetectCrashLogAtStart()) << "a declined crash is not offered again";
}

// Sends an exception and then a crash through the dialog to a real server and takes the received
// forms apart again, so the escaping is checked on the text that was actually sent.
TEST_F(ErrorReportController, PostsTheReportAsAnEncodedForm)
{
    // One default answer for each of the two posts.
    tst::HttpServer_t server({tst::HttpAnswer_t{}, tst::HttpAnswer_t{}});
    SetSetting(L"ReportServiceUrl", glo::wstring(server.Url("/emailDispatch/servlet/EmailDispatch"),
                                                 win::Utf8Encoding()));
    // Fills the address field in advance. The first report replaces the address and the second
    // clears the field, which lets the last check see that clearing does not wipe the stored one.
    SetSetting(L"UserEmail", L"old@example.org");
    runner.action = [](QDialog& dialog)
    {
        EXPECT_EQ(Child<QLineEdit>(dialog, "mUserEmail")->text(),
                  QStringLiteral("old@example.org"));
        // What will be sent is shown before it is sent.
        const QString details = Child<QPlainTextEdit>(dialog, "mReportDetails")->toPlainText();
        EXPECT_TRUE(details.contains(QStringLiteral("Exception reason:\nIt failed")))
            << details.toStdString();
        EXPECT_TRUE(details.contains(QStringLiteral("Installed Map Products:")));
        // The address and the description carry '+', '&', '=' and '?', which a form would misread
        // if they were sent raw; the '&' must also be escaped for XML inside the report.
        Child<QLineEdit>(dialog, "mUserEmail")->setText(QStringLiteral("a+b@example.org"));
        Child<QPlainTextEdit>(dialog, "mUserDescription")
            ->setPlainText(QStringLiteral("x & y = z?"));
        Click(dialog, "mReportBtn");
    };
    PVErrorReportController::reportWithException(exception, L"extra");
    // The post goes on after the dialog has closed. Waiting here keeps the two requests in the
    // order in which expected lists them.
    PVErrorReportController::waitForPosts();

    NoticeCrash();
    runner.action = [](QDialog& dialog)
    {
        EXPECT_TRUE(Child<QPlainTextEdit>(dialog, "mReportDetails")
                        ->toPlainText()
                        .contains(QStringLiteral("crash log text")));
        Child<QLineEdit>(dialog, "mUserEmail")->clear();
        Click(dialog, "mReportBtn");
    };
    PVErrorReportController::reportCrash();
    PVErrorReportController::waitForPosts();

    const std::vector<tst::HttpRequest_t> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    struct Expected_t
    {
        const char* subject;
        std::vector<const char*> inReport;
    };
    // The subject of an exception adds the file name without its folder, and the line. A crash has
    // neither, so its subject ends with the version and its source line is 0.
    const Expected_t expected[] = {
        {"Kelvane 1.2.3.4 Step.cpp 42",
         {"<UserEmail>a+b@example.org</UserEmail>", "x &amp; y = z?", "Extra info:\nextra",
          "Exception reason:\nIt failed", "Installed Map Products:\n\nNone",
          "<SourceFileName>STEP.CPP</SourceFileName>"}},
        {"Kelvane 1.2.3.4", {"<Extra>crash log text</Extra>", "<SourceFileLine>0<"}},
    };
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        const tst::HttpRequest_t& request = requests[i];
        EXPECT_EQ(request.mMethod, "POST");
        EXPECT_EQ(request.mTarget, "/emailDispatch/servlet/EmailDispatch");
        EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.Header("Content-Length"), std::to_string(request.mBody.size()));
        // Two fields, every reserved character of their values escaped.
        const std::string& body = request.mBody;
        // The prefix "body=" has 5 characters, so the encoded report starts at position 5.
        ASSERT_TRUE(body.starts_with("body=")) << body;
        const std::size_t separator = body.find("&subject=");
        ASSERT_NE(separator, std::string::npos);
        // The first reserved character after the prefix must be the '&' of the separator; an
        // earlier one would be a piece of the report that was not escaped.
        EXPECT_EQ(body.find_first_of("&=?+ <\n", 5), separator) << body;
        // The separator has 9 characters, so the subject starts at separator + 9 and must run to
        // the end without a reserved character.
        EXPECT_EQ(body.find_first_of("&=?+ <\n", separator + 9), std::string::npos) << body;
        EXPECT_EQ(Decoded(body.substr(separator + 9)), expected[i].subject);
        const std::string report = Decoded(body.substr(5, separator - 5));
        for (const char* part : expected[i].inReport)
            EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
    }
    EXPECT_FALSE(ReportFileExists()) << "the report file is deleted after the post";
    EXPECT_EQ(pv::StoredUserEmail(), L"a+b@example.org") << "an empty field keeps the address";
}

// Two failures after the user has pressed the report button: an address that is refused, and a
// report that cannot be built. Both must close the dialog, delete the report file and raise no
// error.
TEST_F(ErrorReportController, AReportThatCannotBeMadeOrSentClosesQuietly)
{
    // A server really listens on the port used below, so an empty request list means that the post
    // was refused and not that nobody was there.
    tst::HttpServer_t server({tst::HttpAnswer_t{}});
    // Plain http goes to the loopback address only.
    SetSetting(L"ReportServiceUrl",
               L"http://localhost:" + std::to_wstring(server.Port()) + L"/emailDispatch");
    runner.action = [](QDialog& dialog) { Click(dialog, "mReportBtn"); };
    PVErrorReportController::reportWithException(exception, L"");
    PVErrorReportController::waitForPosts();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(ReportFileExists());

    // A part number the report schema refuses: nothing is sent, nothing thrown.
    SetSetting(L"ReportServiceUrl",
               glo::wstring(server.Url("/emailDispatch"), win::Utf8Encoding()));
    // The address is a permitted one again, so from here on it is the building of the report that
    // fails.
    err::ReportEnvironment(FixedEnvironment(Facts(L"Release", L"bad part")));
    int closed = 0;
    runner.action = [&](QDialog& dialog)
    {
        // The signal comes when the dialog ends, so a count of 1 shows that it closed once despite
        // the failure. The counter is captured by reference and outlives the dialog, which ends
        // inside the call below.
        QObject::connect(&dialog, &QDialog::finished, [&] { ++closed; });
        Click(dialog, "mReportBtn");
    };
    EXPECT_NO_THROW(PVErrorReportController::reportWithException(exception, L""));
    PVErrorReportController::waitForPosts();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(ReportFileExists());
}
} // namespace
