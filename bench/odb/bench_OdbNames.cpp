// Numbering names that are taken: 1,000 and 10,000 routes all named "Route", tracks all
// named "Track" and waypoints all named "WPT", each made unique by the database (Route 1,
// Track 001, WPT1 ...) and inserted, beside a std::unordered_map of records under plain
// names that keeps the same next-number hint per name. The interleaved runs also insert and
// erase a record of another name after every numbered insert, as editing does. Both grow
// linearly when the database keeps its hints, and an erase lowers only its own name's.

#include "ODB/database/odb_Database.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>

namespace
{
constexpr unsigned scNameLength = 32;

odb::WaypointId_t Key(const std::wstring& name)
{
    return odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::UserWaypoint);
}

// After each numbered insert, with interleaved, a record named "Other" comes and goes.
void NumberRoutes(benchmark::State& state, bool interleaved)
{
    const auto count = static_cast<int>(state.range(0));
    odb::Route_t route;
    route.push_back(odb::RouteWaypoint_t(Key(L"A"), odb::Path_t()), odb::Path_t());
    // Through a waypoint of its own: an erase looks through the routes of its waypoints.
    odb::Route_t otherRoute;
    otherRoute.push_back(odb::RouteWaypoint_t(Key(L"B"), odb::Path_t()), odb::Path_t());
    const odb::RouteId_t other(odb::Name_t(L"Other"), false);
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), scNameLength);
        db.wpt_insert(Key(L"A"), odb::Waypoint_t());
        db.wpt_insert(Key(L"B"), odb::Waypoint_t());
        for (int i = 0; i < count; ++i)
        {
            odb::RouteId_t key(odb::Name_t(L"Route"), false);
            db.rte_unique_key(key);
            db.rte_insert_noAutoname(key, route);
            if (interleaved)
            {
                db.rte_insert_noAutoname(other, otherRoute);
                db.rte_erase(other);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void NumberTracks(benchmark::State& state, bool interleaved)
{
    const auto count = static_cast<int>(state.range(0));
    const odb::TrackId_t other(odb::Name_t(L"Other"), odb::TrackType_t::UserTrack);
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), scNameLength);
        for (int i = 0; i < count; ++i)
        {
            db.trk_insert(db.trk_unique_key(L"Track"), odb::Track_t());
            if (interleaved)
            {
                db.trk_insert(other, odb::Track_t());
                db.trk_erase(other);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void NumberWaypoints(benchmark::State& state, bool interleaved)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), scNameLength);
        for (int i = 0; i < count; ++i)
        {
            odb::WaypointId_t key = Key(L"WPT");
            db.wpt_unique_key(key);
            db.wpt_insert(key, odb::Waypoint_t());
            if (interleaved)
            {
                db.wpt_insert(Key(L"Other"), odb::Waypoint_t());
                db.wpt_erase(Key(L"Other"));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Routes_Database(benchmark::State& state)
{
    NumberRoutes(state, false);
}

void BM_Tracks_Database(benchmark::State& state)
{
    NumberTracks(state, false);
}

void BM_Waypoints_Database(benchmark::State& state)
{
    NumberWaypoints(state, false);
}

void BM_RoutesInterleaved_Database(benchmark::State& state)
{
    NumberRoutes(state, true);
}

void BM_TracksInterleaved_Database(benchmark::State& state)
{
    NumberTracks(state, true);
}

void BM_WaypointsInterleaved_Database(benchmark::State& state)
{
    NumberWaypoints(state, true);
}

// The same numbering over an unordered map of records by name, with a hint per base name;
// interleaved, "Other" comes and goes after each insert and leaves the hints alone.
template <class Record>
void Numbered(benchmark::State& state, const std::wstring& base, const std::wstring& separator,
              bool interleaved = false)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::unordered_map<std::wstring, Record> table;
        std::unordered_map<std::wstring, int> hints;
        for (int i = 0; i < count; ++i)
        {
            std::wstring name = base;
            if (table.count(name) != 0)
            {
                int& number = hints.try_emplace(base, 1).first->second;
                for (name = base + separator + std::to_wstring(number); table.count(name) != 0;)
                    name = base + separator + std::to_wstring(++number);
            }
            table.emplace(name, Record());
            if (interleaved)
            {
                table.emplace(L"Other", Record());
                table.erase(L"Other");
            }
        }
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Routes_Map(benchmark::State& state)
{
    Numbered<odb::Route_t>(state, L"Route", L" ");
}

void BM_Tracks_Map(benchmark::State& state)
{
    Numbered<odb::Track_t>(state, L"Track", L" ");
}

void BM_Waypoints_Map(benchmark::State& state)
{
    Numbered<odb::Waypoint_t>(state, L"WPT", L"");
}

void BM_RoutesInterleaved_Map(benchmark::State& state)
{
    Numbered<odb::Route_t>(state, L"Route", L" ", true);
}

void BM_TracksInterleaved_Map(benchmark::State& state)
{
    Numbered<odb::Track_t>(state, L"Track", L" ", true);
}

void BM_WaypointsInterleaved_Map(benchmark::State& state)
{
    Numbered<odb::Waypoint_t>(state, L"WPT", L"", true);
}

BENCHMARK(BM_Routes_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Routes_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tracks_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tracks_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Waypoints_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Waypoints_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesInterleaved_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoutesInterleaved_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracksInterleaved_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracksInterleaved_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaypointsInterleaved_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaypointsInterleaved_Map)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(OdbNames)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDatabase over map, time per name (1 is equal):\n");
    for (const char* table : {"Routes", "Tracks", "Waypoints", "RoutesInterleaved",
                              "TracksInterleaved", "WaypointsInterleaved"})
        reporter.PrintTimeRatios(std::string("BM_") + table + "_Database",
                                 std::string("BM_") + table + "_Map");
    benchmark::Shutdown();
    return 0;
}
