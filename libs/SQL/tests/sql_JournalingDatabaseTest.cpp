/*
 * Checks undo and redo on a database where chosen tables are journaled. The fixture creates its
 * tables over a raw connection, wraps a Database_t in a JournalingDatabase_t and journals Items,
 * leaving Plain as the unjournaled contrast. Changes are grouped into pages: a single statement
 * makes one, a whole transaction makes one, and Undo and Redo move page by page. Results are read
 * over a separate raw connection. The tests outside the fixture cover splitting statements into
 * batches, installing, and awkward names.
 */
#include "SQL/sql_JournalingDatabase.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_JournalingSql.h"
#include "TST/tst_ScratchFolder.h"
#include "sql_RawDb.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using sqltest::RawExec;
using sqltest::RawScalar;

// The starting rows are inserted before journaling is installed, so they belong to no page and
// cannot be undone.
class SqlJournaling : public ::testing::Test
{
protected:
    tst::ScratchFolder_t mFolder;
    std::filesystem::path mFile = mFolder.Path("test.db");
    // A pointer, because the journaling database is built in SetUp after the raw connection has
    // made the file and its tables.
    glo::AutoPtr<sql::JournalingDatabase_t> mDatabase;

    void SetUp() override
    {
        RawExec(mFile, "create table Items (Id integer primary key, Name text, Size real);"
                       "create table Plain (Value int);"
                       "insert into Items values (1, 'one', 1.5), (2, 'two', NULL);");
        mDatabase.reset(new sql::JournalingDatabase_t(
            glo::AutoPtr<sql::Database_t>(new sql::Database_t(mFolder.W("test.db")))));
        mDatabase->AddJournaling({"Items"}, "Test", false);
        // A failed ASSERT in SetUp makes googletest skip the test body, so no test runs without
        // journaling.
        ASSERT_TRUE(mDatabase->IsJournalingActive());
    }

    // Gives the rows as Id:Name:Size in Id order, with '-' for NULL, so the second starting row
    // reads "2:two:-". Without coalesce a single NULL would turn the joined text into NULL, and
    // group_concat would leave out the row.
    std::string Rows()
    {
        return RawScalar(mFile, "select group_concat(Id || ':' || coalesce(Name, '-') || ':' || "
                                "coalesce(Size, '-'), ' ') from (select * from Items order by Id)");
    }
};

TEST_F(SqlJournaling, InsertIsUndoneAndRedoneWithItsRowId)
{
    long long rowId = 0;
    mDatabase->Execute("insert into Items (Name) values ('new')", rowId);
    // Ids 1 and 2 are taken, so the new row gets 3. Redo has to bring it back under the same Id.
    EXPECT_EQ(rowId, 3);
    EXPECT_TRUE(mDatabase->CanUndo());
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    EXPECT_TRUE(mDatabase->CanRedo());
    mDatabase->Redo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:- 3:new:-");
    EXPECT_FALSE(mDatabase->CanRedo());
    // A page that was redone must be open to undo again.
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
}

TEST_F(SqlJournaling, UpdateRestoresEveryOldValueAndRedoReappliesTheNewOnes)
{
    // The stored text is it's, so the quote has to survive the journal when the change is redone.
    // Together the two updates replace NULL by values and values by NULL.
    mDatabase->Execute("update Items set Name = 'it''s', Size = 2.25 where Id = 2");
    mDatabase->Execute("update Items set Name = NULL, Size = NULL where Id = 1");
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:it's:2.25");
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    EXPECT_FALSE(mDatabase->CanUndo());
    // Redo follows the order in which the changes were made, so the row with Id 2 changes first.
    mDatabase->Redo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:it's:2.25");
    mDatabase->Redo();
    EXPECT_EQ(Rows(), "1:-:- 2:it's:2.25");
}

TEST_F(SqlJournaling, ATransactionIsOnePageUndoneNewestFirst)
{
    // The four row changes up to the commit share one page. Undo must run backwards: putting the
    // old row 1 back before 'again' is removed would break the primary key.
    const sql::Transaction_t transaction = mDatabase->BeginTransaction();
    mDatabase->Execute("delete from Items where Id = 1");
    mDatabase->Execute("insert into Items (Id, Name) values (1, 'again')");
    mDatabase->ExecuteBatch(
        "update Items set Size = 9 where Id = 1; delete from Items where Id = 2;");
    mDatabase->CommitTransaction(transaction);
    // Size is a real column, so the 9 reads back as 9.0.
    EXPECT_EQ(Rows(), "1:again:9.0");
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    EXPECT_FALSE(mDatabase->CanUndo());
}

