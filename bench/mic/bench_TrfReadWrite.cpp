// A traffic location table read whole with the traffic-table classes and written again with
// trf::TRF_Writer_t into memory, beside zlib's compress2 at level 1 of the same file's bytes:
// n = 20,000 points with 10,000 labels and 10n. Every point has a label, one map info record
// of an implicit map and a reference to its neighbour; the points lie in four countries of
// ten maps.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/sidefiles/mdb_Trf.h"

#include "mapwriter/mdbw_TileHost.h"
#include "trfwriter/trfw_Encoder.h"
#include "trfwriter/trfw_Rewrite.h"

#include "BIN/bin_stringstream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr std::uint32_t gcBenchTrfPoints = 20000;
constexpr std::uint32_t gcBenchTrfCountries = 4;
constexpr std::uint32_t gcBenchTrfMaps = 10;

trfw::Bytes_t BenchTrfFile(std::uint32_t points)
{
    static std::map<std::uint32_t, trfw::Bytes_t> made;
    trfw::Bytes_t& bytes = made[points];
    if (!bytes.empty())
        return bytes;
    trfw::File_t f;
    for (std::uint32_t m = 0; m < gcBenchTrfMaps; ++m)
        f.mapIds.push_back(1000 + m);
    for (std::uint32_t i = 0; i < points / 2; ++i)
        f.labels.push_back("Location " + std::to_string(i));
    const std::uint32_t perCountry = points / gcBenchTrfCountries;
    for (std::uint32_t k = 0; k < gcBenchTrfCountries; ++k)
    {
        trfw::Country_t c;
        c.code = static_cast<std::uint8_t>(k);
        c.coordBits = 24;
        for (std::uint32_t i = 0; i < perCountry; ++i)
        {
            trfw::Point_t p;
            p.id = static_cast<std::uint16_t>(i);
            p.position1 = i * 37 & 0xFFFFFF;
            p.position2 = i * 91 & 0xFFFFFF;
            p.labels = trfw::Labels_t{1, {{1, (k * perCountry + i) % (points / 2)}}};
            p.group = i * gcBenchTrfMaps / perCountry;
            p.maps = {{p.group, 1, i & 0xFF, 3, 9, {i & 0xF, 2, 3, 4}}};
            p.asegBits = 8;
            p.boundsBits = 8;
            if (i > 0)
                p.negLoc = i - 1;
            c.points.push_back(p);
        }
        f.countries.push_back(c);
    }
    bytes = trfw::Encode(f);
    return bytes;
}

const trfw::Bytes_t* gBenchTrfServed = nullptr;

int BenchTrfOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = mdbw::OpenMemoryFile(gBenchTrfServed->data(),
                                 static_cast<std::uint32_t>(gBenchTrfServed->size()), 4096);
    return 0;
}

void BM_TrfReadWrite_Ours(benchmark::State& state)
{
    const trfw::Bytes_t bytes = BenchTrfFile(static_cast<std::uint32_t>(state.range(0)));
    gBenchTrfServed = &bytes;
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = BenchTrfOpen;
    MDB_set_host_hooks(&hooks);
    for (auto _ : state)
    {
        TRF_wa_type wa;
        TRF_init_work_area(&wa);
        if (TRF_open(&wa, "B.TRF", nullptr) != 0)
        {
            state.SkipWithError("the file did not open");
            break;
        }
        trfw::ReadFile_t file;
        trfw::ReadAll(wa, file);
        // Written into memory sized for the file, as a file stream would buffer it.
        bin::stringstream out;
        out.Buffer().reserve(bytes.size());
        trf::TRF_Writer_t writer(out);
        trfw::WriteAll(wa, file, writer);
        benchmark::DoNotOptimize(out.Buffer().data());
        TRF_close(&wa);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_TrfReadWrite_Zlib(benchmark::State& state)
{
    const trfw::Bytes_t bytes = BenchTrfFile(static_cast<std::uint32_t>(state.range(0)));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(bytes.size())));
    for (auto _ : state)
    {
        uLongf size = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
} // namespace

// Two seconds each, so that the first pass's page faults weigh little at 10n.
BENCHMARK(BM_TrfReadWrite_Ours)
    ->Arg(gcBenchTrfPoints)
    ->Arg(10 * gcBenchTrfPoints)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TrfReadWrite_Zlib)
    ->Arg(gcBenchTrfPoints)
    ->Arg(10 * gcBenchTrfPoints)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

KELVANE_BENCH_MAIN(TrfReadWrite)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over zlib's compress2 (level 1) of the same bytes:\n");
    reporter.PrintTimeRatios("Ours", "Zlib");
    benchmark::Shutdown();
    return 0;
}
