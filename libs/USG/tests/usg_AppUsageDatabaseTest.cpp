#include "USG/usg_AppUsageDatabase.h"

#include "SQL/sql_Exception.h"
#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_TableOperations.h"

#include <gtest/gtest.h>

namespace
{
using usg::test::UsageDatabaseTest;

const char* const gcTables[] = {
    "system_info",           "maps_info",     "devices_info",        "usage_counters",
    "device_usage_counters", "usage_history", "heavy_usage_history", "system_settings"};

usg::SystemSettingsData_t Setting(const wchar_t* name, const wchar_t* value)
{
    return usg::SystemSettingsData_t(name, value, {});
}

TEST_F(UsageDatabaseTest, FirstUseMakesTheFolderTheTablesAndVersionOne)
{
    std::filesystem::remove_all(File().parent_path());
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 0);
    ASSERT_TRUE(std::filesystem::exists(File()));
    sql::Database_t database(usg::DatabaseFilePath());
    for (const char* table : gcTables)
        EXPECT_TRUE(database.IsTablePresent(table)) << table;
    EXPECT_EQ(Scalar("select VersionNumber from AppUsageDatabaseVersion"), L"1");
}

TEST_F(UsageDatabaseTest, CurrentFileOpensUnchangedAndAFileBeforeVersioningKeepsItsRows)
{
    auto setting = Setting(L"a", L"1");
    ASSERT_EQ(usg::InsertOrReplaceSystemSettingsData(setting), 1);
    usg::AppUsageDatabase()->Close();
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 1);

    usg::AppUsageDatabase()->Close();
    Exec("drop table AppUsageDatabaseVersion");
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 1);
    EXPECT_EQ(Scalar("select VersionNumber from AppUsageDatabaseVersion"), L"1");
}

TEST_F(UsageDatabaseTest, DeletedFileIsMadeAgainEmpty)
{
    auto setting = Setting(L"a", L"1");
    ASSERT_EQ(usg::InsertOrReplaceSystemSettingsData(setting), 1);
    Reset();
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(UsageDatabaseTest, LaterVersionIsRefusedAndNothingIsWritten)
{
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 0);
    usg::AppUsageDatabase()->Close();
    Exec("update AppUsageDatabaseVersion set VersionNumber = 2");
    auto setting = Setting(L"a", L"1");
    EXPECT_THROW(usg::InsertOrReplaceSystemSettingsData(setting), sql::SqlOpenException_t);
    EXPECT_THROW(usg::GetSystemSettingRowsCount(), sql::SqlOpenException_t);
    EXPECT_THROW(usg::DeleteSystemSettingsData(L"a"), sql::SqlOpenException_t);
    EXPECT_EQ(Scalar("select count(*) from system_settings"), L"0");
}
} // namespace
