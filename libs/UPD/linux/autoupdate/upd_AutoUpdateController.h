#pragma once
// Keeps the application itself up to date: asks the update server whether a newer build of
// the running application exists, offers it, downloads the signed update package in the
// background and installs it (docs/update-package.md): the package is verified, unpacked
// into a private folder of the download folder, its executable started with the current
// arguments, and the application quits.
//
// Mode 0 is mandatory (the offer must be taken; declining asks whether to quit), any other
// mode optional. A check is interactive or automatic; an automatic check in mode 1 is silent.
// The controller lives on the main thread and only shows: the check, the download and the
// install are upd::UpdateInstaller_t's. It works against interface objects the host connects
// (setOutlets); the check and the download each run on a thread of their own and hand every
// interface change to the main thread; a failure is reported to the debug log before it is
// shown. Questions go through gui::AlertPresenter.

#include "UPD/linux/upd_UpdateInstaller.h"
#include "UPD/upd_Update.h"

#include "NET/net_Phase.h"
#include "WIN/win_AppMetaData.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTimer;
class QUrl;
class QWidget;

namespace thr
{
template <typename T> class PhasedProgress_t;
}

namespace upd
{
// The interface objects the controller works against; none is owned, any may be null.
struct AutoUpdateOutlets_t
{
    QLabel* mMainText = nullptr;
    QTextBrowser* mWebView = nullptr;
    QTextBrowser* mWebView2 = nullptr;
    QDialog* mMoreInfoWindow = nullptr;
    QProgressBar* mProgress = nullptr;
    QLabel* mProgressText = nullptr;
    QDialog* mMainWindow = nullptr;
    QDialog* mProgressWindow = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mInstallNowButton = nullptr;
    QPushButton* mInstallNextRunButton = nullptr;
    // The OK button of the more-information window.
    QPushButton* mMoreInfoOkButton = nullptr;
};

// QCoreApplication::quit.
void QuitApplication();
// QDesktopServices::openUrl.
void OpenInBrowser(const QUrl& url);

// What the controller takes from its surroundings; tests replace it.
struct AutoUpdateEnvironment_t
{
    // After the progress sheet of a check is shown, and after unpacking.
    std::chrono::milliseconds mSheetWait{2000};
    std::chrono::milliseconds mUnpackWait{1000};
    std::string mPublicKey = BuildUpdatePublicKey();
    // Ends the application.
    std::function<void()> mQuit = QuitApplication;
    // Opens an http or https link in the user's browser.
    std::function<void(const QUrl&)> mOpenUrl = OpenInBrowser;
};
} // namespace upd

class UPDAutoUpdateController : public QObject
{
    Q_OBJECT

public:
    // initInWindow:withSelectionType: mode 1 for a release build, else 0; the product name of
    // the messages is the application's.
    UPDAutoUpdateController(QWidget* parentWindow, bool autoUpdate);
    // initInWindow:withSelectionType:downloadLocation: the third argument is the product name
    // of the messages.
    UPDAutoUpdateController(QWidget* parentWindow, bool autoUpdate,
                            const std::wstring& productName);
    // initWithMode:inWindow:withSelectionType:
    UPDAutoUpdateController(std::int32_t mode, QWidget* parentWindow, bool autoUpdate);
    // Waits for a running check or download; their hand-overs to the main thread are
    // dropped from now on.
    ~UPDAutoUpdateController() override;

    // Connects the interface objects and runs awakeFromNib.
    void setOutlets(const upd::AutoUpdateOutlets_t& outlets);
    void setEnvironment(const upd::AutoUpdateEnvironment_t& environment);

    // Starts a check and returns at once; ignored while a check runs.
    void checkForUpdates();
    bool isDownloadingUpdate() const { return mDownloading; }
    // The installation question for the package recorded under "UpdateDownloadFilename".
    void displayModalDownloadedUpdateWindow();

    // The actions of the controls; the sender is not used.
    void installNow(QObject* sender);
    void installNextRun(QObject* sender);
    void cancel(QObject* sender);
    void onOKClicked(QObject* sender);

    std::int32_t mode() const { return mMode; }
    // The part numbers asked for, in order of preference; buildPartNumbers gives the
    // application's own alone.
    const std::vector<std::wstring>& partNumbers() const { return mPartNumbers; }
    void setPartNumbers(const std::vector<std::wstring>& partNumbers)
    {
        mPartNumbers = partNumbers;
    }

signals:
    void UpdateSheetWasDisplayed();
    void UpdateDownloadStarted();
    void UpdateCheckComplete();
    void UpdateCheckCanceled();

private:
    void awakeFromNib();
    void buildPartNumbers();
    bool isSilent() const { return mMode == 1 && mAutoUpdate; }
    bool isMandatory() const { return mMode == 0; }

    void loadApplicationUpdates();
    // The installer with the public key and the unpack wait of the environment.
    upd::UpdateInstaller_t installer() const;
    void loadApplicationUpdatesComplete();
    void downloadApplicationUpdateInBackground();
    void downloadApplicationUpdate(const upd::Update_t& update);
    void downloadApplicationUpdateComplete();
    void informUserOfCompletedApplicationUpdateDownload();
    std::wstring getDownloadUrl() const;
    void startProgressWindow();
    void endProgressWindow();
    void setProgressAnimation(bool animate);
    void timerDidFire();
    // Installs the package at the path and quits.
    void launchFileFromDiskImageAndQuit(const std::wstring& packagePath);

    void endMainWindow();
    void stopTimer();
    void downloadFailed();
    void showDownloadFailedAlert();
    void postOnMain(void (UPDAutoUpdateController::*signal)());
    // Runs the function on the main thread, waiting for it or not.
    void onMain(std::function<void()> function, bool wait);
    int runAlert(const std::wstring& message, const std::optional<std::wstring>& defaultButton,
                 const std::optional<std::wstring>& alternateButton,
                 const std::optional<std::wstring>& otherButton, const std::wstring& detail);

    upd::AutoUpdateOutlets_t mOutlets;
    QWidget* mParentWindow;
    std::int32_t mMode;
    std::unique_ptr<upd::Update_t> mApplicationUpdate;
    std::unique_ptr<thr::PhasedProgress_t<net::Phase_t>> mNetProgress;
    QTimer* mTimer = nullptr;
    const win::AppMetaData_t& mMetaData;
    std::wstring mProductName;
    bool mAutoUpdate;
    std::atomic<bool> mDownloading{false};
    std::atomic<bool> mChecking{false};
    std::atomic<bool> mClosing{false};
    std::vector<std::wstring> mPartNumbers;
    upd::AutoUpdateEnvironment_t mEnvironment;
    // Guards mNetProgress between the timer and the download thread.
    std::recursive_mutex mLock;
    std::thread mCheckThread;
    std::thread mDownloadThread;
};
