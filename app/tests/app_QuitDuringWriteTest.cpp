// A quit while the real sender writes the saved POI file, by the window's close, by SIGTERM or
// by the display's end: the write ends, or is taken back, before the program ends, so that the
// file's name holds the old file whole or the new one whole, and no temporary file is left
// beside it. A removal stops between two files. A quit while the real builder builds stops the
// build first.

#include "app_BuildLeftovers.h"
#include "app_FailureNote.h"
#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_QuitSignals.h"
#include "app_RealVolumes.h"
#include "app_SlowWrites.h"
#include "app_WizardFixture.h"
#include "app_XServer.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_WriteAccess.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "POI/poi_OpfFormat.h"
#include "TST/tst_ForkedBody.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SpecialFolders.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gmock/gmock.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace app::test
{
namespace
{
constexpr std::uint32_t gcPoints = 200000;
// The old file, larger than the new one, so that removing it makes room for it.
constexpr std::uintmax_t gcOldSize = 24u << 20;
const std::wstring gcFinishing =
    L"Kelvane quits as soon as the file it is writing is finished or taken back...";
const std::wstring gcStoppingBuild =
    L"Kelvane quits as soon as it has stopped making the POI file...";
const std::wstring gcStoppingRemoval = L"Kelvane quits as soon as it has stopped removing files...";

// A CSV source of that many points.
std::string ManyPoints(std::uint32_t count)
{
    std::string lines;
    for (std::uint32_t i = 0; i < count; ++i)
        lines += "13." + std::to_string(i) + ",52.5,Point " + std::to_string(i) + "\n";
    return lines;
}

// The points of the POI file; none where it is no whole POI file.
std::uint32_t PointsIn(const std::filesystem::path& file)
{
    try
    {
        return poi::ReadOpfFile(win::WidePath(file), false).mHeader.mPointCount;
    }
    catch (const glo::Exception_t&)
    {
        return 0;
    }
}

// What the process writes on its standard error while it lives, kept in a file.
class StandardError_t
{
public:
    StandardError_t() : mFile(std::tmpfile()), mSaved(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        ::dup2(::fileno(mFile), STDERR_FILENO);
    }
    ~StandardError_t()
    {
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
        std::fclose(mFile);
    }
    StandardError_t(const StandardError_t&) = delete;
    StandardError_t& operator=(const StandardError_t&) = delete;

    std::string Text() const
    {
        std::fflush(stderr);
        std::string text;
        char buffer[4096];
        for (ssize_t count = 0; (count = ::pread(::fileno(mFile), buffer, sizeof buffer,
                                                 static_cast<off_t>(text.size()))) > 0;)
            text.append(buffer, static_cast<std::size_t>(count));
        return text;
    }

private:
    std::FILE* mFile;
    int mSaved;
};

// In order, so that two listings compare.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}
} // namespace

// How the quit comes and what the copy meets after it.
struct Quit_t
{
    const char* what;
    // Room only in the old file's place.
    bool inPlace;
    // SIGTERMs, none for the window's close.
    int terms;
    // The disk full from the quit on.
    bool full = false;
    // Installed on a described card instead of saved into a folder.
    bool install = false;
};

class QuitDuringWrite : public Wizard
{
protected:
    QuitDuringWrite()
    {
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
    }

    // The save or install of many points over an old file, slowed, is ended by the quit once
    // it writes.
    void QuitWhileSaving(const Quit_t& quit)
    {
        const std::wstring source = mSource.Write("Many.csv", ManyPoints(gcPoints));
        RealVolumes_t volumes;
        const tst::ScratchFolder_t card;
        if (quit.install)
        {
            card.Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
            volumes.Mount(card.Path());
            mRealFinders = true;
        }
        const tst::ScratchFolder_t& where = quit.install ? card : mSave;
        const std::string name = quit.install ? "Orvelt/POI/Many.opf" : "Many.opf";
        const std::filesystem::path saved = where.Path(name);
        const std::filesystem::path folder = saved.parent_path();
        where.Write(name, std::string(gcOldSize, 'o'));
        // A nearly full folder: the new file fits only in the old one's place.
        if (quit.inPlace)
            odx::SetFreeSpaceQuery([](const std::wstring&) { return 0; });
        // SIGTERM at its default action first: one the program was started to ignore stays
        // ignored by the window.
        if (quit.terms != 0)
        {
            ::signal(SIGTERM, SIG_DFL);
            QuitOnSignals();
        }

        Click("mForward");
        Find<QLineEdit>("mDirectoryField")->setText(Q(source));
        NextFromSource();
        if (quit.install)
            Choose("mDeviceSelection", L"My Trail");
        mDialogs.mFolder = mSave.W();
        mDialogs.mAnswers = {L"Overwrite"};
        Click("mForward");
        ASSERT_EQ(Page(), L"Mode");
        Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
        // Each pass of the copy slowed, so that the quit lands in the write with time to spare.
        SlowWritesBelow(folder, std::chrono::milliseconds(400));
        Click("mForward");
        auto* progress = Find<QProgressBar>("mProgress");
        const std::wstring phase =
            quit.install ? L"Loading POIs onto device..." : L"Saving OPF file to computer...";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return TextOf("mPhaseMessage") == phase && progress->maximum() == 100 &&
                       progress->value() > 0;
            },
            60000))
            << glo::Utf8(TextOf("mFinishMsg"));

        // Where no one reads the last page, its words go to standard error, read until the
        // checks.
        std::optional<StandardError_t> told;
        if (quit.full && quit.terms != 0)
            told.emplace();
        if (quit.terms == 0)
            Controller().Window().close();
        for (int i = 0; i < quit.terms; ++i)
            ::raise(SIGTERM);
        // The window stays, saying why, until the write has ended.
        ASSERT_TRUE(QTest::qWaitFor([&] { return TextOf("mPhaseMessage") == gcFinishing; }, 5000));
        if (quit.full)
            FailSlowedWrites();
        EXPECT_TRUE(mExits.empty());
        EXPECT_TRUE(Controller().Window().isVisible());
        EXPECT_EQ(QuitSignal(), quit.terms != 0 ? SIGTERM : 0);

        const std::wstring lost = L"The POI file could not be saved.\n\nThe file " +
                                  win::WidePath(saved) +
                                  L" could not be written. There was room for it only in place "
                                  L"of the file of that name, which had to be removed first: "
                                  L"that file is gone.\n\n";
        if (quit.full && quit.terms == 0)
        {
            // The file is lost: the window stays on the last page, which says so.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Page() == L"Finish"; }, 60000));
            EXPECT_TRUE(mExits.empty());
            EXPECT_EQ(TextOf("mFinishMsg").substr(0, lost.size()), lost);
        }
        else
        {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !mExits.empty(); }, 60000));
            EXPECT_EQ(mExits, std::vector<int>{0});
        }
        if (told)
        {
            // On one line at once, and once at the next start in the words of the last page.
            std::wstring line = lost;
            line.replace(line.find(L"\n\n"), 2, L" ");
            line.replace(line.find(L"\n\n"), 2, L" ");
            const std::string said = told->Text();
            // The failures of the body go to standard error too.
            told.reset();
            EXPECT_THAT(said, testing::HasSubstr(glo::Utf8(line)));
            FakeDialogs_t nextStart;
            TellFailureOfLastRun(nextStart);
            ASSERT_EQ(nextStart.mTold.size(), 1u);
            EXPECT_THAT(glo::Utf8(nextStart.mTold[0]), testing::HasSubstr(glo::Utf8(lost)));
            FakeDialogs_t startAfterIt;
            TellFailureOfLastRun(startAfterIt);
            EXPECT_TRUE(startAfterIt.mTold.empty());
        }

        // The old file whole, the new one whole, or nothing; never a temporary file.
        const std::vector<std::string> left = Names(folder);
        if (quit.full)
            EXPECT_TRUE(left.empty());
        else
        {
            EXPECT_EQ(left, std::vector<std::string>{"Many.opf"});
            if (quit.inPlace)
                EXPECT_EQ(poi::ReadOpfFile(win::WidePath(saved), false).mHeader.mPointCount,
                          gcPoints);
            else
                EXPECT_EQ(where.Read(name), std::string(gcOldSize, 'o'));
        }
        mController.reset();
    }
};

