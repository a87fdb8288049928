#include "app_AppController.h"

#include "app_Dialogs.h"
#include "app_FailureNote.h"
#include "app_QuitAtExit.h"
#include "app_QuitSignals.h"
#include "app_Texts.h"

#include "AFX/afx_FormatterValidator.h"
#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_HotplugSource.h"
#include "IOU/iou_Notifier.h"
#include "MAT/mat_Units.h"
#include "MTP/mtp_Registry.h"
#include "ODX/iom_VolumeQueries.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_Finder.h"
#include "ODX/odx_ProxyOrveltMassStorageFinder.h"
#include "POI/poi_Localized.h"
#include "POI/poi_Registry.h"
#include "Pentavel/pv_PVSandboxBookmarks.h"
#include "THR/thr_RunLoop.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FolderWatcher.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <optional>
#include <string_view>

namespace app
{
namespace
{
// Characters that may not appear in a destination name.
constexpr wchar_t gcIllegalFileNameChars[] = L"#%&*|\\:<>?/.\"";
const std::wstring gcDefaultDestinationName = L"POI";
// The longest destination name in UTF-8 bytes: with ".opf" it is one name of its folder, within
// the file system's limit. The temporary file that the save writes beside it is named after at
// most 200 bytes of the name (win::SafeReplace), so that one always fits as well.
constexpr std::size_t gcMaxDestinationNameBytes = NAME_MAX - std::string_view(".opf").size();
// Sound files named in the note before it ends with "...".
constexpr std::size_t gcMaxNamedSounds = 3;
// Sources, symbols and sounds left out of the build, and lines skipped, named on the Finish
// page.
constexpr std::size_t gcMaxNamedLeftOut = 10;
constexpr std::size_t gcMaxNamedLinesSkipped = 10;
// Files a removal that partly failed took away, named on the Finish page.
constexpr std::size_t gcMaxNamedRemoved = 10;

// Control and format characters too: a bidi control or an invisible character would make the
// saved name read otherwise than it is.
bool IsIllegal(wchar_t c)
{
    const std::int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
           (c != L'\0' && std::wcschr(gcIllegalFileNameChars, c) != nullptr);
}

std::wstring WithoutIllegalChars(std::wstring name)
{
    std::erase_if(name, IsIllegal);
    return name;
}

std::size_t Utf8Bytes(wchar_t c)
{
    const auto code = static_cast<std::uint32_t>(c);
    return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

std::size_t Utf8Bytes(const std::wstring& text)
{
    std::size_t bytes = 0;
    for (const wchar_t c : text)
        bytes += Utf8Bytes(c);
    return bytes;
}

// The name cut after its last whole character that fits the limit of a destination name.
std::wstring WithinNameLimit(std::wstring name)
{
    std::size_t bytes = 0;
    std::size_t kept = 0;
    while (kept < name.size() && bytes + Utf8Bytes(name[kept]) <= gcMaxDestinationNameBytes)
        bytes += Utf8Bytes(name[kept++]);
    name.resize(kept);
    return name;
}

std::wstring Trimmed(const std::wstring& text)
{
    const std::size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

std::wstring LastPathComponent(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A path with trailing slashes names the folder itself.
std::wstring WithoutTrailingSlashes(std::wstring path)
{
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name)
{
    if (!folder.empty() && folder.back() == L'/')
        return folder + name;
    return folder + L'/' + name;
}

void SetTextBlack(QWidget* widget, bool black)
{
    QPalette palette = widget->palette();
    const QColor colour = black ? QColor(Qt::black) : QColor(Qt::gray);
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// What of the sources the build did not load, as the builder words it: the lines it skipped,
// then the files it left out, then the symbols and sounds, each list naming ten and counting
// the rest.
std::wstring NotLoadedNote(const OpfBuilderIntf_t& builder)
{
    std::wstring note;
    const std::uint32_t skipped = builder.NumLinesSkipped();
    if (skipped > 0)
        note += Text(L"\n\nThese lines could not be read and were skipped:") +
                ListedLines(builder.LinesSkipped(), gcMaxNamedLinesSkipped, skipped);
    const std::vector<std::wstring> leftOut = builder.SourcesLeftOut();
    if (!leftOut.empty())
        note += Text(L"\n\nThese source files were left out:") +
                ListedLines(leftOut, gcMaxNamedLeftOut);
    const std::vector<std::wstring> companions = builder.CompanionsLeftOut();
    if (!companions.empty())
        note += Text(L"\n\nThese symbols and sounds were left out:") +
                ListedLines(companions, gcMaxNamedLeftOut);
    return note;
}

} // namespace

// A change in the folder of the device folders counts as a device event.
struct AppController::DeviceFolderWatch_t : public win::FolderWatcherDelegateIntf_t
{
    DeviceFolderWatch_t(AppController& controller, const std::wstring& folder,
                        std::chrono::milliseconds latency)
        : mController(controller), mWatcher(this, folder, latency)
    {
    }
    void FolderContentsChanged(win::FolderWatcher_t&) override
    {
        mController.updateConnectedDevices();
    }
    void FolderMoved(win::FolderWatcher_t&, const std::wstring&) override
    {
        mController.updateConnectedDevices();
    }

    AppController& mController;
    win::FolderWatcher_t mWatcher;
};

AppController::AppController(AppServices_t services)
    : mServices(std::move(services)), mWidgets(BuildWizardWindow()), mWindow(mWidgets.mWindow),
      mOpfFileBuilderBridge(*this), mOpfFileBuilder(mServices.makeBuilder(mOpfFileBuilderBridge)),
      mOpfFileSenderBridge(*this), mOpfFileSender(mServices.makeSender(mOpfFileSenderBridge)),
      mSourceChecker(*this), mDeviceWork(*this)
{
    Connect();
    awakeFromNib();
    QuitSignalsThrough([this] { quitRequested(true); });
    QuitAtExitThrough([this] { QuitAtExit(); });
}

// The window goes before the bridges' queued calls could reach it: they are dropped with
// this object.
AppController::~AppController()
{
    QuitAtExitThrough(nullptr);
    QuitSignalsThrough(nullptr);
}

void AppController::Connect()
{
    const WizardWidgets_t& w = mWidgets;
    w.mWindow->installEventFilter(this);
    connect(w.mForward, &QPushButton::clicked, this, &AppController::forwardClicked);
    connect(w.mBack, &QPushButton::clicked, this, &AppController::backClicked);
    connect(w.mBrowse, &QPushButton::clicked, this, &AppController::browseClicked);
    connect(w.mHelp, &QPushButton::clicked, this, &AppController::helpClicked);
    connect(w.mHelpExit, &QPushButton::clicked, this, &AppController::helpExitClicked);
    connect(w.mMessageExit, &QPushButton::clicked, this, &AppController::msgExitClicked);
    connect(w.mCancel, &QPushButton::clicked, this, &AppController::cancelClicked);
    connect(w.mAlertRadio, &QButtonGroup::idClicked, this, &AppController::alertClicked);
    connect(w.mIgnoreSwitch, &QCheckBox::clicked, this, &AppController::ignoreClicked);
    connect(w.mProximitySwitch, &QCheckBox::clicked, this, &AppController::proximityClicked);
    connect(w.mDirectoryField, &QLineEdit::textChanged, this,
            [this]
            {
                // A check of another path is no longer wanted.
                mSourceChecker.Stop();
                mWidgets.mSourceCheckMsg->hide();
                updateButtons();
            });
    connect(w.mDestinationFilename, &QLineEdit::textChanged, this, &AppController::updateButtons);
    connect(w.mDestinationFilename, &QLineEdit::textEdited, this,
            &AppController::controlTextDidChange);
    connect(w.mSpeedField, &QLineEdit::editingFinished, this,
            [this] { TakeFieldValue(mWidgets.mSpeedField, mSpeedFormatter, mSpeed); });
    connect(w.mDistanceField, &QLineEdit::editingFinished, this,
            [this] { TakeFieldValue(mWidgets.mDistanceField, mDistanceFormatter, mDistance); });
}

bool AppController::eventFilter(QObject* watched, QEvent* event)
{
    // Closed while the builder builds or the sender writes, the window stays until that has
    // ended.
    if (watched == mWidgets.mWindow && event->type() == QEvent::Close &&
        (mBuilding || mTransferring))
    {
        event->ignore();
        quitRequested(false);
        return true;
    }
    // Return and Enter that no field of the page took press the highlighted Next.
    if (watched == mWidgets.mWindow && event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QPushButton* next = mWidgets.mForward;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && next->isDefault() &&
            next->isVisible() && next->isEnabled())
        {
            next->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void AppController::awakeFromNib()
{
    mSaveOpfFileStr = Text(L"Save to computer...");
    mDistanceFormatter.setUnitSizePreference(2);
    mDistanceFormatter.setPrintUnits(false);
    mDistanceFormatter.setDecimalPlaces(0);
    mSpeedFormatter.setPrintUnits(false);
    mSpeedFormatter.setDecimalPlaces(0);
    mWidgets.mSpeedField->setValidator(
        new afx::FormatterValidator_t(mSpeedFormatter, mWidgets.mSpeedField));
    mWidgets.mDistanceField->setValidator(
        new afx::FormatterValidator_t(mDistanceFormatter, mWidgets.mDistanceField));
    WatchUsbDevices();
    WatchDeviceFolder();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        // The window's width is its own, never its pages': a long line wraps inside the page
        // instead of widening the window past the screen, where Done would be out of sight.
        const int screenWidth = screen->availableGeometry().width();
        mWindow->setMinimumWidth(std::min(mWindow->minimumSizeHint().width(), screenWidth));
        mWindow->setMaximumWidth(screenWidth);
        QRect frame = mWindow->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        mWindow->move(frame.topLeft());
    }
    updateButtons();
}

void AppController::ShowFinish(const std::wstring& text)
{
    mWidgets.mFinishMsg->setText(Q(BreakableAnywhere(text)));
    SelectPage(L"Finish");
    updateButtons();
}

void AppController::browseClicked()
{
    const std::wstring directory = poi::Registry().mDirectory.Get();
    mWidgets.mDirectoryField->setText(Q(directory));
    const std::optional<std::wstring> chosen =
        mServices.dialogs->ChooseSource(Text(L"Select a folder or file"), directory);
    if (!chosen)
        return;
    mWidgets.mDirectoryField->setText(Q(*chosen));
    updateButtons();
}

void AppController::helpClicked()
{
    mWidgets.mHelpWindow->open();
}

void AppController::helpExitClicked()
{
    mWidgets.mHelpWindow->hide();
}

void AppController::msgExitClicked()
{
    mWidgets.mMessageWindow->hide();
}

void AppController::displayMessageSheetWithText(const std::wstring& text)
{
    mWidgets.mMessageField->setText(Q(BreakableAnywhere(text)));
    mWidgets.mMessageWindow->open();
}

glo::SmartPtr_t<odx::Finders_t> AppController::deviceFinders() const
{
    return mServices.finders ? mServices.finders() : DefaultDeviceFinders();
}

void AppController::populateDeviceList(bool quiet)
{
    Populate(mWidgets.mDeviceSelection, "Destination", quiet);
}

void AppController::populateRemoveDeviceList(bool quiet)
{
    Populate(mWidgets.mRemoveDeviceSelection, "Remove", quiet);
}

tui::MessageBoxIntf_t& AppController::MessageBox()
{
    if (mServices.messageBox != nullptr)
        return *mServices.messageBox;
    if (!mMessageBox)
        mMessageBox = std::make_unique<tui::MessageBox_t>();
    return *mMessageBox;
}

void AppController::Populate(QComboBox* list, const char* page, bool quiet)
{
    const bool destination = list == mWidgets.mDeviceSelection;
    list->setEnabled(false);
    list->clear();
    mDeviceFinder = std::make_unique<odx::DeviceFinder_t>();
    mDeviceFinder->AppendAvailableDevices(*deviceFinders(), MessageBox(), true, true);
    mDevices.clear();
    odx::Devices_t& found = mDeviceFinder->Devices();
    for (odx::Device_t*& device : found)
    {
        glo::Assert(device != nullptr, __FILE__, __LINE__);
        if (!TakesCustomPoiFile(*device))
            continue;
        list->addItem(Q(device->DisplayName()), static_cast<int>(mDevices.size()));
        // The entry shares the device from now on: a send may still hold it after the next
        // population.
        mDevices.emplace_back(device);
        device = nullptr;
    }
    if (destination)
        list->addItem(Q(mSaveOpfFileStr));
    list->setEnabled(true);
    if (!quiet && !found.empty() && mDevices.empty())
        mServices.dialogs->Alert(
            std::wstring(),
            Text(L"Some devices were found; however, none have the necessary capabilities.\n"
                 L"Please make sure your device is connected to the computer and turned on, "
                 L"then try again.\nYou may also need to set the interface option on your GPS "
                 L"to 'Orvelt' or 'Host'.",
                 L"ODX"),
            {Text(L"OK")});
    KeepChosenDevice(page, list);
    updateButtons();
}

bool AppController::ChosenDeviceStillThere(const char* page, QComboBox* list)
{
    Populate(list, page, true);
    return mDeviceChosen.Get() != nullptr;
}

Device_t AppController::EntryDevice(const QComboBox* list) const
{
    bool isEntry = false;
    const int position = list->currentData().toInt(&isEntry);
    if (!isEntry || position < 0 || static_cast<std::size_t>(position) >= mDevices.size())
        return Device_t();
    return mDevices[static_cast<std::size_t>(position)];
}

void AppController::KeepChosenDevice(const char* page, QComboBox* list)
{
    if (mDeviceChosen.Get() == nullptr)
        return;
    const auto found = std::find_if(mDevices.begin(), mDevices.end(),
                                    [this](const Device_t& device)
                                    { return device->UniqueDeviceId() == mChosenDeviceId; });
    if (found == mDevices.end())
    {
        mDeviceChosen = Device_t();
        SelectPage(W(QString::fromLatin1(page)));
        deviceDisconnected();
        return;
    }
    mDeviceChosen = *found;
    list->setCurrentIndex(static_cast<int>(found - mDevices.begin()));
}

void AppController::SelectDevice(QComboBox* list, const std::wstring& name)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).isValid() && W(list->itemText(i)) == name)
        {
            list->setCurrentIndex(i);
            return;
        }
}

void AppController::updateConnectedDevices()
{
    if (mOpfSendStarted)
        return;
    QTimer::singleShot(mServices.refreshDelayMs, this, &AppController::populateDeviceListTimerCall);
}

void AppController::usbGpsConnectionChange(const std::wstring&, void* controller)
{
    static_cast<AppController*>(controller)->updateConnectedDevices();
}

void AppController::WatchUsbDevices()
{
    const std::uint16_t vendorId = mtp::Registry().mVendorId.Get();
    try
    {
        mNotifier = mServices.makeUsbSource
                        ? std::make_unique<iou::Notifier_t>(vendorId, mServices.makeUsbSource())
                        : std::make_unique<iou::Notifier_t>(vendorId);
    }
    catch (const iou::Exception_t&)
    {
        // The lists still follow the volumes, and every visit of a page searches anew.
        glo::ReportCaughtException(__FILE__, __LINE__);
        return;
    }
    mNotifier->SetAttachCallback(&AppController::usbGpsConnectionChange, this);
    mNotifier->SetDetachCallback(&AppController::usbGpsConnectionChange, this);
}

void AppController::WatchDeviceFolder()
{
    const std::wstring folder =
        mServices.deviceFolder.empty() ? odx::ProxyDevicePath() : mServices.deviceFolder;
    if (folder.empty())
        return;
    try
    {
        // Made, so that a device folder put there later is seen.
        win::CreateDirectoryEx(folder);
        mDeviceFolderWatch = std::make_unique<DeviceFolderWatch_t>(
            *this, folder, std::chrono::milliseconds(mServices.refreshDelayMs));
    }
    catch (const glo::Exception_t&)
    {
        // The lists still follow volumes and USB devices.
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
}

void AppController::checkForDevicesNotBookmarked()
{
    pv::PVSandboxBookmarks& bookmarks = pv::PVSandboxBookmarks::sharedBookmarks();
    bookmarks.refreshBookmarksForDevices();
    for (const auto& [path, name] : iom::FindAllRemovableVolumes())
    {
        if (win::IsFilePathAccessible(path, R_OK))
            continue;
        if (const std::optional<std::wstring> granted =
                mServices.dialogs->ChooseFolder(Text(L"Allow Access"), path))
            bookmarks.addDeviceUrl(*granted);
    }
}

void AppController::deviceDisconnected()
{
    displayMessageSheetWithText(
        Text(L"The device you selected is disconnected.\n\nPlease reconnect the device."));
}

void AppController::createDefaultDestinationFilename()
{
    std::wstring name =
        LastPathComponent(WithoutTrailingSlashes(W(mWidgets.mDirectoryField->text())));
    name = Trimmed(WithinNameLimit(WithoutIllegalChars(name.substr(0, name.find(L'.')))));
    mWidgets.mDestinationFilename->setText(Q(name.empty() ? gcDefaultDestinationName : name));
}

void AppController::controlTextDidChange()
{
    QLineEdit* field = mWidgets.mDestinationFilename;
    const std::wstring typed = W(field->text());
    std::size_t first = 0;
    std::size_t last = typed.size();
    while (first < last && IsIllegal(typed[first]))
        ++first;
    while (last > first && IsIllegal(typed[last - 1]))
        --last;
    if (first != 0 || last != typed.size())
    {
        const int cursor = field->cursorPosition() - static_cast<int>(first);
        field->setText(Q(typed.substr(first, last - first)));
        field->setCursorPosition(std::max(cursor, 0));
    }
    updateButtons();
}

std::wstring AppController::CleanedDestinationName() const
{
    const std::wstring name =
        Trimmed(WithoutIllegalChars(LastPathComponent(W(mWidgets.mDestinationFilename->text()))));
    return name.empty() ? gcDefaultDestinationName : name;
}

bool AppController::DestinationNameTooLong()
{
    const std::size_t bytes = Utf8Bytes(CleanedDestinationName());
    if (bytes <= gcMaxDestinationNameBytes)
        return false;
    mServices.dialogs->Tell(
        TextWith(L"The file name is too long: it takes %1$@ bytes, and a file name may take at "
                 L"most %2$@. A letter outside A to Z takes two to four bytes.\n\nPlease choose "
                 L"a shorter name.",
                 {std::to_wstring(bytes), std::to_wstring(gcMaxDestinationNameBytes)}));
    mWidgets.mDestinationFilename->setFocus();
    return true;
}

bool AppController::checkFileExists()
{
    const std::wstring name = CleanedDestinationName();
    mWidgets.mDestinationFilename->setText(Q(name));
    if (!mLocalSaveDir.empty())
        return mOpfFileSender->CheckIfFileExists(JoinPath(mLocalSaveDir, name));
    return mOpfFileSender->CheckIfFileExistsOnDevice(name, mDeviceChosen);
}

std::wstring AppController::ExistingFileText() const
{
    const std::wstring name = W(mWidgets.mDestinationFilename->text());
    if (mLocalSaveDir.empty())
        return TextWith(L"A file named %1$@ already exists on %2$@.",
                        {name, mDeviceChosen->DisplayName()});
    return TextWith(L"A file with this name already exists:\n%1$@",
                    {JoinPath(mLocalSaveDir, name) + L".opf"});
}

bool AppController::validatePoiPath(const std::wstring& path) const
{
    // Exactly the name: a folder of another case would fail the build later.
    const std::wstring name = WithoutTrailingSlashes(path);
    return !name.empty() && (win::FileExists(name) || win::DirectoryExists(name));
}

void AppController::initializeOpfFile()
{
    mOpfFileBuilder->InitializeOpfFile(W(mWidgets.mDirectoryField->text()));
}

void AppController::SetIndeterminate(const std::wstring& progressText)
{
    mWidgets.mProgress->setRange(0, 0);
    mWidgets.mProgressMessage->setText(Q(BreakableAnywhere(progressText)));
}

void AppController::createOpfFile()
{
    mCreateFinished = false;
    mWidgets.mPhaseMessage->setText(Q(Text(L"Creating POIs from selected files...")));
    SetIndeterminate(Text(L"Initializing..."));
    mOpfFileBuilder->CreateOpfFile();
    // Started: its answer, queued through the bridge, comes after this.
    mBuilding = true;
    ArmQuitAtExit();
}

void AppController::sendOpfFile()
{
    mWidgets.mPhaseMessage->setText(Q(Text(L"Loading POIs onto device...")));
    mTransferring = true;
    ArmQuitAtExit();
    mOpfFileSender->SendNamedOpf(mOpfFileBuilder->TempFileName(), mDeviceChosen,
                                 W(mWidgets.mDestinationFilename->text()));
}

void AppController::saveOpfFile()
{
    mWidgets.mPhaseMessage->setText(Q(Text(L"Saving OPF file to computer...")));
    mTransferring = true;
    ArmQuitAtExit();
    mOpfFileSender->SaveOpf(mOpfFileBuilder->TempFileName(),
                            JoinPath(mLocalSaveDir, W(mWidgets.mDestinationFilename->text())));
}

namespace
{
// The custom POI files on the device; none known where it cannot be asked, with the cause in
// the user's words.
std::optional<poi::PoiListing_t> CustomPoiFilesOn(OpfSenderIntf_t& sender, const Device_t& device,
                                                  std::wstring& cause)
{
    try
    {
        return sender.CustomPoiFiles(device);
    }
    catch (const glo::Exception_t& error)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        cause = win::CauseOf(error);
        return std::nullopt;
    }
}

// Of the files the device held before the removal, those the removal saw go; none known where
// the device cannot be reached after the removal.
std::optional<std::vector<std::wstring>>
SeenGoneFrom(OpfSenderIntf_t& sender, const Device_t& device, const poi::PoiListing_t& listing)
{
    try
    {
        return sender.FilesSeenGone(device, listing);
    }
    catch (const glo::Exception_t&)
    {
        // The page tells that the device could not be reached.
        glo::ReportCaughtException(__FILE__, __LINE__);
        return std::nullopt;
    }
}
} // namespace

void AppController::removeOpfFile()
{
    mWidgets.mPhaseMessage->setText(Q(Text(L"Removing POIs from device...")));
    SetIndeterminate(Text(L"Initializing..."));
    // The listing reads every folder of the device: the window goes on meanwhile.
    struct Listed_t
    {
        std::optional<poi::PoiListing_t> listing;
        std::wstring cause;
    };
    auto listed = std::make_shared<Listed_t>();
    mDeviceWork.Start(
        [&sender = *mOpfFileSender, device = mDeviceChosen, listed](const Background_t::Stop_t&)
        { listed->listing = CustomPoiFilesOn(sender, device, listed->cause); },
        [this, listed]
        { RunStep([&] { RemoveListed(std::move(listed->listing), listed->cause); }); });
}

void AppController::RemoveListed(std::optional<poi::PoiListing_t> listing,
                                 const std::wstring& cause)
{
    mFilesBeforeRemoval = std::move(listing);
    // A removal is sure of its device only by the folder it listed: where that listing failed
    // (the device went, or another stands at its place by the listing's end), nothing is
    // removed from whatever stands there now.
    if (!mFilesBeforeRemoval)
    {
        ShowFinish(Text(L"The following errors occurred:\n") +
                   Text(L"The custom POI files could not be removed.") +
                   (cause.empty() ? std::wstring() : L"\n\n" + cause) +
                   TextWith(L"\n\nNothing was removed from %1$@.", {mDeviceChosen->DisplayName()}));
        return;
    }
    // The removal keeps to the folders listed, wherever their paths lead by then.
    mTransferring = true;
    mRemoving = true;
    ArmQuitAtExit();
    mOpfFileSender->RemoveOpf(mOpfFileBuilder->TempFileName(), mDeviceChosen, *mFilesBeforeRemoval);
}

void AppController::quitRequested(bool bySignal)
{
    if (!mBuilding && !mTransferring)
    {
        mServices.exit(0);
        return;
    }
    mQuitBySignal = mQuitBySignal || bySignal;
    if (mQuitting)
        return;
    AskWorkToEnd();
    // Cancel reaches the builder only, which has been asked already or is done by now.
    mWidgets.mCancel->setEnabled(false);
    mWidgets.mPhaseMessage->setText(
        Q(mBuilding   ? Text(L"Kelvane quits as soon as it has stopped making the POI file...")
          : mRemoving ? Text(L"Kelvane quits as soon as it has stopped removing files...")
                      : Text(L"Kelvane quits as soon as the file it is writing is finished or "
                             L"taken back...")));
}

void AppController::AskWorkToEnd()
{
    mQuitting = true;
    if (mBuilding)
    {
        // Asked once: a second ask would answer at once, while the builder's thread may still
        // write its file. After the user's Cancel the build is stopping already.
        if (mWidgets.mCancel->isEnabled())
            cancelCreateOpfFile();
        return;
    }
    mOpfFileSender->QuitRequest();
}

void AppController::QuitAtExit()
{
    if (mBuilding || mTransferring)
    {
        // No one reads the window from now on: a failure is told as after a signal.
        mAtExit = true;
        mQuitBySignal = true;
        if (!mQuitting)
            AskWorkToEnd();
        // The answers come as ever, from the worker through the main run loop to the owner,
        // then through the bridge to this object, but no event loop runs any more: both are
        // served here, nothing else of the window's.
        const std::shared_ptr<thr::RunLoop_t>& loop = thr::RunLoop_t::Main();
        while (mBuilding || mTransferring)
        {
            loop->ServeOne(thr::RunLoop_t::Clock_t::now() + std::chrono::milliseconds(50));
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        }
    }
    if (mServices.endAtExit)
        mServices.endAtExit();
}

bool AppController::WorkEnded(bool failed)
{
    mBuilding = false;
    mTransferring = false;
    mRemoving = false;
    if (!mQuitting)
        return false;
    // A failure is told where someone is there to read it: after a signal or the display's
    // end, on standard error and at the next start (sendOpfFailed).
    if (failed && !mQuitBySignal)
    {
        mQuitting = false;
        return false;
    }
    mServices.exit(0);
    return true;
}

void AppController::cancelCreateOpfFile()
{
    mOpfFileBuilder->CancelRequest();
}

void AppController::cancelClicked()
{
    cancelCreateOpfFile();
    mWidgets.mCancel->setEnabled(false);
    mWidgets.mPhaseMessage->setText(Q(Text(L"Cancelling...")));
    SetIndeterminate(std::wstring());
}

void AppController::createOpfSucceeded(const std::vector<std::wstring>&)
{
    // Built at a quit: sent nowhere.
    if (WorkEnded(false))
        return;
    mCreateFinished = true;
    SetIndeterminate(Text(L"Initializing..."));
    if (!mLocalSaveDir.empty())
        saveOpfFile();
    else
        sendOpfFile();
}

// The page says first that nothing was made, then why.
void AppController::createOpfFailed(const std::wstring& message)
{
    if (WorkEnded(false))
        return;
    ShowFinish(Text(L"No POI file was made.") + L"\n\n" + message);
}

void AppController::sendOpfSucceeded()
{
    if (WorkEnded(false))
        return;
    const std::uint32_t points = mOpfFileBuilder->NumPointsTransferred();
    std::wstring base;
    if (!mLocalSaveDir.empty())
        base = mOpfFileSender->SaveSuccessStr(mLocalSaveDir, points);
    else if (mDeviceChosen.Get() != nullptr)
        base = mOpfFileSender->SendSuccessStr(mDeviceChosen, points);
    ShowFinish(getFinishedMsg(base));
}

void AppController::sendOpfFailed(const std::wstring& message)
{
    // After a signal or the display's end no one reads the last page: what it would say is
    // told on standard error, and at the next start.
    if (mQuitting && mQuitBySignal)
        KeepFailureForNextStart(message);
    if (WorkEnded(true))
        return;
    ShowFinish(message);
}

std::wstring AppController::NotReachedAfterRemovalText() const
{
    return TextWith(L"%1$@ is no longer there or could not be reached after the removal: "
                    L"what was removed from it cannot be told.",
                    {mDeviceChosen->DisplayName()}) +
           (mFilesBeforeRemoval->files.empty()
                ? std::wstring()
                : Text(L" These custom POI files were on it before and may be left:") +
                      ListedLines(mFilesBeforeRemoval->files, gcMaxNamedRemoved));
}

void AppController::removeOpfSucceeded()
{
    if (WorkEnded(false))
        return;
    AfterRemoval(std::nullopt);
}

void AppController::removeOpfFailed(const std::wstring& message)
{
    if (WorkEnded(true))
        return;
    AfterRemoval(message);
}

void AppController::AfterRemoval(std::optional<std::wstring> failure)
{
    auto removed = std::make_shared<std::optional<std::vector<std::wstring>>>();
    auto tell = [this, failure = std::move(failure), removed]
    {
        // The count has ended: the folders listed are let go (a volume may be unmounted).
        if (mFilesBeforeRemoval)
            mFilesBeforeRemoval->folders.reset();
        if (failure)
            TellRemovalFailed(*failure, *removed);
        else
            TellRemoved(*removed);
    };
    if (!mFilesBeforeRemoval || mDeviceChosen.Get() == nullptr)
    {
        tell();
        return;
    }
    // What was removed is what the removal saw go, which reads the device's folders again: the
    // window goes on meanwhile.
    mDeviceWork.Start([&sender = *mOpfFileSender, device = mDeviceChosen,
                       &listing = *mFilesBeforeRemoval, removed](const Background_t::Stop_t&)
                      { *removed = SeenGoneFrom(sender, device, listing); },
                      std::move(tell));
}

void AppController::TellRemoved(const std::optional<std::vector<std::wstring>>& removed)
{
    if (!mFilesBeforeRemoval || mDeviceChosen.Get() == nullptr)
    {
        ShowFinish(Text(L"You have successfully removed all custom POIs from the device."));
        return;
    }
    if (!removed)
    {
        ShowFinish(NotReachedAfterRemovalText());
        return;
    }
    const std::wstring device = mDeviceChosen->DisplayName();
    if (removed->empty())
        ShowFinish(
            TextWith(L"No custom POI file made by Kelvane was found on %1$@: nothing was removed.",
                     {device}));
    else if (removed->size() == 1)
        ShowFinish(
            TextWith(L"You have successfully removed 1 custom POI file from %1$@.", {device}));
    else
        ShowFinish(TextWith(L"You have successfully removed %1$@ custom POI files from %2$@.",
                            {poi::LocalizedCount(removed->size()), device}));
}

void AppController::TellRemovalFailed(const std::wstring& message,
                                      const std::optional<std::vector<std::wstring>>& removed)
{
    // Beside what stays, what went: what the removal saw go.
    std::wstring done;
    if (removed)
    {
        const std::wstring device = mDeviceChosen->DisplayName();
        if (removed->empty())
            done = TextWith(L"\n\nNothing was removed from %1$@.", {device});
        else if (removed->size() == 1)
            done = TextWith(L"\n\n1 custom POI file was removed from %1$@:", {device});
        else
            done = TextWith(L"\n\n%1$@ custom POI files were removed from %2$@:",
                            {poi::LocalizedCount(removed->size()), device});
        done += ListedLines(*removed, gcMaxNamedRemoved);
    }
    else if (mFilesBeforeRemoval && mDeviceChosen.Get() != nullptr)
        done = L"\n\n" + NotReachedAfterRemovalText();
    ShowFinish(Text(L"The following errors occurred:\n") + message + done);
}

void AppController::progressPhaseChange(const std::wstring&) {}

void AppController::progressPercentChange(int percent, const std::wstring& message)
{
    // At exit the window is drawn no more.
    if (percent <= 0 || mAtExit)
        return;
    mWidgets.mProgress->setRange(0, 100);
    mWidgets.mProgress->setValue(std::min(percent, 100));
    mWidgets.mProgressMessage->setText(Q(BreakableAnywhere(message)));
    // A quit's word stays.
    if (percent == 100 && !mCreateFinished && !mQuitting)
    {
        mWidgets.mPhaseMessage->setText(Q(Text(L"File validation...")));
        SetIndeterminate(Text(L"Initializing..."));
    }
}

void AppController::cancelled()
{
    // The builder's, the sender's (a copy a quit took back) or the user's at a box.
    if (WorkEnded(false))
        return;
    ShowFinish(Text(L"Kelvane was cancelled."));
}

std::wstring AppController::getFinishedMsg(const std::wstring& base) const
{
    const std::vector<std::wstring> sounds = mOpfFileBuilder->SoundsThatMayNotPlay();
    // What was not loaded follows the points that were; the note on the sounds ends the text.
    const std::wstring loaded = base + NotLoadedNote(*mOpfFileBuilder);
    if (sounds.empty())
        return loaded;
    std::wstring note =
        Text(L"\n\nNote: %d of the loaded WAV files may not play on your device:\n");
    const std::size_t count = note.find(L"%d");
    if (count != std::wstring::npos)
        note.replace(count, 2, poi::LocalizedCount(sounds.size()));
    std::wstring text = loaded + note;
    for (std::size_t i = 0; i < sounds.size() && i < gcMaxNamedSounds; ++i)
        text += (i == 0 ? L"" : L",\n") + win::NameForMessage(sounds[i]);
    if (sounds.size() > gcMaxNamedSounds)
        text += L",\n...";
    return text + Text(L"\n\nConvert these files to 16-bit mono WAV files to ensure that they "
                       L"will play on your Orvelt device.");
}

void AppController::refreshManualTab()
{
    const WizardWidgets_t& w = mWidgets;
    const poi::FileInfo_t& file = *mFileItr;
    w.mManualMsg->setText(Q(BreakableAnywhere(
        win::WResourceString_t(
            win::ResourceId_t(L"Please choose the settings for the file %1$@", L"POI"), __FILE__,
            __LINE__)
            .Replace(win::NameForMessage(file.mPath), __FILE__, __LINE__))));
    w.mIgnoreSwitch->setChecked(file.mIgnore);
    w.mProximitySwitch->setChecked(file.mProximity);
    if (file.mAlertKind == poi::eAlertBySpeed || file.mAlertKind == poi::eAlertByDistance)
        w.mAlertRadio->button(file.mAlertKind)->setChecked(true);
    w.mSpeedUnitMsg->setText(Q(mat::Units().SpeedConverter().MajorSuffix()));
    w.mDistanceUnitMsg->setText(Q(mat::Units().DistanceConverter().MinorSuffix()));
    mSpeed = file.mSpeed;
    mDistance = file.mDistance;
    ShowFieldValue(w.mSpeedField, mSpeedFormatter, mSpeed);
    ShowFieldValue(w.mDistanceField, mDistanceFormatter, mDistance);
    updateAlertGuiEnables();
}

void AppController::saveFileChanges()
{
    const WizardWidgets_t& w = mWidgets;
    TakeFieldValue(w.mSpeedField, mSpeedFormatter, mSpeed);
    TakeFieldValue(w.mDistanceField, mDistanceFormatter, mDistance);
    poi::FileInfo_t& file = *mFileItr;
    file.mIgnore = w.mIgnoreSwitch->isChecked();
    file.mProximity = w.mProximitySwitch->isChecked();
    file.mAlertKind = w.mAlertRadio->checkedId() != 0 ? poi::eAlertByDistance : poi::eAlertBySpeed;
    file.mSpeed = mSpeed;
    file.mDistance = mDistance;
}

void AppController::ShowFieldValue(QLineEdit* field, afx::AFXGenericFormatter& formatter,
                                   double value)
{
    field->setText(Q(formatter.stringForObjectValue(value)));
}

void AppController::TakeFieldValue(QLineEdit* field, afx::AFXGenericFormatter& formatter,
                                   double& value)
{
    // Only what the user typed: the shown text is rounded.
    if (!field->isModified())
        return;
    afx::Value_t typed;
    formatter.getObjectValue(typed, W(field->text()));
    value = typed.value_or(0.0);
    ShowFieldValue(field, formatter, value);
}

bool AppController::speedEnabled() const
{
    return mWidgets.mAlertRadio->checkedId() == 0 && mWidgets.mProximitySwitch->isChecked() &&
           !mWidgets.mIgnoreSwitch->isChecked();
}

bool AppController::distanceEnabled() const
{
    return mWidgets.mAlertRadio->checkedId() == 1 && mWidgets.mProximitySwitch->isChecked() &&
           !mWidgets.mIgnoreSwitch->isChecked();
}

void AppController::updateAlertGuiEnables()
{
    const WizardWidgets_t& w = mWidgets;
    w.mSpeedField->setEnabled(speedEnabled());
    w.mDistanceField->setEnabled(distanceEnabled());
    const bool ignore = w.mIgnoreSwitch->isChecked();
    w.mProximitySwitch->setEnabled(!ignore);
    const bool alerts = w.mProximitySwitch->isChecked() && !ignore;
    for (QAbstractButton* button : w.mAlertRadio->buttons())
        button->setEnabled(alerts);
    const bool speedBlack = alerts && w.mAlertRadio->checkedId() == 0;
    const bool distanceBlack = alerts && w.mAlertRadio->checkedId() == 1;
    for (QWidget* widget :
         {static_cast<QWidget*>(w.mSpeedField), static_cast<QWidget*>(w.mAlertSpdMsg),
          static_cast<QWidget*>(w.mSpeedUnitMsg)})
        SetTextBlack(widget, speedBlack);
    for (QWidget* widget :
         {static_cast<QWidget*>(w.mDistanceField), static_cast<QWidget*>(w.mAlertDstMsg),
          static_cast<QWidget*>(w.mDistanceUnitMsg)})
        SetTextBlack(widget, distanceBlack);
}
} // namespace app
