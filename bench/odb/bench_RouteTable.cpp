// The route and track tables of the geographic database. Unique names: 1,000 and 10,000
// routes and tracks all named "Route" and "Track" through rte_unique_key / trk_unique_key and
// the inserts, beside a std::set of the final names (numbering starts at 1 for every name,
// so the table's time grows with the square). Renaming a waypoint that 1,000 routes use,
// beside renaming the same vias in plain route copies. rte_find(box) over 10,000 routes with
// direct legs, beside the bare R-tree candidates of the same box. OptimizeRoute of 2,000 vias,
// beside the same greedy tour over a vector of positions.

#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "ODB/database/odb_Database.h"
#include "ODB/operations/odb_OptimizeRoute.h"
#include "TST/tst_Random.h"
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using bench::At;

// One degree in semicircles, 2^32 / 360 rounded to a whole number. The largest multiple used here,
// ten degrees, is 119,304,650 and still fits an int.
constexpr int scRouteDegree = 11930465;
constexpr std::size_t scRoutes = 10000;
constexpr std::size_t scUsers = 1000;
constexpr std::size_t scVias = 2000;
constexpr std::size_t scRouteQueries = 256;

odb::WaypointId_t Key(const std::wstring& name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

// Makes a route of a single via with empty paths. SharedVia and Routed append a second via to the
// result to get a route with two ends.
odb::Route_t OneVia(const odb::WaypointId_t& via)
{
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(via, odb::Path_t()), odb::Path_t());
    return route;
}

void BM_UniqueRoutes_Database(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        // The waypoint "A" goes in before the routes, so the via of every inserted route names a
        // waypoint the database holds.
        db.wpt_insert(Key(L"A"), odb::Waypoint_t());
        const odb::Route_t route = OneVia(Key(L"A"));
        for (int i = 0; i < count; ++i)
        {
            odb::RouteId_t key(odb::Name_t(L"Route"), false);
            // The key is changed in place, so it must be made unique before the insert and built
            // afresh from the plain "Route" in each pass.
            db.rte_unique_key(key);
            db.rte_insert_noAutoname(key, route);
        }
    }
    // The byte counter carries the number of names, not bytes. The reporter's SecondsPerByte
    // therefore gives seconds per name, and the other benchmarks here count their renames, queries
    // or vias in the same way.
    state.SetBytesProcessed(state.iterations() * count);
}

void BM_UniqueTracks_Database(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        for (int i = 0; i < count; ++i)
            db.trk_insert(db.trk_unique_key(L"Track"), odb::Track_t());
    }
    state.SetBytesProcessed(state.iterations() * count);
}

// Inserts the names that the numbering is expected to end with, without searching for a free
// number: a count of 1,000 gives the bare base and then base 1 to base 999. What is timed is thus
// building and storing the strings alone.
void UniqueNamesSet(benchmark::State& state, const std::wstring& base)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::set<std::wstring> names;
        names.insert(base);
        for (int i = 1; i < count; ++i)
            names.insert(base + L" " + std::to_wstring(i));
        benchmark::DoNotOptimize(names);
    }
    state.SetBytesProcessed(state.iterations() * count);
}

void BM_UniqueRoutes_Set(benchmark::State& state)
{
    UniqueNamesSet(state, L"Route");
}

void BM_UniqueTracks_Set(benchmark::State& state)
{
    UniqueNamesSet(state, L"Track");
}

// 1,000 routes from "Shared" to their own end waypoint.
std::unique_ptr<odb::Database_t> SharedVia()
{
    auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    db->wpt_insert(Key(L"Shared"), odb::Waypoint_t(At(0, 0)));
    // Each pass inserts the end waypoint before the route that uses it. For i = 7 that is waypoint
    // "E7" at At(1000, 7) and route "R7" from "Shared" to "E7".
    for (std::size_t i = 0; i < scUsers; ++i)
    {
        const std::wstring end = L"E" + std::to_wstring(i);
        db->wpt_insert(Key(end), odb::Waypoint_t(At(1000, static_cast<int>(i))));
        odb::Route_t route = OneVia(Key(L"Shared"));
        route.push_back(odb::RouteWaypoint_t(Key(end), odb::Path_t()), odb::Path_t());
        db->rte_insert_noAutoname(odb::RouteId_t(odb::Name_t(L"R" + std::to_wstring(i)), false),
                                  route);
    }
    return db;
}

void BM_Rename_Database(benchmark::State& state)
{
    const auto db = SharedVia();
    // Tells which of the two names the waypoint has now. Each iteration renames it to the other
    // one, so the same database serves the whole run without being rebuilt; the flag must start as
    // false because SharedVia names the waypoint "Shared".
    bool renamed = false;
    for (auto _ : state)
    {
        db->wpt_change_key(Key(renamed ? L"Other" : L"Shared"),
                           Key(renamed ? L"Shared" : L"Other"));
        renamed = !renamed;
    }
    state.SetBytesProcessed(state.iterations() * scUsers);
}

