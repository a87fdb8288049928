// Generic feature names and shield texts: 10^5 and 10^6 calls of the area, line and point
// routines and of the shield-text callback, cycling through keys of all three tables, on 1 and
// 4 threads, beside the look-up of the same keys in a std::unordered_map<std::uint32_t,
// std::string> (each thread a map of its own, filled with the same texts).
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/labels/mpl_GenericLabels.h"
#include "MPL/map/mpl_LabelHooks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// One call: routine 0 area, 1 line, 2 point, 3 shield text.
struct LabelsBenchCall_t
{
    std::uint8_t routine;
    std::uint16_t type;
    std::uint8_t subtype;
};

// Every entry of the three tables, a sub-type without an entry of its own for each, and the
// shield codes, interleaved.
std::vector<LabelsBenchCall_t> LabelsBenchMakeCalls()
{
    std::vector<LabelsBenchCall_t> calls;
    const mpl::GenericLabelTable_t* tables[] = {
        &mpl::GenericAreaLabels(), &mpl::GenericLineLabels(), &mpl::GenericPointLabels()};
    for (std::uint8_t routine = 0; routine < 3; ++routine)
        for (const mpl::GenericLabel_t& entry : tables[routine]->entries)
        {
            const auto type = static_cast<std::uint16_t>(entry.key >> 16);
            calls.push_back({routine, type, static_cast<std::uint8_t>(entry.key)});
            calls.push_back({routine, type, 0xEE});
        }
    for (std::uint8_t code = 0; code < 0x22; ++code)
        calls.push_back({3, code, 0});
    return calls;
}

const std::vector<LabelsBenchCall_t>& LabelsBenchCalls()
{
    static const std::vector<LabelsBenchCall_t> calls = LabelsBenchMakeCalls();
    return calls;
}

const char* LabelsBenchOurs(const LabelsBenchCall_t& call)
{
    switch (call.routine)
    {
    case 0:
        return mdb_get_generic_area_lbl(call.type, call.subtype);
    case 1:
        return mdb_get_generic_line_lbl(call.type, call.subtype);
    case 2:
        return mdb_get_generic_pnt_lbl(call.type, call.subtype, nullptr);
    default:
        return mpl::IconText(static_cast<std::uint8_t>(call.type), false);
    }
}

std::uint32_t LabelsBenchKey(const LabelsBenchCall_t& call)
{
    return std::uint32_t{call.routine} << 28 | std::uint32_t{call.type} << 8 | call.subtype;
}

void BM_Labels_Ours(benchmark::State& state)
{
    const std::vector<LabelsBenchCall_t>& calls = LabelsBenchCalls();
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (std::size_t i = 0, at = 0; i < count; ++i, at = at + 1 == calls.size() ? 0 : at + 1)
            bytes += static_cast<unsigned char>(LabelsBenchOurs(calls[at])[0]);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Labels_Map(benchmark::State& state)
{
    const std::vector<LabelsBenchCall_t>& calls = LabelsBenchCalls();
    std::unordered_map<std::uint32_t, std::string> texts;
    for (const LabelsBenchCall_t& call : calls)
        texts.emplace(LabelsBenchKey(call), LabelsBenchOurs(call));
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (std::size_t i = 0, at = 0; i < count; ++i, at = at + 1 == calls.size() ? 0 : at + 1)
        {
            const auto found = texts.find(LabelsBenchKey(calls[at]));
            bytes += found->second.empty() ? 0 : static_cast<unsigned char>(found->second[0]);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_Labels_Ours)
    ->Arg(100000)
    ->Arg(1000000)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels_Map)
    ->Arg(100000)
    ->Arg(1000000)
    ->Threads(1)
    ->Threads(4)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(GenericLabels)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Generic labels over an unordered_map look-up (time per call):\n");
    reporter.PrintTimeRatios("Ours", "Map");
    // With several threads the time of a run is its wall time over the iterations of all its
    // threads together.
    std::printf("Time per call of 4 threads over 1 thread, each thread making every call "
                "(1 over this is the throughput gained):\n");
    reporter.PrintTimeRatios("threads:4", "threads:1");
    return 0;
}
