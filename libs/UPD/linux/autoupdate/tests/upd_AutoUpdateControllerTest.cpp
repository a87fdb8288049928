/*
 * Drives the update controller from check to installation against a local HTTP server: a check
 * posts the request, a scripted answer offers a package, the download fetches it, and a marker
 * file proves that the package's script ran. Alerts go to a scripted presenter, while signals,
 * quit requests and opened links land in fixture members that the tests compare. A typical test
 * sets the server's answer, makes a controller, then runs Check and, once an offer is on screen,
 * Download. The installed-later tests use a second controller, which has to find the package
 * through the recorded settings.
 */
#include "UPD/linux/autoupdate/upd_AutoUpdateController.h"
#include "UPD/UPDPC2/updpc2_Types.h"
#include "UPD/linux/autoupdate/upd_AutoUpdateWindows.h"
#include "UPD/linux/upd_AutoUpdateSettings.h"
#include "UPD/linux/upd_UpdatePackage.h"
#include "UPD/upd_Utilities.h"

#include "UPD/tests/upd_PackageFixture.h"
#include "UPD/tests/upd_TestSupport.h"

#include "GLO/glo_String.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "GUI/gui_AlertPresenter.h"
#include "NET/net_Utilities.h"
#include "TST/tst_HttpServer.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FsPath.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace
{
namespace fs = std::filesystem;
using upd::test::gcPartNumber;
using upd::test::PcAnswer;
using upd::test::PcResponse;

// Answers each alert by its message (the default button when none is scripted) and keeps
// what was shown.
class Presenter_t : public gui::AlertPresenterIntf_t
{
public:
    // Answers are keyed by the alert's text and used up from the front: with {0, 1} the first
    // showing gets 0, the second 1, and later ones the default 1.
    int RunAlert(const gui::AlertContent_t& content) override
    {
        mShown.push_back(glo::Utf8(content.text));
        mDetails.push_back(glo::Utf8(content.detail));
        const auto answer = mAnswers.find(mShown.back());
        // A list that has been used up stays in the map as an empty vector, so front() may not be
        // called before this test.
        if (answer == mAnswers.end() || answer->second.empty())
            return 1;
        const int value = answer->second.front();
        answer->second.erase(answer->second.begin());
        return value;
    }
    // Timed alerts are not recorded, so an empty mShown says nothing about them.
    int RunTimed(const gui::AlertContent_t&, double) override { return 0; }

    std::vector<std::string> mShown;
    std::vector<std::string> mDetails;
    std::map<std::string, std::vector<int>> mAnswers;
};

std::string PcUpdate(const std::string& version, unsigned size, const std::string& location)
{
    std::string parts[4];
    std::size_t start = 0;
    for (std::string& part : parts)
    {
        // For the last part find returns npos, which min turns into the string's length.
        const std::size_t end = std::min(version.find('.', start), version.size());
        part = version.substr(start, end - start);
        start = end + 1;
    }
    return "<Update><Version><VersionMajor>" + parts[0] + "</VersionMajor><VersionMinor>" +
           parts[1] + "</VersionMinor><BuildMajor>" + parts[2] + "</BuildMajor><BuildMinor>" +
           parts[3] +
           "</BuildMinor><BuildType>Release</BuildType></Version><ChangeDescriptionFile>"
           "&lt;p&gt;Better maps&lt;/p&gt;</ChangeDescriptionFile><UpdateFile><Location>" +
           location + "</Location><Size>" + std::to_string(size) + "</Size></UpdateFile></Update>";
}

// Keeps the Qt event loop running while it polls, so that queued signals and timers of the
// controller are delivered; gives false after 20 seconds.
template <class Predicate> bool WaitFor(Predicate predicate)
{
    return QTest::qWaitFor(predicate, 20000);
}

class AutoUpdate : public ::testing::Test
{
protected:
    AutoUpdate()
        : mServer(
              [this](const tst::HttpRequest_t& request)
              {
                  // The handler shares the answer and the files with the test thread, so both
                  // sides take this mutex. A POST gets the scripted answer whatever its path;
                  // other requests are looked up by their exact target.
                  const std::lock_guard<std::mutex> lock(mMutex);
                  const auto file = mFiles.find(request.mTarget);
                  if (request.mMethod == "POST")
                      return tst::HttpAnswer_t{mAnswerStatus, {}, mAnswer};
                  if (file == mFiles.end())
                      return tst::HttpAnswer_t{404, {}, "missing"};
                  tst::HttpAnswer_t answer{200, {}, file->second};
                  // Set for served files alone, so a test can slow down the download without
                  // holding up the check before it.
                  answer.mBodyDelay = mBodyDelay;
                  return answer;
              }),
          mPackage(mKey, mFolder.Path(), mFolder.Path("marker"))
    {
        // Needs the server's port, which is known here because mServer is built before the
        // constructor's body runs.
        upd::test::PrepareSelfUpdate(mServer.Port());
        mPrevious = gui::SetAlertPresenter(&mPresenter);
        mParent.show();
    }

    // This body runs before the members are destroyed, so the presenter is replaced while
    // mPresenter still exists.
    ~AutoUpdate() override { gui::SetAlertPresenter(mPrevious); }

    // The package served at /pkg/Kelvane-2.6.zip, offered as a file of the given kilobytes
    // (its own size by default) and version, after an older Update element, so the version
    // of the answer's first Update is not the chosen file's.
    void Offer(const std::string& version = "2.6.0.0", unsigned kilobytes = 0)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Rounds up to whole kilobytes: 1500 bytes give (1500 + 1023) / 1024 = 2. An argument of 0
        // means the real size, so an offer of 0 kilobytes has to be written with Answer instead.
        const unsigned size = kilobytes != 0
                                  ? kilobytes
                                  : static_cast<unsigned>((mPackage.mArchive.size() + 1023) / 1024);
        mAnswer = PcAnswer(PcResponse(
            "ABC-12345-00", PcUpdate("2.5.5.0", size, mServer.Url("/pkg/Kelvane-2.5.5.zip")) +
                                PcUpdate(version, size, mServer.Url("/pkg/Kelvane-2.6.zip"))));
        // These are copies, so a test that alters mPackage must do it before it calls Offer. No
        // file is registered for 2.5.5; fetching that older update would end in a 404.
        mFiles["/pkg/Kelvane-2.6.zip"] = mPackage.mArchive;
        mFiles["/pkg/Kelvane-2.6.zip.manifest"] = mPackage.mManifestText;
        mFiles["/pkg/Kelvane-2.6.zip.manifest.sig"] = mPackage.mSignature;
    }

    // Leaving the status out sets it back to 200 after an earlier error.
    void Answer(const std::string& answer, int status = 200)
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mAnswer = answer;
        mAnswerStatus = status;
    }

    // Mode 0 is the mandatory one and 1 the optional one. The lambdas write into the fixture, so
    // the controller must not outlive it, and all controllers of a test share the same windows and
    // the same signal list.
    std::unique_ptr<UPDAutoUpdateController> Make(std::int32_t mode, bool automatic)
    {
        auto controller = std::make_unique<UPDAutoUpdateController>(mode, &mParent, automatic);
        controller->setOutlets(mWindows.Outlets());
        upd::AutoUpdateEnvironment_t environment;
        environment.mSheetWait = std::chrono::milliseconds(0);
        environment.mUnpackWait = std::chrono::milliseconds(0);
        // Packages signed with mKey verify only against this key; the tests swap one of the two to
        // provoke a refusal.
        environment.mPublicKey = mKey.PublicPem();
        // Counts the request instead of ending the test process.
        environment.mQuit = [this] { ++mQuits; };
        environment.mOpenUrl = [this](const QUrl& url)
        { mOpened.push_back(url.toString().toStdString()); };
        controller->setEnvironment(environment);
        QObject::connect(controller.get(), &UPDAutoUpdateController::UpdateCheckComplete,
                         [this] { mSignals.push_back("complete"); });
        QObject::connect(controller.get(), &UPDAutoUpdateController::UpdateSheetWasDisplayed,
                         [this] { mSignals.push_back("sheet"); });
        QObject::connect(controller.get(), &UPDAutoUpdateController::UpdateDownloadStarted,
                         [this] { mSignals.push_back("started"); });
        QObject::connect(controller.get(), &UPDAutoUpdateController::UpdateCheckCanceled,
                         [this] { mSignals.push_back("canceled"); });
        return controller;
    }

    // Runs a check to its end (the offer shown, or UpdateCheckComplete).
    void Check(UPDAutoUpdateController& controller)
    {
        // mSignals keeps growing over several checks, so the wait looks for one completion more
        // than before. The main window must be hidden beforehand, as a visible one from an earlier
        // offer would end the wait at once.
        const std::size_t before = Count("complete");
        controller.checkForUpdates();
        ASSERT_TRUE(WaitFor(
            [&]
            { return Count("complete") > before || mWindows.Outlets().mMainWindow->isVisible(); }));
    }

    // Takes the offer and waits for the download and what follows it.
    void Download(UPDAutoUpdateController& controller)
    {
        const std::size_t before = Count("complete");
        mWindows.Outlets().mInstallNowButton->click();
        ASSERT_TRUE(WaitFor([&] { return Count("complete") > before; }));
        ASSERT_FALSE(controller.isDownloadingUpdate());
    }

    // Offers the package, downloads it in an interactive check and answers "Install Later".
    void DownloadForLater()
    {
        Offer();
        // -1 stands for "Install Later"; without this entry the presenter would return 1, which
        // installs at once.
        mPresenter.mAnswers["Update Available"] = {-1};
        // The controller dies with this function, so a later run has just the recorded settings
        // and the files on disk to go by.
        auto controller = Make(1, false);
        Check(*controller);
        Download(*controller);
    }

    std::size_t Count(const std::string& name) const
    {
        return static_cast<std::size_t>(std::count(mSignals.begin(), mSignals.end(), name));
    }

    bool Shown(const std::string& message) const
    {
        return std::find(mPresenter.mShown.begin(), mPresenter.mShown.end(), message) !=
               mPresenter.mShown.end();
    }

    // What the download folder holds, sorted.
    std::string DownloadListing() const
    {
        std::set<std::string> names;
        std::error_code error;
        // With the error code a folder that does not exist gives no entries instead of an
        // exception, and so an empty listing. The set is needed because directory order is
        // unspecified.
        for (const auto& entry : fs::directory_iterator(win::FsPath(upd::DownloadFolder()), error))
            names.insert(entry.path().filename().string());
        std::string listing;
        for (const std::string& name : names)
            listing += name + " ";
        return listing;
    }

    // Nothing was started and nothing installed.
    void ExpectNothingInstalled()
    {
        // Gives a script that was started by mistake time to write its marker before the checks
        // below look for it.
        QTest::qWait(100);
        EXPECT_TRUE(Shown("Download Failed!"));
        EXPECT_EQ(mQuits, 0);
        EXPECT_FALSE(fs::exists(mFolder.Path("marker")));
        EXPECT_EQ(DownloadListing().find("unpacked-"), std::string::npos) << DownloadListing();
        EXPECT_EQ(DownloadListing().find("update-"), std::string::npos) << DownloadListing();
        EXPECT_FALSE(upd::UpdateDownloadFilename().has_value());
        // The failure went to the debug log before it was shown.
        const std::vector<std::string> reports = mReports.Get();
        EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                                [](const std::string& line) {
                                    return line.find("upd_AutoUpdateController.cpp") != line.npos;
                                }));
    }

    // Made first: the debug log takes the reports over when it is made.
    const win::DebugServer_t& mLog = win::DebugServer();
    glo::test::ReportedErrors_t mReports;
    std::mutex mMutex;
    std::string mAnswer = PcAnswer(PcResponse("ABC-12345-00", ""));
    int mAnswerStatus = 200;
    std::chrono::milliseconds mBodyDelay{0};
    std::map<std::string, std::string> mFiles;
    // Must stay below the mutex, the answer, the delay and the files: its handler reads them, so
    // they have to be built earlier and destroyed later than the server.
    tst::HttpServer_t mServer;
    upd::test::KeyPair_t mKey;
    win::test::ScratchFolder_t mFolder;
    // Built from mKey and mFolder, which therefore come first.
    upd::test::Package_t mPackage;
    Presenter_t mPresenter;
    gui::AlertPresenterIntf_t* mPrevious = nullptr;
    QWidget mParent;
    upd::AutoUpdateWindows_t mWindows{&mParent};
    std::vector<std::string> mSignals;
    std::vector<std::string> mOpened;
    int mQuits = 0;
};

