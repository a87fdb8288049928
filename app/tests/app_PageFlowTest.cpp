// The page flow behind Next and Back: the questions on the way, the settings read and
// written, the button states of each page and the failure of a step.

#include "app_WizardFixture.h"

#include "app_SourceCheck.h"

#include "TST/tst_Refusals.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace app::test
{
namespace
{
// State of the two wizard buttons at one moment. Shown and enabled are kept apart because a page
// may show Next and still refuse it, as Source does with an empty path.
struct Buttons_t
{
    // The rows of the expected table are filled in this order.
    bool backShown, backEnabled, nextShown, nextEnabled;
    bool operator==(const Buttons_t&) const = default;
};

// Lets GoogleTest print a readable value when the maps differ: {false, false, true, true} comes
// out as "back 00 next 11".
std::ostream& operator<<(std::ostream& out, const Buttons_t& b)
{
    return out << "back " << b.backShown << b.backEnabled << " next " << b.nextShown
               << b.nextEnabled;
}
} // namespace

TEST_F(Wizard, ButtonsFollowThePage)
{
    // The walk collects a state per page, or per variant of a page, and compares them all at the
    // end, so one failure shows the whole picture.
    std::map<std::wstring, Buttons_t> seen;
    const auto note = [&](const std::wstring& key)
    {
        seen[key] = {
            Find<QPushButton>("mBack")->isVisible(), Find<QPushButton>("mBack")->isEnabled(),
            Find<QPushButton>("mForward")->isVisible(), Find<QPushButton>("mForward")->isEnabled()};
    };
    note(Page());
    Click("mForward");
    // Emptying the field must disable Next at once, without leaving the page. The path is put back
    // below because the walk goes on from here.
    Find<QLineEdit>("mDirectoryField")->clear();
    note(L"Source, empty");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSourceFile));
    note(Page());
    NextFromSource();
    note(Page());
    Find<QLineEdit>("mDestinationFilename")->clear();
    note(L"Destination, no name");
    Find<QLineEdit>("mDestinationFilename")->setText(QStringLiteral("POI"));
    // The folder the save dialog will answer with. Without it Next counts as a cancelled dialog
    // and the wizard stays on Destination.
    mDialogs.mFolder = mSave.W();
    Click("mForward");
    note(Page());
    // Index 1 takes the settings from the file names, which leads to Progress without a Manual
    // page.
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    note(Page());
    // A failed build ends on the Finish page too, so the walk needs no sender.
    mBuilder->Fail(L"broken");
    Serve();
    note(Page());
    EXPECT_EQ(W(Find<QPushButton>("mForward")->text()), L"Done");
    EXPECT_TRUE(Find<QPushButton>("mForward")->isDefault());

    const std::map<std::wstring, Buttons_t> expected = {
        {L"LoadOrRemove", {false, false, true, true}},
        {L"Source, empty", {true, true, true, false}},
        {L"Source", {true, true, true, true}},
        {L"Destination", {true, true, true, true}},
        {L"Destination, no name", {true, true, true, false}},
        {L"Mode", {true, true, true, true}},
        {L"Progress", {false, false, false, false}},
        {L"Finish", {false, false, true, true}},
    };
    // Comparing whole maps also catches a wrong page name: it would leave one key missing and add
    // another.
    EXPECT_EQ(seen, expected);
}

TEST_F(Wizard, RemovePageNeedsADeviceAndSaysSo)
{
    Find<QAbstractButton>("mLoadRadioRemove")->click();
    Click("mForward");
    EXPECT_EQ(Page(), L"Remove");
    EXPECT_FALSE(Find<QPushButton>("mForward")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("mNoRemoveDeviceMsg")->isVisible());
    // The radio button keeps its choice, so Next leads to Remove again. Entering the page anew
    // must find the device added in between.
    Click("mBack");
    mDevices.Add(L"Unit A");
    Click("mForward");
    EXPECT_TRUE(Find<QPushButton>("mForward")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("mNoRemoveDeviceMsg")->isVisible());
}

