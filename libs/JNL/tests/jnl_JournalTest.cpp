/*
 * Tests journals through a small database whose cells show what was undone. Edits record into
 * db.undo, or into an UndoJournal_t while one is in scope, and the tests then compare cells,
 * journal contents and listener counts. Those with an UndoJournal_t use an inner block, because
 * its destructor is what passes the actions on.
 */
#include "JNL/jnl_UndoJournal.h"
#include "jnl_TestDatabase.h"

#include <gtest/gtest.h>

using jnl_test::TestDatabase_t;

namespace
{
struct CountingListener_t : jnl::JournalPlaybackListener_t
{
    int recorded = 0;
    int cleared = 0;
    void PlaybackTransactionRecorded() override { ++recorded; }
    void JournalCleared(jnl::Journal_t*) override { ++cleared; }
    void StopListening() override {}
};

// Counts through a reference, so the clones that push stores add to the same counter as the
// original.
class CleanupAction_t : public jnl::Action_t
{
public:
    explicit CleanupAction_t(int& cleanups) : mCleanups(cleanups) {}
    void Undo() const override {}
    void Cleanup() override { ++mCleanups; }
    jnl::Action_t* Clone() const override { return new CleanupAction_t(*this); }

private:
    int& mCleanups;
};
} // namespace

TEST(JournalTest, UndoAndRedoWalkTheTransactionsBothWays)
{
    TestDatabase_t db;
    db.Edit(1, 10);
    db.Edit(1, 20);
    db.Edit(2, 5);

    db.Undo();
    EXPECT_EQ(db.cells[2], 0);
    EXPECT_EQ(db.cells[1], 20);
    db.Undo();
    EXPECT_EQ(db.cells[1], 10);
    db.Redo();
    EXPECT_EQ(db.cells[1], 20);
    // Two edits stand again after the redo, so two undos reach the beginning and three redos are
    // needed to get everything back.
    db.Undo();
    db.Undo();
    EXPECT_EQ(db.cells[1], 0);
    EXPECT_TRUE(db.undo.empty());
    db.Redo();
    db.Redo();
    db.Redo();
    EXPECT_EQ(db.cells[1], 20);
    EXPECT_EQ(db.cells[2], 5);
    EXPECT_TRUE(db.redo.empty());
    EXPECT_EQ(db.recording_journal(), &db.undo);
}

TEST(JournalTest, PlaybackWithoutStartMarkerReversesEverything)
{
    TestDatabase_t db;
    // Changes without Begin leave no start marker to stop at, so a single playback runs until the
    // journal is empty.
    db.Set(1, 1);
    db.Set(1, 2);
    db.Set(2, 3);
    // With recording off, undoing cannot add new actions to the journal that playback is emptying.
    db.record_to(nullptr);
    db.undo.playback();
    EXPECT_TRUE(db.undo.empty());
    EXPECT_EQ(db.cells[1], 0);
    EXPECT_EQ(db.cells[2], 0);
}

TEST(JournalTest, FailingUndoLeavesTheOlderActionsAndRestoresTheJournals)
{
    TestDatabase_t db;
    db.Begin();
    db.Set(1, 1);
    // The action whose Undo throws sits in the middle: cell 3 is undone before it, cell 2 keeps
    // its 2, and cell 1 is not reached.
    db.SetFragile(2, 2);
    db.Set(3, 3);
    db.Commit();

    EXPECT_THROW(db.Undo(), std::runtime_error);
    EXPECT_EQ(db.cells[3], 0);
    EXPECT_EQ(db.cells[2], 2);
    EXPECT_EQ(db.recording_journal(), &db.undo);
    EXPECT_EQ(db.playback_journal(), nullptr);

    // The start marker and the first change are still there.
    db.record_to(nullptr);
    // The failed action was already taken off, so this playback continues with the older ones
    // instead of throwing again.
    db.undo.playback();
    EXPECT_EQ(db.cells[1], 0);
    EXPECT_TRUE(db.undo.empty());
}

