/*
 * Checks how errors reach the user on three paths: the fatal dialog, the report file and the
 * feedback mail. A stub controller records what the dialog hands over, a sandbox supplies fixed
 * facts and a scratch folder, and a launch hook catches the mail command before anything starts.
 * The failure cases expect silence, since code that reports an error must not raise another one.
 */
#include "ERR/err_FatalDialog.h"
#include "ERR/err_ErrorAlert.h"
#include "ERR/tests/err_TestEnvironment.h"

#include "WIN/win_AppMetaData.h"
#include "WIN/win_Desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace
{
using err::test::Facts;
using err::test::FixedEnvironment;
using err::test::Sandbox_t;

// Stands in for the user interface: it keeps a copy of each record, so a test can count the
// dialogs and inspect their contents after the calls.
struct Controller_t : err::FatalDialogControllerIntf_t
{
    void reportFatalError(err::FatalDialog_t& dialog) override { shown.push_back(dialog.Record()); }
    std::vector<err::ClientError_t> shown;
};

TEST(FatalDialog, HandsTheRecordToTheController)
{
    Sandbox_t sandbox;
    Controller_t controller;
    err::FatalDialog_t dialog(controller);
    dialog.ReportException(
        glo::Exception_t("src/Step.cpp", 12, std::wstring(L"why"), "SUB", false));
    dialog.ReportException("src/Other.cpp", 34, std::runtime_error("std"));

    ASSERT_EQ(controller.shown.size(), 2U);
    const std::string first = controller.shown[0].Xml();
    EXPECT_NE(first.find("<SubId>SUB</SubId>"), std::string::npos);
    EXPECT_NE(first.find("<Extra>why</Extra>"), std::string::npos);
    // The record drops the folder and upper-cases the name, so "src/Other.cpp" becomes
    // "OTHER.CPP".
    EXPECT_EQ(controller.shown[1].Filename(), L"OTHER.CPP");
    // A standard exception carries no sub id, and the element is then left out rather than written
    // empty.
    EXPECT_EQ(controller.shown[1].Xml().find("<SubId>"), std::string::npos);
}

TEST(FatalDialog, ARecordThatCannotBeBuiltShowsNothing)
{
    // The malformed part number makes building the record fail inside ReportException, before the
    // controller is called.
    Sandbox_t sandbox(FixedEnvironment(Facts(L"Release", L"not-a-part")));
    Controller_t controller;
    err::FatalDialog_t dialog(controller);
    EXPECT_NO_THROW(
        dialog.ReportException(glo::Exception_t("a.cpp", 1, std::wstring(L"r"), "", false)));
    EXPECT_NO_THROW(dialog.ReportException("a.cpp", 1, std::runtime_error("std")));
    EXPECT_TRUE(controller.shown.empty());
}

TEST(ErrorAlert, WritesTheReportFileBesideTheScript)
{
    Sandbox_t sandbox;
    err::DisplayErrorAlert(glo::Exception_t("a.cpp", 1, std::wstring(L"r"), "", false), L"more");
    EXPECT_EQ(sandbox.Folder().Read(sandbox.Report()), "");
    // An empty string from Read would not by itself prove that the file is there, so its existence
    // is checked separately.
    EXPECT_TRUE(std::filesystem::exists(sandbox.Folder().Path(sandbox.Report())));

    err::DisplayErrorAlert(err::ClientError_t("a.cpp", 7, L"", "", {}));
    EXPECT_NE(sandbox.Folder().Read(sandbox.Report()).find("<SourceFileLine>7</SourceFileLine>"),
              std::string::npos);

    // A data folder that cannot be made (a file in its way) raises nothing.
    std::filesystem::remove_all(sandbox.Folder().Path("data"));
    // The folder had to go first, because a file cannot take the name of an existing folder.
    sandbox.Folder().Write("data", "in the way");
    EXPECT_NO_THROW(
        err::DisplayErrorAlert(glo::Exception_t("a.cpp", 1, std::wstring(L"r"), "", false), L""));
    EXPECT_NO_THROW(err::DisplayErrorAlert(err::ClientError_t("a.cpp", 7, L"", "", {})));
}
// The hook's lambda captures nothing, so the command is kept here for the checks that follow.
std::vector<std::string> gLaunched;

TEST(ErrorAlert, TheFeedbackMailNamesProductVersionAndMapProducts)
{
    win::SetLaunchHook(
        [](const std::vector<std::string>& command)
        {
            gLaunched = command;
            return true;
        });
    EXPECT_TRUE(err::SendIssueMail(L"support@example.org"));
    // Cleared before the first ASSERT, which leaves the test on failure and would otherwise keep
    // the hook set for later tests.
    win::SetLaunchHook(nullptr);

    // Guards the index below: the link is the second element of the command.
    ASSERT_EQ(gLaunched.size(), 2U);
    const std::string& link = gLaunched[1];
    const std::wstring version = win::AppMetaData().FormattedVersion();
    EXPECT_TRUE(link.starts_with("mailto:support@example.org?subject=Kelvane%20" +
                                 std::string(version.begin(), version.end()) +
                                 "%20-%20Feedback&body="))
        << link;
    // The body is percent-encoded: %20 is a blank, %3A a colon, and %0A%0D a line feed followed by
    // a carriage return.
    EXPECT_NE(link.find("Map%20products%3A%0A%0DNone%0A%0D"), std::string::npos) << link;
    EXPECT_NE(link.find("Architecture%3A%0A%0DIntel"), std::string::npos) << link;
}
} // namespace
