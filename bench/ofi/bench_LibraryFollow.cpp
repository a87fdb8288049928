// The library following its geographic database, on databases of 10,000 and 100,000
// waypoints with 20 smart lists (one by list name, the unlisted-data list, 18 by symbol) and a
// folder of 100 plain lists, each waypoint in two of them:
// - a transaction updating 1,000 waypoints, completed (the smart lists judge each);
// - a full RefreshUserSmartList of the unlisted-data list;
// - the completion latency of a one-record change;
// - GetFolderDatabase of the folder of 100 lists.
// References in the same program: copying the same geographic database with its copy
// constructor, and one odb::MergeDatabase of the same records into an empty database.
// Every timed change is undone untimed before the next iteration.

#include "ODB/database/odb_Database.h"
#include "ODB/operations/odb_Merge.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Folder.h"
#include "OFI/ofi_List.h"
#include "OFI/ofi_ListDataCriteria.h"
#include "OFI/ofi_ListNameCriteria.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
// Builds one library fixture per waypoint count and times the library's reaction to changes in the
// database beneath it. FollowOf makes a fixture on first request and hands the same one to later
// benchmarks, so a benchmark that alters records has to undo its change for the next to start from
// the same state. Changes go into the geographic database directly, and completing the library's
// transaction is the step that makes it follow them. The main function then prints each library
// time relative to the two reference times.
constexpr std::int32_t scFollowSymbolLists = 18;
constexpr std::int32_t scFollowFolderLists = 100;
// The step between updated waypoints is the count divided by this, so a fixture needs at least
// 1,000 waypoints or the step becomes 0 and W0 is updated each time.
constexpr std::int64_t scFollowUpdated = 1000;

odb::WaypointId_t FollowWaypoint(std::int64_t i)
{
    return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                             odb::WaypointType_t::UserWaypoint);
}

odb::Waypoint_t FollowRecord(std::int64_t i, odb::Symbol_t symbol)
{
    // The position depends on the number alone, so writing a record again with another symbol
    // leaves its place unchanged. The product is formed in 64 bits before the cast; for the
    // largest number here, 99,999, it is 699,993.
    odb::Waypoint_t waypoint(geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(i)),
                                             geo::Semicircle_t(static_cast<std::int32_t>(i * 7))));
    waypoint.Symbol(symbol);
    return waypoint;
}

struct FollowData_t
{
    explicit FollowData_t(std::int64_t waypoints) : count(waypoints)
    {
        geographic = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (std::int64_t w = 0; w < waypoints; ++w)
            geographic->wpt_insert(FollowWaypoint(w),
                                   FollowRecord(w, static_cast<odb::Symbol_t>(w % 40)));
        geographic->transaction_complete();
        library = std::make_unique<ofi::Database_t>(*geographic);

        folder = library->AddFolder(ofi::Folder_t(odb::Name_t(L"Trips"), ofi::Folder_t::eFolder));
        // Each list takes two shares and starts one share after the list before, which puts each
        // waypoint in two lists. With 10,000 waypoints a share is 100: L3 holds W300 to W499, and
        // L99 holds W9900 to W9999 and then, through the modulo, W0 to W99. This needs a count
        // divisible by 100.
        const std::int64_t share = waypoints / scFollowFolderLists;
        for (std::int32_t l = 0; l < scFollowFolderLists; ++l)
        {
            const std::int32_t id = library->AddList(
                ofi::List_t(odb::Name_t(L"L" + std::to_wstring(l)), ofi::List_t::ePlain));
            library->MoveListToIndexInFolder(id, folder, -1);
            for (std::int64_t w = l * share; w < (l + 2) * share; ++w)
                library->AddWaypointToList(FollowWaypoint(w % waypoints), id);
        }
        const auto smart = [&](const std::wstring& name, const ofi::ListCriteriaPtr_t& criterion)
        {
            const std::int32_t id =
                library->AddList(ofi::List_t(odb::Name_t(name), ofi::List_t::eUserSmartList));
            library->UpdateListCriterias(id, {criterion}, true);
        };
        smart(L"By list",
              ofi::ListCriteriaPtr_t(new ofi::ListNameCriteria_t(odb::Name_t(L"L3"), *library)));
        for (std::int32_t s = 0; s < scFollowSymbolLists; ++s)
            smart(L"Symbol " + std::to_wstring(s),
                  ofi::ListCriteriaPtr_t(new ofi::ListWptSymbolCriteria_t(s, ofi::eIs)));
        // The setup is completed and its undo journal cleared at the end, so that a later Undo
        // meets the timed change and not the building of the fixture.
        library->TransactionComplete();
        unlisted = library->GetUnlistedDataList();
        library->TransactionComplete();
        library->ClearUndoJournal();
    }