TEST_F(AutoUpdate, ASilentCheckPostsOnlyItsCompletion)
{
    // Neither an answer without updates nor a server error may show anything when an automatic
    // check runs in the optional mode.
    for (const int status : {200, 500})
    {
        Answer(PcAnswer(PcResponse("ABC-12345-00", "")), status);
        mSignals.clear();
        auto controller = Make(1, true);
        Check(*controller);
        // Leaves time for signals that might wrongly follow the completion.
        QTest::qWait(50);
        EXPECT_EQ(mSignals, std::vector<std::string>{"complete"}) << status;
        EXPECT_TRUE(mPresenter.mShown.empty()) << status;
    }
}

TEST_F(AutoUpdate, AnInteractiveCheckAsksForThePartNumberAndSaysWhenNothingIsOffered)
{
    auto controller = Make(1, false);
    EXPECT_EQ(controller->partNumbers(), std::vector<std::wstring>{gcPartNumber});
    Check(*controller);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"sheet", "complete"}));
    EXPECT_EQ(mPresenter.mShown, std::vector<std::string>{"Software is up to date."});
    const auto requests = mServer.Requests();
    ASSERT_EQ(requests.size(), 1U);
    // Skips the four characters that precede the encoded document in the posted body.
    const std::string posted = net::UrlDecodeString(requests[0].mBody.substr(4));
    EXPECT_NE(posted.find("<PartNumber>ABC-12345-00</PartNumber>"), std::string::npos) << posted;
    for (const char* field : {"<VersionMajor>2</VersionMajor>", "<VersionMinor>5</VersionMinor>",
                              "<BuildType>Beta</BuildType>"})
        EXPECT_NE(posted.find(field), std::string::npos) << field;

    // A hidden parent window gets no progress sheet.
    mParent.hide();
    mSignals.clear();
    Check(*controller);
    EXPECT_EQ(mSignals, std::vector<std::string>{"complete"});
}

