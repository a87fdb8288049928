// Receiving A301 tracks that all carry the same name: each is stored under the first free
// name of "Track", "Track 001", "Track 002" ..., so the i-th track tries i names before it
// finds one (a track-table look-up each). The reference inserts as many tracks under names
// that are free at once into the same kind of database. Both runs build their database inside
// the timed loop, so the ratio shows the cost of the search alone; two sizes show how it grows
// (quadratically: four times the tracks, some sixteen times the look-ups).
//
// On a loaded 8-core VM: 250 tracks take 24 ms (55 times the distinct inserts), 1,000 tracks
// 390 ms (206 times), so four times the tracks cost sixteen times as long. Each candidate
// builds an upper-cased name key before its look-up.
#include "IOG/iog_SaveTrack.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const odb::Track_t& OnePointTrack()
{
    static const odb::Track_t track = []
    {
        odb::Track_t t;
        t.push_back(odb::Trackpoint_t());
        return t;
    }();
    return track;
}

void BM_A301_SameName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const odb::TrackId_t id(odb::Name_t(L"Track"), odb::TrackType_t::UserTrack);
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Device"), 32);
        for (int i = 0; i < count; ++i)
        {
            // The channel starts the counter afresh for every header.
            unsigned int counter = 0;
            iog::SaveTrack3XX({'A', 301}, id, counter, OnePointTrack(), db);
        }
        benchmark::DoNotOptimize(db.trk_size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_A301_Distinct(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<odb::TrackId_t> ids;
    for (int i = 0; i < count; ++i)
        ids.emplace_back(odb::Name_t(L"Track " + std::to_wstring(i)), odb::TrackType_t::UserTrack);
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Device"), 32);
        for (const odb::TrackId_t& id : ids)
            db.trk_insert(id, OnePointTrack());
        benchmark::DoNotOptimize(db.trk_size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_A301_SameName)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_A301_Distinct)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(A301Tracks)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTracks of one name over distinct names, time (1 is equal):\n");
    reporter.PrintTimeRatios("SameName", "Distinct");
    return 0;
}
