// Map image splits. mic::SplitNMapDatabase of 1,500, 5,000 and 10,000 maps of one product over
// three capacities (30 %, 30 % and 50 % of the whole), with a fake estimate whose cost is a
// fixed amount of work per map: once with the estimate cache, once with the cache emptied at
// every estimate. The reference is one estimate of the whole map set. Counters: estimates per
// map and per part produced.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/mic_ProductSizeEstimateCache.h"
#include "MIC/mic_SplitMapDatabase.h"

#include "ODB/maps/odb_Map.h"
#include "WIN/tests/win_TestTree.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
constexpr std::uint32_t gcBenchProduct = 0x00610001;
constexpr std::uint64_t gcBenchBytesPerMap = 100000;
constexpr int gcBenchWorkPerMap = 2000;

std::uint64_t gBenchCalls = 0;
bool gBenchUncached = false;

// Work in proportion to the maps, then 100,000 bytes per map.
std::uint32_t BenchEstimate(const odb::Database_t& set)
{
    ++gBenchCalls;
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t m = 0; m < set.maps().size() * gcBenchWorkPerMap; ++m)
        hash = (hash ^ m) * 1099511628211ull;
    benchmark::DoNotOptimize(hash);
    if (gBenchUncached)
        mic::ProductSizeEstimateCache().Clear();
    return static_cast<std::uint32_t>(set.maps().size() * gcBenchBytesPerMap);
}

odb::Database_t BenchSet(std::uint32_t maps)
{
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    for (std::uint32_t id = 1; id <= maps; ++id)
        set.map_insert(odb::Map_t(id, L"", gcBenchProduct, L"", L""));
    return set;
}

void BM_Split(benchmark::State& state)
{
    win::test::TestTree();
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    gBenchUncached = state.range(1) == 0;
    const odb::Database_t set = BenchSet(maps);
    const std::uint64_t whole = maps * gcBenchBytesPerMap;
    const std::vector<std::uint64_t> capacities = {whole * 3 / 10, whole * 3 / 10, whole / 2};
    mic::ProductSizeEstimateCache().SetEstimator(BenchEstimate);
    gBenchCalls = 0;
    std::uint64_t parts = 0;
    for (auto _ : state)
    {
        mic::ProductSizeEstimateCache().Clear();
        std::vector<mic::MapImgDatabase_t> split;
        if (!mic::SplitNMapDatabase(set, capacities, split))
            state.SkipWithError("split failed");
        parts += split.size();
    }
    mic::ProductSizeEstimateCache().SetEstimator({});
    const double runs = static_cast<double>(state.iterations());
    state.counters["estimates_per_map"] = static_cast<double>(gBenchCalls) / runs / maps;
    state.counters["estimates_per_part"] =
        static_cast<double>(gBenchCalls) / static_cast<double>(parts);
    state.counters["parts"] = static_cast<double>(parts) / runs;
}

void BM_WholeEstimate(benchmark::State& state)
{
    const odb::Database_t set = BenchSet(static_cast<std::uint32_t>(state.range(0)));
    gBenchUncached = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchEstimate(set));
}
} // namespace

BENCHMARK(BM_Split)
    ->ArgsProduct({{1500, 5000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_WholeEstimate)
    ->ArgsProduct({{1500, 5000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

KELVANE_BENCH_MAIN(MapImageSplit)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("split time / one estimate of the whole set (maps/cached; goal: under 4 "
                "estimates per part):\n");
    reporter.PrintTimeRatios("BM_Split", "BM_WholeEstimate");
    return 0;
}