TEST_F(AutoUpdate, AnAutomaticCheckInTheMandatoryModeIsNotSilent)
{
    // The same status stays silent in the optional mode; here the sheet and the alert must both
    // appear although the check is automatic.
    Answer("broken", 500);
    auto controller = Make(0, true);
    Check(*controller);
    EXPECT_EQ(mSignals, (std::vector<std::string>{"sheet", "complete"}));
    EXPECT_EQ(mPresenter.mShown, std::vector<std::string>{"Checking for Updates Failed!"});
    EXPECT_EQ(mPresenter.mDetails[0],
              "We were unable to detect if any new updates are available, please visit "
              "https://www.orvelt.example/downloads/ to check for any updates.");
    EXPECT_EQ(mWindows.Outlets().mProgressText->text().toStdString(),
              "Checking for updates...\n(During the beta phase of Kelvane this is mandatory)");
}

TEST_F(AutoUpdate, ResponsesAreMatchedByPartNumberAndEmptyUpdatesSkipped)
{
    const std::string url = mServer.Url("/pkg/Kelvane-2.6.zip");
    struct Case_t
    {
        const char* mName;
        std::string mAnswer;
        bool mOffered;
    };
    // The numbers asked for are -00 and then -99. In the first case the responses arrive in the
    // opposite order and -00 offers a file of 0 kilobytes, so the offer must come from -99. In the
    // second the count is right but no number matches; in the third there is one response too few.
    const std::vector<Case_t> cases = {
        {"the second part number's file after an empty first",
         PcAnswer(PcResponse("ABC-12345-99", PcUpdate("2.6.0.0", 20000, url)) +
                  PcResponse("ABC-12345-00", PcUpdate("2.6.0.0", 0, url))),
         true},
        {"no Response for the part numbers asked",
         PcAnswer(PcResponse("ABC-12345-77", PcUpdate("2.6.0.0", 20000, url)) +
                  PcResponse("ABC-12345-78", PcUpdate("2.6.0.0", 20000, url))),
         false},
        {"one Response for two requests",
         PcAnswer(PcResponse("ABC-12345-99", PcUpdate("2.6.0.0", 20000, url))), false},
    };
    for (const Case_t& test : cases)
    {
        Answer(test.mAnswer);
        mSignals.clear();
        mPresenter.mShown.clear();
        auto controller = Make(1, false);
        controller->setPartNumbers({L"ABC-12345-00", L"ABC-12345-99"});
        Check(*controller);
        EXPECT_EQ(mWindows.Outlets().mMainWindow->isVisible(), test.mOffered)
            << test.mName << (mPresenter.mShown.empty() ? "" : mPresenter.mShown.back());
        // The windows are shared by the controllers of all rounds, and a window left open would
        // end the next Check before its answer arrived.
        mWindows.Outlets().mMainWindow->hide();
    }
    // The list is cleared in each round, so this concerns the last case: fewer responses than
    // requests is a failure, not "up to date".
    EXPECT_EQ(mPresenter.mShown, std::vector<std::string>{"Checking for Updates Failed!"});

    // No part number: a Requests document without Request, answered with no Response.
    Answer(PcAnswer(""));
    mPresenter.mShown.clear();
    auto controller = Make(1, false);
    controller->setPartNumbers({});
    Check(*controller);
    EXPECT_EQ(mPresenter.mShown, std::vector<std::string>{"Software is up to date."});
    // The closing bracket matters: the root's own tag goes on with an "s" after "<Request" and so
    // does not match.
    EXPECT_EQ(net::UrlDecodeString(mServer.Requests().back().mBody.substr(4)).find("<Request>"),
              std::string::npos);
}

