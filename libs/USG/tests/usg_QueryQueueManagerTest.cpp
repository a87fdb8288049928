#include "USG/usg_QueryQueueManager.h"

#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_TableOperations.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
using namespace usg;
using usg::test::UsageDatabaseTest;

class QueryQueue : public UsageDatabaseTest
{
protected:
    static bool Drain()
    {
        return QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                                  std::chrono::seconds(10));
    }
    static std::shared_ptr<TableData_t> Event(const std::wstring& name)
    {
        return std::make_shared<UsageHistoryData_t>(name, glo::Time_t(),
                                                    glo::Optional_t<std::wstring>());
    }
};

TEST_F(QueryQueue, EntriesQueuedBeforeStartAreAppliedInOrder)
{
    auto setting =
        std::make_shared<SystemSettingsData_t>(L"s", L"1", glo::Optional_t<std::wstring>());
    auto insert = std::make_shared<SystemSettingsData_t>(*setting);
    auto update =
        std::make_shared<SystemSettingsData_t>(L"s", L"2", glo::Optional_t<std::wstring>());
    auto load = std::make_shared<SystemSettingsData_t>(L"s", L"", glo::Optional_t<std::wstring>());
    auto missing =
        std::make_shared<SystemSettingsData_t>(L"none", L"kept", glo::Optional_t<std::wstring>());
    auto remove =
        std::make_shared<SystemSettingsData_t>(L"s", L"", glo::Optional_t<std::wstring>());
    QueryQueueManager().EnqueueQuery(InsertQuery, insert);
    QueryQueueManager().EnqueueQuery(UpdateQuery, update);
    QueryQueueManager().EnqueueQuery(LoadQuery, load);
    QueryQueueManager().EnqueueQuery(LoadQuery, missing);
    QueryQueueManager().EnqueueQuery(DeleteQuery, remove);
    EXPECT_EQ(QueryQueueManager().QueueSize(), 5u);
    QueryQueueManager().Start();
    ASSERT_TRUE(Drain());

    for (const auto& record : {insert, update, load, missing, remove})
        EXPECT_EQ(record->mQueryStatus, 1);
    EXPECT_EQ(insert->mReturnValue, 1);
    EXPECT_EQ(update->mReturnValue, 1);
    EXPECT_EQ(load->mReturnValue, 1);
    EXPECT_EQ(load->mSettingValue, L"2");
    EXPECT_EQ(missing->mReturnValue, 0);
    EXPECT_EQ(missing->mSettingValue, L"kept");
    EXPECT_EQ(remove->mReturnValue, 1);
    EXPECT_EQ(GetSystemSettingRowsCount(), 0);
}

TEST_F(QueryQueue, HistoryInsertThenUpdateOfTheSameRecordAddressesTheNewRow)
{
    auto event =
        std::make_shared<UsageHistoryData_t>(L"a", glo::Time_t(), glo::Optional_t<std::wstring>());
    QueryQueueManager().EnqueueQuery(InsertQuery, event);
    QueryQueueManager().EnqueueQuery(UpdateQuery, event);
    QueryQueueManager().Start();
    ASSERT_TRUE(Drain());
    EXPECT_GT(event->mId, 0);
    EXPECT_EQ(event->mReturnValue, 1);
    EXPECT_EQ(GetUsageHistoryRowsCount(), 1);
}

TEST_F(QueryQueue, FourProducersLandInOrderPerProducer)
{
    QueryQueueManager().Start();
    constexpr int gcPerProducer = 50;
    std::vector<std::thread> producers;
    for (int p = 0; p < 4; ++p)
        producers.emplace_back(
            [p]
            {
                for (int i = 0; i < gcPerProducer; ++i)
                    QueryQueueManager().EnqueueQuery(
                        InsertQuery, Event(std::to_wstring(p) + L":" + std::to_wstring(i)));
            });
    for (std::thread& producer : producers)
        producer.join();
    ASSERT_TRUE(Drain());

    sql::Database_t database(DatabaseFilePath());
    glo::AutoPtr<sql::Query_t> rows =
        database.MakeQuery("select event_name from usage_history order by id");
    std::vector<int> next(4, 0);
    int count = 0;
    while (rows->GotoNextRow())
    {
        const std::wstring name = rows->GetString(0);
        const int producer = std::stoi(name.substr(0, 1));
        EXPECT_EQ(name, std::to_wstring(producer) + L":" + std::to_wstring(next[producer]));
        ++next[producer];
        ++count;
    }
    EXPECT_EQ(count, 4 * gcPerProducer);
}

TEST_F(QueryQueue, StopAndStartWithoutJoinNeverAppliesAnEntryTwice)
{
    constexpr int gcEntries = 60;
    for (int i = 0; i < gcEntries; ++i)
    {
        QueryQueueManager().EnqueueQuery(InsertQuery, Event(std::to_wstring(i)));
        QueryQueueManager().Start();
        QueryQueueManager().Stop();
        if (i % 3 == 0)
            QueryQueueManager().Join();
        QueryQueueManager().Start();
    }
    ASSERT_TRUE(Drain());
    EXPECT_EQ(GetUsageHistoryRowsCount(), gcEntries);
    EXPECT_EQ(Scalar("select count(distinct event_name) from usage_history"),
              std::to_wstring(gcEntries));
}

