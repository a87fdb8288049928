// Reading waypoints from a GPX 1.1 document into an empty database: 10,000 with distinct
// names and 10,000 all named "Dock" (each one numbered past those before it), beside
// inserting the same records straight into the database under their final names. Then the
// GPX name lookup of a "sym" text that matches no symbol, beside a lookup of its lower-case
// form in a hash map of the lower-case names.
#include "GLO/glo_Case.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Symbols.h"
#include "ODB/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Encoding.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int scGpxWaypoints = 10000;
constexpr int scLookups = 100000;

// The database a document is written from, and the records as the reader stores them.
struct Source_t
{
    std::unique_ptr<odb::Database_t> database;
    std::vector<gpxex::WaypointRecord_t> stored;
};

Source_t MakeSource(bool oneName)
{
    Source_t source{std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32), {}};
    for (int i = 0; i < scGpxWaypoints; ++i)
    {
        const std::wstring final = L"Dock" + std::to_wstring(i);
        odb::Waypoint_t wpt(geo::Position_t(geo::Semicircle_t(i * 1000), geo::Semicircle_t(i)));
        source.database->wpt_insert(
            odb::WaypointId_t(odb::Name_t(final), odb::WaypointType_t::UserWaypoint), wpt);
        source.stored.push_back({odb::WaypointId_t(odb::Name_t(oneName && i == 0 ? L"Dock" : final),
                                                   odb::WaypointType_t::UserWaypoint),
                                 wpt});
    }
    return source;
}

// A document whose wpt elements all carry the name "Dock" when oneName is set.
std::unique_ptr<gpxex::Document11_t> MakeDocument(const Source_t& source, bool oneName)
{
    auto document = std::make_unique<gpxex::Document11_t>(gpxex::WriteExtensionMode_t::Both);
    document->GetFromDatabase(*source.database, thr::CancelRequestedFunctor_t(nullptr));
    if (oneName)
        for (gpx11::wptType& wpt : document->Gpx().wpt())
            wpt.name(L"Dock");
    return document;
}

void Read(benchmark::State& state, bool oneName)
{
    const Source_t source = MakeSource(oneName);
    const auto document = MakeDocument(source, oneName);
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        document->SendToDatabase(database, never);
        benchmark::DoNotOptimize(database.wpt_size());
    }
}

void Insert(benchmark::State& state, bool oneName)
{
    const Source_t source = MakeSource(oneName);
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        for (const auto& [key, wpt] : source.stored)
            database.wpt_insert(key, wpt);
        benchmark::DoNotOptimize(database.wpt_size());
    }
}

void BM_Read_Ours_Distinct(benchmark::State& state)
{
    Read(state, false);
}
void BM_Read_Reference_Distinct(benchmark::State& state)
{
    Insert(state, false);
}
void BM_Read_Ours_OneName(benchmark::State& state)
{
    Read(state, true);
}
void BM_Read_Reference_OneName(benchmark::State& state)
{
    Insert(state, true);
}

void BM_Symbol_Ours(benchmark::State& state)
{
    const gpxex::Document11_t document(gpxex::WriteExtensionMode_t::Both);
    const std::wstring name = L"No Such Symbol";
    for (auto _ : state)
        for (int i = 0; i < scLookups; ++i)
            benchmark::DoNotOptimize(document.SymbolFromName(name));
}

void BM_Symbol_Reference(benchmark::State& state)
{
    std::unordered_map<std::wstring, odb::Symbol_t> lower;
    for (const auto& [symbol, name] : gpxex::Symbols())
        lower.emplace(glo::tolowerstr(name, win::AsciiEncoding()), symbol);
    const std::wstring name = L"No Such Symbol";
    for (auto _ : state)
        for (int i = 0; i < scLookups; ++i)
        {
            const auto found = lower.find(glo::tolowerstr(name, win::AsciiEncoding()));
            benchmark::DoNotOptimize(found == lower.end() ? 18 : found->second);
        }
}

BENCHMARK(BM_Read_Ours_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Reference_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_OneName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Reference_OneName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbol_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbol_Reference)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(GpxWaypoints)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ours over reference:\n");
    reporter.PrintTimeRatios("Ours", "Reference");
    benchmark::Shutdown();
    return 0;
}
