#include "UPD/linux/autoupdate/upd_AutoUpdateController.h"

#include "UPD/linux/upd_UpdateInstaller.h"
#include "UPD/upd_Utilities.h"

#include "GLO/glo_ReportError.h"
#include "GUI/gui_SmartAlert.h"
#include "NET/net_BinaryHttpFile.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_ResourceString.h"
#include "XML/xml_Exception.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <future>

namespace
{
constexpr int gcDslSpeed = 256;
constexpr std::chrono::milliseconds gcTimerInterval{100};
constexpr std::uint64_t gcBytesPerKilobyte = 1024;
constexpr wchar_t gcTable[] = L"UPD_mac";
constexpr std::chrono::milliseconds gcHandOverPoll{20};

// Cancels once the flag is set.
class FlagCancel_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit FlagCancel_t(const std::atomic<bool>& flag)
        : thr::CancelRequestedFunctor_t(nullptr), mFlag(flag)
    {
    }
    bool operator()() const override { return mFlag; }

private:
    const std::atomic<bool>& mFlag;
};

// The localized text of the key with "%@" and "%d" filled by the values in order.
std::wstring Text(const std::wstring& key, const std::vector<std::wstring>& values = {})
{
    const std::wstring text =
        win::WResourceString_t(win::ResourceId_t(key, gcTable), __FILE__, __LINE__).Str();
    std::wstring filled;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'%' && i + 1 < text.size() &&
            (text[i + 1] == L'@' || text[i + 1] == L'd') && next < values.size())
        {
            filled += values[next++];
            ++i;
        }
        else
            filled += text[i];
    }
    return filled;
}

QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Shows an HTML text without scripts or remote loads: the document's own resource requests
// are answered with nothing, and links are left to the anchorClicked handler.
void ShowDescription(QTextBrowser* view, const std::wstring& html)
{
    if (view == nullptr)
        return;
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    view->document()->setResourceProvider([](const QUrl&) { return QVariant(QByteArray()); });
    view->setHtml(Q(html));
}

std::vector<std::string> CurrentArguments()
{
    std::vector<std::string> arguments;
    for (const QString& argument : QCoreApplication::arguments())
        arguments.push_back(argument.toStdString());
    return arguments;
}
} // namespace

namespace upd
{
void QuitApplication()
{
    QCoreApplication::quit();
}

void OpenInBrowser(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
} // namespace upd

UPDAutoUpdateController::UPDAutoUpdateController(QWidget* parentWindow, bool autoUpdate)
    : UPDAutoUpdateController(win::AppMetaData().IsRelease() ? 1 : 0, parentWindow, autoUpdate)
{
}

UPDAutoUpdateController::UPDAutoUpdateController(QWidget* parentWindow, bool autoUpdate,
                                                 const std::wstring& productName)
    : UPDAutoUpdateController(parentWindow, autoUpdate)
{
    mProductName = productName;
}

UPDAutoUpdateController::UPDAutoUpdateController(std::int32_t mode, QWidget* parentWindow,
                                                 bool autoUpdate)
    : mParentWindow(parentWindow), mMode(mode), mMetaData(win::AppMetaData()),
      mProductName(mMetaData.ProductName()), mAutoUpdate(autoUpdate)
{
    buildPartNumbers();
}

UPDAutoUpdateController::~UPDAutoUpdateController()
{
    mClosing = true;
    if (mCheckThread.joinable())
        mCheckThread.join();
    if (mDownloadThread.joinable())
        mDownloadThread.join();
}

void UPDAutoUpdateController::setOutlets(const upd::AutoUpdateOutlets_t& outlets)
{
    mOutlets = outlets;
    awakeFromNib();
}

void UPDAutoUpdateController::setEnvironment(const upd::AutoUpdateEnvironment_t& environment)
{
    mEnvironment = environment;
}

void UPDAutoUpdateController::awakeFromNib()
{
    const std::wstring product = mMetaData.ProductName();
    const auto connect =
        [this](QPushButton* button, void (UPDAutoUpdateController::*action)(QObject*))
    {
        if (button != nullptr)
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, button, action] { (this->*action)(button); });
    };
    if (mOutlets.mInstallNowButton != nullptr)
        mOutlets.mInstallNowButton->setToolTip(
            Q(Text(L"Install the new version of %@ immediately.", {product})));
    if (mOutlets.mInstallNextRunButton != nullptr)
        mOutlets.mInstallNextRunButton->setToolTip(
            Q(Text(L"Install the update next time you launch %@.", {product})));
    connect(mOutlets.mInstallNowButton, &UPDAutoUpdateController::installNow);
    connect(mOutlets.mInstallNextRunButton, &UPDAutoUpdateController::installNextRun);
    connect(mOutlets.mCancelButton, &UPDAutoUpdateController::cancel);
    connect(mOutlets.mMoreInfoOkButton, &UPDAutoUpdateController::onOKClicked);
    // Links open in the user's browser, and only web links.
    for (QTextBrowser* view : {mOutlets.mWebView, mOutlets.mWebView2})
        if (view != nullptr)
            QObject::connect(view, &QTextBrowser::anchorClicked, this,
                             [this](const QUrl& url)
                             {
                                 const QString scheme = url.scheme().toLower();
                                 if (scheme == "http" || scheme == "https")
                                     mEnvironment.mOpenUrl(url);
                             });
}

