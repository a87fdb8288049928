/*
 * Decides whether the SQLite file fits the schema version of the code, brings an older one up to
 * date and opens the connections that callers use. A request for a connection runs the check once:
 * GetDatabaseStatus reads the tables, GetUpgradeAction turns the result into a plan and
 * PerformDatabaseUpgrade carries it out. The status read and the upgrade each use a short-lived
 * connection of their own, built by CreateDatabase like those handed out. Methods that hold mLock
 * call others that take it again, so the lock must be recursive.
 */
#include "SQL/sql_DBManager.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "SQL/sql_Database.h"
#include "SQL/sql_Exception.h"
#include "SQL/sql_JournalingDatabase.h"
#include "SQL/sql_Query.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Encoding.h"

namespace sql
{
namespace
{
void Log(const char* text)
{
    win::DebugServer().PrintStr(text);
}

const char* Flag(bool value)
{
    return value ? "true" : "false";
}
} // namespace

std::string DBManager_t::DatabaseStatus_t::GetString() const
{
    switch (mProblem)
    {
    case 0:
        return "Database OK";
    case 1:
        return "Version table empty";
    case 2:
        return "User has later version";
    case 3:
        return "Has version table but no critical table";
    default:
        return "Unknown Problem";
    }
}

glo::SmartPtr_t<DatabaseIntf_t> DBManager_t::Connection()
{
    win::SmartCriticalSection_t lock(mLock);
    // Stored only after NewConnection succeeds, so a throw leaves no shared connection and the
    // next call starts over.
    if (mConnection.Get() == nullptr)
        mConnection.Set(NewConnection(IsJournalingAllowed()).Take());
    return mConnection;
}

glo::AutoPtr<DatabaseIntf_t> DBManager_t::NewConnection(bool journaling)
{
    win::SmartCriticalSection_t lock(mLock);
    Log("sql::DBManager_t::NewConnection start\n");
    Log((std::string("sql::DBManager_t::NewConnection mHasDatabaseBeenChecked = ") +
         Flag(mHasDatabaseBeenChecked) + "\n")
            .c_str());
    // True only for the request whose own check upgraded the file; later connections of the same
    // cycle pass false to CreateJournalingDatabase.
    bool upgraded = false;
    if (!mHasDatabaseBeenChecked)
    {
        upgraded = PerformDatabaseCheck();
        // Set after the check returns: a check that throws leaves the flag false, so the next
        // request checks the file again.
        mHasDatabaseBeenChecked = true;
        Log((std::string("sql::DBManager_t::NewConnection theDatabaseWasUpgraded = ") +
             Flag(upgraded) + "\n")
                .c_str());
    }
    if (journaling)
    {
        Log("sql::DBManager_t::NewConnection Start Create New Journaling Database\n");
        glo::AutoPtr<DatabaseIntf_t> database = CreateJournalingDatabase(upgraded);
        Log("sql::DBManager_t::NewConnection End Create New Journaling Database\n");
        return database;
    }
    Log("sql::DBManager_t::NewConnection Start Create New Regular Database\n");
    glo::AutoPtr<DatabaseIntf_t> database(CreateRegularDatabase().Take());
    Log("sql::DBManager_t::NewConnection End Create New Regular Database\n");
    return database;
}

void DBManager_t::OnUpgradeStarting(DatabaseIntf_t&) {}

void DBManager_t::OnUpgradeComplete(DatabaseIntf_t&) {}

void DBManager_t::OnInitialOpening(DatabaseIntf_t&) {}

bool DBManager_t::IsJournalingAllowed()
{
    return false;
}

glo::AutoPtr<std::vector<std::string>> DBManager_t::GetJournalingTables(DatabaseIntf_t&)
{
    return glo::AutoPtr<std::vector<std::string>>();
}

void DBManager_t::Close()
{
    win::SmartCriticalSection_t lock(mLock);
    ResetConnection();
}

void DBManager_t::ResetConnection()
{
    Log("sql::DBManager_t: Start ResetConnection\n");
    // Drops only the manager's reference; callers that still hold the shared pointer keep that
    // connection open.
    mConnection.Set(nullptr);
    mHasDatabaseBeenChecked = false;
    Log("sql::DBManager_t: Done ResetConnection\n");
}

void DBManager_t::AssertLatestVersion() const
{
    glo::Assert(mLatestVersion > 0, __FILE__, __LINE__);
}

// Leaves mHasDatabaseBeenChecked alone, so a direct call does not spare the next NewConnection its
// own check.
bool DBManager_t::PerformDatabaseCheck()
{
    win::SmartCriticalSection_t lock(mLock);
    AssertLatestVersion();
    const DatabaseStatus_t status = GetDatabaseStatus();
    // Must come before GetUpgradeAction: a problem status has no critical table set, which would
    // be planned as an upgrade from version 0.
    if (status.mProblem != 0)
        ThrowOpenException(__FILE__, __LINE__, GetDebugDetails(status));
    const UpgradeAction_t action = GetUpgradeAction(status);
    if (!action.mUpgradeNeeded)
        return false;
    PerformDatabaseUpgrade(action);
    return true;
}

// Only a problem status becomes a false result; exceptions from opening the file or from the
// upgrade steps still reach the caller.
std::pair<bool, std::wstring> DBManager_t::EnsureDatabaseIsCurrent()
{
    win::SmartCriticalSection_t lock(mLock);
    AssertLatestVersion();
    const DatabaseStatus_t status = GetDatabaseStatus();
    if (status.mProblem != 0)
        return {false, glo::wstring(GetDebugDetails(status), win::SystemEncoding())};
    const UpgradeAction_t action = GetUpgradeAction(status);
    if (action.mUpgradeNeeded)
        PerformDatabaseUpgrade(action);
    return {true, std::wstring()};
}

// Skips the status check, so it also runs on a file the check would refuse. Apart from the version
// table nothing is dropped here, so UpgradeDatabase may meet existing tables although it starts
// from 0.
void DBManager_t::ForceDatabaseRebuild()
{
    win::SmartCriticalSection_t lock(mLock);
    AssertLatestVersion();
    UpgradeAction_t action;
    action.mUpgradeNeeded = true;
    action.mFromVersion = 0;
    action.mCreateVersionTable = true;
    PerformDatabaseUpgrade(action);
}

// Also builds the connections for the status check and the upgrade, so OnInitialOpening can run
// before the schema is checked, on an empty or outdated file.
glo::AutoPtr<Database_t> DBManager_t::CreateDatabase(const std::wstring& path)
{
    win::SmartCriticalSection_t lock(mLock);
    glo::AutoPtr<Database_t> database(new Database_t(path));
    InitializeDatabase(*database);
    OnInitialOpening(*database);
    return database;
}

glo::AutoPtr<Database_t> DBManager_t::CreateRegularDatabase()
{
    win::SmartCriticalSection_t lock(mLock);
    return CreateDatabase(DatabasePath());
}

glo::AutoPtr<DatabaseIntf_t> DBManager_t::CreateJournalingDatabase(bool upgraded)
{
    win::SmartCriticalSection_t lock(mLock);
    glo::AutoPtr<JournalingDatabase_t> journaling(
        new JournalingDatabase_t(CreateDatabase(DatabasePath())));
    glo::AutoPtr<std::vector<std::string>> tables = GetJournalingTables(*journaling);
    if (tables.get() != nullptr)
        journaling->AddJournaling(*tables, mDatabaseName, upgraded);
    return glo::AutoPtr<DatabaseIntf_t>(journaling.Take());
}

// SQLite keeps these settings per connection, not in the file. It ignores a change of foreign_keys
// inside a transaction, so this must run before BeginTransaction.
void DBManager_t::InitializeDatabase(DatabaseIntf_t& database)
{
    win::SmartCriticalSection_t lock(mLock);
    database.SetForeignKeysPragma(mForeignKeys);
    database.SetRecursiveTriggersPragma(mRecursiveTriggers);
    if (mEncryptionKey.IsKnown())
        database.SetEncryptionKeyPragma(mEncryptionKey.Value());
}

DBManager_t::DatabaseStatus_t DBManager_t::GetDatabaseStatus()
{
    win::SmartCriticalSection_t lock(mLock);
    return GetDatabaseStatus(DatabasePath());
}

DBManager_t::DatabaseStatus_t DBManager_t::GetDatabaseStatus(const std::wstring& path)
{
    win::SmartCriticalSection_t lock(mLock);
    glo::AutoPtr<Database_t> database = CreateDatabase(path);
    return GetDatabaseStatus(*database);
}

DBManager_t::DatabaseStatus_t DBManager_t::GetDatabaseStatus(DatabaseIntf_t& database)
{
    win::SmartCriticalSection_t lock(mLock);
    DatabaseStatus_t status;
    const bool critical = database.IsTablePresent(mCriticalTable);
    const bool versioned = database.IsTablePresent(VersionTableName());
    if (versioned && !critical)
    {
        status.mProblem = 3;
        status.mUserVersion.Value(0);
        return status;
    }
    if (!versioned)
    {
        // Not a problem: mUserVersion stays unknown, which tells GetUpgradeAction to create the
        // version table, and the critical table tells an existing unversioned file from a new one.
        status.mHasCriticalTable = critical;
        return status;
    }
    glo::AutoPtr<Query_t> query =
        database.MakeQuery("select VersionNumber from " + VersionTableName());
    if (!query->GotoNextRow())
    {
        status.mProblem = 1;
        status.mUserVersion.Value(0);
        return status;
    }
    const int version = query->GetInt("VersionNumber", 1);
    // With mLatestVersion 5, a stored 5 passes and a stored 6 is refused.
    if (version > mLatestVersion)
    {
        status.mProblem = 2;
        status.mUserVersion.Value(0);
        return status;
    }
    status.mUserVersion.Value(version);
    status.mHasCriticalTable = true;
    return status;
}

// With mLatestVersion 5, a stored 3 gives an upgrade from 3 that updates the version row, and a
// stored 5 gives none. Without a version table the upgrade creates one, starting from 1 when the
// critical table exists and from 0 when it does not.
DBManager_t::UpgradeAction_t DBManager_t::GetUpgradeAction(const DatabaseStatus_t& status)
{
    win::SmartCriticalSection_t lock(mLock);
    UpgradeAction_t action;
    const bool known = status.mUserVersion.IsKnown();
    action.mUpgradeNeeded =
        known && status.mHasCriticalTable ? status.mUserVersion.Value() < mLatestVersion : true;
    if (status.mHasCriticalTable)
        action.mFromVersion = known ? status.mUserVersion.Value() : 1;
    action.mCreateVersionTable = !known;
    return action;
}

// The schema steps, both hooks and the version number share one savepoint, so the new version is
// not recorded unless all of them succeed. Overrides must work through the connection they are
// given to be covered by the rollback.
void DBManager_t::PerformDatabaseUpgrade(const UpgradeAction_t& action)
{
    win::SmartCriticalSection_t lock(mLock);
    glo::AutoPtr<Database_t> database = CreateDatabase(DatabasePath());
    const Transaction_t transaction = database->BeginTransaction();
    try
    {
        OnUpgradeStarting(*database);
        UpgradeDatabase(*database, action.mFromVersion);
        database->ExecuteBatch(action.mCreateVersionTable ? GetSqlToCreateVersionTable()
                                                          : GetSqlToUpdateVersionTable());
        OnUpgradeComplete(*database);
        database->CommitTransaction(transaction);
    }
    catch (...)
    {
        RollbackQuietly(*database, transaction);
        throw;
    }
}

// The drop lets this run on a file that already has a version table, as in ForceDatabaseRebuild,
// and leaves exactly one row.
std::string DBManager_t::GetSqlToCreateVersionTable()
{
    win::SmartCriticalSection_t lock(mLock);
    const std::string table = VersionTableName();
    return "drop table if exists " + table + ";" + "create table if not exists " + table +
           " ( VersionNumber int not null );" + "Insert into " + table +
           " (VersionNumber) values (" + std::to_string(mLatestVersion) + ");";
}

// An update inserts nothing, so this relies on an existing row; GetDatabaseStatus reports an empty
// version table as problem 1, which ends the check before an upgrade.
std::string DBManager_t::GetSqlToUpdateVersionTable()
{
    win::SmartCriticalSection_t lock(mLock);
    return "update " + VersionTableName() +
           " set VersionNumber = " + std::to_string(mLatestVersion) + ";";
}

// Goes unquoted into the SQL texts, so the result must be a plain identifier: Main gives
// MainDatabaseVersion.
std::string DBManager_t::VersionTableName() const
{
    return mDatabaseName + "DatabaseVersion";
}

std::string DBManager_t::GetDebugDetails(const DatabaseStatus_t& status)
{
    win::SmartCriticalSection_t lock(mLock);
    std::string text = "Sqlite database problem\n";
    text += "DatabaseName:" + mDatabaseName + "\n";
    text += "DatabasePath:" + glo::string(DatabasePath(), win::SystemEncoding()) + "\n";
    text += "UserVersion:" +
            (status.mUserVersion.IsKnown() ? std::to_string(status.mUserVersion.Value())
                                           : std::string("Unknown")) +
            "\n";
    text += "LatestVersion:" + std::to_string(mLatestVersion) + "\n";
    text += "Problem:" + status.GetString() + "\n";
    return text;
}
} // namespace sql
