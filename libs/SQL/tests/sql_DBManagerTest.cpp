#include "SQL/sql_DBManager.h"
#include "GLO/glo_String.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_JournalingDatabase.h"
#include "SQL/sql_Query.h"
#include "TST/tst_ScratchFolder.h"
#include "sql_RawDb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <thread>

namespace
{
using sqltest::RawExec;
using sqltest::RawScalar;

// Version 1 makes Items; version 2 adds its Note column. Every step run is noted.
class TestManager_t : public sql::DBManager_t
{
public:
    TestManager_t(std::wstring path, int latest) : mPath(std::move(path))
    {
        mDatabaseName = "Test";
        mCriticalTable = "Items";
        mLatestVersion = latest;
        mForeignKeys = true;
    }

    std::wstring DatabasePath() override { return mPath; }

    void UpgradeDatabase(sql::DatabaseIntf_t& database, int fromVersion) override
    {
        mSteps.push_back(fromVersion);
        if (fromVersion < 1)
            database.ExecuteBatch("drop table if exists Items; create table Items (Name text)");
        if (fromVersion < 2 && mLatestVersion >= 2)
            database.ExecuteBatch("alter table Items add column Note text");
        if (mFailStep)
            database.ExecuteBatch("no such statement");
    }

    bool IsJournalingAllowed() override { return mJournaling; }

    glo::AutoPtr<std::vector<std::string>> GetJournalingTables(sql::DatabaseIntf_t&) override
    {
        return glo::AutoPtr<std::vector<std::string>>(new std::vector<std::string>{"Items"});
    }

    std::wstring mPath;
    std::vector<int> mSteps;
    bool mFailStep = false;
    bool mJournaling = false;
};

class SqlDBManager : public ::testing::Test
{
protected:
    tst::ScratchFolder_t mFolder;
    std::filesystem::path mFile = mFolder.Path("test.db");
    TestManager_t mManager{mFolder.W("test.db"), 2};

