// Build, send, save and remove: the progress page's texts, the callbacks and the final
// texts, with the builder and the sender answering through their bridges.

#include "app_WizardFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <unicode/locid.h>

#include <chrono>
#include <future>

namespace app::test
{
namespace
{
class Work : public Wizard
{
protected:
    // Starts a build that saves into the scratch folder.
    void StartSaving()
    {
        ToModeSaving();
        Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
        Click("mForward");
        ASSERT_EQ(Page(), L"Progress");
    }
    // Starts a removal from "Unit A".
    void StartRemoving(std::deque<std::wstring> answers = {L"Remove"})
    {
        mDevices.Add(L"Unit A");
        mDialogs.mAnswers = std::move(answers);
        Find<QAbstractButton>("mLoadRadioRemove")->click();
        Click("mForward");
        Click("mForward");
        // Once the device's files are listed, the removal starts.
        if (Page() == L"Progress")
        {
            EXPECT_TRUE(QTest::qWaitFor([this] { return !mSender->mCalls.empty(); }, 10000));
        }
    }
    // The last page, once what the removal saw go has been counted.
    bool Finished()
    {
        return QTest::qWaitFor([this] { return Page() == L"Finish"; }, 10000);
    }
    bool Indeterminate() { return Find<QProgressBar>("mProgress")->maximum() == 0; }
};
} // namespace

TEST_F(Work, SavingReportsTheFolder)
{
    StartSaving();
    EXPECT_EQ(TextOf("mPhaseMessage"), L"Creating POIs from selected files...");
    EXPECT_EQ(TextOf("mProgressMessage"), L"Initializing...");
    EXPECT_TRUE(Indeterminate());
    mBuilder->Succeed(12);
    // The bridge queues the answer: nothing happens within the builder's call.
    EXPECT_TRUE(mSender->mCalls.empty());
    Serve();
    EXPECT_EQ(TextOf("mPhaseMessage"), L"Saving OPF file to computer...");
    EXPECT_EQ(mSender->mCalls,
              std::vector<std::wstring>{L"save /tmp/built.opf " + mSave.W() + L"Cameras"});
    mSender->mClient.SendOpfSucceeded();
    Serve();
    EXPECT_EQ(Page(), L"Finish");
    EXPECT_EQ(TextOf("mFinishMsg"), L"saved 12 to " + mSave.W());
}

TEST_F(Work, FailuresEndWithTheirMessage)
{
    StartSaving();
    mBuilder->Succeed(1);
    Serve();
    mSender->mClient.SendOpfFailed(L"The disk is full.");
    Serve();
    EXPECT_EQ(TextOf("mFinishMsg"), L"The disk is full.");
}

TEST_F(Work, TheSoundNoteNamesThreeFilesAtMost)
{
    const std::wstring advice = L"\n\nConvert these files to 16-bit mono WAV files to ensure that "
                                L"they will play on your Orvelt device.";
    struct Case_t
    {
        std::vector<std::wstring> sounds;
        std::wstring note;
    };
    const Case_t cases[] = {
        {{}, L""},
        {{L"a.wav", L"b.wav", L"c.wav"},
         L"\n\nNote: 3 of the loaded WAV files may not play on your "
         L"device:\na.wav,\nb.wav,\nc.wav" +
             advice},
        {{L"a.wav", L"b.wav", L"c.wav", L"d.wav", L"e.wav"},
         L"\n\nNote: 5 of the loaded WAV files may not play on your device:\na.wav,\nb.wav,\nc.wav,"
         L"\n..." +
             advice},
    };
    StartSaving();
    for (const Case_t& c : cases)
    {
        mBuilder->mSounds = c.sounds;
        EXPECT_EQ(Controller().getFinishedMsg(L"base"), L"base" + c.note) << c.sounds.size();
    }
}

// What was not loaded follows the points loaded, lines skipped first, then files left out,
// each list naming ten and counting the rest; the note on the sounds comes last.
TEST_F(Work, WhatWasNotLoadedFollowsThePointsLoaded)
{
    const icu::Locale locale = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    const auto lines = [](const std::wstring& line, int count)
    {
        std::wstring text;
        for (int i = 0; i < count; ++i)
            text += L"\n" + line;
        return text;
    };
    StartSaving();
    mBuilder->mLinesSkipped = {L"/p/a.csv:2: too few fields"};
    mBuilder->mNumLinesSkipped = 1;
    mBuilder->mLeftOut = {L"/p/Empty.csv is empty"};
    mBuilder->mSounds = {L"a.wav"};
    const std::wstring text = Controller().getFinishedMsg(L"base");
    EXPECT_EQ(text.substr(0, text.find(L"\n\nNote: ")),
              L"base\n\nThese lines could not be read and were skipped:\n/p/a.csv:2: too few "
              L"fields\n\nThese source files were left out:\n/p/Empty.csv is empty");
    EXPECT_NE(text.find(L"device:\na.wav"), std::wstring::npos);

    // Of the skipped lines the builder names the first thousand and counts them all.
    mBuilder->mSounds.clear();
    mBuilder->mLinesSkipped.assign(1000, L"x:1: bad");
    mBuilder->mNumLinesSkipped = 1234;
    mBuilder->mLeftOut.assign(12, L"x: no points");
    EXPECT_EQ(Controller().getFinishedMsg(L"base"),
              L"base\n\nThese lines could not be read and were skipped:" + lines(L"x:1: bad", 10) +
                  L"\nand 1,224 more\n\nThese source files were left out:" +
                  lines(L"x: no points", 10) + L"\nand 2 more");
    mBuilder->mLinesSkipped.clear();
    mBuilder->mNumLinesSkipped = 0;
    mBuilder->mLeftOut.clear();
    EXPECT_EQ(Controller().getFinishedMsg(L"base"), L"base");
    icu::Locale::setDefault(locale, status);
}

// Long lists scroll inside the page: the window keeps its size and Done stays in view.
TEST_F(Work, ALongLastPageScrollsInsideTheWindow)
{
    StartSaving();
    const QSize size = Controller().Window().size();
    mBuilder->mLinesSkipped.assign(1000, L"/p/a.csv:1: the latitude is not a number: \"x\"");
    mBuilder->mNumLinesSkipped = 1000;
    mBuilder->mLeftOut.assign(12, L"/p/Empty.csv is empty");
    mBuilder->Succeed(2, {L"a.wav", L"b.wav", L"c.wav", L"d.wav"});
    Serve();
    mSender->mClient.SendOpfSucceeded();
    Serve();
    ASSERT_EQ(Page(), L"Finish");
    EXPECT_EQ(Controller().Window().size(), size);
    EXPECT_GT(Find<QScrollArea>("mFinishScroll")->verticalScrollBar()->maximum(), 0);
    auto* done = Find<QPushButton>("mForward");
    EXPECT_TRUE(Controller().Window().rect().contains(
        QRect(done->mapTo(&Controller().Window(), QPoint(0, 0)), done->size())));
}

TEST_F(Work, ProgressReports)
{
    StartSaving();
    mBuilder->Percent(0, L"nothing yet");
    Serve();
    EXPECT_TRUE(Indeterminate());
    EXPECT_EQ(TextOf("mProgressMessage"), L"Initializing...");
    mBuilder->Percent(40, L"Reading a.csv");
    Serve();
    EXPECT_FALSE(Indeterminate());
    EXPECT_EQ(Find<QProgressBar>("mProgress")->value(), 40);
    EXPECT_EQ(TextOf("mProgressMessage"), L"Reading a.csv");
    // 100 % of the build: the file is being checked.
    mBuilder->Percent(100, L"written");
    Serve();
    EXPECT_EQ(TextOf("mPhaseMessage"), L"File validation...");
    EXPECT_EQ(TextOf("mProgressMessage"), L"Initializing...");
    EXPECT_TRUE(Indeterminate());
    // 100 % of the save: shown as it is.
    mBuilder->Succeed(3);
    Serve();
    mSender->mClient.ProgressPercentChange(100, L"copied");
    Serve();
    EXPECT_EQ(TextOf("mPhaseMessage"), L"Saving OPF file to computer...");
    EXPECT_EQ(TextOf("mProgressMessage"), L"copied");
    EXPECT_EQ(Find<QProgressBar>("mProgress")->value(), 100);
}

TEST_F(Work, CancelDuringTheBuildEndsCancelled)
{
    StartSaving();
    Click("mCancel");
    EXPECT_FALSE(Find<QPushButton>("mCancel")->isEnabled());
    EXPECT_EQ(Page(), L"Finish");
    EXPECT_EQ(TextOf("mFinishMsg"), L"Kelvane was cancelled.");
}

// The builder's answer already on its way when the window closes: a file built is sent nowhere,
// a failure not told; the program ends with that answer, not before.
TEST_F(Work, AQuitDuringTheBuildEndsWithTheBuildersAnswerAndSendsNothing)
{
    for (const bool built : {true, false})
    {
        SCOPED_TRACE(built ? "built" : "failed");
        mController.reset();
        mExits.clear();
        StartSaving();
        if (built)
            mBuilder->Succeed(4);
        else
            mBuilder->Fail(L"broken");
        Controller().Window().close();
        EXPECT_TRUE(mExits.empty());
        EXPECT_TRUE(Controller().Window().isVisible());
        EXPECT_EQ(TextOf("mPhaseMessage"),
                  L"Kelvane quits as soon as it has stopped making the POI file...");
        Serve();
        EXPECT_EQ(mExits, std::vector<int>{0});
        EXPECT_TRUE(mSender->mCalls.empty());
        EXPECT_EQ(Page(), L"Progress");
    }
}

TEST_F(Work, CancelDuringTheSaveLetsItEnd)
{
    StartSaving();
    mBuilder->Succeed(4);
    Serve();
    Click("mCancel");
    EXPECT_EQ(Page(), L"Progress");
    EXPECT_FALSE(Find<QPushButton>("mCancel")->isEnabled());
    EXPECT_EQ(TextOf("mPhaseMessage"), L"Cancelling...");
    EXPECT_EQ(TextOf("mProgressMessage"), L"");
    mSender->mClient.SendOpfSucceeded();
    Serve();
    EXPECT_EQ(TextOf("mFinishMsg"), L"saved 4 to " + mSave.W());
}

// The result says what the device no longer holds: a removal that found nothing of ours is
// no success.
TEST_F(Work, RemovingFromADeviceSaysWhatWasRemoved)
{
    struct Case_t
    {
        std::vector<std::wstring> before, after;
        std::wstring told;
    };
    const Case_t cases[] = {
        {{L"/u/POI/a.opf", L"/u/POI/b.opf", L"/u/POI/theirs.opf"},
         {L"/u/POI/theirs.opf"},
         L"You have successfully removed 2 custom POI files from Unit A."},
        {{L"/u/POI/a.opf"}, {}, L"You have successfully removed 1 custom POI file from Unit A."},
        {{L"/u/POI/theirs.opf"},
         {L"/u/POI/theirs.opf"},
         L"No custom POI file made by Kelvane was found on Unit A: nothing was removed."},
        {{}, {}, L"No custom POI file made by Kelvane was found on Unit A: nothing was removed."},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(glo::Utf8(c.told));
        mController.reset();
        mDialogs.mAlerts.clear();
        Controller();
        mSender->mOnDevice = c.before;
        StartRemoving();
        EXPECT_EQ(mDialogs.mAlerts,
                  std::vector<std::wstring>{L"Removing custom POIs from device."});
        EXPECT_EQ(Page(), L"Progress");
        EXPECT_EQ(TextOf("mPhaseMessage"), L"Removing POIs from device...");
        EXPECT_EQ(mSender->mCalls, std::vector<std::wstring>{L"remove /tmp/built.opf Unit A"});
        // The removal keeps to the files its listing found.
        EXPECT_EQ(mSender->mRemovedListings, std::vector<std::vector<std::wstring>>{c.before});
        EXPECT_EQ(odx::Registry().mLastDevice.Get(), L"Unit A");
        mSender->mOnDevice = c.after;
        mSender->mClient.RemoveOpfSucceeded();
        ASSERT_TRUE(Finished());
        EXPECT_EQ(TextOf("mFinishMsg"), c.told);
    }
}

// The listing before the removal and the count of what went after it read every folder of
// the device: the window goes on meanwhile, and the removal and its last page wait for them.
TEST_F(Work, TheWindowGoesOnWhileTheDevicesFilesAreListedAndCounted)
{
    Controller();
    mSender->mOnDevice = {L"/u/POI/a.opf"};
    std::promise<void> listed;
    std::promise<void> counted;
    // Each waits for the test, or a while, so that a listing on the window's thread ends too.
    mSender->mWhileListing = [gate = listed.get_future().share()]
    { gate.wait_for(std::chrono::seconds(5)); };
    mSender->mWhileCounting = [gate = counted.get_future().share()]
    { gate.wait_for(std::chrono::seconds(5)); };
    const auto windowGoesOn = [this]
    {
        bool ticked = false;
        QTimer::singleShot(0, &Controller(), [&ticked] { ticked = true; });
        return QTest::qWaitFor([&ticked] { return ticked; }, 1000) && Page() == L"Progress";
    };

    mDevices.Add(L"Unit A");
    mDialogs.mAnswers = {L"Remove"};
    Find<QAbstractButton>("mLoadRadioRemove")->click();
    Click("mForward");
    Click("mForward");
    EXPECT_TRUE(windowGoesOn());
    EXPECT_TRUE(mSender->mCalls.empty()) << "removing before the listing ended";
    listed.set_value();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mSender->mCalls.empty(); }, 10000));
    EXPECT_EQ(mSender->mCalls, std::vector<std::wstring>{L"remove /tmp/built.opf Unit A"});

    mSender->mOnDevice.clear();
    mSender->mClient.RemoveOpfSucceeded();
    Serve();
    EXPECT_TRUE(windowGoesOn());
    counted.set_value();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(TextOf("mFinishMsg"),
              L"You have successfully removed 1 custom POI file from Unit A.");
}

