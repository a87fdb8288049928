#pragma once
// Each usage test starts without a usage database in the test tree's cache folder, with no
// worker running and an empty queue, and leaves it so.

#include "SQL/sql_Database.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace usg::test
{
class UsageDatabaseTest : public ::testing::Test
{
protected:
    UsageDatabaseTest()
    {
        win::test::TestTree();
        Reset();
    }
    ~UsageDatabaseTest() override
    {
        // Leftover entries are applied before the file goes.
        QueryQueueManager().Start();
        QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                           std::chrono::seconds(10));
        QueryQueueManager().Stop();
        QueryQueueManager().Join();
        Reset();
    }

    static std::filesystem::path File() { return win::FsPath(DatabaseFilePath()); }
    static void Reset()
    {
        AppUsageDatabase()->Close();
        std::filesystem::remove(File());
    }
    // The first column of the first row as text, read through a connection of its own;
    // "<none>" without a row, "<null>" for NULL.
    static std::wstring Scalar(const std::string& sql)
    {
        sql::Database_t database(DatabaseFilePath());
        glo::AutoPtr<sql::Query_t> query = database.MakeQuery(sql);
        if (!query->GotoNextRow())
            return L"<none>";
        return query->IsNull(0) ? L"<null>" : query->GetString(0);
    }
    static void Exec(const std::string& sql)
    {
        sql::Database_t database(DatabaseFilePath());
        database.ExecuteBatch(sql);
    }
};
} // namespace usg::test
