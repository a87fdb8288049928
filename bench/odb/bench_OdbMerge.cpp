// Merging a database of 50,000 waypoints and 1,000 routes into one of the same size that holds
// half of them already, beside inserting the records the merge ends with into an empty
// database; and erasing 10,000 waypoints at once, beside erasing the same keys from a plain
// ordered map of the waypoints.

#include "ODB/database/odb_Database.h"
#include "ODB/operations/odb_Merge.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_WaypointKey.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
using bench::Key;

// Times a merge of two half-overlapping databases and a bulk erase, each beside a simpler way to
// reach the same records. Keys, positions and routes all derive from a running number, so a number
// means the same record in every database. Filled turns ranges of numbers into databases for the
// merge, its reference and the bulk erase. Runs that change their data work on a copy made while
// the timer is stopped, so every iteration starts from the same state.
constexpr int scMergeWaypoints = 50000;
constexpr int scMergeRoutes = 1000;
constexpr int scVias = 3;
constexpr int scErased = 10000;

odb::Waypoint_t Point(int n)
{
    // The products are computed in int. The highest number used, 74,999, gives 73,274,023; numbers
    // above 2,198,038 would overflow.
    return odb::Waypoint_t(geo::Position_t(geo::Semicircle_t(n * 977), geo::Semicircle_t(n * 131)));
}

odb::RouteId_t RouteKey(int n)
{
    return odb::RouteId_t(odb::Name_t(L"R" + std::to_wstring(n)), false);
}

// Through waypoints of the half both databases hold.
odb::Route_t Route(int n)
{
    odb::Route_t route;
    // Route 0 starts at waypoint 25,000 and route 1,499 ends at 25,000 + 4,497 + 2 = 29,499. Both
    // databases hold 25,000 to 49,999, so every via exists in each; more routes or vias must stay
    // below 50,000.
    for (int v = 0; v < scVias; ++v)
        route.push_back(
            odb::RouteWaypoint_t(Key(scMergeWaypoints / 2 + n * scVias + v), odb::Path_t()),
            odb::Path_t());
    return route;
}

// Waypoints from the first one on, and the routes through them.
std::unique_ptr<odb::Database_t> Filled(int firstWaypoint, int firstRoute, int waypoints,
                                        int routes)
{
    auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    // Waypoints go in first, so that the routes added next find their vias present.
    for (int i = firstWaypoint; i < firstWaypoint + waypoints; ++i)
        db->wpt_insert(Key(i), Point(i));
    for (int r = firstRoute; r < firstRoute + routes; ++r)
        db->rte_insert_noAutoname(RouteKey(r), Route(r));
    return db;
}

// The source holds the first 50,000 waypoints and 1,000 routes, the target the half after.
struct MergeFixture_t
{
    MergeFixture_t()
        : source(Filled(0, 0, scMergeWaypoints, scMergeRoutes)),
          target(Filled(scMergeWaypoints / 2, scMergeRoutes / 2, scMergeWaypoints, scMergeRoutes))
    {
    }
    std::unique_ptr<odb::Database_t> source;
    std::unique_ptr<odb::Database_t> target;
};

MergeFixture_t& SharedMerge()
{
    static MergeFixture_t fixture;
    return fixture;
}

void BM_Merge_Database(benchmark::State& state)
{
    MergeFixture_t& f = SharedMerge();
    for (auto _ : state)
    {
        state.PauseTiming();
        // Merging into the shared target itself would leave later iterations with nothing new to
        // add, so both sides are copied first.
        auto source = std::make_unique<odb::Database_t>(*f.source);
        auto target = std::make_unique<odb::Database_t>(*f.target);
        state.ResumeTiming();
        benchmark::DoNotOptimize(odb::MergeDatabase(*source, *target, true));
        state.PauseTiming();
        source.reset();
        target.reset();
        state.ResumeTiming();
    }
}

void BM_Merge_InsertFinal(benchmark::State& state)
{
    // The union of the two halves: 50,000 * 3 / 2 = 75,000 waypoints and 1,500 routes. The factor
    // holds only while the fixture overlaps by half.
    const int waypoints = scMergeWaypoints * 3 / 2;
    const int routes = scMergeRoutes * 3 / 2;
    for (auto _ : state)
    {
        auto db = Filled(0, 0, waypoints, routes);
        benchmark::DoNotOptimize(db->wpt_size());
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_Erase_Bulk(benchmark::State& state)
{
    // No routes here, so the erased waypoints are nobody's vias and the work stays comparable with
    // the plain map.
    const std::unique_ptr<odb::Database_t> filled = Filled(0, 0, scMergeWaypoints, 0);
    odb::Database_t::WaypointIds_t keys;
    for (int i = 0; i < scErased; ++i)
        keys.insert(Key(i * (scMergeWaypoints / scErased)));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto db = std::make_unique<odb::Database_t>(*filled);
        state.ResumeTiming();
        benchmark::DoNotOptimize(db->bulk_erase(keys, {}, {}, {}, {}));
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}

void BM_Erase_Map(benchmark::State& state)
{
    std::map<odb::WaypointId_t, odb::Waypoint_t> filled;
    for (int i = 0; i < scMergeWaypoints; ++i)
        filled.emplace(Key(i), Point(i));
    odb::Database_t::WaypointIds_t keys;
    for (int i = 0; i < scErased; ++i)
        keys.insert(Key(i * (scMergeWaypoints / scErased)));
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each iteration erases from a new copy, since the keys would be gone after the first;
        // copying and destroying are not timed.
        auto map = std::make_unique<std::map<odb::WaypointId_t, odb::Waypoint_t>>(filled);
        state.ResumeTiming();
        for (const odb::WaypointId_t& key : keys)
            map->erase(key);
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_Merge_Database)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Merge_InsertFinal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Erase_Bulk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Erase_Map)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(OdbMerge)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMerge over inserting the merged records, bulk erase over a plain map (1 is "
                "equal):\n");
    // The reporter is asked once per pair, as each operation has a reference of its own.
    reporter.PrintTimeRatios("Merge_Database", "Merge_InsertFinal");
    reporter.PrintTimeRatios("Erase_Bulk", "Erase_Map");
    return 0;
}