void UPDAutoUpdateController::buildPartNumbers()
{
    mPartNumbers = upd::OSPartNumbers(mMetaData.PartNumber());
}

void UPDAutoUpdateController::checkForUpdates()
{
    if (mChecking.exchange(true))
        return;
    if (mCheckThread.joinable())
        mCheckThread.join();
    mCheckThread = std::thread([this] { loadApplicationUpdates(); });
}

void UPDAutoUpdateController::loadApplicationUpdates()
{
    const bool silent = isSilent();
    if (!silent)
    {
        onMain(
            [this]
            {
                std::wstring text = Text(L"Checking for updates...");
                if (isMandatory())
                    text +=
                        Text(L"\n(During the beta phase of %@ this is mandatory)", {mProductName});
                if (mOutlets.mProgressText != nullptr)
                    mOutlets.mProgressText->setText(Q(text));
                setProgressAnimation(true);
                if (mOutlets.mCancelButton != nullptr)
                    mOutlets.mCancelButton->setEnabled(false);
                startProgressWindow();
            },
            true);
        std::this_thread::sleep_for(mEnvironment.mSheetWait);
    }
    try
    {
        std::unique_ptr<upd::Update_t> update =
            installer().NewestApplicationUpdate(mPartNumbers, FlagCancel_t(mClosing));
        mApplicationUpdate = std::move(update);
        mChecking = false;
        onMain([this] { loadApplicationUpdatesComplete(); }, false);
        return;
    }
    catch (const xml::ParseException_t& e)
    {
        win::DebugServer_t& log = win::DebugServer();
        log.PrintStr("\n AutoupdateController: Caught xml::ParseException_t");
        log.PrintStr("\nFilename: ");
        log.PrintStr(e.File().c_str());
        log.PrintStr("\nLine: ");
        log.PrintData(e.Line());
        log.PrintStr("\nReason: ");
        log.PrintStr(e.Reason().c_str());
        if (!silent)
            onMain([this] { endProgressWindow(); }, true);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        if (!silent)
            onMain(
                [this]
                {
                    runAlert(Text(L"Checking for Updates Failed!"), std::nullopt, std::nullopt,
                             std::nullopt,
                             Text(L"We were unable to detect if any new updates are available, "
                                  L"please visit ") +
                                 upd::DownloadPageUrl() + Text(L" to check for any updates."));
                    endProgressWindow();
                },
                true);
    }
    mChecking = false;
    postOnMain(&UPDAutoUpdateController::UpdateCheckComplete);
}

