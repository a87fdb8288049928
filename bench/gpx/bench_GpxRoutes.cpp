// A route of 1,000 via points spread over a continent with direct legs (a point about every
// 0.0028 rad of arc): read from a GPX 1.1 document into an empty database and written into
// one, each beside building the same route in code (its waypoints, legs and the route
// inserted into a database).
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int gcVias = 1000;

// Via points on a zigzag from 35N 10W to 60N 40E.
std::vector<geo::Position_t> ViaPositions()
{
    std::vector<geo::Position_t> positions;
    for (int i = 0; i < gcVias; ++i)
    {
        geo::Position_t position;
        position.LatDegrees(35.0 + 25.0 * i / gcVias + (i % 2 == 0 ? 0.0 : 1.5));
        position.LonDegrees(-10.0 + 50.0 * i / gcVias);
        positions.push_back(position);
    }
    return positions;
}

odb::WaypointId_t Key(int i)
{
    return odb::WaypointId_t(odb::Name_t(L"Via" + std::to_wstring(i)),
                             odb::WaypointType_t::MapPoint);
}

// The route built in code into the database.
void Build(const std::vector<geo::Position_t>& positions, odb::Database_t& database)
{
    odb::Route_t route;
    for (int i = 0; i < gcVias; ++i)
    {
        const geo::Position_t& position = positions[static_cast<std::size_t>(i)];
        database.wpt_insert(Key(i), odb::Waypoint_t(position, L"", {}, 0, 18));
        route.push_back(odb::RouteWaypoint_t(Key(i), odb::Path_t()),
                        i == 0 ? odb::Path_t()
                               : odb::Path_t(positions[static_cast<std::size_t>(i - 1)], position));
    }
    odb::RouteId_t key(odb::Name_t(L"Continent"), false);
    database.rte_insert(key, route);
}

void BM_Read_Ours(benchmark::State& state)
{
    odb::Database_t source(odb::Name_t(L"Bench"), 32);
    Build(ViaPositions(), source);
    gpxex::Document11_t document(gpxex::WriteExtensionMode_t::Both);
    const thr::CancelRequestedFunctor_t never(nullptr);
    document.GetFromDatabase(source, never);
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        document.SendToDatabase(database, never);
        benchmark::DoNotOptimize(database.rte_size());
    }
}

void BM_Write_Ours(benchmark::State& state)
{
    odb::Database_t source(odb::Name_t(L"Bench"), 32);
    Build(ViaPositions(), source);
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        gpxex::Document11_t document(gpxex::WriteExtensionMode_t::Both);
        document.GetFromDatabase(source, never);
        benchmark::DoNotOptimize(document.Gpx().rte().size());
    }
}

void BM_Reference(benchmark::State& state)
{
    const std::vector<geo::Position_t> positions = ViaPositions();
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Code"), 32);
        Build(positions, database);
        benchmark::DoNotOptimize(database.rte_size());
    }
}

BENCHMARK(BM_Read_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(GpxRoutes)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ours over reference:\n");
    reporter.PrintTimeRatios("Read_Ours", "Reference");
    reporter.PrintTimeRatios("Write_Ours", "Reference");
    benchmark::Shutdown();
    return 0;
}