TEST_F(AutoUpdate, TheOfferNamesSizeAndTimeInBothModes)
{
    Answer(PcAnswer(PcResponse("ABC-12345-00", PcUpdate("2.6.0.0", 20000, mServer.Url("/p.zip")))));
    // The offer counts kilobytes and FileSizeString takes bytes: 20000 becomes 20480000.
    const std::wstring size = win::FileSizeString(20000ULL * 1024);
    const std::wstring time = upd::GetEstimatedDownloadTimeString(20000, true);
    const std::wstring offer = L"A new version of Kelvane is available.  Its file size is " + size +
                               L" and is estimated to take " + time +
                               L" to download using a 256k DSL connection.";
    // The offer brings a hidden parent window back.
    mParent.hide();
    auto optional = Make(1, false);
    Check(*optional);
    EXPECT_TRUE(mParent.isVisible());
    EXPECT_EQ(mWindows.Outlets().mMainText->text().toStdWString(), offer);
    EXPECT_EQ(mWindows.Outlets().mInstallNowButton->text(), "Download");
    EXPECT_EQ(mWindows.Outlets().mInstallNextRunButton->text(), "Cancel");
    EXPECT_EQ(mWindows.Outlets().mWebView->toPlainText(), "Better maps");
    // Declining an optional offer asks nothing and ends the check with one completion.
    mWindows.Outlets().mInstallNextRunButton->click();
    EXPECT_FALSE(mWindows.Outlets().mMainWindow->isVisible());
    EXPECT_EQ(Count("complete"), 1U);

    auto mandatory = Make(0, false);
    Check(*mandatory);
    EXPECT_EQ(mWindows.Outlets().mMainText->text().toStdWString(),
              offer + L"\n\nDuring the beta phase of Kelvane it is essential that the application "
                      L"is up to date, therefore this update must be completed before continuing.");
    EXPECT_EQ(mWindows.Outlets().mInstallNextRunButton->text(), "Quit");
    // Declining the mandatory offer asks; "Continue Update" keeps running, "Quit" quits.
    mPresenter.mAnswers["Are you sure you want to cancel?"] = {0, 1};
    mWindows.Outlets().mInstallNextRunButton->click();
    EXPECT_EQ(mQuits, 0);
    mWindows.Outlets().mInstallNextRunButton->click();
    EXPECT_EQ(mQuits, 1);
    EXPECT_EQ(Count("canceled"), 1U);
}