    // Completes the timed change and undoes it, recording nothing further.
    void Restore()
    {
        library->TransactionComplete();
        library->Undo();
        library->ClearRedoJournal();
    }

    std::int64_t count;
    // Declared before the library built on it, so that the library is destroyed first.
    std::unique_ptr<odb::Database_t> geographic;
    std::unique_ptr<ofi::Database_t> library;
    std::int32_t folder = 0;
    std::int32_t unlisted = 0;
};

FollowData_t& FollowOf(std::int64_t waypoints)
{
    // Google Benchmark may call a benchmark function several times while it settles the number of
    // iterations; the static map keeps that from rebuilding the fixture. The callers ask for it
    // before their timed loop, so the building is not measured.
    static std::map<std::int64_t, std::unique_ptr<FollowData_t>> made;
    auto& data = made[waypoints];
    if (!data)
        data = std::make_unique<FollowData_t>(waypoints);
    return *data;
}

void BM_FollowUpdates(benchmark::State& state)
{
    FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
    {
        for (std::int64_t w = 0; w < scFollowUpdated; ++w)
        {
            // Spreads the updates over the whole database: 10,000 waypoints give a step of 10 and
            // the numbers 0, 10, up to 9990. Their symbols were 0, 10, 20 or 30, so symbol 5 is a
            // real change for each one: all enter the list of symbol 5, and those of 0 and 10 also
            // leave a list.
            const std::int64_t i = w * (data.count / scFollowUpdated);
            data.geographic->wpt_update(FollowWaypoint(i), FollowRecord(i, 5), true);
        }
        data.library->TransactionComplete();
        state.PauseTiming();
        data.Restore();
        state.ResumeTiming();
    }
}

void BM_FollowRefreshUnlisted(benchmark::State& state)
{
    FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
        data.library->RefreshUserSmartList(data.unlisted);
    // Completed once after the loop, which keeps the completion out of the refresh time.
    data.library->TransactionComplete();
}

void BM_FollowOneChange(benchmark::State& state)
{
    FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
    {
        // W1 goes from symbol 1 to symbol 5, so it leaves one symbol list and enters another.
        data.geographic->wpt_update(FollowWaypoint(1), FollowRecord(1, 5), true);
        data.library->TransactionComplete();
        state.PauseTiming();
        // The transaction is already completed in the timed part, so the undo can follow directly.
        data.library->Undo();
        data.library->ClearRedoJournal();
        state.ResumeTiming();
    }
}

void BM_FollowFolderDatabase(benchmark::State& state)
{
    FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
    {
        // A new target for each iteration, so that the lists are always gathered into an empty
        // database; making and destroying it is part of the time.
        odb::Database_t target(odb::Name_t(L"Folder"), 32);
        data.library->GetFolderDatabase(data.folder, target);
        benchmark::DoNotOptimize(target.wpt_size());
    }
}

void BM_DatabaseCopy(benchmark::State& state)
{
    const FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
    {
        const odb::Database_t copy(*data.geographic);
        benchmark::DoNotOptimize(copy.wpt_size());
    }
}

void BM_DatabaseMerge(benchmark::State& state)
{
    const FollowData_t& data = FollowOf(state.range(0));
    for (auto _ : state)
    {
        odb::Database_t target(odb::Name_t(L"Merged"), 32);
        odb::MergeDatabase(*data.geographic, target, true);
        benchmark::DoNotOptimize(target.wpt_size());
    }
}

BENCHMARK(BM_FollowUpdates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowRefreshUnlisted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowOneChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowFolderDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseCopy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseMerge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(LibraryFollow)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings have to match the names of the functions registered above.
    for (const char* ours : {"BM_FollowUpdates", "BM_FollowRefreshUnlisted", "BM_FollowOneChange",
                             "BM_FollowFolderDatabase"})
    {
        std::printf("%s over copying the database, then over merging it:\n", ours);
        reporter.PrintTimeRatios(ours, "BM_DatabaseCopy");
        reporter.PrintTimeRatios(ours, "BM_DatabaseMerge");
    }
    benchmark::Shutdown();
    return 0;
}