upd::UpdateInstaller_t UPDAutoUpdateController::installer() const
{
    upd::UpdateInstallerEnvironment_t environment;
    environment.mPublicKey = mEnvironment.mPublicKey;
    environment.mUnpackWait = mEnvironment.mUnpackWait;
    return upd::UpdateInstaller_t(environment);
}

void UPDAutoUpdateController::loadApplicationUpdatesComplete()
{
    if (!isSilent())
        endProgressWindow();
    if (!mApplicationUpdate || mApplicationUpdate->Updates().Files().size() != 1)
    {
        if (!mAutoUpdate)
        {
            endProgressWindow();
            runAlert(Text(L"Software is up to date."), std::nullopt, std::nullopt, std::nullopt,
                     Text(L"There are no updates currently available for this software."));
        }
        emit UpdateCheckComplete();
        return;
    }
    const upd::UpdateFile_t& file = mApplicationUpdate->Updates().Files().front();
    const std::wstring size = win::FileSizeString(std::uint64_t{file.Size()} * gcBytesPerKilobyte);
    const std::wstring time = upd::GetEstimatedDownloadTimeString(file.Size(), true);
    const std::vector<std::wstring> values{mApplicationUpdate->ProductName(), size, time,
                                           std::to_wstring(gcDslSpeed)};
    const std::wstring offer = L"A new version of %@ is available.  Its file size is %@ and is "
                               L"estimated to take %@ to download using a %dk DSL connection.";
    if (isMandatory())
    {
        std::vector<std::wstring> mandatory = values;
        mandatory.push_back(
            Text(L"During the beta phase of %@ it is essential that the application "
                 L"is up to date, therefore this update must be completed before "
                 L"continuing.",
                 {mProductName}));
        if (mOutlets.mMainText != nullptr)
            mOutlets.mMainText->setText(Q(Text(offer + L"\n\n%@", mandatory)));
        if (mOutlets.mInstallNextRunButton != nullptr)
            mOutlets.mInstallNextRunButton->setText(Q(Text(L"Quit")));
    }
    else
    {
        if (mOutlets.mMainText != nullptr)
            mOutlets.mMainText->setText(Q(Text(offer, values)));
        if (mOutlets.mInstallNextRunButton != nullptr)
            mOutlets.mInstallNextRunButton->setText(Q(Text(L"Cancel")));
        if (mOutlets.mInstallNowButton != nullptr)
            mOutlets.mInstallNowButton->setText(Q(Text(L"Download")));
    }
    ShowDescription(mOutlets.mWebView, file.ChangeDescriptionFile());
    ShowDescription(mOutlets.mWebView2, file.ChangeDescriptionFile());
    if (isSilent())
    {
        mDownloading = true;
        emit UpdateDownloadStarted();
        downloadApplicationUpdateInBackground();
        return;
    }
    if (mParentWindow != nullptr && !mParentWindow->isVisible())
    {
        mParentWindow->show();
        mParentWindow->raise();
        mParentWindow->activateWindow();
    }
    if (mOutlets.mMainWindow != nullptr)
    {
        mOutlets.mMainWindow->setWindowModality(Qt::WindowModal);
        mOutlets.mMainWindow->open();
    }
}

void UPDAutoUpdateController::installNow(QObject*)
{
    if (mDownloading)
        return;
    if (mOutlets.mProgressText != nullptr)
        mOutlets.mProgressText->setText(Q(Text(L"Downloading Update...")));
    setProgressAnimation(true);
    if (mOutlets.mCancelButton != nullptr)
        mOutlets.mCancelButton->setEnabled(true);
    endMainWindow();
    startProgressWindow();
    stopTimer();
    mTimer = new QTimer(this);
    mTimer->setInterval(gcTimerInterval);
    QObject::connect(mTimer, &QTimer::timeout, this, [this] { timerDidFire(); });
    mTimer->start();
    mDownloading = true;
    emit UpdateDownloadStarted();
    downloadApplicationUpdateInBackground();
}