TEST_F(SqlJournaling, OnlyAJournaledChangeAfterUndoClearsRedo)
{
    mDatabase->Execute("delete from Items where Id = 2");
    mDatabase->Undo();
    // Reading, or writing to a table without journaling, leaves the pending redo alone, through
    // Execute and ExecuteBatch alike.
    mDatabase->Execute("select * from Items");
    mDatabase->Execute("insert into Plain values (1)");
    mDatabase->ExecuteBatch("insert into Plain values (2)");
    EXPECT_TRUE(mDatabase->CanRedo());
    // No row has this Id, so nothing is journaled and redo stays possible.
    mDatabase->Execute("update Items set Name = 'x' where Id = 99");
    EXPECT_TRUE(mDatabase->CanRedo());
    // This changes a journaled row. The undone delete no longer fits the new state, so its redo is
    // dropped.
    mDatabase->Execute("update Items set Name = 'x' where Id = 1");
    EXPECT_FALSE(mDatabase->CanRedo());
}

TEST_F(SqlJournaling, APageWhoseChangesWereRolledBackIsSkipped)
{
    mDatabase->Execute("insert into Items (Name) values ('kept')");
    const sql::Transaction_t transaction = mDatabase->BeginTransaction();
    mDatabase->Execute("delete from Items");
    // The transaction's page is left with no changes. CanUndo and Undo must look past it, so that
    // one Undo reaches 'kept' instead of doing nothing.
    mDatabase->RollbackTransaction(transaction);
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:- 3:kept:-");
    EXPECT_TRUE(mDatabase->CanUndo());
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    EXPECT_FALSE(mDatabase->CanUndo());
}

TEST_F(SqlJournaling, ResetForgetsEveryPage)
{
    mDatabase->Execute("delete from Items where Id = 1");
    // Leaves a redo pending, so the reset has something to forget.
    mDatabase->Undo();
    mDatabase->ResetJournaling();
    EXPECT_FALSE(mDatabase->CanUndo());
    EXPECT_FALSE(mDatabase->CanRedo());
    // Page numbering starts over with the reset: the next page is 2, although pages were used
    // before it.
    EXPECT_EQ(mDatabase->SetNewPage(), 2);
}

TEST(SqlJournalingBatches, StatementsRunInBatchesOfFifty)
{
    std::vector<std::string> statements(120, "delete from t where x = 1");
    // The empty entry is skipped and does not count towards the fifty. The 121 entries hold 120
    // statements, split as 50, 50 and 20.
    statements.insert(statements.begin() + 10, "");
    const std::vector<std::string> batches = sql::JournalingBatches(statements);
    ASSERT_EQ(batches.size(), 3u);
    // Each statement is written with a semicolon and a line break, so a batch's size is its number
    // of statements times this length.
    const std::string line = "delete from t where x = 1;\n";
    EXPECT_EQ(batches[0].size(), 50 * line.size());
    EXPECT_EQ(batches[1].size(), 50 * line.size());
    EXPECT_EQ(batches[2].size(), 20 * line.size());
    EXPECT_EQ(batches[2].substr(0, line.size()), line);
    // Empty statements alone give no batch at all, not one empty batch.
    EXPECT_TRUE(sql::JournalingBatches({"", ""}).empty());
}

TEST_F(SqlJournaling, AReplayOfManyRowsIsUndoneAtOnce)
{
    std::string values;
    // Builds 120 tuples with Ids 10 to 129, with a comma before each but the first. With the two
    // starting rows that makes 122.
    for (int i = 10; i < 130; ++i)
        values += (values.empty() ? "" : ",") + std::string("(") + std::to_string(i) + ", 'n')";
    mDatabase->Execute("insert into Items (Id, Name) values " + values);
    EXPECT_EQ(RawScalar(mFile, "select count(*) from Items"), "122");
    // The 120 changes exceed the batch size of fifty, yet one Undo has to take back the whole
    // page.
    mDatabase->Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    mDatabase->Redo();
    EXPECT_EQ(RawScalar(mFile, "select count(*) from Items"), "122");
}

