#pragma once
// The controller of the wizard window: the page flow behind Back and Next, the work of each
// page, and the client of the POI file builder and sender, whose callbacks arrive through
// the bridges on the GUI thread. Every operation runs on the GUI thread. It takes the
// program's end, the window's close, the quit signals (app_QuitSignals.h) and the end through
// exit() that the display's end brings (app_QuitAtExit.h), while it lives.

#include "app_Background.h"
#include "app_DeviceLists.h"
#include "app_OpfFileBridges.h"
#include "app_OpfWork.h"
#include "app_SourceCheck.h"
#include "app_WizardWindow.h"

#include "AFX/afx_Formatters.h"
#include "WIN/win_UniqueDeviceId.h"

#include <QObject>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace glo
{
class Exception_t;
}

namespace iou
{
class HotplugSourceIntf_t;
class Notifier_t;
} // namespace iou

namespace odx
{
class DeviceFinder_t;
}

namespace tui
{
class MessageBoxIntf_t;
}

namespace app
{
class DialogsIntf_t;

// What the controller is made with. The dialogs and the message box must outlive it.
struct AppServices_t
{
    MakeBuilder_t makeBuilder;
    MakeSender_t makeSender;
    DialogsIntf_t* dialogs = nullptr;
    // The finders of the device lists; none: DefaultDeviceFinders.
    MakeFinders_t finders;
    // Where the finders tell their failures; none: an interactive box.
    tui::MessageBoxIntf_t* messageBox = nullptr;
    // From a device or volume event to the refresh of the shown list.
    int refreshDelayMs = 1000;
    // The folder of the device folders kept on disk, made when missing: a change in it
    // refreshes the shown list as a device event does. None: odx::ProxyDevicePath().
    std::wstring deviceFolder;
    // Where the maker's USB devices are seen coming and going; none: libusb hotplug.
    std::function<std::unique_ptr<iou::HotplugSourceIntf_t>()> makeUsbSource;
    // A failed Next step: the exception is reported, then the exit hook gets status 1.
    std::function<void(const glo::Exception_t&)> reportException;
    std::function<void(int)> exit;
    // The program ends through exit() (the display's end: app_QuitAtExit.h) while the window
    // is up: called last, once the work has answered; what main does after its event loop.
    std::function<void()> endAtExit;
};

class AppController : public QObject
{
public:
    explicit AppController(AppServices_t services);
    ~AppController() override;

    const WizardWidgets_t& Widgets() const { return mWidgets; }
    QWidget& Window() const { return *mWidgets.mWindow; }

    // Actions of the window.
    void forwardClicked();
    void backClicked();
    void browseClicked();
    void helpClicked();
    void helpExitClicked();
    void msgExitClicked();
    void cancelClicked();
    // The window's close or a quit signal: the program ends at once, or, while the builder
    // builds, once it has answered the cancel it is asked (its file is gone by then, and a file
    // built is sent nowhere), or, while the sender writes, once the file written is finished or
    // taken back (a removal stops between files), the window saying so meanwhile. Where that
    // write fails after the window's close alone, the window stays on the last page, which
    // tells the failure.
    void quitRequested(bool bySignal);
    void alertClicked() { updateAlertGuiEnables(); }
    void ignoreClicked() { updateAlertGuiEnables(); }
    void proximityClicked() { updateAlertGuiEnables(); }

    void displayMessageSheetWithText(const std::wstring& text);
    void updateButtons();

    // Device lists and the destination name. The controller itself populates quietly.
    glo::SmartPtr_t<odx::Finders_t> deviceFinders() const;
    void populateDeviceList(bool quiet = true);
    void populateRemoveDeviceList(bool quiet = true);
    // A device or volume came or went: the shown list is refreshed a little later.
    void updateConnectedDevices();
    void populateDeviceListTimerCall();
    // The callback of the USB notifier; the user pointer is the controller.
    static void usbGpsConnectionChange(const std::wstring& devicePath, void* controller);
    void checkForDevicesNotBookmarked();
    void deviceDisconnected();
    void createDefaultDestinationFilename();
    void controlTextDidChange();
    bool checkFileExists();
    bool validatePoiPath(const std::wstring& path) const;