TEST_F(Work, RemovalFailureIsHeaded)
{
    StartRemoving();
    mSender->mClient.RemoveOpfFailed(L"poi.opf is locked");
    ASSERT_TRUE(Finished());
    // What stays, then what went: here nothing.
    EXPECT_EQ(TextOf("mFinishMsg"), L"The following errors occurred:\npoi.opf is locked\n\n"
                                    L"Nothing was removed from Unit A.");
}

// A long message without spaces wraps inside the page: the window keeps its width.
TEST_F(Work, ALongFailureWrapsInsideThePage)
{
    StartRemoving();
    const int width = Controller().Window().width();
    const std::wstring code(300, L'X');
    mSender->mClient.RemoveOpfFailed(L"libusb said " + code);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(TextOf("mFinishMsg"), L"The following errors occurred:\nlibusb said " + code +
                                        L"\n\nNothing was removed from Unit A.");
    EXPECT_EQ(Controller().Window().width(), width);
    EXPECT_LE(Controller().Window().minimumSizeHint().width(), width);
    auto* label = Find<QLabel>("mFinishMsg");
    EXPECT_GT(label->height(), 3 * label->fontMetrics().height()) << "wrapped onto lines";
}

// A source folder named with 255 letters: each page that names it wraps it, and the window
// stays within the screen with Next and Done in sight.
TEST_F(Work, ALongNameWrapsOnEveryPageAndTheWindowStaysOnTheScreen)
{
    const std::string letters(255, 'a');
    const std::wstring source = mSource.Write(letters + "/Cameras.csv", "13.4,52.5,Gate\n");
    mSources = {poi::FileInfo_t{source}};
    mDevices.Add(std::wstring(120, L'U'));
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    const auto onScreen = [&](const char* page)
    {
        // Once for the queued answer, once for the layout it asks for.
        Serve();
        Serve();
        const QWidget& window = Controller().Window();
        EXPECT_LE(window.width(), screen) << page;
        std::vector<const QWidget*> shown{Find<QPushButton>("mForward")};
        for (const QWidget* widget :
             Find<QStackedWidget>("mPages")->currentWidget()->findChildren<QWidget*>())
            if (widget->isVisible())
                shown.push_back(widget);
        for (const QWidget* widget : shown)
            EXPECT_LE(widget->mapTo(&window, QPoint(widget->width(), 0)).x(), window.width())
                << page << " " << widget->objectName().toStdString();
    };
    const auto wrapped = [this](const char* name)
    {
        auto* label = Find<QLabel>(name);
        EXPECT_GT(label->height(), 3 * label->fontMetrics().height()) << name;
    };

    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.W(letters)));
    NextFromSource();
    ASSERT_EQ(Page(), L"Destination");
    onScreen("Destination");
    mDialogs.mFolder = mSave.W();
    Choose("mDeviceSelection", L"Save to computer...");
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(0);
    Click("mForward");
    ASSERT_EQ(Page(), L"Manual");
    onScreen("Manual");
    wrapped("mManualMsg");
    Click("mForward");
    ASSERT_EQ(Page(), L"Progress");
    mBuilder->Percent(50, L"Reading " + source);
    onScreen("Progress");
    wrapped("mProgressMessage");
    mBuilder->Succeed(1);
    Serve();
    mSender->mClient.SendOpfFailed(L"Path: " + mSave.W() + std::wstring(251, L'a') + L".opf");
    Serve();
    ASSERT_EQ(Page(), L"Finish");
    onScreen("Finish");
    wrapped("mFinishMsg");
}

