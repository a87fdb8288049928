#include "Pentavel/pv_AppUsageDBManager.h"

#include "SQL/sql_Database.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_Settings.h"
#include "USG/usg_TableOperations.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pv
{
namespace
{
using Clock_t = std::chrono::steady_clock;

// Reporting allowed, a running worker and no usage database at the start of each test.
class UsageFront : public ::testing::Test
{
protected:
    UsageFront()
    {
        win::test::TestTree();
        usg::AppUsageReportController()->SetAllowAppAnalytics(true);
        usg::AppAnalyticsReg().Set(true);
        Reset();
        manager.ensureStart();
    }
    ~UsageFront() override
    {
        manager.shutDown();
        Reset();
    }
    static void Reset()
    {
        usg::AppUsageDatabase()->Close();
        std::filesystem::remove(win::FsPath(usg::DatabaseFilePath()));
    }

    PVAppUsageDBManager& manager = PVAppUsageDBManager::sharedInstance();
};

TEST_F(UsageFront, NothingIsQueuedWhileReportingIsNotAllowed)
{
    for (const bool byController : {true, false})
    {
        usg::AppUsageReportController()->SetAllowAppAnalytics(!byController);
        usg::AppAnalyticsReg().Set(byController);
        usg::SystemSettingsData_t setting(L"a", L"1", {});
        EXPECT_EQ(manager.saveSystemSettingData(setting), -1);
        EXPECT_EQ(setting.mQueryStatus, 0);
        EXPECT_EQ(setting.mReturnValue, -1);
        EXPECT_EQ(manager.createUsageHistory(L"e", L"i"), 0);
    }
    usg::AppUsageReportController()->SetAllowAppAnalytics(true);
    usg::AppAnalyticsReg().Set(true);
    EXPECT_EQ(usg::GetSystemSettingRowsCount(), 0);
    EXPECT_EQ(usg::GetUsageHistoryRowsCount(), 0);
}

TEST_F(UsageFront, CallsCopyTheOutcomeBack)
{
    usg::MapsInfoData_t map;
    map.mMapProductId = 7;
    map.mMapName = L"Topo";
    EXPECT_EQ(manager.saveMapInfoData(map), 1);
    EXPECT_EQ(map.mQueryStatus, 1);
    EXPECT_EQ(map.mReturnValue, 1);

    usg::UsageHistoryData_t event(L"launch", glo::Time_t(), {});
    EXPECT_EQ(manager.createUsageHistoryData(event), 1);
    EXPECT_GT(event.mId, 0);

    const int first = manager.createUsageHistory(L"a", L"x");
    const int second = manager.createUsageHistory(L"b", L"y");
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(usg::LoadUsageHistoryData(second)->mEventInfo.Value(), L"y");

    EXPECT_EQ(manager.saveUsageCounter(L"loads", 3), 1);
    EXPECT_EQ(manager.saveDeviceUsageCounter(L"sent", 2, L"dev", L"opf"), 1);
    EXPECT_EQ(usg::LoadUsageCounterData(L"loads")->mCounterValue, 3);
    EXPECT_EQ(usg::LoadDeviceUsageCounterData(L"dev", L"sent")->mCounterInfo.Value(), L"opf");

    usg::SystemInfoData_t system;
    system.mMachineUid = L"m";
    EXPECT_EQ(manager.updateSystemInfoData(system), 0);
    EXPECT_EQ(system.mQueryStatus, 1);
}

TEST_F(UsageFront, HeavyEventsCountInOneRow)
{
    glo::AutoPtr<usg::HeavyUsageHistoryData_t> event;
    EXPECT_EQ(manager.createAndIncrementHeavyUsageHistoryData(&event, L"send"), 1);
    ASSERT_NE(event.get(), nullptr);
    const std::int64_t id = event->mId;
    EXPECT_GT(id, 0);
    for (int count = 2; count <= 4; ++count)
        EXPECT_EQ(manager.createAndIncrementHeavyUsageHistoryData(&event, L"ignored"), count);
    EXPECT_EQ(event->mId, id);
    EXPECT_EQ(usg::GetHeavyUsageHistoryRowsCount(), 1);
    const auto stored = usg::LoadHeavyUsageHistoryData(id);
    EXPECT_EQ(stored->mEventCount, 4);
    EXPECT_EQ(stored->mEventName, L"send");
}

TEST_F(UsageFront, TimedOutWaitLeavesTheRecordAndShutDownIsBounded)
{
    // With the worker stopped the entry waits in the queue.
    manager.shutDown();
    usg::SystemSettingsData_t setting(L"late", L"1", {});
    auto start = Clock_t::now();
    EXPECT_EQ(manager.saveSystemSettingData(setting), -1);
    auto waited = Clock_t::now() - start;
    EXPECT_GE(waited, gcUsageWaitLimit);
    EXPECT_LT(waited, gcUsageWaitLimit + std::chrono::seconds(2));
    EXPECT_EQ(setting.mQueryStatus, 0);
    EXPECT_EQ(setting.mReturnValue, -1);

    // The entry is applied later; the caller's record stays as it was.
    manager.ensureStart();
    ASSERT_TRUE(usg::QueryQueueManager().WaitUntilEmpty(Clock_t::now() + std::chrono::seconds(10)));
    EXPECT_EQ(usg::LoadSystemSettingData(L"late")->mSettingValue, L"1");
    EXPECT_EQ(setting.mQueryStatus, 0);

    // shutDown with entries that cannot be applied in time returns within its bound, the
    // worker ended and the leftovers still queued.
    manager.shutDown();
    for (int i = 0; i < 3; ++i)
        usg::QueryQueueManager().EnqueueQuery(usg::InsertQuery,
                                              std::make_shared<usg::UsageCountersData_t>());
    start = Clock_t::now();
    manager.shutDown();
    waited = Clock_t::now() - start;
    EXPECT_LT(waited, gcUsageWaitLimit + std::chrono::seconds(2));
    // The three stay queued; a stop marker of an earlier stop may still wait beside them.
    EXPECT_GE(usg::QueryQueueManager().QueueSize(), 3u);

    // A second shutDown returns at once (the first may wait its bound when a stale stop marker
    // ended the new worker early).
    manager.ensureStart();
    ASSERT_TRUE(usg::QueryQueueManager().WaitUntilEmpty(Clock_t::now() + std::chrono::seconds(10)));
    manager.shutDown();
    start = Clock_t::now();
    manager.shutDown();
    EXPECT_LT(Clock_t::now() - start, std::chrono::seconds(1));
}
} // namespace
} // namespace pv
