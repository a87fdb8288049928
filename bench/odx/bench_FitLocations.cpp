// Saved locations of one shared name read from a FIT file into an empty database (the file
// opened as a device's is, integrity check, decoding, a waypoint each under a unique name),
// beside the FIT decoder alone: its integrity check and one read of the same file through the
// broadcaster with a location listener that keeps nothing, and that read alone. The check
// before the decode is part of reading a device's file, so the aim is stated against check
// plus decode: within 2 times. 1,000 and 10,000 locations: the ratio must not grow with the
// count, which it would if making each name unique probed every name given before.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ODB/database/odb_Database.h"
#include "ODX/odx_FitFiles.h"
#include "ODX/tests/odx_FitFixture.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_RegularFile.h"
#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_MesgBroadcaster.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
const tst::ScratchFolder_t& Scratch()
{
    static const tst::ScratchFolder_t scratch;
    return scratch;
}

// The file of that many locations named "Trail head", on a line to the north-east.
const std::wstring& LocationFile(std::int64_t count)
{
    static std::map<std::int64_t, std::wstring> files;
    auto& path = files[count];
    if (path.empty())
    {
        std::vector<odx::test::FitLocation_t> locations;
        for (std::int64_t i = 0; i < count; ++i)
        {
            odx::test::FitLocation_t location =
                odx::test::FitLocationAt("Trail head", static_cast<std::int32_t>(i * 1000),
                                         static_cast<std::int32_t>(i * 2000));
            location.symbol = static_cast<std::uint16_t>(i % 137);
            location.altitude = static_cast<std::uint16_t>(3000 + i % 1000);
            location.timestamp = static_cast<std::uint32_t>(1000000000 + i);
            locations.push_back(location);
        }
        path = Scratch().Write("locations" + std::to_string(count) + ".fit",
                               odx::test::FitLocations(locations));
    }
    return path;
}

struct Ignore_t : fit::LocationMesgListener
{
    void OnMesg(fit::LocationMesg& mesg) override { mLast = mesg.GetFieldSINT32Value(1); }
    std::int32_t mLast = 0;
};

void BM_FitLocations_Ours(benchmark::State& state)
{
    const std::wstring& path = LocationFile(state.range(0));
    const thr::CancelRequestedFunctor_t never(nullptr);
    thr::Progress_t progress;
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Bench"), 32);
        std::uint64_t size = 0;
        if (!odx::ReadFitLocations(never, progress,
                                   win::Descriptor_t(win::OpenRegularFile(path, size)), path,
                                   database) ||
            database.wpt_size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the locations were not read");
    }
}

// One read of the open stream through the broadcaster, its listener keeping nothing.
void Decode(std::istream& in)
{
    Ignore_t listener;
    fit::MesgBroadcaster broadcaster;
    broadcaster.AddListener(listener);
    benchmark::DoNotOptimize(broadcaster.Run(in));
    benchmark::DoNotOptimize(listener.mLast);
}

void BM_FitLocations_Decode(benchmark::State& state)
{
    const std::wstring& path = LocationFile(state.range(0));
    for (auto _ : state)
    {
        std::ifstream in(win::FsPath(path), std::ios::binary);
        Decode(in);
    }
}

// The integrity check that our read makes first, then the decode.
void BM_FitLocations_CheckDecode(benchmark::State& state)
{
    const std::wstring& path = LocationFile(state.range(0));
    for (auto _ : state)
    {
        std::ifstream in(win::FsPath(path), std::ios::binary);
        fit::Decode decode;
        benchmark::DoNotOptimize(decode.CheckIntegrity(in));
        Decode(in);
    }
}

BENCHMARK(BM_FitLocations_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLocations_Decode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitLocations_CheckDecode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(FitLocations)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nFIT locations read into a database / checked and decoded (aim: 2 or less):\n");
    reporter.PrintTimeRatios("Ours", "CheckDecode");
    std::printf("\nFIT locations read into a database / decoded alone:\n");
    reporter.PrintTimeRatios("Ours", "Decode");
    benchmark::Shutdown();
    return 0;
}