TEST_F(Work, RemovalCanBeDeclined)
{
    StartRemoving({L"Cancel"});
    EXPECT_EQ(Page(), L"Remove");
    EXPECT_TRUE(mSender->mCalls.empty());
}

// Return answers a question with its default, the first button: never the one that removes
// or overwrites.
TEST_F(Work, ReturnKeepsWhatAQuestionWouldDestroy)
{
    StartRemoving({});
    EXPECT_EQ(mDialogs.mButtons.back(), (std::vector<std::wstring>{L"Cancel", L"Remove"}));
    EXPECT_EQ(Page(), L"Remove");
    EXPECT_TRUE(mSender->mCalls.empty());

    mController.reset();
    mDevices.Add(L"Unit B");
    ToDestination();
    Choose("mDeviceSelection", L"Unit B");
    mSender->mExists = true;
    Click("mForward");
    EXPECT_EQ(mDialogs.mButtons.back(),
              (std::vector<std::wstring>{L"Rename", L"Overwrite", L"Cancel"}));
    EXPECT_EQ(mDialogs.mInformative.back(), L"A file named Cameras already exists on Unit B.");
    EXPECT_EQ(Page(), L"Destination");
    EXPECT_TRUE(Find<QLineEdit>("mDestinationFilename")->hasFocus());
}
} // namespace app::test
