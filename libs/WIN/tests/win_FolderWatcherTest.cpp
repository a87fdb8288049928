/*
 * Watches real folders with win::FolderWatcher_t and counts what it tells its delegate. The
 * notifications arrive through the run loop of the testing thread, so after each change on disk a
 * test has to serve that loop with ServeUntil() before it looks at the counters. Waiting after
 * each step also keeps one step's notification from being mistaken for the next one's.
 */
#include "WIN/win_FolderWatcher.h"
#include "WIN/win_FsPath.h"

#include "THR/thr_RunLoop.h"
#include "win_TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using namespace std::chrono_literals;

// Short, so that the waits add little to the running time.
constexpr auto gcLatency = 10ms;

// Only counts and records, so the tests can poll its fields as conditions for ServeUntil().
struct Delegate_t : win::FolderWatcherDelegateIntf_t
{
    int changes = 0;
    int moves = 0;
    std::wstring movedTo;
    void FolderContentsChanged(win::FolderWatcher_t&) override { ++changes; }
    void FolderMoved(win::FolderWatcher_t&, const std::wstring& newPath) override
    {
        ++moves;
        movedTo = newPath;
    }
};

// Serves this thread's run loop until `done` or, at the latest, for `limit`.
bool ServeUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s)
{
    const auto deadline = thr::RunLoop_t::Clock_t::now() + limit;
    // The condition is tested before each wait, so one that already holds returns without serving
    // a message. It is asked once more at the end, as the last message may have met it just when
    // time ran out.
    while (!done() && thr::RunLoop_t::Clock_t::now() < deadline)
        thr::ProcessMessageUntil(deadline);
    return done();
}
} // namespace

TEST(FolderWatcherTest, SeesCreatedAndMovedInFilesThenTheFolderMoving)
{
    const win::test::ScratchFolder_t scratch;
    std::filesystem::create_directories(scratch.Path("watched"));
    Delegate_t delegate;
    win::FolderWatcher_t watcher(&delegate, scratch.W("watched") + L"/", gcLatency);

    scratch.Write("watched/new.txt", "x");
    // Creating the file and writing to it must arrive as a single change.
    ASSERT_TRUE(ServeUntil([&] { return delegate.changes == 1; }));

    scratch.Write("outside.txt", "y");
    // The file is written outside the watched folder and then renamed into it, so only the move
    // can trigger this change.
    std::filesystem::rename(scratch.Path("outside.txt"), scratch.Path("watched/inside.txt"));
    ASSERT_TRUE(ServeUntil([&] { return delegate.changes == 2; }));
    EXPECT_EQ(delegate.moves, 0);

    std::filesystem::rename(scratch.Path("watched"), scratch.Path("renamed"));
    ASSERT_TRUE(ServeUntil([&] { return delegate.moves == 1; }));
    // The reported path is compared with the canonical one, in which symbolic links on the way to
    // the scratch folder are resolved.
    EXPECT_EQ(win::FsPath(delegate.movedTo), std::filesystem::canonical(scratch.Path("renamed")));

    // After the move the watcher is pointed to the new place. The next change must be seen there,
    // and setting the path must not count as another move.
    watcher.setPath(delegate.movedTo);
    scratch.Write("renamed/later.txt", "z");
    ASSERT_TRUE(ServeUntil([&] { return delegate.changes == 3; }));
    EXPECT_EQ(delegate.moves, 1);
}

TEST(FolderWatcherTest, SeesChangesInSubFoldersAlsoMadeOrMovedInLater)
{
    const win::test::ScratchFolder_t scratch;
    std::filesystem::create_directories(scratch.Path("watched/old/deeper"));
    Delegate_t delegate;
    win::FolderWatcher_t watcher(&delegate, scratch.W("watched"), gcLatency);
    int seen = 0;
    // The number of notifications per step is left open here; any growth since the last call will
    // do, and seen then catches up.
    const auto sawAChange = [&]
    {
        const bool changed = ServeUntil([&] { return delegate.changes > seen; });
        seen = delegate.changes;
        return changed;
    };

    scratch.Write("watched/old/deeper/a.txt", "x");
    ASSERT_TRUE(sawAChange());
    // The inner folder may exist before the watcher has reacted to its parent, so it must be found
    // by looking into new folders. The file written next proves that it is watched.
    std::filesystem::create_directories(scratch.Path("watched/new/inner"));
    ASSERT_TRUE(sawAChange());
    scratch.Write("watched/new/inner/b.txt", "x");
    EXPECT_TRUE(sawAChange());

    std::filesystem::create_directories(scratch.Path("outside/sub"));
    // The subfolder arrives along with its parent and causes no event of its own, yet changes in
    // it must be seen.
    std::filesystem::rename(scratch.Path("outside"), scratch.Path("watched/moved"));
    ASSERT_TRUE(sawAChange());
    scratch.Write("watched/moved/sub/c.txt", "x");
    EXPECT_TRUE(sawAChange());

    std::filesystem::remove_all(scratch.Path("watched/old"));
    ASSERT_TRUE(sawAChange());
    // The same name is used again after its removal, so nothing remembered about the deleted
    // folder may keep the new one from being watched.
    std::filesystem::create_directories(scratch.Path("watched/old/again"));
    ASSERT_TRUE(sawAChange());
    scratch.Write("watched/old/again/d.txt", "x");
    EXPECT_TRUE(sawAChange());
    EXPECT_EQ(delegate.moves, 0);
}

TEST(FolderWatcherTest, MissingFolderAndShutDownWatcherStaySilent)
{
    const win::test::ScratchFolder_t scratch;
    Delegate_t delegate;
    const win::FolderWatcher_t missing(&delegate, scratch.W("missing"), gcLatency);
    EXPECT_EQ(missing.fileDescriptor(), -1);
    win::FolderWatcher_t stopped(&delegate, scratch.W(), gcLatency);
    stopped.Shutdown();

    // The folder appears only after its watcher was made, which must not bring that watcher to
    // life.
    std::filesystem::create_directories(scratch.Path("missing"));
    scratch.Write("missing/file.txt", "x");
    scratch.Write("file.txt", "x");
    // Silence can only be shown by waiting: 100 ms is ten times the latency. Both watchers share
    // the delegate, so one sum covers them.
    EXPECT_FALSE(ServeUntil([&] { return delegate.changes + delegate.moves > 0; }, 100ms));
}