// Each page is left by Return alone, pressed where the focus is: on the load road to the
// last page, whose Done closes the window, and on the remove road into its question.
TEST_F(Wizard, ReturnPressesTheDefaultButtonOnEveryPage)
{
    const auto press = [this](int key = Qt::Key_Return)
    {
        // The key goes to the widget with the focus, as from a real keyboard, and to the window if
        // nothing has it. The default button is never addressed directly, which is the point of
        // the test.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &Controller().Window(),
                        static_cast<Qt::Key>(key));
        Serve();
    };
    mSources = {poi::FileInfo_t{L"/x/a.csv"}, poi::FileInfo_t{L"/x/b.gpx"}};
    poi::Registry().mLevel.Set(1);
    // Qt gives a widget the keyboard focus only in the active window; without this focusWidget()
    // could be null and the keys would go to the window itself.
    Controller().Window().activateWindow();
    Find<QWidget>("mLoadRadioLoad")->setFocus();
    press();
    ASSERT_EQ(Page(), L"Source");
    // An empty source leaves Next disabled: Return does nothing.
    Find<QLineEdit>("mDirectoryField")->clear();
    Find<QLineEdit>("mDirectoryField")->setFocus();
    press();
    EXPECT_EQ(Page(), L"Source");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSourceFile));
    // Key_Enter is the key of the number pad, which must work like Return.
    press(Qt::Key_Enter);
    // The source is checked beside the window, so the page changes some time after the key.
    // Destination is waited for, at most 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page() == L"Destination"; }, 10000));
    mDialogs.mFolder = mSave.W();
    Find<QLineEdit>("mDestinationFilename")->setFocus();
    press();
    ASSERT_EQ(Page(), L"Mode");
    // One folder dialog for one key press: Return was not handled a second time by the field or
    // the button.
    EXPECT_EQ(mDialogs.mFolderStarts.size(), 1u);
    Find<QComboBox>("mInputSelection")->setFocus();
    press();
    ASSERT_EQ(Page(), L"Manual");
    Find<QLineEdit>("mSpeedField")->setFocus();
    press();
    // With two files the first Return stays on the Manual page and moves to the second file, so
    // the message is checked and not the page name.
    EXPECT_EQ(TextOf("mManualMsg"), L"Please choose the settings for the file /x/b.gpx");
    Find<QCheckBox>("mIgnoreSwitch")->setFocus();
    press();
    ASSERT_EQ(Page(), L"Progress");
    mBuilder->Fail(L"broken");
    Serve();
    ASSERT_EQ(Page(), L"Finish");
    Find<QPushButton>("mForward")->setFocus();
    press();
    EXPECT_FALSE(Controller().Window().isVisible());

    // Done has closed the window, so the remove road starts with a new controller. The device is
    // added first so that the Remove page has something to offer.
    mController.reset();
    mDevices.Add(L"Unit A");
    Controller().Window().activateWindow();
    Find<QAbstractButton>("mLoadRadioRemove")->click();
    Find<QWidget>("mLoadRadioRemove")->setFocus();
    press();
    ASSERT_EQ(Page(), L"Remove");
    Find<QComboBox>("mRemoveDeviceSelection")->setFocus();
    press();
    EXPECT_EQ(mDialogs.mAlerts, std::vector<std::wstring>{L"Removing custom POIs from device."});
}

TEST_F(Wizard, NauticalUnitsShowAndStoreStatute)
{
    // The unit box shows nautical as its entry 1, and leaving the page stores statute for that
    // entry. The setting thus changes although the user touched nothing, and the converters follow
    // with "ft".
    poi::Registry().mUnits.Set(poi::eNautical);
    poi::Registry().mDirectory.Set(mSourceFile);
    Click("mForward");
    EXPECT_EQ(Find<QComboBox>("mUnitSelection")->currentIndex(), 1);
    EXPECT_EQ(W(Find<QLineEdit>("mDirectoryField")->text()), mSourceFile);
    NextFromSource();
    EXPECT_EQ(Page(), L"Destination");
    EXPECT_EQ(poi::Registry().mUnits.Get(), poi::eStatute);
    EXPECT_EQ(mat::Units().DistanceConverter().MinorSuffix(), L"ft");
}