TEST_F(QueryQueue, StopWithoutWorkerDoesNothingAndAnIdleWorkerEndsAtOnce)
{
    QueryQueueManager().Stop();
    QueryQueueManager().Join();
    EXPECT_EQ(QueryQueueManager().QueueSize(), 0u);

    QueryQueueManager().Start();
    QueryQueueManager().Start();
    QueryQueueManager().EnqueueQuery(InsertQuery, Event(L"one"));
    ASSERT_TRUE(Drain());
    QueryQueueManager().Stop();
    QueryQueueManager().Stop();
    const auto start = std::chrono::steady_clock::now();
    QueryQueueManager().Join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // One worker, one row; entries queued after the stop wait for the next start.
    EXPECT_EQ(GetUsageHistoryRowsCount(), 1);
    const std::size_t queued = QueryQueueManager().QueueSize();
    QueryQueueManager().EnqueueQuery(InsertQuery, Event(L"two"));
    EXPECT_EQ(QueryQueueManager().QueueSize(), queued + 1);
    EXPECT_EQ(GetUsageHistoryRowsCount(), 1);
}

TEST_F(QueryQueue, AWorkerEndsOnItsStopMarkerAndLeavesNoneBehind)
{
    // A marker left in the queue would keep the next shutdown waiting for an empty queue. The
    // stop comes before the new worker has looked at the queue, or as it takes its last entry.
    for (int i = 0; i < 20; ++i)
    {
        QueryQueueManager().Start();
        QueryQueueManager().Stop();
        QueryQueueManager().Join();
        ASSERT_EQ(QueryQueueManager().QueueSize(), 0u) << i;
    }
    for (int i = 0; i < 20; ++i)
    {
        QueryQueueManager().Start();
        QueryQueueManager().EnqueueQuery(InsertQuery, Event(std::to_wstring(i)));
        ASSERT_TRUE(Drain());
        QueryQueueManager().Stop();
        QueryQueueManager().Join();
        ASSERT_EQ(QueryQueueManager().QueueSize(), 0u) << i;
    }
    EXPECT_EQ(GetUsageHistoryRowsCount(), 20);
    // A marker the worker did not queue (one of an earlier worker, which ended on an entry ahead
    // of it) is passed over, also when the stop comes before the worker has reached it.
    for (int i = 0; i < 20; ++i)
    {
        QueryQueueManager().Start();
        QueryQueueManager().EnqueueQuery(StopQueue, nullptr);
        QueryQueueManager().Stop();
        QueryQueueManager().Join();
        ASSERT_EQ(QueryQueueManager().QueueSize(), 0u) << i;
    }
    QueryQueueManager().Start();
    QueryQueueManager().EnqueueQuery(StopQueue, nullptr);
    QueryQueueManager().EnqueueQuery(InsertQuery, Event(L"after"));
    ASSERT_TRUE(Drain());
    EXPECT_TRUE(QueryQueueManager().IsRunning());
    EXPECT_EQ(GetUsageHistoryRowsCount(), 21);
}

TEST_F(QueryQueue, FailuresLeaveTheRecordUnprocessedAndTheWorkerGoesOn)
{
    auto unknown =
        std::make_shared<SystemSettingsData_t>(L"x", L"1", glo::Optional_t<std::wstring>());
    unknown->mTableType = 8;
    auto fine = std::make_shared<SystemSettingsData_t>(L"y", L"1", glo::Optional_t<std::wstring>());
    QueryQueueManager().EnqueueQuery(InsertQuery, unknown);
    QueryQueueManager().EnqueueQuery(InsertQuery, fine);
    QueryQueueManager().Start();
    ASSERT_TRUE(Drain());
    EXPECT_EQ(unknown->mQueryStatus, 0);
    EXPECT_EQ(unknown->mReturnValue, -1);
    EXPECT_EQ(fine->mQueryStatus, 1);

    // A file the manager refuses.
    AppUsageDatabase()->Close();
    Exec("update AppUsageDatabaseVersion set VersionNumber = 2");
    auto refused =
        std::make_shared<SystemSettingsData_t>(L"z", L"1", glo::Optional_t<std::wstring>());
    QueryQueueManager().EnqueueQuery(InsertQuery, refused);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(refused->mQueryStatus, 0);
    EXPECT_EQ(refused->mReturnValue, -1);
}
// The debug log is on for these tests when the setting is on before the log is first used.
class DebugLogOn : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }
};
const auto* const gcDebugLogOn = ::testing::AddGlobalTestEnvironment(new DebugLogOn);

TEST_F(QueryQueue, UnknownTableTypeIsLoggedWithItsNumber)
{
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    auto record = std::make_shared<UsageCountersData_t>();
    record->mTableType = 8;
    QueryQueueManager().EnqueueQuery(InsertQuery, record);
    QueryQueueManager().EnqueueQuery(DeleteQuery, record);
    QueryQueueManager().Start();
    ASSERT_TRUE(Drain());
    std::ifstream file(win::FsPath(win::DebugServer().Path()));
    std::stringstream log;
    log << file.rdbuf();
    EXPECT_NE(log.str().find("ProcessInsertQuery Unknown tableType: 8 "), std::string::npos);
    EXPECT_NE(log.str().find("ProcessDeleteQuery Unknown tableType: 8 "), std::string::npos);
}
} // namespace