void BM_Rename_Routes(benchmark::State& state)
{
    const auto db = SharedVia();
    // The routes are copied out of the database, so the renames below change only these copies and
    // no table or index has to follow. The same two names alternate as in BM_Rename_Database,
    // which keeps the work per iteration equal.
    std::vector<odb::Route_t> routes;
    for (auto entry = db->rte_begin(); entry != db->rte_end(); ++entry)
        routes.push_back(entry->second);
    bool renamed = false;
    for (auto _ : state)
    {
        const odb::WaypointId_t from = Key(renamed ? L"Other" : L"Shared");
        const odb::WaypointId_t to = Key(renamed ? L"Shared" : L"Other");
        for (odb::Route_t& route : routes)
            for (const auto& via : route.ViasContainingWaypoint(from))
                via->WaypointId(to);
        renamed = !renamed;
        benchmark::DoNotOptimize(routes);
    }
    state.SetBytesProcessed(state.iterations() * scUsers);
}

// 10,000 two-via routes with direct legs over 20 by 20 degrees.
const odb::Database_t& Routed()
{
    // Built once, on the first call, and shared by both box benchmarks through a const reference.
    // The fixed seed makes the routes the same in every run.
    static const auto db = []
    {
        tst::Random_t random(5);
        auto made = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (std::size_t i = 0; i < scRoutes; ++i)
        {
            const geo::Position_t from = At(random(-10 * scRouteDegree, 10 * scRouteDegree),
                                            random(-10 * scRouteDegree, 10 * scRouteDegree));
            // The end lies within half a degree of the start on each axis, so the routes are short
            // beside the area of 20 by 20 degrees and a small query box can meet only some of
            // them.
            const geo::Position_t to(
                geo::Semicircle_t(from.Lat().Value() +
                                  random(-scRouteDegree / 2, scRouteDegree / 2)),
                geo::Semicircle_t(from.Lon().Value() +
                                  random(-scRouteDegree / 2, scRouteDegree / 2)));
            const std::wstring n = std::to_wstring(i);
            // Both waypoints must be in the database before the leg is made, since the path below
            // is given only their keys and the database to find them in.
            made->wpt_insert(Key(L"F" + n), odb::Waypoint_t(from));
            made->wpt_insert(Key(L"T" + n), odb::Waypoint_t(to));
            odb::Route_t route = OneVia(Key(L"F" + n));
            route.push_back(odb::RouteWaypoint_t(Key(L"T" + n), odb::Path_t()),
                            odb::Path_t(Key(L"F" + n), Key(L"T" + n), *made));
            made->rte_insert_noAutoname(odb::RouteId_t(odb::Name_t(L"R" + n), false), route);
        }
        return made;
    }();
    return *db;
}

// Gives the n-th query box, repeating after 256: n = 300 uses centre 44. Both box benchmarks count
// from 0, so they ask for the same boxes in the same order. The centres stay within 9 degrees of
// zero, inside the 10 degrees over which the routes start.
geo::Box_t QueryBox(std::size_t n)
{
    static const auto centres = []
    {
        tst::Random_t random(9);
        std::vector<geo::Position_t> made(scRouteQueries);
        for (auto& centre : made)
            centre = At(random(-9 * scRouteDegree, 9 * scRouteDegree),
                        random(-9 * scRouteDegree, 9 * scRouteDegree));
        return made;
    }();
    const geo::Position_t& centre = centres[n % scRouteQueries];
    geo::Box_t box(centre, centre);
    box.Expand(geo::Semidiff_t(scRouteDegree / 4), geo::Semidiff_t(scRouteDegree / 4));
    return box;
}

void BM_RouteBox_Database(benchmark::State& state)
{
    const odb::Database_t& db = Routed();
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(db.rte_find(QueryBox(next++), odb::Filter_t()));
    state.SetBytesProcessed(state.iterations());
}

// The same routes in a bare spatial map: the R-tree's candidates are the floor of a box query.
void BM_Box_Candidates(benchmark::State& state)
{
    // The table is filled from the same routes before the loop, so only the index lookup and the
    // making of the query box are timed. No filter is applied to what the index returns.
    const odb::Database_t& db = Routed();
    odb::Database_t::RouteTable_t table;
    for (auto entry = db.rte_begin(); entry != db.rte_end(); ++entry)
        table.insert(*entry);
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Index().Find(QueryBox(next++)));
    state.SetBytesProcessed(state.iterations());
}

