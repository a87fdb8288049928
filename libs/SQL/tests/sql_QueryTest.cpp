/*
 * Checks a prepared query from binding through stepping to reading columns, and the exact messages
 * for misuse. The fixture fills Items with three rows, and Select returns a query that has already
 * been executed. The messages show the state as a number: 0 before a run, 2 on a row, 3 past the
 * last row and 4 once closed. Getters need a current row, while Execute and SetParameter can be
 * used again after a run until the query is closed.
 */
#include "SQL/sql_Query.h"
#include "SQL/sql_Database.h"
#include "SQL/sql_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// The rows get Ids 1 to 3 and leave Flag NULL. Flag has no declared type, so SQLite keeps whatever
// kind of value is stored in it.
class SqlQuery : public ::testing::Test
{
protected:
    tst::ScratchFolder_t mFolder;
    sql::Database_t mDatabase{mFolder.W("test.db")};

    void SetUp() override
    {
        mDatabase.ExecuteBatch("create table Items (Id integer primary key, Name text, Flag);"
                               "insert into Items (Name) values ('one'), ('two'), ('three');");
    }

    // Execute already steps to the first row, so callers can read columns at once. Their first
    // GotoNextRow stays on that row.
    glo::AutoPtr<sql::Query_t> Select(const std::string& sql)
    {
        glo::AutoPtr<sql::Query_t> query = mDatabase.MakeQuery(sql);
        query->Execute();
        return query;
    }
};

// The exception's message line.
std::string Message(const std::function<void()>& run)
{
    try
    {
        run();
    }
    catch (const sql::SqlException_t& error)
    {
        const std::string text = error.what();
        // Skips the eight characters of "MESSAGE:". The later "SQLITE MESSAGE" line has an equals
        // sign instead of the colon, so it cannot match.
        const auto start = text.find("MESSAGE:") + 8;
        // Cuts before the SQLite lines, so a return code stays in the result, as in "Cannot
        // step\nRETURN CODE=19".
        return text.substr(start, text.find("\nSQLITE MESSAGE") - start);
    }
    return "<nothing thrown>";
}

TEST_F(SqlQuery, ParametersAreNamedWithTheirAt)
{
    glo::AutoPtr<sql::Query_t> query = mDatabase.MakeQuery("select Name from Items where Id = @Id");
    // The refused name does not spoil the query: the correct binding after it works.
    EXPECT_EQ(Message([&] { query->SetParameter("Id", 2); }), "Parameter 'Id' is invalid");
    query->SetParameter("@Id", 2);
    ASSERT_TRUE(query->GotoNextRow());
    EXPECT_EQ(query->GetNarrowString("Name"), "two");
}

TEST_F(SqlQuery, ExecuteMakesTheFirstRowReadableBeforeGotoNextRow)
{
    glo::AutoPtr<sql::Query_t> query = Select("select Id from Items order by Id");
    EXPECT_EQ(query->GetInt(0), 1);
    // Confirms the row that Execute reached instead of moving on, so a while loop over GotoNextRow
    // does not lose the first row.
    EXPECT_TRUE(query->GotoNextRow());
    EXPECT_EQ(query->GetInt(0), 1);
    EXPECT_TRUE(query->GotoNextRow());
    EXPECT_EQ(query->GetInt(0), 2);
    EXPECT_TRUE(query->GotoNextRow());
    EXPECT_FALSE(query->GotoNextRow());
    // Calling again past the end still gives false; the query does not start over.
    EXPECT_FALSE(query->GotoNextRow());
    EXPECT_EQ(Message([&] { query->GetInt(0); }),
              "GetRequest invalid  QueryState=3 ColumnIndex=0 NumberOfColumns=1");
}

TEST_F(SqlQuery, EmptySelectIsDoneAndReturnsTheLastChangeCount)
{
    // Changes the rows with Ids 1 and 2. A select changes nothing, so its Execute returns this
    // older count of 2, which says nothing about the select itself.
    mDatabase.Execute("update Items set Flag = 1 where Id < 3");
    glo::AutoPtr<sql::Query_t> query = mDatabase.MakeQuery("select * from Items where Id > 10");
    EXPECT_EQ(query->Execute(), 2);
    EXPECT_FALSE(query->GotoNextRow());
}

