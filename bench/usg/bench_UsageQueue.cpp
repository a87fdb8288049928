// The usage worker against the same work done directly: 1,000 usage-history records drained
// by the worker (one savepoint each) beside the same inserts on one connection, one
// transaction per record; one call of the usage front beside one direct insert; and the
// front's shutDown with 1,000 records queued (bounded by its wait; the records left over are
// counted).
// The usage database runs with synchronous off here (see NewDatabase).

#include "Pentavel/pv_AppUsageDBManager.h"
#include "SQL/sql_DBManager.h"
#include "TST/tst_ScratchFolder.h"
#include "USG/usg_AppUsageDatabase.h"
#include "USG/usg_AppUsageReportController.h"
#include "USG/usg_QueryQueueManager.h"
#include "USG/usg_Settings.h"
#include "USG/usg_TableOperations.h"
#include "WIN/win_FsPath.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
constexpr int gcUsageRecords = 1000;
const std::chrono::seconds gcDrainLimit(60);

std::shared_ptr<usg::TableData_t> Event(int i)
{
    return std::make_shared<usg::UsageHistoryData_t>(L"POI file loaded to device",
                                                     glo::Time_t(1700000000L + i),
                                                     std::wstring(L"Folder of 12 CSV files"));
}

// A new, empty usage database. Its shared connection, which the worker and the direct
// inserts both use, runs with synchronous off, so that the ratios show our cost rather than
// the disk's.
void NewDatabase()
{
    usg::AppUsageDatabase()->Close();
    std::filesystem::remove(win::FsPath(usg::DatabaseFilePath()));
    usg::AppUsageDatabase()->Connection()->ExecuteBatch("pragma synchronous = off");
}

void BM_DrainWorker(benchmark::State& state)
{
    usg::QueryQueueManager_t& manager = usg::QueryQueueManager();
    for (auto _ : state)
    {
        state.PauseTiming();
        NewDatabase();
        for (int i = 0; i < gcUsageRecords; ++i)
            manager.EnqueueQuery(usg::InsertQuery, Event(i));
        state.ResumeTiming();
        manager.Start();
        if (!manager.WaitUntilEmpty(std::chrono::steady_clock::now() + gcDrainLimit))
            state.SkipWithError("the worker did not drain the queue");
        manager.Stop();
        manager.Join();
    }
    state.SetItemsProcessed(state.iterations() * gcUsageRecords);
}

void BM_DrainDirect(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        NewDatabase();
        std::vector<std::shared_ptr<usg::TableData_t>> records;
        for (int i = 0; i < gcUsageRecords; ++i)
            records.push_back(Event(i));
        state.ResumeTiming();
        for (const auto& record : records)
            usg::InsertRecord(*record);
    }
    state.SetItemsProcessed(state.iterations() * gcUsageRecords);
}

void BM_CallManager(benchmark::State& state)
{
    pv::PVAppUsageDBManager& manager = pv::PVAppUsageDBManager::sharedInstance();
    manager.ensureStart();
    NewDatabase();
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.createUsageHistory(L"launch", L"bench"));
    manager.shutDown();
}

void BM_CallDirect(benchmark::State& state)
{
    NewDatabase();
    for (auto _ : state)
    {
        usg::UsageHistoryData_t record(L"launch", glo::Time_t(), std::wstring(L"bench"));
        benchmark::DoNotOptimize(usg::InsertOrReplaceUsageHistoryData(record));
    }
}

void BM_ShutDownWithQueuedRecords(benchmark::State& state)
{
    pv::PVAppUsageDBManager& manager = pv::PVAppUsageDBManager::sharedInstance();
    usg::QueryQueueManager_t& queue = usg::QueryQueueManager();
    double left = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        manager.shutDown();
        NewDatabase();
        for (int i = 0; i < gcUsageRecords; ++i)
            queue.EnqueueQuery(usg::InsertQuery, Event(i));
        manager.ensureStart();
        state.ResumeTiming();
        manager.shutDown();
        state.PauseTiming();
        left += static_cast<double>(queue.QueueSize());
        // The leftovers are applied before the next round.
        queue.Start();
        queue.WaitUntilEmpty(std::chrono::steady_clock::now() + gcDrainLimit);
        queue.Stop();
        queue.Join();
        state.ResumeTiming();
    }
    state.counters["left_over"] = benchmark::Counter(left, benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_DrainWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DrainDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CallManager)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_CallDirect)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ShutDownWithQueuedRecords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

KELVANE_BENCH_MAIN(UsageQueue)
{
    // A settings tree and cache folder of its own, removed at the end.
    tst::ScratchFolder_t home;
    setenv("XDG_CACHE_HOME", home.Path("cache").c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.Path("config").c_str(), 1);
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    usg::AppUsageReportController()->SetAllowAppAnalytics(true);
    usg::AppAnalyticsReg().Set(true);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nWorker over direct inserts, front call over one direct insert:\n");
    reporter.PrintTimeRatios("DrainWorker", "DrainDirect");
    reporter.PrintTimeRatios("CallManager", "CallDirect");
    benchmark::Shutdown();
    usg::AppUsageDatabase()->Close();
    return 0;
}