    // Build, send, save and remove.
    void initializeOpfFile();
    void createOpfFile();
    void sendOpfFile();
    void saveOpfFile();
    void removeOpfFile();
    void cancelCreateOpfFile();

    // Callbacks of the builder and the sender.
    void createOpfSucceeded(const std::vector<std::wstring>& texts);
    void createOpfFailed(const std::wstring& message);
    void sendOpfSucceeded();
    void sendOpfFailed(const std::wstring& message);
    void removeOpfSucceeded();
    void removeOpfFailed(const std::wstring& message);
    void progressPhaseChange(const std::wstring& phase);
    void progressPercentChange(int percent, const std::wstring& message);
    void cancelled();

    // The base text with the note on the sound files that may not play.
    std::wstring getFinishedMsg(const std::wstring& base) const;

    // The per-file alert page.
    void refreshManualTab();
    void saveFileChanges();
    void updateAlertGuiEnables();
    bool speedEnabled() const;
    bool distanceEnabled() const;

protected:
    // Return and Enter press the highlighted Next (Done on the last page).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect();
    void awakeFromNib();
    // The quit reaches the work: the builder's cancel (once: not after the user's Cancel) or
    // the sender's quit.
    void AskWorkToEnd();
    // exit() came while the window is up (the display's end): a quit as by a signal, the
    // work's answer waited for without the event loop, then endAtExit.
    void QuitAtExit();
    // The builder's or the sender's work has ended, the sender's write failed or not: true
    // where a quit waited for it, which now ends the program.
    bool WorkEnded(bool failed);
    // Looks for the devices of the page's list anew before a box asks about the chosen one:
    // where it went since the list was filled, the sheet says so, the choice is cleared and
    // the answer is false.
    bool ChosenDeviceStillThere(const char* page, QComboBox* list);
    // Makes the USB notifier for the configured vendor id; without USB events when it fails.
    void WatchUsbDevices();
    // Watches the folder of the device folders; without its events when it cannot be made.
    void WatchDeviceFolder();
    // The row of each page of the wizard: its buttons, its Next and Back, its device list
    // (app_WizardPages.h; the table is in app_WizardPages.cpp).
    struct Page_t;
    // The row of the page of that identifier; none for an unknown one.
    static const Page_t* FindPage(const std::wstring& id);
    // The row of the shown page; none before a page is shown.
    const Page_t* CurrentPage() const;
    void SelectPage(const std::wstring& id);
    // Runs a step of the page flow, forward or back. A failure of the libraries (glo::Exception_t)
    // is reported and ends the program; any other exception, which no step expects, is told in a
    // box with its reason, and the wizard goes back to the page the step began on.
    void RunStep(const std::function<void()>& step);
    void StepFailed(const Page_t* from, bool sendStarted, const std::wstring& reason);
    void ForwardStep();
    // When Next is enabled on the pages that need an entry.
    bool RemoveDeviceListed() const;
    bool SourceNamed() const;
    bool DestinationNamed() const;
    // Next on each page.
    void NextFromLoadOrRemove();
    void NextFromRemove();
    void NextFromSource();
    // The Source page's check has ended: a problem is told and the page stays.
    void SourceChecked(const std::wstring& path, const SourceCheck_t& check);
    // After a problem of the source is told: the path is focused and selected for another.
    void ChooseSourceAgain();
    void NextFromDestination();
    // The destination name as the existence check cleans it ("POI" when nothing is left).
    std::wstring CleanedDestinationName() const;
    // A name too long for any folder is told and focused for another: true then.
    bool DestinationNameTooLong();
    void NextFromMode();
    void NextFromManual();
    void NextFromFinish();
    // Back on the per-file page: the file before; false on the first file, which Back leaves.
    bool BackThroughFiles();
    void StartBuild();
    // The informative text of the question about an existing file, naming the file.
    std::wstring ExistingFileText() const;
    // The device's custom POI files are listed: the removal of those listed starts, or, where
    // the listing failed (none known), the last page says why and that nothing was removed.
    void RemoveListed(std::optional<poi::PoiListing_t> listing, const std::wstring& cause);
    // The removal has ended, with its failure's message or none: what it saw go is counted,
    // then told (TellRemoved, TellRemovalFailed).
    void AfterRemoval(std::optional<std::wstring> failure);
    // The last page of a removal, given the files of the listing the removal saw go; none
    // known without a listing or where the device cannot be reached after the removal.
    void TellRemoved(const std::optional<std::vector<std::wstring>>& removed);
    void TellRemovalFailed(const std::wstring& message,
                           const std::optional<std::vector<std::wstring>>& removed);
    // Where the device could not be reached after the removal: that, and the files it held
    // before, which may be left (the list must be known).
    std::wstring NotReachedAfterRemovalText() const;
    void ShowFinish(const std::wstring& text);
    void SetIndeterminate(const std::wstring& progressText);
    // Takes what the user typed into a value field (limited by its formatter).
    void TakeFieldValue(QLineEdit* field, afx::AFXGenericFormatter& formatter, double& value);
    void ShowFieldValue(QLineEdit* field, afx::AFXGenericFormatter& formatter, double value);
    // Selects the first entry of the name when the list has one.
    static void SelectDevice(QComboBox* list, const std::wstring& name);
    // Fills the list of the page (the Destination list ends with "Save to computer...").
    void Populate(QComboBox* list, const char* page, bool quiet);
    // Repoints the chosen device into the new list; shows the page when it is gone.
    void KeepChosenDevice(const char* page, QComboBox* list);
    // The device of the list's current entry; none for "Save to computer...".
    Device_t EntryDevice(const QComboBox* list) const;
    tui::MessageBoxIntf_t& MessageBox();