TEST_F(AutoUpdate, InstallLaterThenALaterRunInstallsTheVerifiedPackage)
{
    // Slow enough for the progress timer to tick.
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mBodyDelay = std::chrono::milliseconds(400);
    }
    DownloadForLater();
    const QString progress = mWindows.Outlets().mProgressText->text();
    EXPECT_TRUE(progress.startsWith("Downloading Update... ") && progress.endsWith(" remaining"))
        << progress.toStdString();
    EXPECT_EQ(mPresenter.mShown, std::vector<std::string>{"Update Available"});
    // No completion comes between the first sheet and the start of the download, so showing an
    // offer does not post one; this is why Check also watches the main window.
    EXPECT_EQ(mSignals,
              (std::vector<std::string>{"sheet", "sheet", "started", "complete", "complete"}));
    const std::wstring package = upd::DownloadFolder() + L"update-2.6.0.0.zip";
    EXPECT_EQ(upd::UpdateDownloadFilename(), package);
    EXPECT_TRUE(upd::UpdateDownloadComplete());
    EXPECT_EQ(upd::UpdateVersion(), L"2.6.0.0");
    EXPECT_EQ(DownloadListing(),
              "update-2.6.0.0.zip update-2.6.0.0.zip.manifest update-2.6.0.0.zip.manifest.sig ");
    EXPECT_EQ(mQuits, 0);

    // A later run: "More Info", OK, then "Install now".
    mPresenter.mAnswers["Update Available"] = {0, 1};
    // Being automatic does not keep this controller from showing the downloaded update.
    auto later = Make(1, true);
    later->displayModalDownloadedUpdateWindow();
    ASSERT_TRUE(mWindows.Outlets().mMoreInfoWindow->isVisible());
    mWindows.Outlets().mMoreInfoOkButton->click();
    // The marker is written by the started script, a process of its own, so its content has to be
    // waited for.
    ASSERT_TRUE(WaitFor([&] { return mFolder.Read("marker").size() > 0; }));
    EXPECT_EQ(mQuits, 1);
    // The script writes its arguments one per line, and they must equal those this process was
    // started with.
    std::string arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments += argument.toStdString() + "\n";
    EXPECT_EQ(mFolder.Read("marker"), arguments);
    // Installing clears the record and removes the package, so that the next run does not offer it
    // again.
    EXPECT_FALSE(upd::UpdateDownloadFilename().has_value());
    EXPECT_FALSE(upd::UpdateDownloadComplete());
    EXPECT_EQ(DownloadListing().find("update-"), std::string::npos);
}