// Beside the old file the copy is taken back and the old file stays whole; in its place (room
// only there) the new file is finished, or, where the disk then fails it, nothing is left at
// the name and the loss is told on the last page unless a signal ended the program. A second
// signal waits with the first. An install on a card goes the same way.
TEST_F(QuitDuringWrite, TheNameHoldsTheOldFileOrTheNewOneWholeAndNoTemporaryFileStays)
{
    const Quit_t cases[] = {
        {"beside, the window closed", false, 0},
        {"beside, SIGTERM", false, 1},
        {"in place, the window closed", true, 0},
        {"in place, SIGTERM twice", true, 2},
        {"in place, the window closed, then the disk full", true, 0, true},
        {"in place, SIGTERM, then the disk full", true, 1, true},
        {"an install beside, SIGTERM", false, 1, false, true},
        {"an install in place, the window closed", true, 0, false, true},
    };
    for (const Quit_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (const std::string why = tst::WhyNoRemovalFreesRoom(mSave.Path());
            c.inPlace && !why.empty())
            GTEST_SKIP() << why;
        // The signals' handlers and a quit of the copies are the process's for good.
        tst::InFreshProcess([&] { QuitWhileSaving(c); });
    }
}

// The window closed while the first of five files of ours is removed: the window says that the
// removal stops (it writes no file), that one goes, the removal stops before the next, the
// others stay, and the program ends then.
TEST_F(QuitDuringWrite, ARemovalStopsBetweenTwoFiles)
{
    // A quit of the copies is the process's for good.
    tst::InFreshProcess(
        [&]
        {
            RealVolumes_t volumes;
            const tst::ScratchFolder_t volume;
            volume.Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
            const std::string ours = OurOpfBytes();
            for (const char* name : {"A", "B", "C", "D", "E"})
                volume.Write(std::string("Orvelt/POI/") + name + ".opf", ours);
            volumes.Mount(volume.Path());
            mRealFinders = true;
            QWidget* window = &Controller().Window();
            // Asked before each file's removal, on the sender's thread: the first one waits
            // there until the window has taken the close.
            std::atomic<bool> taken{false};
            int asked = 0;
            const odx::WriteAccessCheck_t oldCheck = odx::SetWriteAccessCheck(
                [&](const std::wstring& path)
                {
                    if (path.ends_with(L".opf") && asked++ == 0)
                    {
                        QMetaObject::invokeMethod(
                            window, [window] { window->close(); }, Qt::QueuedConnection);
                        for (int i = 0; i < 3000 && !taken; ++i)
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    }
                    return true;
                });
            Click("mLoadRadioRemove");
            Click("mForward");
            ASSERT_EQ(Page(), L"Remove");
            Choose("mRemoveDeviceSelection", L"My Trail");
            mDialogs.mAnswers = {L"Remove"};
            Click("mForward");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return TextOf("mPhaseMessage") == gcStoppingRemoval; }, 30000))
                << glo::Utf8(TextOf("mPhaseMessage"));
            taken = true;
            EXPECT_TRUE(window->isVisible());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !mExits.empty(); }, 30000));
            odx::SetWriteAccessCheck(oldCheck);
            EXPECT_EQ(mExits, std::vector<int>{0});
            EXPECT_EQ(Names(volume.Path("Orvelt/POI")).size(), 4u);
            mController.reset();
        });
}