// What the build could not load is told on the Source page, naming the path, with the
// build's own reason for each file, and the page stays for another choice.
TEST_F(Wizard, TheSourcePageTellsWhatCannotBeLoaded)
{
    const tst::ScratchFolder_t empty;
    tst::ScratchFolder_t notes;
    notes.Write("read-me.txt", "13.4,52.5,Gate\n");
    tst::ScratchFolder_t nothing;
    const std::wstring allBad = nothing.Write("AllBad.csv", "1,x,A\n2,91,B\n");
    const std::wstring blank = nothing.Write("Blank.csv", "");
    const std::wstring route = nothing.Write(
        "Route.gpx", "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><rtept lat=\"1\" "
                     "lon=\"2\"/><rtept lat=\"3\" lon=\"4\"/></rte></gpx>");
    const std::wstring track =
        nothing.Write("Track.gpx", "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                                   "<trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>");
    const std::wstring broken = nothing.Write("Unclosed.gpx", "<gpx");
    const tst::ScratchFolder_t latin;
    // The single byte E9 followed by "s" is not valid UTF-8, so this name cannot be turned into
    // text and is told as "\xE9".
    std::ofstream(latin.Path("Caf\xE9s.csv")) << "13.4,52.5,Gate\n";
    tst::ScratchFolder_t many;
    // Adding 10 gives two digits throughout, Empty10 to Empty21, so order by name and order by
    // number agree.
    for (int i = 0; i < 12; ++i)
        many.Write("Empty" + std::to_string(i + 10) + ".csv", "");
    const std::wstring missing = mSource.W("nothing-here");
    // U+202E turns the reading direction, so the name would look as if it ended in "jpg". The
    // message must spell the character out instead of obeying it. No such file is made, hence
    // "does not exist".
    const std::wstring turning = empty.W("Rtl\u202Egpj.exe");
    const std::wstring turningShown = empty.W() + L"Rtl\\u202Egpj.exe";
    const std::wstring badLine = allBad + L":1: the latitude is not a number: \"x\"";
    const std::wstring routeOnly = route + L": holds a route (2 points) but no waypoints";
    const std::wstring notWellFormed = broken + L":1: the XML is not well-formed";
    const std::wstring file = L"Nothing can be loaded from this file:\n\n";
    struct Case_t
    {
        std::wstring path;
        std::wstring told; // its start
    };
    // The folder with twelve files has to stay last: the checks after the loop read the message
    // that its round leaves behind.
    const Case_t cases[] = {
        {missing, L"The folder or file you selected does not exist:\n" + missing},
        {empty.W(), L"The folder " + empty.W() + L" holds no CSV or GPX file."},
        {turning, L"The folder or file you selected does not exist:\n" + turningShown},
        {notes.W(), L"The folder " + notes.W() + L" holds no CSV or GPX file."},
        {notes.W("read-me.txt"), notes.W("read-me.txt") + L" is not a CSV or GPX file."},
        // One of them cannot be read whole.
        {nothing.W(), L"None of the files in the folder " + nothing.W() + L" can be used.\n\n" +
                          badLine + L"\n" + blank + L" is empty\n" + routeOnly + L"\n" + track +
                          L": holds a track but no waypoints\n" + notWellFormed},
        {allBad, file + badLine},
        {blank, file + blank + L" is empty"},
        {route, file + routeOnly},
        {broken, file + notWellFormed},
        {latin.W(), L"Nothing in the folder " + latin.W() + L" can be loaded.\n\n" + latin.W() +
                        L"Caf\\xE9s.csv: the name is not UTF-8 text"},
        {many.W(), L"None of the files in the folder " + many.W() + L" holds a point.\n"},
    };
    Controller().Window().activateWindow();
    Click("mForward");
    auto* field = Find<QLineEdit>("mDirectoryField");
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(glo::Utf8(c.path));
        // Emptied in each round, so that a size of 1 proves that this path raised exactly one box.
        mDialogs.mTold.clear();
        field->setText(Q(c.path));
        NextFromSource();
        EXPECT_EQ(Page(), L"Source");
        ASSERT_EQ(mDialogs.mTold.size(), 1u);
        // Of many files, ten and the number of the rest.
        EXPECT_EQ(mDialogs.mTold[0].substr(0, c.told.size()), c.told);
        EXPECT_TRUE(Find<QPushButton>("mForward")->isEnabled());
        // The path waits for another choice.
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), Q(c.path));
    }
    EXPECT_NE(mDialogs.mTold[0].find(L"is empty\nand 2 more"), std::wstring::npos);
    // Two line breaks follow the heading and one follows each of the ten named files, which makes
    // 12; "and 2 more" ends the text without one.
    EXPECT_EQ(std::count(mDialogs.mTold[0].begin(), mDialogs.mTold[0].end(), L'\n'), 12);

    // A folder named with its trailing slash, with a point in its last file, goes on.
    nothing.Write("Zoo.csv", "13.4,52.5,Gate\n");
    // The broken files are still there: one usable file is enough for the folder to be accepted.
    Find<QLineEdit>("mDirectoryField")->setText(Q(nothing.W()));
    NextFromSource();
    EXPECT_EQ(Page(), L"Destination");
}

