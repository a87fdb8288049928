#pragma once
// The usage database "AppUsage.db" in the application's cache folder "Analytics": eight
// tables made by the resource script "CreateUSGTables.sql" at schema version 1, the version
// kept in "AppUsageDatabaseVersion". A plain SQLite file without undo journal.

#include "SQL/sql_DBManager.h"

#include <string>

namespace usg
{
class AppUsageDatabase_t : public sql::DBManager_t
{
public:
    AppUsageDatabase_t();
    ~AppUsageDatabase_t() override = default;

    // DatabaseFilePath(), its folder made when it is missing (also when it went away while
    // the program ran).
    std::wstring DatabasePath() override;
    // Runs the table script for a file below version 1. A missing script throws
    // win::FileNotFound_t, and the base rolls the upgrade back.
    void UpgradeDatabase(sql::DatabaseIntf_t& database, int fromVersion) override;
};

// The process-wide manager of the usage database, made on first use.
sql::DBManager_t* AppUsageDatabase();
} // namespace usg