// The window closed, or SIGTERM, while the builder reads a slowed source: the build is asked to
// stop, the window stays saying so, and the program ends once the builder has answered, which
// leaves nothing new in the temporary folder, where the build wrote, nor in the save folder.
// After the user's Cancel the quit waits for that cancel's answer.
TEST_F(QuitDuringWrite, AQuitDuringTheBuildEndsWhenTheBuildHasStoppedAndLeavesNoFile)
{
    const struct
    {
        const char* what;
        bool term;
        bool cancelFirst;
    } cases[] = {
        {"the window closed", false, false},
        {"SIGTERM", true, false},
        {"Cancel, then the window closed", false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The signals' handlers are the process's for good.
        tst::InFreshProcess(
            [&]
            {
                const std::wstring source = mSource.Write("Many.csv", ManyPoints(gcPoints / 2));
                const std::filesystem::path temp = win::FsPath(win::AppTempPath());
                const std::vector<std::string> before = Names(temp);
                // SIGTERM at its default action first, as in QuitWhileSaving.
                if (c.term)
                {
                    ::signal(SIGTERM, SIG_DFL);
                    QuitOnSignals();
                }
                Click("mForward");
                Find<QLineEdit>("mDirectoryField")->setText(Q(source));
                NextFromSource();
                mDialogs.mFolder = mSave.W();
                Click("mForward");
                ASSERT_EQ(Page(), L"Mode");
                Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
                // Each piece of the source read slowed, so that the quit lands in the build.
                SlowReadsBelow(mSource.Path(), std::chrono::milliseconds(300));
                Click("mForward");
                auto* progress = Find<QProgressBar>("mProgress");
                ASSERT_TRUE(QTest::qWaitFor(
                    [&]
                    {
                        return TextOf("mPhaseMessage") == L"Creating POIs from selected files..." &&
                               progress->maximum() == 100 && progress->value() > 0;
                    },
                    60000))
                    << glo::Utf8(TextOf("mFinishMsg"));

                // In one turn with the quit, before the cancel's answer could come.
                if (c.cancelFirst)
                    Find<QPushButton>("mCancel")->click();
                if (c.term)
                    ::raise(SIGTERM);
                else
                    Controller().Window().close();
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return TextOf("mPhaseMessage") == gcStoppingBuild; }, 5000));
                EXPECT_TRUE(mExits.empty());
                EXPECT_TRUE(Controller().Window().isVisible());
                ASSERT_TRUE(QTest::qWaitFor([&] { return !mExits.empty(); }, 60000));
                EXPECT_EQ(mExits, std::vector<int>{0});
                EXPECT_EQ(QuitSignal(), c.term ? SIGTERM : 0);
                EXPECT_EQ(Names(temp), before);
                EXPECT_TRUE(Names(mSave.Path()).empty());
                mController.reset();
            });
    }
}
} // namespace app::test