// A folder that may be entered but not listed, and a sub-folder that may be listed but whose
// files cannot be reached: the box says so, not that the folder holds no source. The bits
// refuse the owner too, so that the body is refused whoever runs the tests; as root it runs
// as the ordinary user, whom the bits stop as well.
TEST(SourceCheck, AFolderThatCannotBeListedIsToldAsSuch)
{
    namespace fs = std::filesystem;
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const tst::ScratchFolder_t source;
    source.Write("closed/a.csv", "13.4,52.5,Gate\n");
    source.Write("blind/b.csv", "13.4,52.5,Gate\n");
    // The usual rwxr-xr-x (0755). The scratch folder itself gets it so that the ordinary user can
    // enter and list it; the two sub-folders get it back at the end.
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(source.Path(), open);
    // Execute without read (0111): the folder may be entered, but its names cannot be listed. The
    // files had to be written before this.
    fs::permissions(source.Path("closed"),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    // Read without execute (0444): the name b.csv can be listed, but the file behind it cannot be
    // reached. The message therefore names the file here and the folder in the other case.
    fs::permissions(source.Path("blind"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    tst::AsOrdinaryUser(
        [&]
        {
            // Calls the check and its wording directly, without a window, inside the body that
            // runs as the ordinary user.
            const auto told = [](const std::wstring& path)
            { return SourceProblemText(path, CheckSource(path, [] { return false; })); };
            EXPECT_EQ(told(source.W()), L"Nothing in the folder " + source.W() +
                                            L" can be loaded.\n\n" + source.W("blind/b.csv") +
                                            L": the file cannot be reached (permission denied)\n" +
                                            source.W("closed") +
                                            L": the folder cannot be listed (permission denied)");
            EXPECT_EQ(told(source.W("closed")),
                      L"Nothing in the folder " + source.W("closed") + L" can be loaded.\n\n" +
                          source.W("closed") +
                          L": the folder cannot be listed (permission denied)");
        });
    // Open again, so that the owner can remove the folder.
    fs::permissions(source.Path("closed"), open);
    fs::permissions(source.Path("blind"), open);
}

// The check runs beside the window: Next waits for it, and Back leaves it unheard.
TEST_F(Wizard, BackLeavesTheCheckOfTheSourceUnheard)
{
    mSource.Write("Nothing.csv", "");
    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.W()));
    // Pressed directly, so that the lines below see the page while the check is still under way:
    // the notice is shown and Next is disabled.
    QTest::mouseClick(Find<QPushButton>("mForward"), Qt::LeftButton);
    EXPECT_TRUE(Find<QLabel>("mSourceCheckMsg")->isVisible());
    EXPECT_EQ(TextOf("mSourceCheckMsg"), L"Looking for points in " + mSource.W() + L"...");
    EXPECT_FALSE(Find<QPushButton>("mForward")->isEnabled());
    Click("mBack");
    EXPECT_EQ(Page(), L"LoadOrRemove");
    // Gives the abandoned check time to end. Its late result must neither change the page nor open
    // a box.
    QTest::qWait(50);
    EXPECT_EQ(Page(), L"LoadOrRemove");
    EXPECT_TRUE(mDialogs.mTold.empty());
}

TEST_F(Wizard, WithoutDevicesOnlySavingIsOffered)
{
    ToDestination();
    auto* list = Find<QComboBox>("mDeviceSelection");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(W(list->itemText(0)), L"Save to computer...");
    EXPECT_EQ(W(Find<QLineEdit>("mDestinationFilename")->text()), L"Cameras");
}

// The proposed file name is the source's name up to its first ".", without what a file name
// may not hold: the characters the name field refuses, control characters, and the bidi
// controls and invisible characters that would make the saved name read otherwise than it is.
TEST_F(Wizard, TheProposedFileNameIsTheSourcesNameWithoutWhatWouldChangeHowItReads)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"Cameras.2026", L"Cameras"},
        {"Rtl\u202Egpj.exe", L"Rtlgpj"},
        {"\u200Fa\u200Bb\u200C\u200Dc\u2060\uFEFFd\u2066e\u2069\u061C", L"abcde"},
        {"\u05E9\u05DC\u05D5\u05DD \u0645\u0642\u0647\u0649",
         L"\u05E9\u05DC\u05D5\u05DD \u0645\u0642\u0647\u0649"},
        {"Tab\tand\x7F\u0085line", L"Tabandline"},
        {"a#b%c", L"abc"},
        // Only what a name may not hold: the name for an empty one.
        {"\u202E\u200B\uFEFF", L"POI"},
    };
    Click("mForward");
    for (const auto& [folder, proposed] : cases)
    {
        // The file is called Cameras.csv in every folder, so a proposal taken from the file and
        // not from the chosen folder would show. Its valid point lets the source check pass.
        mSource.Write(folder + "/Cameras.csv", "13.4,52.5,Gate\n");
        Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.W(folder)));
        NextFromSource();
        ASSERT_EQ(Page(), L"Destination") << folder;
        EXPECT_EQ(W(Find<QLineEdit>("mDestinationFilename")->text()), proposed) << folder;
        // Back to Source for the next folder; the proposal must follow the new path and not keep
        // the earlier name.
        Click("mBack");
    }
}