TEST(SqlJournalingInstall, EmptyListInstallsNothingAndAMissingTableFails)
{
    tst::ScratchFolder_t folder;
    sql::JournalingDatabase_t database(
        glo::AutoPtr<sql::Database_t>(new sql::Database_t(folder.W("test.db"))));
    // An empty list is no error: journaling stays off and its "Test" table is not created in the
    // file.
    database.AddJournaling({}, "Test", false);
    EXPECT_FALSE(database.IsJournalingActive());
    EXPECT_FALSE(database.IsTablePresent("Test_UndoCacheSql"));
    // Without journaling the database still works, without undo.
    database.ExecuteBatch("create table t (x)");
    EXPECT_EQ(database.Execute("insert into t values (1)"), 1);
    EXPECT_FALSE(database.CanUndo());
    // With nothing to undo the call does nothing and does not throw; the row must still be there.
    database.Undo();
    EXPECT_EQ(RawScalar(folder.Path("test.db"), "select count(*) from t"), "1");
    try
    {
        // A table that does not exist is reported by an exception instead of being passed over.
        database.AddJournaling({"Missing"}, "Test", false);
        FAIL() << "installed";
    }
    catch (const sql::SqlException_t& error)
    {
        EXPECT_NE(std::string(error.what()).find("MESSAGE:Cannot Prepare\n"), std::string::npos);
    }
}

TEST_F(SqlJournaling, TriggerTextKeptInTheFileIsNeverRun)
{
    const std::string cached = RawScalar(mFile, "select Sql from Test_UndoCacheSql");
    EXPECT_NE(cached.find("Items_jdt"), std::string::npos);
    // Replaces the stored text with statements that would empty Plain and insert 666, so running
    // it would show in Plain at once.
    RawExec(
        mFile,
        "update Test_UndoCacheSql set Sql = 'delete from Plain; insert into Plain values (666);'");
    RawExec(mFile, "insert into Plain values (1)");
    sql::JournalingDatabase_t reopened(
        glo::AutoPtr<sql::Database_t>(new sql::Database_t(mFolder.W("test.db"))));
    // Installs again on the same file without a rebuild. Plain must still hold just the 1 inserted
    // above.
    reopened.AddJournaling({"Items"}, "Test", false);
    EXPECT_EQ(RawScalar(mFile, "select group_concat(Value) from Plain"), "1");
    // Undo has to work on the reopened database, which shows that proper journaling is in place
    // despite the replaced text.
    reopened.Execute("delete from Items where Id = 1");
    reopened.Undo();
    EXPECT_EQ(Rows(), "1:one:1.5 2:two:-");
    // A rebuild writes the current text back.
    reopened.AddJournaling({"Items"}, "Test", true);
    EXPECT_EQ(RawScalar(mFile, "select Sql from Test_UndoCacheSql"), cached);
}

TEST(SqlJournalingNames, NamesFromTheFileAreQuotedAndMainTablesLeftAlone)
{
    tst::ScratchFolder_t folder;
    // The name holds a space and both kinds of quote. One column name below would end a quoted
    // string and drop Safe if it were pasted into SQL unescaped.
    const std::string table = "we'ird \"t\"";
    RawExec(folder.Path("test.db"),
            "create table " + sql::QuoteIdentifier(table) +
                " (\"it's\" text, \"a\"\"b\" int, \"x'); drop table Safe; --\" int);"
                "create table Safe (v); create table JournalControl (Mine);"
                "insert into " +
                sql::QuoteIdentifier(table) + " values ('o''ld', 1, 2);");
    sql::JournalingDatabase_t database(
        glo::AutoPtr<sql::Database_t>(new sql::Database_t(folder.W("test.db"))));
    database.AddJournaling({table}, "Test", false);
    ASSERT_TRUE(database.IsJournalingActive());
    const std::string target = sql::QuoteIdentifier(table);
    database.Execute("update " + target + " set \"it's\" = 'new', \"a\"\"b\" = 5");
    database.Execute("delete from " + target);
    // The first Undo brings the deleted row back with new and 5, the second restores o'ld and 1.
    // The single Redo further down repeats the update but not the delete.
    database.Undo();
    database.Undo();
    const std::filesystem::path file = folder.Path("test.db");
    EXPECT_EQ(RawScalar(file, "select \"it's\" || '/' || \"a\"\"b\" from " + target), "o'ld/1");
    EXPECT_TRUE(database.IsTablePresent("Safe"));
    // This table was in the file before journaling was installed and must survive it.
    EXPECT_TRUE(database.IsTablePresent("JournalControl"));
    database.Redo();
    EXPECT_EQ(RawScalar(file, "select \"it's\" || '/' || \"a\"\"b\" from " + target), "new/5");
}
} // namespace