TEST_F(AutoUpdate, APackageChangedAfterItsDownloadIsRefusedAtInstall)
{
    DownloadForLater();
    const std::wstring package = upd::DownloadFolder() + L"update-2.6.0.0.zip";
    ASSERT_EQ(upd::UpdateDownloadFilename(), package);
    std::string bytes = mPackage.mArchive;
    // Flipping one bit keeps the length, so a comparison of sizes cannot notice the change; the
    // content itself has to be checked again at installation.
    bytes[bytes.size() / 2] ^= 1;
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the later run reads it.
    std::ofstream(win::FsPath(package), std::ios::binary | std::ios::trunc) << bytes;

    mPresenter.mShown.clear();
    auto later = Make(1, false);
    later->displayModalDownloadedUpdateWindow();
    ExpectNothingInstalled();
}

TEST_F(AutoUpdate, AnHttpsLocationIsFetchedOverHttpsWithItsCertificateChecked)
{
    // The server's certificate is signed by a test authority the system does not trust.
    tst::HttpServer_t secure(std::vector<tst::HttpAnswer_t>{},
                             tst::TestCertificates_t::Make(false));
    Answer(PcAnswer(
        PcResponse("ABC-12345-00", PcUpdate("2.6.0.0", 1, secure.Url("/pkg/Kelvane-2.6.zip")))));
    // Makes sure that the location really is https, since the refusal below would otherwise prove
    // nothing about certificates.
    ASSERT_EQ(secure.Url("/").rfind("https://", 0), 0U);
    auto controller = Make(1, false);
    Check(*controller);
    Download(*controller);
    ExpectNothingInstalled();
    // A connection without a request shows that the client gave up during the handshake, before it
    // asked for the file.
    EXPECT_GE(secure.Connections(), 1U);
    EXPECT_TRUE(secure.Requests().empty());
}

TEST_F(AutoUpdate, TheMandatoryModeInstallsRightAfterTheDownload)
{
    Offer();
    auto controller = Make(0, false);
    Check(*controller);
    Download(*controller);
    ASSERT_TRUE(WaitFor([&] { return mFolder.Read("marker").size() > 0; }));
    EXPECT_EQ(mQuits, 1);
    // Not even "Update Available" is shown, as the mandatory mode leaves no choice between now and
    // later.
    EXPECT_TRUE(mPresenter.mShown.empty());
}