TEST_F(Wizard, CancelledSavePanelChangesNothing)
{
    mDevices.Add(L"Unit A");
    poi::Registry().mSaveDirectory.Set(L"/data/pois/last");
    ToDestination();
    // With a device in the list saving has to be chosen explicitly. The dialog has no folder to
    // answer with, which stands for Cancel.
    Choose("mDeviceSelection", L"Save to computer...");
    Click("mForward");
    EXPECT_EQ(Page(), L"Destination");
    // The stored folder is where the dialog opens, and after the cancel it must still be the
    // stored one.
    EXPECT_EQ(mDialogs.mFolderStarts, std::vector<std::wstring>{L"/data/pois/last"});
    EXPECT_TRUE(Find<QPushButton>("mBack")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("mForward")->isEnabled());
    EXPECT_EQ(poi::Registry().mSaveDirectory.Get(), L"/data/pois/last");
}

TEST_F(Wizard, SaveThenBackAndADeviceSendsToTheDevice)
{
    mDevices.Add(L"Unit A");
    ToModeSaving();
    EXPECT_EQ(Page(), L"Mode");
    EXPECT_EQ(poi::Registry().mSaveDirectory.Get(), mSave.W());
    // Saving was chosen first and its folder is already stored. The later choice of a device must
    // win, or the built file would go to the folder.
    Click("mBack");
    EXPECT_EQ(Page(), L"Destination");
    Choose("mDeviceSelection", L"Unit A");
    Click("mForward");
    EXPECT_EQ(odx::Registry().mLastDevice.Get(), L"Unit A");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    mBuilder->Succeed(7);
    Serve();
    // The built file, the device and the name from the Destination page reach the sender together
    // once the build has succeeded.
    EXPECT_EQ(mSender->mCalls, std::vector<std::wstring>{L"send /tmp/built.opf Unit A Cameras"});
    mSender->mClient.SendOpfSucceeded();
    Serve();
    // The 7 comes from the build's result, kept until the sender reports success.
    EXPECT_EQ(TextOf("mFinishMsg"), L"installed 7 on Unit A");
}

TEST_F(Wizard, LastDeviceIsPreselected)
{
    mDevices.Add(L"Unit A");
    mDevices.Add(L"Unit B");
    // The second device is the remembered one, so a list that merely selects its first entry fails
    // here.
    odx::Registry().mLastDevice.Set(L"Unit B");
    ToDestination();
    EXPECT_EQ(W(Find<QComboBox>("mDeviceSelection")->currentText()), L"Unit B");
}

TEST_F(Wizard, AnExistingFileAsksWhatToDo)
{
    struct Case_t
    {
        std::wstring answer;
        std::wstring page;
    };
    for (const Case_t& c : {Case_t{L"Overwrite", L"Mode"}, Case_t{L"Rename", L"Destination"},
                            Case_t{L"Cancel", L"Finish"}})
    {
        // The rounds end on different pages, so each starts with a new controller. The dialogs'
        // record of alerts lives on and is emptied by hand.
        mController.reset();
        Controller().Window().activateWindow();
        mSender->mExists = true;
        mDialogs.mAnswers = {c.answer};
        mDialogs.mAlerts.clear();
        ToModeSaving();
        EXPECT_EQ(Page(), c.page) << glo::Utf8(c.answer);
        EXPECT_EQ(mDialogs.mAlerts, std::vector<std::wstring>{L"Creating POI file..."});
        // The last entry is compared because this list is not emptied between rounds. The message
        // shows the name with ".opf", while the check below is asked without it.
        EXPECT_EQ(mDialogs.mInformative.back(),
                  L"A file with this name already exists:\n" + mSave.W() + L"Cameras.opf");
        EXPECT_EQ(mSender->mChecked, std::vector<std::wstring>{mSave.W() + L"Cameras"});
        if (c.answer == L"Rename")
        {
            EXPECT_TRUE(Find<QLineEdit>("mDestinationFilename")->hasFocus());
        }
        if (c.answer == L"Cancel")
        {
            EXPECT_EQ(TextOf("mFinishMsg"), L"Kelvane was cancelled.");
        }
    }
}

