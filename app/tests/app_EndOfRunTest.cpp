// What the program cleans up when a run ends early: the files of builds whose process is gone,
// and the signals that ask it to end, which quit its event loop.

#include "app_BuildLeftovers.h"
#include "app_QuitSignals.h"

#include "TST/tst_ScratchFolder.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <signal.h>
#include <unistd.h>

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

// SIGTERM quits the event loop as closing the window does; the program then ends on it.
TEST(QuitSignals, TerminationQuitsTheEventLoop)
{
    QuitOnSignals();
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    // Unheard, the signal would leave the loop to end here with 2.
    QTimer unheard;
    unheard.setSingleShot(true);
    QObject::connect(&unheard, &QTimer::timeout, [] { QApplication::exit(2); });
    unheard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(QuitSignal(), SIGTERM);
    ::signal(SIGTERM, SIG_DFL);
}
} // namespace app::test
