/*
 * Checks that one superjournal steps undo and redo across two databases in the order of their
 * edits. The fixture registers both databases, each edit records a transaction in its own
 * database, and the tests then drive the superjournal and look at the cells and journals. They
 * also cover re-adding, removing, clearing and shutting down.
 */
#include "JNL/jnl_Superjournal.h"
#include "jnl_TestDatabase.h"

#include <gtest/gtest.h>

using jnl_test::TestDatabase_t;

namespace
{
struct SuperjournalTest : ::testing::Test
{
    // Declared before the databases, so it is destroyed after them.
    jnl::Superjournal_t superjournal;
    TestDatabase_t a;
    TestDatabase_t b;

    SuperjournalTest()
    {
        superjournal.AddDb(&a);
        superjournal.AddDb(&b);
    }
    // Unregisters both databases while they still exist, since this body runs before the members
    // are destroyed.
    ~SuperjournalTest() override
    {
        superjournal.RemoveDb(&a);
        superjournal.RemoveDb(&b);
    }
};
} // namespace

TEST_F(SuperjournalTest, UndoAndRedoFollowTheDatabasesInOrder)
{
    a.Edit(1, 1);
    b.Edit(1, 2);
    a.Edit(1, 3);

    // Cell 1 of a went 0, 1, 3 with b's edit in between, so the undos must hit a, b, a.
    superjournal.Undo();
    EXPECT_EQ(a.cells[1], 1);
    EXPECT_EQ(b.cells[1], 2);
    superjournal.Undo();
    EXPECT_EQ(b.cells[1], 0);
    superjournal.Undo();
    EXPECT_EQ(a.cells[1], 0);
    EXPECT_TRUE(superjournal.IsUndoEmpty());

    superjournal.Redo();
    EXPECT_EQ(a.cells[1], 1);
    EXPECT_EQ(b.cells[1], 0);
    superjournal.Redo();
    EXPECT_EQ(b.cells[1], 2);
    // The second edit of a is still waiting to be redone.
    EXPECT_FALSE(superjournal.IsRedoEmpty());
    superjournal.Undo();
    EXPECT_EQ(b.cells[1], 0);
    EXPECT_EQ(a.cells[1], 1);
}

TEST_F(SuperjournalTest, AddingARegisteredDatabaseAgainKeepsItsJournals)
{
    a.Edit(1, 1);
    superjournal.AddDb(&a);
    EXPECT_FALSE(a.undo.empty());
    superjournal.Undo();
    EXPECT_EQ(a.cells[1], 0);
}

TEST_F(SuperjournalTest, ClearingOneDatabaseDropsAllItsEntries)
{
    a.Edit(1, 1);
    b.Edit(1, 1);
    a.Edit(2, 2);
    // This empties a's own journal directly, yet the superjournal must then skip both edits of a,
    // which lie on either side of b's.
    a.ClearUndoJournal();
    superjournal.Undo();
    EXPECT_EQ(b.cells[1], 0);
    EXPECT_TRUE(superjournal.IsUndoEmpty());
}

TEST_F(SuperjournalTest, RemovedDatabaseIsNoLongerReported)
{
    a.Edit(1, 1);
    // The fixture's destructor removes a once more, so a repeated removal has to be harmless.
    superjournal.RemoveDb(&a);
    EXPECT_TRUE(superjournal.IsUndoEmpty());
    a.Edit(1, 2);
    EXPECT_TRUE(superjournal.IsUndoEmpty());
}

TEST_F(SuperjournalTest, ClearingEverythingEmptiesTheDatabasesJournals)
{
    a.Edit(1, 1);
    b.Edit(1, 1);
    // Leaves a's edit to undo and b's to redo, so both clears have something to drop.
    superjournal.Undo();
    superjournal.ClearUndoJournal();
    superjournal.ClearRedoJournal();
    EXPECT_TRUE(a.undo.empty());
    EXPECT_TRUE(b.redo.empty());
    EXPECT_TRUE(superjournal.IsUndoEmpty());
    EXPECT_TRUE(superjournal.IsRedoEmpty());
}

TEST_F(SuperjournalTest, AfterShutDownNothingChanges)
{
    superjournal.ShutDown();
    EXPECT_TRUE(superjournal.IsShuttingDown());
    a.Edit(1, 1);
    superjournal.RecordAction(&b);
    EXPECT_TRUE(superjournal.IsUndoEmpty());
    superjournal.Undo();
    superjournal.Redo();
    EXPECT_EQ(a.cells[1], 1);
}

TEST(SuperjournalInstanceTest, IsOnePerProcess)
{
    EXPECT_EQ(&jnl::Superjournal(), &jnl::Superjournal());
}

TEST_F(SuperjournalTest, EntryOfAnUnregisteredDatabaseIsDropped)
{
    TestDatabase_t stranger;
    stranger.Edit(1, 1);
    // Makes an entry by hand for a database that was not added; undoing it must leave the cell at
    // 1.
    superjournal.RecordAction(&stranger);
    superjournal.Undo();
    EXPECT_TRUE(superjournal.IsUndoEmpty());
    EXPECT_TRUE(superjournal.IsRedoEmpty());
    EXPECT_EQ(stranger.cells[1], 1);
}