TEST_F(AutoUpdate, APackageThatFailsAnyCheckInstallsNothing)
{
    const upd::test::KeyPair_t other;
    struct Case_t
    {
        const char* mName;
        std::function<void()> mBreak;
    };
    // Each entry spoils one thing. Where the manifest is altered it is signed again with the right
    // key, so a bad signature cannot be the reason for the refusal and the check named by the case
    // has to catch it.
    const std::vector<Case_t> cases = {
        {"another key", [&] { mPackage.Sign(other); }},
        {"no key", [this] { mPackage.mSignature.clear(); }},
        {"one changed byte", [this] { mPackage.mArchive[40] ^= 1; }},
        {"an equal version",
         [this]
         {
             mPackage.mManifest.mVersion = "2.5.0.0";
             mPackage.Sign(mKey);
         }},
        {"a manifest path with ..",
         [this]
         {
             mPackage.mManifest.mExecutable = "../../run.sh";
             mPackage.Sign(mKey);
         }},
        {"another file name",
         [this]
         {
             mPackage.mManifest.mFile = "Other.zip";
             mPackage.Sign(mKey);
         }},
        {"an entry escaping the folder",
         [this]
         {
             // The archive also holds a working script at the usual place, and its size and digest
             // are entered in the manifest, which leaves the escaping entry as the sole fault.
             const std::string archive = upd::test::ZipArchive(
                 mFolder.Path("evil.zip"),
                 {{"../../escaped", "x"},
                  {"Kelvane/bin/run.sh", upd::test::MarkerScript(mFolder.Path("marker"))}});
             mPackage.mArchive = archive;
             mPackage.mManifest.mSize = std::to_string(archive.size());
             mPackage.mManifest.mSha256 = upd::test::Sha256(archive);
             mPackage.Sign(mKey);
         }},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.mName);
        // Starts each case from an intact package; the damage comes next and Offer last, because
        // Offer copies the files to the server.
        mPackage = upd::test::Package_t(mKey, mFolder.Path(), mFolder.Path("marker"));
        test.mBreak();
        Offer();
        mPresenter.mShown.clear();
        auto controller = Make(1, false);
        // Replaces the environment from Make by one whose mPublicKey keeps its default, in
        // addition to the emptied signature.
        if (std::string(test.mName) == "no key")
        {
            upd::AutoUpdateEnvironment_t environment;
            environment.mSheetWait = std::chrono::milliseconds(0);
            environment.mQuit = [this] { ++mQuits; };
            controller->setEnvironment(environment);
        }
        Check(*controller);
        Download(*controller);
        ExpectNothingInstalled();
        // Two levels above a folder unpacked inside the download folder lies that folder's parent.
        // The folder's path ends in a separator, so the first parent_path drops just that: "/a/b/"
        // becomes "/a/b", and the second gives "/a".
        EXPECT_FALSE(
            fs::exists(win::FsPath(upd::DownloadFolder()).parent_path().parent_path() / "escaped"));
    }
}

TEST_F(AutoUpdate, AnOfferWhoseSizeDisagreesWithTheDownloadInstallsNothing)
{
    // At least two kilobytes more than the rounded size: 1500 bytes are announced as 1 + 3 = 4
    // instead of 2, so rounding cannot explain the difference.
    Offer("2.6.0.0", static_cast<unsigned>(mPackage.mArchive.size() / 1024 + 3));
    auto controller = Make(1, false);
    Check(*controller);
    Download(*controller);
    ExpectNothingInstalled();
}

TEST_F(AutoUpdate, ARecordedPathOutsideTheDownloadFolderIsNeitherInstalledNorTouched)
{
    // A complete, correctly signed package, but outside the download folder.
    const std::wstring package = mFolder.Write("elsewhere/update-2.6.0.0.zip", mPackage.mArchive);
    mFolder.Write("elsewhere/update-2.6.0.0.zip.manifest", mPackage.mManifestText);
    mFolder.Write("elsewhere/update-2.6.0.0.zip.manifest.sig", mPackage.mSignature);
    upd::SetUpdateVersion(L"2.6.0.0");
    // The first form is the plain absolute path. The second begins with the download folder and
    // then climbs out of it, so comparing the start of the path would not be enough to reject it.
    for (const std::wstring& recorded :
         {package,
          upd::DownloadFolder() + L"../../../" +
              win::WidePath(fs::relative(win::FsPath(package), win::test::TestTree().Root()))})
    {
        // Recorded anew in each round, because a refused installation clears the record.
        upd::SetUpdateDownloadFilename(recorded);
        mPresenter.mShown.clear();
        auto controller = Make(1, false);
        controller->displayModalDownloadedUpdateWindow();
        ExpectNothingInstalled();
        // The refusal removes the record but must leave files outside the download folder as they
        // were.
        EXPECT_EQ(mFolder.Read("elsewhere/update-2.6.0.0.zip"), mPackage.mArchive);
        EXPECT_EQ(mFolder.Read("elsewhere/update-2.6.0.0.zip.manifest.sig"), mPackage.mSignature);
    }
}