TEST_F(Wizard, TheExistenceCheckCleansTheName)
{
    ToDestination();
    // The part up to the slash goes, the colon is dropped and the outer spaces are trimmed: "
    // a/b:c  " becomes "bc". The field must show the cleaned name, the same one the check is asked
    // about.
    Find<QLineEdit>("mDestinationFilename")->setText(QStringLiteral("  a/b:c  "));
    mDialogs.mFolder = mSave.W();
    Choose("mDeviceSelection", L"Save to computer...");
    Click("mForward");
    EXPECT_EQ(W(Find<QLineEdit>("mDestinationFilename")->text()), L"bc");
    EXPECT_EQ(mSender->mChecked, std::vector<std::wstring>{mSave.W() + L"bc"});
}

TEST_F(Wizard, ModeFromFileNamesBuildsAtOnce)
{
    // A file is listed on purpose: in this mode even a non-empty list must not open the Manual
    // page.
    mSources = {poi::FileInfo_t{L"/x/a.csv"}};
    ToModeSaving();
    EXPECT_EQ(Find<QComboBox>("mInputSelection")->currentIndex(), 1); // Level 0
    Click("mForward");
    EXPECT_EQ(Page(), L"Progress");
    EXPECT_EQ(mBuilder->mListedPath, mSourceFile);
    EXPECT_EQ(mBuilder->mBuilds, 1);
    EXPECT_EQ(poi::Registry().mLevel.Get(), 0);
}

TEST_F(Wizard, PerFileModeWithoutFilesSkipsTheManualPage)
{
    // Level 1 selects entry 0, the per-file mode. With no file there is nothing to ask about, so
    // the build starts at once and the level stays 1.
    poi::Registry().mLevel.Set(1);
    ToModeSaving();
    EXPECT_EQ(Find<QComboBox>("mInputSelection")->currentIndex(), 0);
    Click("mForward");
    EXPECT_EQ(Page(), L"Progress");
    EXPECT_EQ(mBuilder->mBuilds, 1);
    EXPECT_EQ(poi::Registry().mLevel.Get(), 1);
}

TEST_F(Wizard, ManualPagesWalkTheFilesBothWays)
{
    mSources = {poi::FileInfo_t{L"/x/a.csv"}, poi::FileInfo_t{L"/x/b.gpx"}};
    poi::Registry().mLevel.Set(1);
    ToModeSaving();
    Click("mForward");
    ASSERT_EQ(Page(), L"Manual");
    EXPECT_EQ(TextOf("mManualMsg"), L"Please choose the settings for the file /x/a.csv");
    Find<QCheckBox>("mIgnoreSwitch")->setChecked(true);
    Click("mForward");
    EXPECT_EQ(TextOf("mManualMsg"), L"Please choose the settings for the file /x/b.gpx");
    // The box ticked for the first file must not carry over: the page is filled anew from the
    // second record.
    EXPECT_FALSE(Find<QCheckBox>("mIgnoreSwitch")->isChecked());
    Find<QCheckBox>("mProximitySwitch")->setChecked(true);
    Click("mBack");
    EXPECT_EQ(TextOf("mManualMsg"), L"Please choose the settings for the file /x/a.csv");
    EXPECT_TRUE(Find<QCheckBox>("mIgnoreSwitch")->isChecked());
    // Back writes the page into its record just as Next does, so the tick made on the second file
    // survives the way back.
    EXPECT_TRUE(mBuilder->mFiles.back().mProximity);
    Click("mForward");
    EXPECT_TRUE(Find<QCheckBox>("mProximitySwitch")->isChecked());
    // One Back leads from the second file to the first, the next one from there to Mode.
    Click("mBack");
    Click("mBack");
    EXPECT_EQ(Page(), L"Mode");
    Click("mForward"); // lists the files anew
    Click("mForward");
    Click("mForward");
    EXPECT_EQ(Page(), L"Progress");
    EXPECT_EQ(mBuilder->mBuilds, 1);
}