void UPDAutoUpdateController::installNextRun(QObject* sender)
{
    if (isMandatory())
    {
        cancel(sender);
        return;
    }
    endMainWindow();
    emit UpdateCheckComplete();
}

void UPDAutoUpdateController::cancel(QObject*)
{
    const int answer = runAlert(
        Text(L"Are you sure you want to cancel?"), Text(L"Quit"), Text(L"Continue Update"),
        std::nullopt,
        Text(L"This application must be updated before continuing. While this application is in "
             L"beta you must have the latest version to ensure stability."));
    if (answer != 1)
        return;
    // Quitting: a download under way stops at once.
    mClosing = true;
    endMainWindow();
    endProgressWindow();
    emit UpdateCheckCanceled();
    emit UpdateCheckComplete();
    mEnvironment.mQuit();
}

void UPDAutoUpdateController::onOKClicked(QObject*)
{
    if (mOutlets.mMoreInfoWindow != nullptr)
        mOutlets.mMoreInfoWindow->hide();
    displayModalDownloadedUpdateWindow();
}

void UPDAutoUpdateController::downloadApplicationUpdateInBackground()
{
    if (!mApplicationUpdate)
        return;
    if (mDownloadThread.joinable())
        mDownloadThread.join();
    mDownloadThread = std::thread([this] { downloadApplicationUpdate(*mApplicationUpdate); });
}

void UPDAutoUpdateController::downloadApplicationUpdate(const upd::Update_t& update)
{
    {
        const std::lock_guard<std::recursive_mutex> lock(mLock);
        mNetProgress = std::make_unique<net::DownloadProgress_t>(0, net::ePhaseStart, 0);
    }
    try
    {
        // Quitting cancels the download at once.
        installer().Download(update, mNetProgress.get(), FlagCancel_t(mClosing));
        onMain([this] { downloadApplicationUpdateComplete(); }, false);
        return;
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    downloadFailed();
}

void UPDAutoUpdateController::downloadFailed()
{
    if (!isSilent())
        onMain(
            [this]
            {
                showDownloadFailedAlert();
                endProgressWindow();
            },
            true);
    onMain(
        [this]
        {
            mDownloading = false;
            stopTimer();
        },
        false);
    postOnMain(&UPDAutoUpdateController::UpdateCheckComplete);
}

void UPDAutoUpdateController::downloadApplicationUpdateComplete()
{
    mDownloading = false;
    if (!isSilent())
    {
        endProgressWindow();
        stopTimer();
    }
    emit UpdateCheckComplete();
    if (isMandatory())
    {
        launchFileFromDiskImageAndQuit(upd::UpdateDownloadFilename().value_or(std::wstring()));
        return;
    }
    informUserOfCompletedApplicationUpdateDownload();
}

void UPDAutoUpdateController::informUserOfCompletedApplicationUpdateDownload()
{
    displayModalDownloadedUpdateWindow();
}

void UPDAutoUpdateController::displayModalDownloadedUpdateWindow()
{
    const int answer = runAlert(
        Text(L"Update Available"), Text(L"Install now"), Text(L"More Info"), Text(L"Install Later"),
        Text(L"A newer version of %@ has been downloaded from ", {mProductName}) +
            upd::DownloadPageUrl() + L".");
    if (answer == 1)
        launchFileFromDiskImageAndQuit(upd::UpdateDownloadFilename().value_or(std::wstring()));
    else if (answer == 0)
    {
        if (mOutlets.mMoreInfoWindow == nullptr)
            return;
        if (mParentWindow != nullptr)
            mOutlets.mMoreInfoWindow->move(mParentWindow->geometry().center() -
                                           mOutlets.mMoreInfoWindow->rect().center());
        mOutlets.mMoreInfoWindow->setWindowModality(Qt::ApplicationModal);
        mOutlets.mMoreInfoWindow->open();
    }
    else
        emit UpdateCheckComplete();
}

std::wstring UPDAutoUpdateController::getDownloadUrl() const
{
    return mApplicationUpdate->Updates().Files().front().Location();
}

void UPDAutoUpdateController::startProgressWindow()
{
    if (mParentWindow == nullptr || !mParentWindow->isVisible())
        return;
    if (mOutlets.mProgressWindow != nullptr)
    {
        mOutlets.mProgressWindow->setWindowModality(Qt::WindowModal);
        mOutlets.mProgressWindow->open();
    }
    emit UpdateSheetWasDisplayed();
}

void UPDAutoUpdateController::endProgressWindow()
{
    if (mOutlets.mProgressWindow != nullptr)
        mOutlets.mProgressWindow->hide();
}

void UPDAutoUpdateController::endMainWindow()
{
    if (mOutlets.mMainWindow != nullptr)
        mOutlets.mMainWindow->hide();
}

void UPDAutoUpdateController::setProgressAnimation(bool animate)
{
    // An indeterminate bar is the animated one.
    if (mOutlets.mProgress != nullptr)
        mOutlets.mProgress->setRange(0, animate ? 0 : 100);
}

void UPDAutoUpdateController::stopTimer()
{
    delete mTimer;
    mTimer = nullptr;
}

void UPDAutoUpdateController::timerDidFire()
{
    const std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!mNetProgress)
        return;
    if (mOutlets.mProgressText != nullptr)
        mOutlets.mProgressText->setText(
            Q(Text(L"Downloading Update... %@ remaining", {mNetProgress->PhaseRemainingTime()})));
    if (mOutlets.mProgress == nullptr)
        return;
    const bool indeterminate = mOutlets.mProgress->maximum() == 0;
    if (mNetProgress->Phase() == net::ePhaseReceiving)
    {
        if (indeterminate)
            setProgressAnimation(false);
        mOutlets.mProgress->setValue(
            static_cast<int>(std::round(mNetProgress->ExactPercentComplete())));
    }
    else if (!indeterminate)
        setProgressAnimation(true);
}