TEST_F(AutoUpdate, OnlyWebLinksOfTheDescriptionOpen)
{
    auto controller = Make(1, false);
    // The signal is raised directly, without a rendered page; the result is read right after the
    // loop, so the links have to be handled synchronously.
    for (const char* link :
         {"https://www.orvelt.example/notes", "file:///etc/passwd", "javascript:x()"})
        emit mWindows.Outlets().mWebView->anchorClicked(QUrl(link));
    EXPECT_EQ(mOpened, std::vector<std::string>{"https://www.orvelt.example/notes"});
}

TEST_F(AutoUpdate, TheInitialisersTakeTheModeFromTheBuildAndTheProductNameAsGiven)
{
    for (const bool release : {false, true})
    {
        upd::test::ReleaseBuild(release);
        // A release build makes updates optional, any other build makes them mandatory.
        EXPECT_EQ(UPDAutoUpdateController(&mParent, false).mode(), release ? 1 : 0);
    }
    // Undoes the switch, since the setting lies outside the fixture.
    upd::test::ReleaseBuild(false);

    UPDAutoUpdateController controller(&mParent, false, L"Kelvane Beta");
    controller.setEnvironment({});
    // Nothing has been downloaded here, yet the alert appears; the presenter's default answer 1
    // then tries to install and ends in the failure message. Both texts must carry the name given
    // to the constructor.
    controller.displayModalDownloadedUpdateWindow();
    EXPECT_EQ(mPresenter.mShown,
              (std::vector<std::string>{"Update Available", "Download Failed!"}));
    EXPECT_EQ(
        mPresenter.mDetails,
        (std::vector<std::string>{"A newer version of Kelvane Beta has been downloaded from "
                                  "https://www.orvelt.example/downloads/.",
                                  "Please manually download the new version of Kelvane Beta from "
                                  "https://www.orvelt.example/downloads/."}));
}

TEST_F(AutoUpdate, QuittingDuringADownloadStopsItAndLeavesNoPart)
{
    // The server sends each header, then nothing for an hour.
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mBodyDelay = std::chrono::hours(1);
    }
    Offer();
    mPresenter.mAnswers["Are you sure you want to cancel?"] = {1};
    {
        auto controller = Make(1, false);
        Check(*controller);
        mWindows.Outlets().mInstallNowButton->click();
        // The first request is the check and the second the first file, so from here on the
        // download is under way and held up by the server.
        ASSERT_TRUE(WaitFor([&] { return mServer.Requests().size() >= 2; }));
        controller->cancel(nullptr);
        EXPECT_EQ(mQuits, 1);
        // The destructor waits for the download thread, which the quit has stopped.
    }
    // The interrupted download may leave neither a partial file nor a record that a later run
    // would take for a finished one.
    EXPECT_EQ(DownloadListing().find("update-"), std::string::npos) << DownloadListing();
    EXPECT_FALSE(upd::UpdateDownloadFilename().has_value());
}

TEST_F(AutoUpdate, AControllerDestroyedDuringACheckDoesNotWaitForTheMainThread)
{
    Answer("broken", 500);
    {
        auto controller = Make(0, false);
        upd::AutoUpdateEnvironment_t environment;
        // The wait of 300 milliseconds keeps the check unfinished when the scope ends right after
        // its start.
        environment.mSheetWait = std::chrono::milliseconds(300);
        controller->setEnvironment(environment);
        controller->checkForUpdates();
    }
    // Delivers whatever was still queued for the main thread; none of it may raise an alert or a
    // signal now that the controller is gone.
    QTest::qWait(50);
    EXPECT_TRUE(mPresenter.mShown.empty());
    EXPECT_TRUE(mSignals.empty());
}
} // namespace