TEST_F(Wizard, AFailedStepIsReportedAndEndsTheProgram)
{
    ToModeSaving();
    // The listing runs when the Mode page is left, so the failure is armed after reaching it. This
    // expected kind of exception goes to the reporter and ends the program with exit code 1.
    mBuilder->mThrowOnInitialize = true;
    Click("mForward");
    EXPECT_EQ(mReported, std::vector<std::wstring>{L"listing failed"});
    EXPECT_EQ(mExits, std::vector<int>{1});
}

// An exception no step expects (here the file system's own) is told to the user, who stays
// with every choice made and may go on.
TEST_F(Wizard, AStepMeetingAnExceptionItDoesNotExpectTellsItAndGoesBackToItsPage)
{
    ToModeSaving();
    mBuilder->mThrowUnexpectedOnInitialize = true;
    Click("mForward");
    EXPECT_EQ(Page(), L"Mode");
    EXPECT_EQ(mDialogs.mTold, std::vector<std::wstring>{
                                  L"Kelvane could not go on: filesystem error: listing failed "
                                  L"unexpectedly: Input/output error\n\nYour choices are "
                                  L"kept; you can change them and try again."});
    // Unlike an expected failure, this one must reach neither the reporter nor the exit.
    EXPECT_TRUE(mReported.empty());
    EXPECT_TRUE(mExits.empty());
    EXPECT_TRUE(Find<QPushButton>("mForward")->isEnabled());

    // The reason is read from its bytes: a name that is not UTF-8 shows each such byte as
    // "\xNN" and the rest as it is.
    const struct
    {
        // In the first path E9 stands alone and becomes "\xE9". In the second the é is valid UTF-8
        // and stays, while E6 9D begins a three-byte character that never ends, so both bytes are
        // spelled out.
        const char* path;
        const wchar_t* shown;
    } paths[] = {{"/m/Caf\xE9s.csv", L"/m/Caf\\xE9s.csv"},
                 {"/m/Caf\u00e9s \xE6\x9D.csv", L"/m/Caf\u00e9s \\xE6\\x9D.csv"}};
    for (const auto& c : paths)
    {
        mDialogs.mTold.clear();
        mBuilder->mUnexpectedPath = c.path;
        Click("mForward");
        EXPECT_EQ(Page(), L"Mode");
        ASSERT_EQ(mDialogs.mTold.size(), 1u) << c.path;
        // The file system's exception adds its path in square brackets after the reason, so that
        // part is searched for and the rest of the text left to the check above.
        EXPECT_NE(mDialogs.mTold[0].find(L"Input/output error [" + std::wstring(c.shown) + L"]"),
                  std::wstring::npos)
            << c.path;
    }

    // The step must work after three failures in a row, and the single build shows that the failed
    // tries started none.
    mBuilder->mThrowUnexpectedOnInitialize = false;
    Click("mForward");
    EXPECT_EQ(Page(), L"Progress");
    EXPECT_EQ(mBuilder->mBuilds, 1);
}

TEST_F(Wizard, DoneClosesTheWindow)
{
    ToModeSaving();
    Click("mForward");
    mBuilder->Fail(L"broken");
    Serve();
    EXPECT_EQ(TextOf("mFinishMsg"), L"No POI file was made.\n\nbroken");
    // The same button that led through the pages now closes the window.
    Click("mForward");
    EXPECT_FALSE(Controller().Window().isVisible());
}

TEST_F(Wizard, BrowsePutsTheChoiceIntoTheField)
{
    poi::Registry().mDirectory.Set(L"/data/last");
    Click("mForward");
    // With no choice prepared in the dialog, the stored path replaces the typed text; with one
    // prepared, the field takes that choice.
    Find<QLineEdit>("mDirectoryField")->setText(QStringLiteral("typed"));
    Click("mBrowse");
    EXPECT_EQ(W(Find<QLineEdit>("mDirectoryField")->text()), L"/data/last");
    mDialogs.mSource = L"/data/new.gpx";
    Click("mBrowse");
    EXPECT_EQ(W(Find<QLineEdit>("mDirectoryField")->text()), L"/data/new.gpx");
}
} // namespace app::test
