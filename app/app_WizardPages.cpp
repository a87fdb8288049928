/*
 * Moves the wizard between its pages and stores the choices made on them. Next and Back look up
 * the shown page's row and run its step through RunStep, which returns to the page when an
 * ordinary step fails. Loading goes through Source, Destination and Mode, then Manual once per
 * file if asked for, to Progress; removing goes from Remove to Progress. Next on Source ends in a
 * callback, so SourceChecked does the rest of that step. The steps share the chosen device, the
 * save folder and the file iterator, which earlier pages set for later ones.
 */
#include "app_WizardPages.h"

#include "app_Dialogs.h"
#include "app_Texts.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "MAT/mat_Units.h"
#include "ODX/odx_Device.h"
#include "ODX/odx_Registry.h"
#include "POI/poi_Registry.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Utilities.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <exception>
#include <filesystem>

namespace app
{
namespace
{
void StoreSetting(win::RegValue_t<int>& setting, int value)
{
    setting.Set(value);
    setting.Flush();
}

void StoreSetting(win::RegValue_t<std::wstring>& setting, const std::wstring& value)
{
    setting.Set(value);
    setting.Flush();
}

// A hidden button is disabled too, so that a click made from code does nothing.
void ShowButton(QPushButton* button, bool shown)
{
    button->setVisible(shown);
    button->setEnabled(shown);
}
} // namespace

bool AppController::RemoveDeviceListed() const
{
    return mWidgets.mRemoveDeviceSelection->count() != 0;
}

bool AppController::SourceNamed() const
{
    // Not while the source is being looked at.
    return !mWidgets.mDirectoryField->text().isEmpty() && !mSourceChecker.Running();
}

bool AppController::DestinationNamed() const
{
    return !mWidgets.mDestinationFilename->text().isEmpty();
}

// Returns null for an unknown identifier, which callers treat as a page without buttons or steps.
// The table is static, so a returned row stays valid and RunStep can hold it across a step.
const AppController::Page_t* AppController::FindPage(const std::wstring& id)
{
    // In the order of the window's stack.
    static constexpr Page_t scPages[] = {
        {.mId = L"LoadOrRemove", .mNext = &AppController::NextFromLoadOrRemove},
        {.mId = L"Source",
         .mNext = &AppController::NextFromSource,
         .mNextAllowed = &AppController::SourceNamed,
         .mBackTo = L"LoadOrRemove"},
        {.mId = L"Destination",
         .mNext = &AppController::NextFromDestination,
         .mNextAllowed = &AppController::DestinationNamed,
         .mBackTo = L"Source",
         .mPopulate = &AppController::populateDeviceList},
        {.mId = L"Mode", .mNext = &AppController::NextFromMode, .mBackTo = L"Destination"},
        {.mId = L"Manual",
         .mNext = &AppController::NextFromManual,
         .mBackTo = L"Mode",
         .mBack = &AppController::BackThroughFiles},
        {.mId = L"Progress"},
        {.mId = L"Finish", .mNext = &AppController::NextFromFinish, .mLast = true},
        {.mId = L"Remove",
         .mNext = &AppController::NextFromRemove,
         .mNextAllowed = &AppController::RemoveDeviceListed,
         .mBackTo = L"LoadOrRemove",
         .mPopulate = &AppController::populateRemoveDeviceList},
    };
    for (const Page_t& page : scPages)
        if (id == page.mId)
            return &page;
    return nullptr;
}

// Depends on the object names given to the pages when the window is built: they must match the
// identifiers in the table.
const AppController::Page_t* AppController::CurrentPage() const
{
    const QWidget* page = mWidgets.mPages->currentWidget();
    return page != nullptr ? FindPage(W(page->objectName())) : nullptr;
}

void AppController::SelectPage(const std::wstring& id)
{
    // Only direct children are searched, so a control inside a page cannot be mistaken for a page.
    // An identifier without a page leaves the shown page as it is.
    if (auto* page = mWidgets.mPages->findChild<QWidget*>(Q(id), Qt::FindDirectChildrenOnly))
        mWidgets.mPages->setCurrentWidget(page);
}

void AppController::updateButtons()
{
    const WizardWidgets_t& w = mWidgets;
    const Page_t* page = CurrentPage();
    if (page == nullptr)
        return;
    ShowButton(w.mBack, page->mBackTo != nullptr);
    w.mBack->setDefault(false);
    ShowButton(w.mForward, page->mNext != nullptr);
    // ShowButton has just enabled Next along with showing it; this narrows that to what the page's
    // entries allow, so it must come second.
    w.mForward->setEnabled(page->mNext != nullptr &&
                           (page->mNextAllowed == nullptr || (this->*page->mNextAllowed)()));
    // The text is not set back here: the Finish row has no Back, and its Next closes the window.
    if (page->mLast)
        w.mForward->setText(Q(Text(L"Done")));
    // The Remove page says why its list is empty.
    w.mNoRemoveDeviceMsg->setVisible(w.mRemoveDeviceSelection->count() == 0);
}

void AppController::forwardClicked()
{
    RunStep([this] { ForwardStep(); });
}

// Runs a step so that no exception leaves it. A glo exception is reported and ends the program
// with code 1; anything else keeps the wizard open on the page where the step began.
void AppController::RunStep(const std::function<void()>& step)
{
    const Page_t* from = CurrentPage();
    // Taken before the step, because StartBuild raises the flag before the build that may throw.
    const bool sendStarted = mOpfSendStarted;
    try
    {
        step();
    }
    catch (const glo::Exception_t& error)
    {
        mServices.reportException(error);
        mServices.exit(1);
    }
    catch (const std::exception& error)
    {
        // Read from its bytes: a path in it may not be UTF-8.
        const std::wstring reason = win::PathForMessage(std::filesystem::path(error.what()));
        StepFailed(from, sendStarted, reason.empty() ? Text(L"an unknown error") : reason);
    }
    catch (...)
    {
        StepFailed(from, sendStarted, Text(L"an unknown error"));
    }
}

// Puts the page, the flag and the buttons back before the box opens, so the window already matches
// while the user reads. For example, if createOpfFile throws after Next on Mode, Progress was
// already selected: Mode is shown again and the flag gets its earlier value.
void AppController::StepFailed(const Page_t* from, bool sendStarted, const std::wstring& reason)
{
    glo::ReportError("A step of the wizard failed: " + glo::Utf8(reason));
    if (from != nullptr)
        SelectPage(from->mId);
    mOpfSendStarted = sendStarted;
    updateButtons();
    mServices.dialogs->Tell(
        TextWith(L"Kelvane could not go on: %1$@\n\nYour choices are kept; you can change them "
                 L"and try again.",
                 {reason}));
}

void AppController::ForwardStep()
{
    const Page_t* page = CurrentPage();
    if (page != nullptr && page->mNext != nullptr)
        (this->*page->mNext)();
    // Needed even when the step stayed on its page, since the step may have changed what Next
    // depends on. When a step throws, StepFailed does this instead.
    updateButtons();
}

void AppController::backClicked()
{
    // A check of the source is not waited for.
    mSourceChecker.Stop();
    // Hidden here because SourceChecked, which otherwise hides it, belongs to the check just
    // stopped.
    mWidgets.mSourceCheckMsg->hide();
    RunStep(
        [this]
        {
            const Page_t* page = CurrentPage();
            // The page's own Back step runs before the move and can refuse it, as Manual does
            // while earlier files remain.
            if (page != nullptr && page->mBackTo != nullptr &&
                (page->mBack == nullptr || (this->*page->mBack)()))
                SelectPage(page->mBackTo);
            updateButtons();
        });
}

// Refreshes only the list of the shown page, chosen by its row, so pages without a list return at
// once. The fill is asked to be quiet, as no user action started it.
void AppController::populateDeviceListTimerCall()
{
    const Page_t* page = CurrentPage();
    if (page == nullptr || page->mPopulate == nullptr)
        return;
    if (win::IsAppSandboxed())
        checkForDevicesNotBookmarked();
    (this->*page->mPopulate)(true);
}

void AppController::NextFromLoadOrRemove()
{
    const WizardWidgets_t& w = mWidgets;
    // Read for both ways: the Remove page selects this device at once, and SourceChecked selects
    // it later in the destination list.
    mLastDevice = odx::Registry().mLastDevice.Get();
    // The numbers are the tags given to the radio buttons: 0 loads, 1 removes.
    if (w.mLoadRadio->checkedId() != 0)
    {
        populateRemoveDeviceList();
        SelectDevice(w.mRemoveDeviceSelection, mLastDevice);
        SelectPage(L"Remove");
    }
    else
    {
        // Index 0 is metric and 1 is statute; SourceChecked maps the index back the same way.
        w.mUnitSelection->setCurrentIndex(poi::Registry().mUnits.Get() == poi::eMetric ? 0 : 1);
        w.mDirectoryField->setText(Q(poi::Registry().mDirectory.Get()));
        SelectPage(L"Source");
        w.mDirectoryField->setFocus();
    }
}

void AppController::NextFromRemove()
{
    const WizardWidgets_t& w = mWidgets;
    const std::wstring name = W(w.mRemoveDeviceSelection->currentText());
    StoreSetting(odx::Registry().mLastDevice, name);
    mChosenDeviceName = name;
    mDeviceChosen = EntryDevice(w.mRemoveDeviceSelection);
    // An entry without a device leaves the user on the page.
    if (mDeviceChosen.Get() == nullptr)
        return;
    mChosenDeviceId = mDeviceChosen->UniqueDeviceId();
    // A device that went before the list followed is not asked about.
    if (!ChosenDeviceStillThere("Remove", w.mRemoveDeviceSelection))
        return;
    const int answer = mServices.dialogs->Alert(
        Text(L"Removing custom POIs from device.", L"POI"),
        Text(L"To reinstall your custom POIs you will need to run Kelvane again.  Are you "
             L"sure you want to proceed?",
             L"POI"),
        {Text(L"Cancel"), Text(L"Remove")});
    // Return answers the first button: it keeps the POIs. While the box waits, the list
    // follows the devices: where the chosen one went meanwhile, the sheet has said so and the
    // page asks for a device again.
    if (answer != 1 || mDeviceChosen.Get() == nullptr)
        return;
    // Shown before the removal starts, so that the removal runs with the Progress page in view.
    SelectPage(L"Progress");
    removeOpfFile();
}

// Only tests that the path exists, then leaves the search for points to the checker. While the
// checker runs, SourceNamed answers false, so the updateButtons call after this step disables Next
// and a second check cannot be started with it.
void AppController::NextFromSource()
{
    const WizardWidgets_t& w = mWidgets;
    const std::wstring path = W(w.mDirectoryField->text());
    if (!validatePoiPath(path))
    {
        mServices.dialogs->Tell(
            TextWith(L"The folder or file you selected does not exist:\n%1$@", {path}));
        ChooseSourceAgain();
        return;
    }
    // The rest of the step once the source is known to give points.
    w.mSourceCheckMsg->setText(
        Q(BreakableAnywhere(TextWith(L"Looking for points in %1$@...", {path}))));
    w.mSourceCheckMsg->show();
    // The callback has its own RunStep, as the one around the click does not cover a later call.
    // The path is copied, so the result is judged against the path that was checked even if the
    // field is edited meanwhile.
    mSourceChecker.Start(path, [this, path](const SourceCheck_t& check)
                         { RunStep([&] { SourceChecked(path, check); }); });
}

void AppController::SourceChecked(const std::wstring& path, const SourceCheck_t& check)
{
    const WizardWidgets_t& w = mWidgets;
    w.mSourceCheckMsg->hide();
    // An empty text means that the check found nothing to complain about.
    if (const std::wstring problem = SourceProblemText(path, check); !problem.empty())
    {
        // Called before the box opens, so that Next is no longer held back by the finished check.
        updateButtons();
        mServices.dialogs->Tell(problem);
        ChooseSourceAgain();
        return;
    }
    // Forgets a folder chosen on an earlier visit to the Destination page.
    mLocalSaveDir.clear();
    createDefaultDestinationFilename();
    populateDeviceList();
    // Must follow the fill, which provides the entries to select from.
    SelectDevice(w.mDeviceSelection, mLastDevice);
    const int units = w.mUnitSelection->currentIndex() == 0 ? poi::eMetric : poi::eStatute;
    StoreSetting(poi::Registry().mUnits, units);
    // Keeps the units in use in step with the stored choice: index 0 stores eMetric and sets
    // DistUnitsMetric.
    mat::Units().DistUnitsType(units == poi::eMetric ? mat::DistUnitsMetric
                                                     : mat::DistUnitsStatute);
    mSpeedFormatter.setMaximum(poi::gcMaxAlertSpeed);
    mDistanceFormatter.setMaximum(poi::gcMaxAlertDistance);
    SelectPage(L"Destination");
    // This runs from the checker's callback and not from ForwardStep, so it has to update the
    // buttons itself.
    updateButtons();
}

// Selects the whole path, so that typing replaces it.
void AppController::ChooseSourceAgain()
{
    mWidgets.mDirectoryField->setFocus();
    mWidgets.mDirectoryField->selectAll();
}

void AppController::NextFromDestination()
{
    const WizardWidgets_t& w = mWidgets;
    // Refused before a folder is chosen: no folder takes the name.
    if (DestinationNameTooLong())
        return;
    const std::wstring title = W(w.mDeviceSelection->currentText());
    const Device_t device = EntryDevice(w.mDeviceSelection);
    // An entry without a device means saving to a folder. The two targets exclude each other: this
    // branch clears the chosen device, the other one clears mLocalSaveDir.
    if (device.Get() == nullptr)
    {
        mDeviceChosen = Device_t();
        mChosenDeviceName.clear();
        // The chooser opens in the folder used last.
        const std::optional<std::wstring> folder =
            mServices.dialogs->ChooseFolder(Text(L"Select the folder to save the OPF file to"),
                                            poi::Registry().mSaveDirectory.Get());
        // A cancelled chooser stays on the page and leaves the stored folder as it was.
        if (!folder)
            return;
        mLocalSaveDir = *folder;
        StoreSetting(poi::Registry().mSaveDirectory, mLocalSaveDir);
    }
    else
    {
        StoreSetting(odx::Registry().mLastDevice, title);
        mChosenDeviceName = title;
        mDeviceChosen = device;
        mChosenDeviceId = device->UniqueDeviceId();
        mLocalSaveDir.clear();
        // A device that went before the list followed is not asked about.
        if (!ChosenDeviceStillThere("Destination", w.mDeviceSelection))
            return;
    }
    // Asked only after the target is settled, since the branches above set the device or folder
    // the file goes to.
    if (checkFileExists())
    {
        // Answer 0 returns to the name field, 1 falls through to the Mode page and 2 gives up
        // through cancelled(). The test for a device that went comes before any of them is acted
        // on.
        const int answer =
            mServices.dialogs->Alert(Text(L"Creating POI file..."), ExistingFileText(),
                                     {Text(L"Rename"), Text(L"Overwrite"), Text(L"Cancel")});
        // Return answers the first button: it keeps the existing file.
        if (device.Get() != nullptr && mDeviceChosen.Get() == nullptr)
            return; // the chosen device went while the box waited, as the sheet said
        if (answer == 2)
        {
            cancelled();
            return;
        }
        if (answer == 0)
        {
            w.mDestinationFilename->setFocus();
            return;
        }
    }
    // The stored level and the list index run opposite ways: level 1 selects index 0, alerts set
    // for each file, and level 0 selects index 1, alerts from the file names. NextFromMode stores
    // them by the same rule.
    w.mInputSelection->setCurrentIndex(poi::Registry().mLevel.Get() != 0 ? 0 : 1);
    SelectPage(L"Mode");
}

void AppController::NextFromMode()
{
    // Comes first because both ways below need the builder: one to build at once, the other to
    // walk its files.
    initializeOpfFile();
    if (mWidgets.mInputSelection->currentIndex() != 0)
    {
        StoreSetting(poi::Registry().mLevel, 0);
        StartBuild();
        return;
    }
    StoreSetting(poi::Registry().mLevel, 1);
    // Without files the iterator would start at the end and Manual would have nothing to show, so
    // the build starts directly.
    if (mOpfFileBuilder->Files().empty())
    {
        StartBuild();
        return;
    }
    mFileItr = mOpfFileBuilder->Files().begin();
    // Fills the page for the first file before it is shown.
    refreshManualTab();
    SelectPage(L"Manual");
}

void AppController::NextFromManual()
{
    // The entries belong to the file the iterator points at, so they are saved before it moves.
    // With two files, the first Next shows the second file, and the next one reaches the end and
    // starts the build.
    saveFileChanges();
    if (++mFileItr == mOpfFileBuilder->Files().end())
        StartBuild();
    else
        refreshManualTab();
}

void AppController::NextFromFinish()
{
    mWindow->close();
}

// Answers true only on the first file, where Back leaves for Mode and the iterator must not be
// decremented. On the second file it steps back to the first and answers false, which keeps the
// page. The entries are saved either way.
bool AppController::BackThroughFiles()
{
    saveFileChanges();
    if (mFileItr == mOpfFileBuilder->Files().begin())
        return true;
    --mFileItr;
    refreshManualTab();
    return false;
}

void AppController::StartBuild()
{
    SelectPage(L"Progress");
    // Raised before the build begins; if createOpfFile throws, StepFailed restores the value from
    // before the step.
    mOpfSendStarted = true;
    createOpfFile();
}
} // namespace app