void UPDAutoUpdateController::launchFileFromDiskImageAndQuit(const std::wstring& packagePath)
{
    try
    {
        if (installer().Install(packagePath, CurrentArguments()) ==
            upd::InstallOutcome_t::eEarlierFoldersStay)
        {
            cancel(nullptr);
            return;
        }
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        showDownloadFailedAlert();
        emit UpdateCheckComplete();
        return;
    }
    mEnvironment.mQuit();
}

void UPDAutoUpdateController::showDownloadFailedAlert()
{
    runAlert(Text(L"Download Failed!"), std::nullopt, std::nullopt, std::nullopt,
             Text(L"Please manually download the new version of %@ from ", {mProductName}) +
                 upd::DownloadPageUrl() + L".");
}

void UPDAutoUpdateController::postOnMain(void (UPDAutoUpdateController::*signal)())
{
    onMain([this, signal] { emit(this->*signal)(); }, false);
}

void UPDAutoUpdateController::onMain(std::function<void()> function, bool wait)
{
    if (QThread::currentThread() == thread())
    {
        function();
        return;
    }
    if (mClosing)
        return;
    // Not Qt::BlockingQueuedConnection: a controller being destroyed on the main thread
    // stops the wait instead of waiting forever for its thread.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    QMetaObject::invokeMethod(
        this,
        [function = std::move(function), done]
        {
            function();
            done->set_value();
        },
        Qt::QueuedConnection);
    while (wait && !mClosing && finished.wait_for(gcHandOverPoll) != std::future_status::ready)
        ;
}

int UPDAutoUpdateController::runAlert(const std::wstring& message,
                                      const std::optional<std::wstring>& defaultButton,
                                      const std::optional<std::wstring>& alternateButton,
                                      const std::optional<std::wstring>& otherButton,
                                      const std::wstring& detail)
{
    return gui::AlertPresenter().RunAlert(
        gui::GUISmartAlert::alertWithMessageText(message, defaultButton, alternateButton,
                                                 otherButton, detail)
            .alert());
}