// 2,000 waypoints scattered over a degree, one route through them in the order made.
std::unique_ptr<odb::Database_t> Scattered(odb::RouteId_t& key)
{
    // The seed is fixed, so every call yields the same waypoints. The optimized database and the
    // plain positions are thus compared on equal input.
    tst::Random_t random(3);
    auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    odb::Route_t route;
    for (std::size_t i = 0; i < scVias; ++i)
    {
        const odb::WaypointId_t via = Key(L"V" + std::to_wstring(i));
        db->wpt_insert(via,
                       odb::Waypoint_t(At(random(0, scRouteDegree), random(0, scRouteDegree))));
        route.push_back(odb::RouteWaypoint_t(via, odb::Path_t()), odb::Path_t());
    }
    key = odb::RouteId_t(odb::Name_t(L"Tour"), false);
    db->rte_insert_noAutoname(key, route);
    return db;
}

void BM_Optimize_Database(benchmark::State& state)
{
    for (auto _ : state)
    {
        // OptimizeRoute works on a database it may change, so each iteration needs a fresh one in
        // the original order. Building it is kept out of the measured time.
        state.PauseTiming();
        odb::RouteId_t key;
        const auto db = Scattered(key);
        state.ResumeTiming();
        odb::OptimizeRoute(key, *db, false);
    }
    state.SetBytesProcessed(state.iterations() * scVias);
}

// The greedy tour alone over the waypoints' positions.
void BM_Optimize_Positions(benchmark::State& state)
{
    odb::RouteId_t key;
    const auto db = Scattered(key);
    std::vector<geo::Position_t> positions;
    // The positions come in the order of the waypoint table, not of the route, and the tour starts
    // at the first of them.
    for (auto entry = db->wpt_begin(); entry != db->wpt_end(); ++entry)
        positions.push_back(entry->second.Position());
    for (auto _ : state)
    {
        // Taking begin() + 1 and front() needs at least one position, which scVias provides.
        std::vector<geo::Position_t> remaining(positions.begin() + 1, positions.end());
        std::vector<geo::Position_t> tour{positions.front()};
        while (!remaining.empty())
        {
            // A full scan finds the nearest remaining position, and the strict comparison keeps
            // the earlier one on a tie. For 2,000 positions the scans shrink from 1,999 to 1,
            // which makes 1,999,000 distances in all.
            std::size_t best = 0;
            double shortest = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i < remaining.size(); ++i)
            {
                const double d = geo::Vector_t(geo::Line_t(tour.back(), remaining[i])).Distance();
                if (d < shortest)
                {
                    shortest = d;
                    best = i;
                }
            }
            tour.push_back(remaining[best]);
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
        }
        benchmark::DoNotOptimize(tour);
    }
    state.SetBytesProcessed(state.iterations() * scVias);
}

BENCHMARK(BM_UniqueRoutes_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueRoutes_Set)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueTracks_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueTracks_Set)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rename_Database)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rename_Routes)->Unit(benchmark::kMillisecond);
// The reported name is replaced here because the table in main looks this benchmark up as
// "BM_Box_Database".
BENCHMARK(BM_RouteBox_Database)->Name("BM_Box_Database");
BENCHMARK(BM_Box_Candidates);
// A fixed iteration count becomes part of the reported name, so main has to ask for
// "/iterations:3" at the end. Change the number in both places.
BENCHMARK(BM_Optimize_Database)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Optimize_Positions)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

KELVANE_BENCH_MAIN(RouteTable)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDatabase over reference, time per item (1 is equal):\n");
    // The names must match the reported ones exactly, with the argument or iteration suffix where
    // a benchmark has one. The first pair spells out its type so that the list can be deduced; the
    // others convert to it.
    for (const auto& [ours, reference] :
         {std::pair<std::string, std::string>{"BM_Rename_Database", "BM_Rename_Routes"},
          {"BM_Box_Database", "BM_Box_Candidates"},
          {"BM_Optimize_Database/iterations:3", "BM_Optimize_Positions/iterations:3"},
          {"BM_UniqueRoutes_Database/10000", "BM_UniqueRoutes_Set/10000"},
          {"BM_UniqueTracks_Database/10000", "BM_UniqueTracks_Set/10000"}})
    {
        const double a = reporter.SecondsPerByte(ours);
        const double b = reporter.SecondsPerByte(reference);
        // A row is printed only when both times are above zero, which also keeps the division
        // valid.
        if (a > 0 && b > 0)
            std::printf("  %-40s %.2f\n", ours.c_str(), a / b);
    }
    std::printf("\nUnique names, total time growth from 1,000 to 10,000 (10 is linear):\n");
    for (const char* name :
         {"UniqueRoutes_Database", "UniqueRoutes_Set", "UniqueTracks_Database", "UniqueTracks_Set"})
    {
        const std::string prefix = std::string("BM_") + name;
        // Time per name times the number of names gives the total. With 1 µs per name at 1,000 and
        // 2 µs at 10,000, the totals are 1 ms and 20 ms and the growth printed is 20.0.
        const double small = reporter.SecondsPerByte(prefix + "/1000") * 1000;
        const double large = reporter.SecondsPerByte(prefix + "/10000") * 10000;
        if (small > 0 && large > 0)
            std::printf("  %-24s %.1f\n", name, large / small);
    }
    benchmark::Shutdown();
    return 0;
}
