// What the program cleans up when a run ends early: the files of builds whose process is gone,
// and the signals that ask it to end, which quit its event loop.

#include "app_BuildLeftovers.h"
#include "app_QuitSignals.h"

#include "TST/tests/tst_WaitingProgram.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace app::test
{
namespace
{
// The id of a process that has ended.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}
} // namespace

TEST(BuildLeftovers, OnlyTheFilesOfBuildsWhoseProcessIsGoneAreRemoved)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string self = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    struct Case_t
    {
        std::string name;
        bool removed, removedWithOwn;
    };
    const Case_t cases[] = {
        {"opf" + ended + ".opf", true, true},
        {"opf" + ended + ".opf6F9619FF-8B86-D011-B42D-00C04FC964FF", true, true},
        {".opf" + ended + ".opf.k3J9xq", true, true},
        {"opf" + self + ".opf", false, true},
        {".opf" + self + ".opf.k3J9xq", false, true},
        {"opf" + running + ".opf", false, false},
        {"opf.opf", false, false},
        {"opf" + ended + ".csv", false, false},
        {"xopf" + ended + ".opf", false, false},
        {"opf99999999999999999999.opf", false, false},
        {"OdxIndexBuilder", false, false},
    };
    for (const bool ownToo : {false, true})
    {
        SCOPED_TRACE(ownToo);
        const tst::ScratchFolder_t folder;
        for (const Case_t& c : cases)
            folder.Write(c.name, "built");
        // Named like a build's file, but a link and a folder.
        std::filesystem::create_symlink(folder.Path(cases[0].name),
                                        folder.Path("opf" + ended + ".opf.link"));
        std::filesystem::create_directory(folder.Path("opf" + ended + ".opf.folder"));

        RemoveBuildLeftovers(folder.W(), ownToo);
        for (const Case_t& c : cases)
            EXPECT_EQ(!std::filesystem::exists(folder.Path(c.name)),
                      ownToo ? c.removedWithOwn : c.removed)
                << c.name;
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("opf" + ended + ".opf.link")));
        EXPECT_TRUE(std::filesystem::is_directory(folder.Path("opf" + ended + ".opf.folder")));
    }
}

// SIGTERM quits the event loop as closing the window does; the program then ends on it. The
// handlers and the quit it records are the process's for good: the row has one of its own, where
// SIGTERM has its default action first, as a program started with it ignored would not.
TEST(QuitSignals, TerminationQuitsTheEventLoop)
{
    tst::InFreshProcess(
        []
        {
            ::signal(SIGTERM, SIG_DFL);
            QuitOnSignals();
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            // Unheard, the signal would leave the loop to end here with 2.
            QTimer unheard;
            unheard.setSingleShot(true);
            QObject::connect(&unheard, &QTimer::timeout, [] { QApplication::exit(2); });
            unheard.start(10000);
            EXPECT_EQ(QApplication::exec(), 0);
            EXPECT_EQ(QuitSignal(), SIGTERM);
        });
}

// Waits, in a program of its own, for the signal the test below sends.
TEST(QuitSignals, DISABLED_WaitsForTheSignal)
{
    std::printf("folder %s\nready\n",
                std::filesystem::path(std::getenv("HOME")).parent_path().c_str());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// After the rows of the signals, a signal that ends the test program still removes its folder.
TEST(QuitSignals, AfterTheRowsASignalStillRemovesTheTestProgramsFolder)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE(signal);
        const tst::test::Waiting_t waiting = tst::test::StartWaiting(
            "QuitSignals.TerminationQuitsTheEventLoop:QuitSignals.DISABLED_WaitsForTheSignal");
        ASSERT_GT(waiting.pid, 0);
        const std::filesystem::path folder = waiting.Told("folder");
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        ::kill(waiting.pid, signal);
        EXPECT_EQ(tst::test::SignalThatEnded(waiting.pid), signal);
        EXPECT_FALSE(folder.empty() || std::filesystem::exists(folder)) << folder;
    }
}
} // namespace app::test
