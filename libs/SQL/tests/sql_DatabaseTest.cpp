/*
 * Runs the connection wrapper against real files in scratch folders and checks what it stores,
 * reports and throws. The fixture makes an Items table through the wrapper, and its tests change
 * or query that table with Execute, ExecuteBatch or prepared queries. Stored results are often
 * read back with RawScalar, which opens its own SQLite connection, so it sees committed data and
 * does not lean on the wrapper's reading code. Transactions nest as savepoints and are ended by
 * handing back the Transaction_t that BeginTransaction returned.
 */
#include "SQL/sql_Database.h"
#include "GLO/glo_String.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_Query.h"
#include "TST/tst_ScratchFolder.h"
#include "sql_RawDb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

namespace
{
using sqltest::RawScalar;

// The member order matters: mFile and mDatabase are initialised from mFolder, and destruction in
// reverse closes the database before the folder object goes.
class SqlDatabase : public ::testing::Test
{
protected:
    tst::ScratchFolder_t mFolder;
    std::filesystem::path mFile = mFolder.Path("test.db");
    sql::Database_t mDatabase{mFolder.W("test.db")};

    void SetUp() override
    {
        mDatabase.ExecuteBatch("create table Items (Id integer primary key, Name text);");
    }

    // Counts over a second connection, so rows in an open transaction are not included. The number
    // comes back as text, such as "0".
    std::string Count() { return RawScalar(mFile, "select count(*) from Items"); }
};

// Drops the leading letter and parses the rest, so "T12" gives 12. std::stoi throws when no digits
// follow the letter.
int Number(const sql::Transaction_t& transaction)
{
    return std::stoi(transaction.Name().substr(1));
}

TEST_F(SqlDatabase, NestedSavepointsRollBackOnlyTheirOwnChanges)
{
    const sql::Transaction_t outer = mDatabase.BeginTransaction();
    mDatabase.Execute("insert into Items (Name) values ('kept')");
    const sql::Transaction_t inner = mDatabase.BeginTransaction();
    EXPECT_EQ(outer.Name().front(), 'T');
    // Nothing else begins a transaction between these two, so the numbers must be neighbours.
    EXPECT_EQ(Number(inner), Number(outer) + 1);
    mDatabase.Execute("insert into Items (Name) values ('dropped')");
    // 'kept' was inserted before the inner savepoint began, so this rollback takes back 'dropped'
    // alone.
    mDatabase.RollbackTransaction(inner);
    // The inner savepoint is gone; the outer one still holds its change uncommitted.
    EXPECT_THROW(mDatabase.CommitTransaction(inner), sql::SqlException_t);
    // The raw connection reads the last committed state, in which Items exists but is still empty.
    EXPECT_EQ(Count(), "0");
    mDatabase.CommitTransaction(outer);
    EXPECT_EQ(RawScalar(mFile, "select group_concat(Name) from Items"), "kept");
}

// Each thread works on its own file, so the two never wait for each other's locks and the names
// are the one thing that could collide.
TEST(SqlTransaction, NamesAreUniqueAcrossThreadsAndConnections)
{
    tst::ScratchFolder_t folder;
    std::vector<std::string> names[2];
    auto work = [&folder, &names](int which)
    {
        sql::Database_t database(folder.W("db" + std::to_string(which)));
        database.ExecuteBatch("create table Items (Value int)");
        for (int i = 0; i < 50; ++i)
        {
            const sql::Transaction_t outer = database.BeginTransaction();
            const sql::Transaction_t inner = database.BeginTransaction();
            // The insert comes after the inner begin, so it belongs to the inner savepoint and
            // shares its fate.
            database.Execute("insert into Items values (1)");
            // Even rounds lose their row and odd rounds keep it: 50 rounds leave the 25 rows
            // checked below.
            if (i % 2 == 0)
                database.RollbackTransaction(inner);
            else
                database.CommitTransaction(inner);
            database.CommitTransaction(outer);
            // A thread appends to its own vector only, so no lock is needed. The main thread reads
            // both after the joins.
            names[which].push_back(outer.Name());
            names[which].push_back(inner.Name());
        }
        EXPECT_EQ(
            RawScalar(folder.Path("db" + std::to_string(which)), "select count(*) from Items"),
            "25");
    };
    std::thread first(work, 0);
    std::thread second(work, 1);
    first.join();
    second.join();
    // The set drops duplicates, so 2 threads x 50 rounds x 2 names give 200 only if no name was
    // handed out twice.
    std::set<std::string> all(names[0].begin(), names[0].end());
    all.insert(names[1].begin(), names[1].end());
    EXPECT_EQ(all.size(), 200u);
}

TEST_F(SqlDatabase, BatchEndingInASelectSucceeds)
{
    // The closing select yields a row instead of finishing on its first step. The batch must
    // accept that, and the insert before it must be kept.
    mDatabase.ExecuteBatch("insert into Items (Name) values ('a'); select * from Items;");
    EXPECT_EQ(Count(), "1");
}

TEST_F(SqlDatabase, OnlyTablesOfTheMainDatabaseArePresent)
{
    // The temp table lives in SQLite's separate temp schema. The view and the index are in the
    // main one but are not tables, so a lookup by name alone would wrongly find them.
    mDatabase.ExecuteBatch("create temp table Scratch (x);"
                           "create view ItemNames as select Name from Items;"
                           "create index ItemsByName on Items (Name);");
    EXPECT_TRUE(mDatabase.IsTablePresent("Items"));
    // The quote in the last name would break a lookup that pasted it unescaped into SQL; the
    // answer has to be a plain false.
    for (const char* name : {"Scratch", "ItemNames", "ItemsByName", "Missing", "items'"})
        EXPECT_FALSE(mDatabase.IsTablePresent(name)) << name;
}

TEST_F(SqlDatabase, ExecuteCountsChangedRowsAndGivesTheNewRowId)
{
    // An update that matches no row is a success with count 0, not an error.
    EXPECT_EQ(mDatabase.Execute("update Items set Name = 'x' where Id = 99"), 0);
    long long rowId = 0;
    // The explicit Id sets the next one: SQLite gives an integer primary key the largest value
    // plus one, so 41 leads to 42.
    mDatabase.Execute("insert into Items (Id, Name) values (41, 'a')");
    EXPECT_EQ(mDatabase.Execute("insert into Items (Name) values ('b')", rowId), 1);
    EXPECT_EQ(rowId, 42);
}

TEST_F(SqlDatabase, WideTextRoundTripsWithCharactersBeyondTheBasicPlane)
{
    // One character takes two bytes in UTF-8 and the other four. The second would also need a
    // surrogate pair where wchar_t has 16 bits.
    const std::wstring name = L"Caf\u00e9 \U0001F600";
    glo::AutoPtr<sql::Query_t> insert =
        mDatabase.MakeQuery("insert into Items (Name) values (@Name)");
    insert->SetParameter("@Name", name);
    insert->Execute();
    // Checking the raw bytes proves that UTF-8 is stored; a round trip alone would also pass if
    // both conversions were wrong in the same way.
    EXPECT_EQ(RawScalar(mFile, "select Name from Items"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    glo::AutoPtr<sql::Query_t> select = mDatabase.MakeQuery("select Name from Items");
    // GotoNextRow runs a query that has not been executed yet, so no Execute call is needed first.
    ASSERT_TRUE(select->GotoNextRow());
    EXPECT_EQ(select->GetString(0), name);
    EXPECT_EQ(select->GetNarrowString(0), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST_F(SqlDatabase, LogMessageWritesWideAndNarrowTextIntoTheLogTable)
{
    // The wrapper does not create LogMessages itself, so logging throws until the table exists.
    EXPECT_THROW(mDatabase.LogMessage(L"no table"), sql::SqlException_t);
    mDatabase.ExecuteBatch("create table LogMessages (Message text)");
    mDatabase.LogMessage(L"wide \U0001F600");
    mDatabase.LogMessage(std::string("narrow"));
    EXPECT_EQ(RawScalar(mFile, "select group_concat(Message, ',') from LogMessages"),
              "wide \xF0\x9F\x98\x80,narrow");
}

TEST(SqlDatabaseOpen, AnUnopenablePathFailsEachUseUntilItCanBeOpened)
{
    tst::ScratchFolder_t folder;
    // Construction neither throws nor creates the folder. The file is opened on use, and a failed
    // open is tried again on the next use.
    sql::Database_t database(folder.W("missing/test.db"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
    try
    {
        database.ExecuteBatch("create table t (x)");
        FAIL() << "opened";
    }
    catch (const sql::SqlOpenException_t& error)
    {
        const std::string text = glo::Utf8(error.Reason());
        // rfind with position 0 can match only at the start, so this is a prefix test that gives 0
        // on success. Code 14 is SQLITE_CANTOPEN.
        EXPECT_EQ(text.rfind("\nDATABASE:" + folder.Path("missing/test.db").string() +
                                 "\nMESSAGE:Cannot open database\nRETURN CODE=14\n",
                             0),
                  0u)
            << text;
        EXPECT_EQ(text.find("SQL:"), std::string::npos);
    }
    EXPECT_THROW(database.MakeQuery("select 1"), sql::SqlOpenException_t);
    EXPECT_THROW(database.BeginTransaction(), sql::SqlOpenException_t);
    // With the folder in place the same object opens its file and works; it need not be built
    // again.
    std::filesystem::create_directory(folder.Path("missing"));
    database.ExecuteBatch("create table t (x)");
    EXPECT_TRUE(database.IsTablePresent("t"));
}

TEST_F(SqlDatabase, DiagnosticTextShowsWhatFailed)
{
    const std::string database = "\nDATABASE:" + mFile.string() + "\n";
    // Here run must throw, and expected is the entire reason text, so the order of its lines
    // counts too.
    struct Case_t
    {
        const char* name;
        std::function<void()> run;
        std::string expected;
    };
    // The cases fail in a batch's second statement, while binding, and while preparing. The
    // binding error is found by the wrapper, so it has no RETURN CODE line and SQLite itself
    // reports code 0.
    const Case_t cases[] = {
        {"batch: whole text, no parameters",
         [this] { mDatabase.ExecuteBatch("insert into Items (Name) values ('a'); bogus;"); },
         database + "MESSAGE:near \"bogus\": syntax error\nRETURN CODE=1\n"
                    "SQLITE MESSAGE=near \"bogus\": syntax error\nSQLITE ERROR CODE=1\n"
                    "SQL:insert into Items (Name) values ('a'); bogus;\n"},
        {"wrapper failure: no return code, parameter log",
         [this]
         {
             glo::AutoPtr<sql::Query_t> query =
                 mDatabase.MakeQuery("select Name from Items where Id = @Id and Name = @Name");
             query->SetParameter("@Id", 5);
             // The log prints this with six significant digits, as 2.71828. Binding @Name again
             // adds a line to the log rather than replacing this one.
             query->SetParameter("@Name", 2.718281828);
             query->SetParameter("@Name");
             // The name lacks its @, so this call throws, yet the attempt is already logged as
             // Id=1.
             query->SetParameter("Id", true);
         },
         database + "MESSAGE:Parameter 'Id' is invalid\n"
                    "SQLITE MESSAGE=not an error\nSQLITE ERROR CODE=0\n"
                    "SQL:select Name from Items where Id = @Id and Name = @Name\n"
                    "PARAMETERS:\n@Id=5\n@Name=2.71828\n@Name=NULL\nId=1\n"},
        {"query without bindings: no parameters",
         [this] { mDatabase.MakeQuery("select Nothing from Items"); },
         database + "MESSAGE:Cannot Prepare\nRETURN CODE=1\n"
                    "SQLITE MESSAGE=no such column: Nothing\nSQLITE ERROR CODE=1\n"
                    "SQL:select Nothing from Items\n"},
    };
    for (const Case_t& c : cases)
    {
        try
        {
            c.run();
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": nothing thrown";
        }
        catch (const sql::SqlException_t& error)
        {
            // The reason holds the path exactly; what() has it in the exceptions' code page.
            EXPECT_EQ(glo::Utf8(error.Reason()), c.expected) << c.name;
        }
    }
    // Still usable after every failure.
    EXPECT_EQ(mDatabase.Execute("insert into Items (Name) values ('after')"), 1);
}

// The inner scopes close each connection before the next one opens the file, so every connection
// has to unlock it by itself.
TEST(SqlDatabaseKey, AKeyedFileIsUnreadableWithoutTheKey)
{
    tst::ScratchFolder_t folder;
    {
        sql::Database_t keyed(folder.W("secret.db"));
        keyed.SetEncryptionKeyPragma("pass'phrase");
        keyed.ExecuteBatch("create table t (x); insert into t values (7);");
    }
    {
        sql::Database_t plain(folder.W("secret.db"));
        // Opening without the key is not refused at construction; the first read throws, rather
        // than answering false.
        EXPECT_THROW(plain.IsTablePresent("t"), sql::SqlException_t);
    }
    sql::Database_t keyed(folder.W("secret.db"));
    keyed.SetEncryptionKeyPragma("pass'phrase");
    EXPECT_TRUE(keyed.IsTablePresent("t"));
}

// The switch outlives the guard object, so the test needs it to be off at the start and checks
// that leaving the scope turns it off again.
TEST(SqlCrashDmp, ScopedSetterRestoresTheSwitch)
{
    EXPECT_FALSE(sql::GetIncludeSqlExceptionCrashDmp());
    {
        sql::SmartSqlExceptionCrashDmpSet_t on(true);
        EXPECT_TRUE(sql::GetIncludeSqlExceptionCrashDmp());
    }
    EXPECT_FALSE(sql::GetIncludeSqlExceptionCrashDmp());
}
} // namespace