    AppServices_t mServices;
    WizardWidgets_t mWidgets;
    std::unique_ptr<QWidget> mWindow;

    OpfFileBuilderBridge_t mOpfFileBuilderBridge;
    std::unique_ptr<OpfBuilderIntf_t> mOpfFileBuilder;
    OpfFileSenderBridge_t mOpfFileSenderBridge;
    std::unique_ptr<OpfSenderIntf_t> mOpfFileSender;

    afx::AFXDistanceFormatter mDistanceFormatter;
    afx::AFXSpeedFormatter mSpeedFormatter;

    std::list<poi::FileInfo_t>::iterator mFileItr;
    std::wstring mLocalSaveDir;
    std::wstring mSaveOpfFileStr;
    std::wstring mLastDevice; // as read on the first page
    std::unique_ptr<tui::MessageBoxIntf_t> mMessageBox;
    std::unique_ptr<odx::DeviceFinder_t> mDeviceFinder;
    // The device of each entry of the shown list, by position; the entries carry the position.
    std::vector<Device_t> mDevices;
    Device_t mDeviceChosen;
    std::wstring mChosenDeviceName;
    win::UniqueDeviceId_t mChosenDeviceId;
    // Before a removal: the custom POI files the device held.
    std::optional<poi::PoiListing_t> mFilesBeforeRemoval;
    SourceChecker_t mSourceChecker;
    // The listing of a device's custom POI files before their removal, and the count of those
    // seen gone after it, which read every folder of the device.
    Background_t mDeviceWork;
    double mDistance = 0.0;
    double mSpeed = 0.0;
    bool mOpfSendStarted = false;
    bool mCreateFinished = false;
    // From the builder's and the sender's start to their answers; and a quit that waits for
    // them, asked by a signal or by the window's close alone.
    bool mBuilding = false;
    bool mTransferring = false;
    bool mQuitting = false;
    bool mQuitBySignal = false;
    // The sender's work is a removal.
    bool mRemoving = false;
    // In exit(), waiting for the work: the window is drawn no more.
    bool mAtExit = false;
    // Last: they go first, so no device change reaches a controller being destroyed.
    struct DeviceFolderWatch_t;
    std::unique_ptr<DeviceFolderWatch_t> mDeviceFolderWatch;
    std::unique_ptr<iou::Notifier_t> mNotifier;
};
} // namespace app