    std::string Version()
    {
        return RawScalar(mFile, "select VersionNumber from TestDatabaseVersion");
    }
};

TEST_F(SqlDBManager, AMissingFileIsCreatedAndUpgradedFromNothing)
{
    const sql::DBManager_t::DatabaseStatus_t status = mManager.GetDatabaseStatus();
    EXPECT_TRUE(std::filesystem::exists(mFile));
    EXPECT_EQ(status.mProblem, 0);
    EXPECT_FALSE(status.mUserVersion.IsKnown());
    const sql::DBManager_t::UpgradeAction_t action = mManager.GetUpgradeAction(status);
    EXPECT_TRUE(action.mUpgradeNeeded);
    EXPECT_EQ(action.mFromVersion, 0);
    EXPECT_TRUE(action.mCreateVersionTable);

    glo::SmartPtr_t<sql::DatabaseIntf_t> connection = mManager.Connection();
    EXPECT_EQ(mManager.mSteps, std::vector<int>{0});
    EXPECT_EQ(Version(), "2");
    EXPECT_EQ(connection->Execute("insert into Items (Name, Note) values ('a', 'b')"), 1);
    EXPECT_EQ(mManager.Connection().Get(), connection.Get());
    EXPECT_EQ(mManager.mSteps.size(), 1u);
    glo::AutoPtr<sql::Query_t> foreignKeys = connection->MakeQuery("pragma foreign_keys");
    ASSERT_TRUE(foreignKeys->GotoNextRow());
    EXPECT_EQ(foreignKeys->GetInt(0), 1);
}

struct StatusCase_t
{
    const char* name;
    const char* fixture;
    int problem;
    int userVersion; // -1: unknown
    bool critical;
    bool needed;
    int fromVersion;
    bool createTable;
};

void PrintTo(const StatusCase_t& c, std::ostream* out)
{
    *out << c.name;
}

class SqlDBManagerStatus : public SqlDBManager, public ::testing::WithParamInterface<StatusCase_t>
{
};

TEST_P(SqlDBManagerStatus, StatusAndUpgradeActionOfAFile)
{
    const StatusCase_t& c = GetParam();
    RawExec(mFile, c.fixture);
    const sql::DBManager_t::DatabaseStatus_t status = mManager.GetDatabaseStatus();
    EXPECT_EQ(status.mProblem, c.problem);
    EXPECT_EQ(status.mUserVersion.IsKnown() ? status.mUserVersion.Value() : -1, c.userVersion);
    EXPECT_EQ(status.mHasCriticalTable, c.critical);
    if (c.problem != 0)
    {
        EXPECT_THROW(mManager.Connection(), sql::SqlOpenException_t);
        EXPECT_TRUE(mManager.mSteps.empty());
        return;
    }
    const sql::DBManager_t::UpgradeAction_t action = mManager.GetUpgradeAction(status);
    EXPECT_EQ(action.mUpgradeNeeded, c.needed);
    EXPECT_EQ(action.mFromVersion, c.fromVersion);
    EXPECT_EQ(action.mCreateVersionTable, c.createTable);
    mManager.Connection();
    EXPECT_EQ(Version(), "2");
}

const StatusCase_t gcStatusCases[] = {
    {"Current",
     "create table Items (Name, Note); create table TestDatabaseVersion (VersionNumber);"
     "insert into TestDatabaseVersion values (2);",
     0, 2, true, false, 2, false},
    {"Older",
     "create table Items (Name); create table TestDatabaseVersion (VersionNumber);"
     "insert into TestDatabaseVersion values (1);",
     0, 1, true, true, 1, false},
    {"NullVersionReadsAsOne",
     "create table Items (Name); create table TestDatabaseVersion (VersionNumber);"
     "insert into TestDatabaseVersion values (NULL);",
     0, 1, true, true, 1, false},
    {"NoVersionTable", "create table Items (Name);", 0, -1, true, true, 1, true},
    {"EmptyVersionTable",
     "create table Items (Name); create table TestDatabaseVersion (VersionNumber);", 1, 0, false,
     false, 0, false},
    {"LaterVersion",
     "create table Items (Name); create table TestDatabaseVersion (VersionNumber);"
     "insert into TestDatabaseVersion values (5);",
     2, 0, false, false, 0, false},
    {"NoCriticalTable",
     "create table TestDatabaseVersion (VersionNumber);"
     "insert into TestDatabaseVersion values (1);",
     3, 0, false, false, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Files, SqlDBManagerStatus, ::testing::ValuesIn(gcStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqlDBManagerReport, ALaterVersionIsRefusedWithTheProblemReport)
{
    tst::ScratchFolder_t folder;
    RawExec(folder.Path("test.db"),
            "create table Items (Name); create table TestDatabaseVersion (VersionNumber);"
            "insert into TestDatabaseVersion values (5);");
    TestManager_t manager(folder.W("test.db"), 1);
    const std::string report = "Sqlite database problem\nDatabaseName:Test\nDatabasePath:" +
                               folder.Path("test.db").string() +
                               "\nUserVersion:0\nLatestVersion:1\nProblem:User has later version\n";
    try
    {
        manager.Connection();
        FAIL() << "connected";
    }
    catch (const sql::SqlOpenException_t& error)
    {
        EXPECT_EQ(glo::Utf8(error.Reason()), report);
    }
    const auto [current, text] = manager.EnsureDatabaseIsCurrent();
    EXPECT_FALSE(current);
    EXPECT_EQ(glo::Utf8(text), report);
    // Refused, not marked as checked: a repaired file is accepted at the next request.
    RawExec(folder.Path("test.db"), "update TestDatabaseVersion set VersionNumber = 1");
    EXPECT_NE(manager.Connection().Get(), nullptr);
}

TEST_F(SqlDBManager, AfterCloseTheFileIsCheckedAgain)
{
    mManager.Connection();
    mManager.Close();
    std::filesystem::remove(mFile);
    glo::SmartPtr_t<sql::DatabaseIntf_t> connection = mManager.Connection();
    EXPECT_EQ(mManager.mSteps, (std::vector<int>{0, 0}));
    EXPECT_TRUE(connection->IsTablePresent("Items"));
}

TEST_F(SqlDBManager, AFailedStepRollsTheWholeUpgradeBack)
{
    RawExec(mFile, "create table Items (Name); create table TestDatabaseVersion (VersionNumber);"
                   "insert into TestDatabaseVersion values (1);");
    mManager.mFailStep = true;
    EXPECT_THROW(mManager.Connection(), sql::SqlException_t);
    EXPECT_EQ(Version(), "1");
    EXPECT_EQ(RawScalar(mFile, "select sql from sqlite_master where name = 'Items'"),
              "CREATE TABLE Items (Name)");
    mManager.mFailStep = false;
    mManager.Connection();
    EXPECT_EQ(mManager.mSteps, (std::vector<int>{1, 1}));
    EXPECT_EQ(Version(), "2");
}

TEST_F(SqlDBManager, ForcedRebuildRunsEveryStepAgain)
{
    mManager.Connection()->Execute("insert into Items (Name) values ('gone')");
    RawExec(mFile, "insert into TestDatabaseVersion values (2)");
    mManager.ForceDatabaseRebuild();
    EXPECT_EQ(mManager.mSteps, (std::vector<int>{0, 0}));
    EXPECT_EQ(
        RawScalar(mFile, "select count(*) || '/' || max(VersionNumber) from TestDatabaseVersion"),
        "1/2");
    EXPECT_EQ(RawScalar(mFile, "select count(*) from Items"), "0");
}

TEST_F(SqlDBManager, ThreadsAskingAtOnceShareOneCheckedConnection)
{
    sql::DatabaseIntf_t* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back(
            [this, &slot]
            {
                const glo::SmartPtr_t<sql::DatabaseIntf_t> connection = mManager.Connection();
                slot = connection.Get();
            });
    for (std::thread& thread : threads)
        thread.join();
    for (sql::DatabaseIntf_t* connection : seen)
        EXPECT_EQ(connection, seen[0]);
    EXPECT_EQ(mManager.mSteps.size(), 1u);
}

TEST_F(SqlDBManager, AJournalingManagerHandsOutAJournaledConnection)
{
    mManager.mJournaling = true;
    glo::SmartPtr_t<sql::DatabaseIntf_t> connection = mManager.Connection();
    auto* journaling = dynamic_cast<sql::JournalingDatabase_t*>(connection.Get());
    ASSERT_NE(journaling, nullptr);
    EXPECT_TRUE(journaling->IsJournalingActive());
    connection->Execute("insert into Items (Name) values ('x')");
    journaling->Undo();
    EXPECT_EQ(RawScalar(mFile, "select count(*) from Items"), "0");
    EXPECT_NE(RawScalar(mFile, "select Sql from Test_UndoCacheSql"), "<none>");
}
} // namespace
