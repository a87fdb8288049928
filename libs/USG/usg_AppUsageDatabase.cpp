/*
 * Supplies the database manager base with the name, critical table and version of the usage
 * database, and with its path and upgrade steps. The base calls back into DatabasePath() and
 * UpgradeDatabase().
 */
#include "USG/usg_AppUsageDatabase.h"

#include "GLO/glo_Assert.h"
#include "USG/usg_Settings.h"
#include "WIN/win_CustomResource.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_ResourceId.h"

#include <mutex>

namespace usg
{
namespace
{
const char* const scDatabaseName = "AppUsage";
const char* const scCriticalTable = "system_info";
const int gcLatestVersion = 1;
const wchar_t* const scSqlFilename = L"CreateUSGTables.sql";
const wchar_t* const scSqlFileLib = L"AppUsage";
} // namespace

AppUsageDatabase_t::AppUsageDatabase_t()
{
    mDatabaseName = scDatabaseName;
    mCriticalTable = scCriticalTable;
    mLatestVersion = gcLatestVersion;
}

std::wstring AppUsageDatabase_t::DatabasePath()
{
    const std::wstring& path = DatabaseFilePath();
    win::EnsureValidPath(path);
    return path;
}

void AppUsageDatabase_t::UpgradeDatabase(sql::DatabaseIntf_t& database, int fromVersion)
{
    // One pass per missing version: from 0 it runs once, from 1 not at all.
    for (int version = fromVersion + 1; version <= gcLatestVersion; ++version)
    {
        // Raising gcLatestVersion without adding a step for the new version trips this assertion
        // instead of running the first script again.
        glo::Assert(version == 1, __FILE__, __LINE__);
        database.ExecuteBatch(
            win::LoadCustomResource(win::ResourceId_t(scSqlFilename, scSqlFileLib)));
    }
}

sql::DBManager_t* AppUsageDatabase()
{
    static AppUsageDatabase_t database;
    return &database;
}
} // namespace usg
