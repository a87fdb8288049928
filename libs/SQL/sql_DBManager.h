#pragma once
// The owner of one versioned SQLite file: checks once per connection cycle that the schema
// is current, upgrades it in one savepoint when it is older than the code, refuses a file of
// a later version, and hands out one shared connection. The version lives in the table
// <database name>DatabaseVersion (one row, column VersionNumber). Subclasses name the file,
// the tables and the latest version and supply the upgrade steps (docs/sql.md). Every
// operation holds the manager's recursive lock, so threads asking at once share one check.

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"
#include "SQL/sql_DatabaseIntf.h"
#include "WIN/win_CriticalSection.h"

#include <string>
#include <utility>
#include <vector>

namespace sql
{
class Database_t;

class DBManager_t
{
public:
    class DatabaseStatus_t
    {
    public:
        // 0: OK; 1: version table empty; 2: the file is of a later version; 3: version table
        // without the critical table.
        int mProblem = 0;
        glo::Optional_t<int> mUserVersion;
        bool mHasCriticalTable = false;

        std::string GetString() const;
    };

    class UpgradeAction_t
    {
    public:
        bool mUpgradeNeeded = false;
        int mFromVersion = 0;
        bool mCreateVersionTable = false;
    };

    DBManager_t() = default;
    DBManager_t(const DBManager_t&) = delete;
    DBManager_t& operator=(const DBManager_t&) = delete;

    // The shared connection; the first one after construction or Close checks (and
    // upgrades) the file and throws sql::SqlOpenException_t with the problem report when it
    // is unusable.
    virtual glo::SmartPtr_t<DatabaseIntf_t> Connection();
    // A connection of its own, owned by the caller, after the same check.
    virtual glo::AutoPtr<DatabaseIntf_t> NewConnection(bool journaling);
    virtual ~DBManager_t() = default;
    virtual std::wstring DatabasePath() = 0;
    // Applies the schema steps after fromVersion up to the latest version (0: from nothing).
    virtual void UpgradeDatabase(DatabaseIntf_t& database, int fromVersion) = 0;
    virtual void OnUpgradeStarting(DatabaseIntf_t& database);
    virtual void OnUpgradeComplete(DatabaseIntf_t& database);
    virtual void OnInitialOpening(DatabaseIntf_t& database);
    virtual bool IsJournalingAllowed();
    // The tables to journal, or an empty pointer for none.
    virtual glo::AutoPtr<std::vector<std::string>> GetJournalingTables(DatabaseIntf_t& database);

    // Drops the shared connection; the next one checks the file again.
    void Close();
    void ResetConnection();
    // Checks and upgrades; true when it upgraded. A problem throws sql::SqlOpenException_t.
    bool PerformDatabaseCheck();
    // The same, answering a problem as (false, problem report) instead of throwing.
    std::pair<bool, std::wstring> EnsureDatabaseIsCurrent();
    // Runs every upgrade step from version 0 and recreates the version table.
    void ForceDatabaseRebuild();

    glo::AutoPtr<Database_t> CreateDatabase(const std::wstring& path);
    glo::AutoPtr<Database_t> CreateRegularDatabase();
    glo::AutoPtr<DatabaseIntf_t> CreateJournalingDatabase(bool upgraded);
    // The pragmas of every connection.
    void InitializeDatabase(DatabaseIntf_t& database);

    DatabaseStatus_t GetDatabaseStatus();
    DatabaseStatus_t GetDatabaseStatus(const std::wstring& path);
    DatabaseStatus_t GetDatabaseStatus(DatabaseIntf_t& database);
    UpgradeAction_t GetUpgradeAction(const DatabaseStatus_t& status);
    // In one savepoint on a connection of its own; a failure rolls everything back and is
    // thrown on.
    void PerformDatabaseUpgrade(const UpgradeAction_t& action);

    std::string GetSqlToCreateVersionTable();
    std::string GetSqlToUpdateVersionTable();
    std::string VersionTableName() const;
    std::string GetDebugDetails(const DatabaseStatus_t& status);

protected:
    // Set by the subclass's constructor. The latest version must be above 0.
    std::string mDatabaseName;
    std::string mCriticalTable;
    int mLatestVersion = 0;
    bool mRecursiveTriggers = false;
    bool mForeignKeys = false;
    glo::Optional_t<std::string> mEncryptionKey;

private:
    void AssertLatestVersion() const;

    glo::SmartPtr_t<DatabaseIntf_t> mConnection;
    bool mHasDatabaseBeenChecked = false;
    win::CriticalSection_t mLock;
};
} // namespace sql