TEST(JournalTest, ListenersHearCompletedTransactionsOnlyOnce)
{
    TestDatabase_t db;
    CountingListener_t listener;
    db.undo.AddPlaybackListener(&listener);
    db.Edit(1, 1);
    EXPECT_EQ(listener.recorded, 1);
    // Adds an end marker straight after another one. Searching back meets that earlier end before
    // any start, so nothing new is reported.
    db.Commit();
    EXPECT_EQ(listener.recorded, 1);
    EXPECT_FALSE(db.undo.HasCompleteTransaction());
    db.Edit(2, 2);
    EXPECT_EQ(listener.recorded, 2);

    jnl::Journal_t other;
    // The listener is attached to other only after the move, so the moved transactions are not
    // counted a second time.
    other.move(db.undo);
    EXPECT_TRUE(db.undo.empty());
    other.AddPlaybackListener(&listener);
    jnl::Journal_t copied;
    copied.AddPlaybackListener(&listener);
    copied.copy(other);
    // The copy holds two complete transactions and the stray end marker, which raises the count
    // from 2 to 4.
    EXPECT_EQ(listener.recorded, 4);

    db.undo.RemovePlaybackListener(&listener);
    db.Edit(3, 3);
    EXPECT_EQ(listener.recorded, 4);
}

TEST(JournalTest, ClearCleansUpEveryActionAndTellsTheListeners)
{
    int cleanups = 0;
    jnl::Journal_t journal;
    CountingListener_t listener;
    journal.AddPlaybackListener(&listener);
    journal.push(CleanupAction_t(cleanups));
    journal.push(CleanupAction_t(cleanups));
    journal.clear();
    EXPECT_EQ(cleanups, 2);
    EXPECT_EQ(listener.cleared, 1);
    EXPECT_TRUE(journal.empty());
}

TEST(JournalTest, CompressWithoutStartMarkerHalts)
{
    TestDatabase_t db;
    db.Set(1, 1);
    // The statement runs in a child process, which must die with the source file's name in its
    // error output.
    EXPECT_DEATH(db.undo.compress(), "jnl_Journal.cpp");
}

TEST(UndoJournalTest, RollbackReversesAnIncompleteOperationNewestFirst)
{
    TestDatabase_t db;
    {
        jnl::UndoJournal_t journal(db);
        db.Begin();
        db.Set(1, 1);
        db.Set(1, 2);
        journal.rollback();
        EXPECT_EQ(db.cells[1], 0);
        EXPECT_EQ(db.recording_journal(), &journal);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(db.recording_journal(), &db.undo);
    // The rolled-back journal is empty when it is destroyed, so not even a pair of markers reaches
    // db.undo.
    EXPECT_TRUE(db.undo.empty());
}

TEST(UndoJournalTest, RollbackAfterACompletedTransactionDoesNothing)
{
    TestDatabase_t db;
    {
        jnl::UndoJournal_t journal(db);
        db.Edit(1, 1);
        // The newest action is an end marker, so rollback returns at once and the edit is handed
        // to db.undo at the end of the block.
        journal.rollback();
        EXPECT_EQ(db.cells[1], 1);
    }
    db.Undo();
    EXPECT_EQ(db.cells[1], 0);
}

TEST(UndoJournalTest, SeveralTransactionsLandAsOne)
{
    TestDatabase_t db;
    CountingListener_t listener;
    db.undo.AddPlaybackListener(&listener);
    db.Edit(9, 9);
    {
        const jnl::UndoJournal_t journal(db);
        db.Edit(1, 1);
        db.Edit(2, 2);
        db.Edit(3, 3);
    }
    // One report is for the edit of cell 9 and one for all three edits together. Merging leaves a
    // single start marker, so only the first end marker copied completes a transaction.
    EXPECT_EQ(listener.recorded, 2);
    db.Undo();
    EXPECT_EQ(db.cells[1], 0);
    EXPECT_EQ(db.cells[2], 0);
    EXPECT_EQ(db.cells[3], 0);
    // Undone separately, cell 9 shows that the merged transaction stopped at its own start marker.
    EXPECT_EQ(db.cells[9], 9);
    db.Redo();
    EXPECT_EQ(db.cells[3], 3);
}

TEST(UndoJournalTest, NothingGoesAnywhereWhenTheDatabaseRecordedNothing)
{
    TestDatabase_t db;
    // The temporary journal finds no previous one. It still records the edit, but its destructor
    // has nowhere to copy it and the actions are deleted with it.
    db.record_to(nullptr);
    {
        const jnl::UndoJournal_t journal(db);
        db.Edit(1, 1);
    }
    EXPECT_EQ(db.recording_journal(), nullptr);
    EXPECT_TRUE(db.undo.empty());
}