TEST_F(SqlQuery, NullColumnsByGetterForm)
{
    glo::AutoPtr<sql::Query_t> query = Select("select Flag from Items");
    EXPECT_TRUE(query->IsNull(0));
    EXPECT_TRUE(query->IsNull("Flag"));
    // Without a default a NULL throws. The message names the column by its index, even when the
    // caller asked for "Flag".
    EXPECT_EQ(Message([&] { query->GetInt(0); }), "The value in column '0' is null\n");
    EXPECT_EQ(Message([&] { query->GetString("Flag"); }), "The value in column '0' is null\n");
    // The forms with a default return it for NULL, and the optional forms below report an unknown
    // value instead of throwing.
    EXPECT_EQ(query->GetInt(0, 7), 7);
    EXPECT_EQ(query->GetString("Flag", L"none"), L"none");
    EXPECT_TRUE(query->GetBool(0, true));
    EXPECT_EQ(query->GetLong(0, -5LL), -5);
    EXPECT_EQ(query->GetDateTime(0, glo::Time_t(100L)).Get(), 100);
    EXPECT_FALSE(query->GetOptionalInt(0).IsKnown());
    EXPECT_FALSE(query->GetOptionalBool(0).IsKnown());
    EXPECT_FALSE(query->GetOptionalString("Flag").IsKnown());
    EXPECT_FALSE(query->GetOptionalNarrowString(0).IsKnown());
    EXPECT_FALSE(query->GetOptionalDouble(0).IsKnown());
    EXPECT_FALSE(query->GetOptionalDateTime(0).IsKnown());
}

TEST_F(SqlQuery, BooleanWords)
{
    // Words match whatever their case, and the integers 1 and 0 are accepted beside them.
    const std::pair<const char*, bool> words[] = {
        {"'yes'", true},    {"'Yes'", true}, {"'y'", true},   {"'TRUE'", true},
        {"'t'", true},      {"1", true},     {"'no'", false}, {"'n'", false},
        {"'False'", false}, {"'F'", false},  {"0", false},
    };
    for (const auto& [word, value] : words)
    {
        glo::AutoPtr<sql::Query_t> query = Select(std::string("select ") + word);
        EXPECT_EQ(query->GetBool(0), value) << word;
        EXPECT_EQ(query->GetOptionalBool(0).Value(), value) << word;
    }
    // A default stands in for NULL only, so bad values still throw. 'yess' shows that the whole
    // word must match, and '' that empty text is not NULL.
    for (const char* word : {"2", "'yess'", "''"})
    {
        glo::AutoPtr<sql::Query_t> query = Select(std::string("select ") + word);
        EXPECT_EQ(Message([&] { query->GetBool(0, true); }),
                  "Invalid value in a boolean column  ColumnIndex=0")
            << word;
    }
}