namespace app::test
{
namespace
{
// How the display's end comes, and to what work.
struct DisplayEnd_t
{
    const char* what;
    // Room only in the old file's place.
    bool inPlace;
    // SIGTERM first, the quitting page up when the display ends.
    bool term;
    // The display ends during the build instead of the save.
    bool build = false;
};
} // namespace

class DisplaysEnd : public QuitDuringWrite
{
protected:
    // In the run of the test program that shows the window on the server: the save of many
    // points over the old file in the folder, slowed, or the build before it, ended by the
    // display's end once it works. Qt ends the process then.
    void EndTheDisplayWhileWorking(const DisplayEnd_t& c, const XServer_t& display,
                                   const std::filesystem::path& folder)
    {
        const std::wstring source =
            mSource.Write("Many.csv", ManyPoints(c.build ? gcPoints / 2 : gcPoints));
        if (c.inPlace)
            odx::SetFreeSpaceQuery([](const std::wstring&) { return 0; });
        if (c.term)
        {
            // Heard however the test program was started (a runner that ignores it): this run
            // of it ends with the row.
            ::signal(SIGTERM, SIG_DFL);
            QuitOnSignals();
        }
        Click("mForward");
        Find<QLineEdit>("mDirectoryField")->setText(Q(source));
        NextFromSource();
        mDialogs.mFolder = win::WidePath(folder);
        mDialogs.mAnswers = {L"Overwrite"};
        Click("mForward");
        ASSERT_EQ(Page(), L"Mode");
        Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
        if (c.build)
            SlowReadsBelow(mSource.Path(), std::chrono::milliseconds(300));
        else
            SlowWritesBelow(folder, std::chrono::milliseconds(400));
        Click("mForward");
        auto* progress = Find<QProgressBar>("mProgress");
        const std::wstring phase =
            c.build ? L"Creating POIs from selected files..." : L"Saving OPF file to computer...";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return TextOf("mPhaseMessage") == phase && progress->maximum() == 100 &&
                       progress->value() > 0;
            },
            60000));
        if (c.term)
        {
            ::raise(SIGTERM);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return TextOf("mPhaseMessage") == gcFinishing; }, 5000));
        }
        // A process that would wait at its end for good is ended, and fails the row.
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(60);
        display.End();
        QTest::qWait(60000);
    }
};

// The display's end (its server gone, as at a logout) is a quit: Qt's platform ends the program,
// but only once the write in place has been finished, the one beside the old file taken back,
// or the build stopped, with SIGTERM before it too; Qt's status stays. The window shows in a
// run of the test program of its own, on an X server the test starts and that run ends.
TEST_F(DisplaysEnd, TheNameHoldsTheOldFileOrTheNewOneWholeAndNoTemporaryFileStays)
{
    const DisplayEnd_t cases[] = {
        {"in place", true, false},
        {"in place, SIGTERM first", true, true},
        {"beside", false, false},
        {"during the build", false, false, true},
    };
    for (const DisplayEnd_t& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Where both runs of the test find it.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "DisplaysEnd";
        if (const std::string why = tst::WhyNoRemovalFreesRoom(folder.parent_path());
            c.inPlace && !why.empty())
            GTEST_SKIP() << why;
        const XServer_t display;
        if (!display.WhyNot().empty())
            GTEST_SKIP() << display.WhyNot();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        const std::filesystem::path saved = folder / "Many.opf";
        std::ofstream(saved, std::ios::binary) << std::string(gcOldSize, 'o');
        const std::filesystem::path temp = win::FsPath(win::AppTempPath());
        const std::vector<std::string> before = Names(temp);
        const std::set<std::filesystem::path> names = tst::TemporaryNames();

        const std::string style = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(EndTheDisplayWhileWorking(c, display, folder), testing::ExitedWithCode(1),
                    testing::HasSubstr("The X11 connection broke"));
        GTEST_FLAG_SET(death_test_style, style);
        // The run that shows the window goes on to the next row's window.
        if (!display.Started())
            continue;

        EXPECT_EQ(Names(folder), std::vector<std::string>{"Many.opf"});
        if (c.inPlace)
        {
            EXPECT_EQ(PointsIn(saved), gcPoints);
        }
        else
        {
            EXPECT_EQ(std::filesystem::file_size(saved), gcOldSize);
        }
        // The build stopped leaves no file; the save's file is main's to remove.
        if (c.build)
        {
            EXPECT_EQ(Names(temp), before);
        }
        // What the run of the program left: it ended before its build file and its scratch
        // folders went.
        RemoveBuildLeftovers(win::WidePath(temp), false);
        tst::RemoveTemporaryNamesSince(names);
        std::filesystem::remove_all(folder);
    }
}
} // namespace app::test
