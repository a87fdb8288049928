#include "USG/usg_AnalyticsCollector.h"

#include "USG/tests/usg_TestDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_TableOperations.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
using namespace usg;

// Collection allowed; the worker is started by the test when it wants the rows.
class Collector : public test::UsageDatabaseTest
{
protected:
    Collector()
    {
        AppUsageReportController()->SetAllowAppAnalytics(true);
        AppAnalyticsReg().Set(true);
    }
    ~Collector() override { AppAnalyticsReg().Set(true); }

    static void Apply()
    {
        QueryQueueManager().Start();
        ASSERT_TRUE(QueryQueueManager().WaitUntilEmpty(std::chrono::steady_clock::now() +
                                                       std::chrono::seconds(60)));
    }

    AnalyticsCollector_t collector;
};

TEST_F(Collector, NothingIsQueuedWhenTheSettingForbidsIt)
{
    AppAnalyticsReg().Set(false);
    collector.RecordCounter(L"c", 1);
    collector.RecordDeviceCounter(L"d", L"c", 1, L"i");
    collector.RecordUsageData(L"e");
    collector.RecordHeavyUsageData(L"h");
    collector.RecordSettingsData(L"s", L"v");
    collector.CollectSystemInfo(SystemInfoData_t());
    EXPECT_EQ(QueryQueueManager().QueueSize(), 0u);
}

TEST_F(Collector, AHeavyEventKeepsOneRowPerRun)
{
    collector.RecordHeavyUsageData(L"zoom");
    collector.RecordHeavyUsageData(L"zoom", L"first");
    collector.RecordHeavyUsageData(L"zoom", L"last");
    // One insert and two updates, queued before the worker gave the row its id.
    EXPECT_EQ(QueryQueueManager().QueueSize(), 3u);
    Apply();
    EXPECT_EQ(GetHeavyUsageHistoryRowsCount(), 1);
    EXPECT_EQ(Scalar("select event_count from heavy_usage_history"), L"3");
    EXPECT_EQ(Scalar("select event_info from heavy_usage_history"), L"last");

    // Updates queued once the row exists address it too.
    collector.RecordHeavyUsageData(L"zoom");
    Apply();
    EXPECT_EQ(Scalar("select event_count from heavy_usage_history"), L"4");

    collector.Shutdown();
    collector.RecordHeavyUsageData(L"zoom");
    Apply();
    EXPECT_EQ(GetHeavyUsageHistoryRowsCount(), 2);
    EXPECT_EQ(Scalar("select event_count from heavy_usage_history order by id desc"), L"1");
}

TEST_F(Collector, ASettingRecordedTwiceIsInsertedThenUpdated)
{
    collector.RecordSettingsData(L"app_store", L"FALSE");
    collector.RecordSettingsData(L"app_store", L"TRUE", glo::Optional_t<std::wstring>(L"x"));
    Apply();
    EXPECT_EQ(GetSystemSettingRowsCount(), 1);
    EXPECT_EQ(Scalar("select setting_value from system_settings"), L"TRUE");
    EXPECT_EQ(Scalar("select setting_info from system_settings"), L"x");
}

TEST_F(Collector, FourThreadsKeepEveryRecord)
{
    constexpr int cPerThread = 15;
    QueryQueueManager().Start();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < cPerThread; ++i)
                {
                    collector.RecordHeavyUsageData(L"shared", std::to_wstring(i));
                    collector.RecordHeavyUsageData(L"own" + std::to_wstring(t));
                    collector.RecordUsageData(L"event", std::to_wstring(t));
                    collector.RecordCounter(L"c" + std::to_wstring(t * cPerThread + i), i);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    Apply();
    EXPECT_EQ(GetUsageHistoryRowsCount(), 4 * cPerThread);
    EXPECT_EQ(GetUsageCounterRowsCount(), 4 * cPerThread);
    EXPECT_EQ(GetHeavyUsageHistoryRowsCount(), 5);
    EXPECT_EQ(Scalar("select event_count from heavy_usage_history where event_name='shared'"),
              std::to_wstring(4 * cPerThread));
    EXPECT_EQ(Scalar("select sum(event_count) from heavy_usage_history"),
              std::to_wstring(8 * cPerThread));
}

TEST(HashDeviceId, IsTheDigestOfTheDecimalDigits)
{
    EXPECT_EQ(AnalyticsCollector_t::HashDeviceId(0), L"cfcd208495d565ef66e7dff9f98764da");
    EXPECT_EQ(AnalyticsCollector_t::HashDeviceId(4294967295u), L"7ba34a7c9344df2acabdb0146b9e15e3");
}
} // namespace