TEST_F(SqlQuery, ColumnsAreMappedByNameInByteOrder)
{
    // Two columns are called a, at 1 and 2. The name is listed once and leads to the later one,
    // hence index 2 and the value x.
    glo::AutoPtr<sql::Query_t> query = Select("select 'B' as b, 'A' as a, 'x' as a");
    EXPECT_EQ(*query->ColumnNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(query->ColumnList(), "a,b");
    EXPECT_EQ(query->GetColumnIndex("a"), 2);
    EXPECT_EQ(query->GetNarrowString("a"), "x");
    // Unlike column names in SQL, the lookup tells upper case from lower case.
    EXPECT_EQ(Message([&] { query->GetColumnIndex("A"); }), "Column 'A' is invalid");

    glo::AutoPtr<sql::Query_t> ordered = Select("select 1 as b, 2 as a");
    // The names are sorted, but the index is still the place in the select list: a comes first by
    // name and sits at 1.
    EXPECT_EQ(ordered->GetColumnIndex("a"), 1);
    EXPECT_EQ(mDatabase.MakeQuery("delete from Items")->ColumnList(), "");
}

TEST_F(SqlQuery, OnlyTheFirstOfTwoStatementsIsPrepared)
{
    // SQLite prepares one statement at a time and the rest of the text is ignored without an
    // error, so two of the three rows remain. ExecuteBatch is the call for several statements.
    mDatabase.Execute("delete from Items where Id = 1; delete from Items");
    glo::AutoPtr<sql::Query_t> count = Select("select count(*) from Items");
    EXPECT_EQ(count->GetInt(0), 2);
}

TEST_F(SqlQuery, ReRunningNeedsEveryParameterBoundAgain)
{
    glo::AutoPtr<sql::Query_t> insert =
        mDatabase.MakeQuery("insert into Items (Name, Flag) values (@Name, @Flag)");
    insert->SetParameter("@Name", "four");
    insert->SetParameter("@Flag", true);
    long long rowId = 0;
    EXPECT_EQ(insert->Execute(rowId), 1);
    EXPECT_EQ(rowId, 4);
    // The first binding after the run clears the earlier ones.
    insert->SetParameter("@Name", "five");
    // Only @Name was bound since the last run, so Flag is stored as NULL and the row reads
    // "five:-".
    insert->Execute();
    // Nothing was bound since the last run, so both values are NULL and the row reads "-:-".
    insert->Execute();
    glo::AutoPtr<sql::Query_t> rows =
        Select("select coalesce(Name, '-') || ':' || coalesce(Flag, '-') from Items where Id > 3");
    std::string seen;
    while (rows->GotoNextRow())
        seen += rows->GetNarrowString(0) + " ";
    EXPECT_EQ(seen, "four:1 five:- -:- ");
}

TEST_F(SqlQuery, TypedValuesRoundTrip)
{
    // Columns without a type make SQLite store the values as they were bound, so a wrong kind of
    // binding is not converted away.
    mDatabase.ExecuteBatch("create table Values_ (i, l, d, t, s)");
    glo::AutoPtr<sql::Query_t> insert =
        mDatabase.MakeQuery("insert into Values_ values (@i, @l, @d, @t, @s)");
    insert->SetParameter("@i", -12);
    // Needs 41 bits, so a path that narrows to 32 bits would lose it.
    insert->SetParameter("@l", 1LL << 40);
    insert->SetParameter("@d", 0.1);
    insert->SetParameter("@t", glo::Time_t(1700000000L));
    insert->SetParameter("@s", glo::Optional_t<std::wstring>(L"w"));
    insert->Execute();
    // An optional without a value is bound as NULL. As the first binding after a run it also
    // clears @i, @l and @d for the second row.
    insert->SetParameter("@s", glo::Optional_t<std::wstring>());
    insert->SetParameter("@t", glo::Time_t(5L));
    insert->Execute();
    glo::AutoPtr<sql::Query_t> query = Select("select i, l, d, t, s from Values_");
    EXPECT_EQ(query->GetInt("i"), -12);
    EXPECT_EQ(query->GetLong("l"), 1LL << 40);
    EXPECT_EQ(query->GetDouble("d"), 0.1);
    EXPECT_EQ(query->GetDateTime("t").Get(), 1700000000);
    EXPECT_EQ(query->GetOptionalString("s").Value(), L"w");
    // The first call stays on the row read above; the second moves to the row with the NULL.
    ASSERT_TRUE(query->GotoNextRow());
    ASSERT_TRUE(query->GotoNextRow());
    EXPECT_TRUE(query->IsNull("s"));
}

TEST_F(SqlQuery, TimesReadTheLow32BitsAndClampNegativeToZero)
{
    // The low 32 bits are taken as a signed number, then negatives become 0. 4294967296 + 99
    // leaves 99, while 2147483648 turns into -2147483648 and so gives 0.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"-1", 0}, {"4294967296 + 99", 99}, {"2147483647", 2147483647}, {"2147483648", 0}};
    // The query returned by Select is a temporary that lives until the end of the whole
    // expression, so reading from it here is valid.
    for (const auto& [value, seconds] : cases)
        EXPECT_EQ(Select(std::string("select ") + value)->GetDateTime(0).Get(), seconds) << value;
}

TEST_F(SqlQuery, ClosedQueriesAndRowlessReadsAreRefused)
{
    glo::AutoPtr<sql::Query_t> query = mDatabase.MakeQuery("select Id from Items where Id = @Id");
    // The default does not help before the query has run: it replaces a NULL, not a missing row.
    EXPECT_EQ(Message([&] { query->GetInt(0, 1); }),
              "GetRequest invalid  QueryState=0 ColumnIndex=0 NumberOfColumns=1");
    query->SetParameter("@Id", 1);
    ASSERT_TRUE(query->GotoNextRow());
    // The query stands on a row here, but it has one column, so index 1 is out of range.
    EXPECT_EQ(Message([&] { query->GetInt(1); }),
              "GetRequest invalid  QueryState=2 ColumnIndex=1 NumberOfColumns=1");
    // Closing is final: stepping, running and binding are each refused with state 4.
    query->Close();
    EXPECT_EQ(Message([&] { query->GotoNextRow(); }), "Bad State : 4");
    EXPECT_EQ(Message([&] { query->Execute(); }), "Bad State : 4");
    EXPECT_EQ(Message([&] { query->SetParameter("@Id", 1); }), "Bad State : 4");
}

TEST_F(SqlQuery, AFailedExecuteLeavesTheQueryReady)
{
    mDatabase.ExecuteBatch("create table Unique_ (v unique); insert into Unique_ values (1);");
    glo::AutoPtr<sql::Query_t> insert = mDatabase.MakeQuery("insert into Unique_ values (@v)");
    insert->SetParameter("@v", 1);
    // Code 19 is SQLITE_CONSTRAINT, from the second 1 in a unique column.
    EXPECT_EQ(Message([&] { insert->Execute(); }), "Cannot step\nRETURN CODE=19");
    // The caller needs no reset after the failure; binding a new value and running again is
    // enough.
    insert->SetParameter("@v", 2);
    EXPECT_EQ(insert->Execute(), 1);
}
} // namespace
