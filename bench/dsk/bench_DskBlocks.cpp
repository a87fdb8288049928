// Bytes written and then read block by block through a partition's block cache on a memory
// medium, for block exponents 0, 3 and 6 and cache capacities 1, 8 and 32, beside memcpy of
// the same bytes block by block (both media are allocated before the timing: page faults of a
// growing medium are not the cache's cost); and the planning of UsedBlocks_t for 10,000 and 100,000
// file sizes (half of them empty) beside one pass that only sums their sectors. Sizes: 6.4 MiB and
// 64 MiB. A partition of one-sector blocks holds at most 32 MiB: its writes go round its blocks
// again.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "DSK/dsk_Cache.h"
#include "DSK/dsk_ImageSector.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_SizePlan.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t gcBlocksMaxInPartition = 65535;

struct BlocksRun_t
{
    std::uint32_t blockSize;
    std::uint64_t blocks;
    std::uint16_t partitionBlocks;
};

BlocksRun_t BlocksRunOf(const benchmark::State& state)
{
    const auto exponent = static_cast<std::uint8_t>(state.range(0));
    const std::uint64_t bytes = static_cast<std::uint64_t>(state.range(2)) * 1024;
    BlocksRun_t run{512u << exponent, 0, 0};
    run.blocks = bytes / run.blockSize;
    run.partitionBlocks =
        static_cast<std::uint16_t>(std::min<std::uint64_t>(run.blocks, gcBlocksMaxInPartition));
    return run;
}

void BM_DskCache(benchmark::State& state)
{
    const auto exponent = static_cast<std::uint8_t>(state.range(0));
    const BlocksRun_t run = BlocksRunOf(state);
    std::vector<std::uint8_t> source(run.blockSize, 0x5A);
    std::vector<std::uint8_t> target(run.blockSize);
    dsk::BootRecord_t bootRecord(L"BENCH", dsk::Geometry_t(32, 256, 1024), exponent,
                                 run.partitionBlocks);
    glo::SmartPtr_t<dsk::Media_t> medium(new dsk::MemoryMedia_t(
        std::vector<std::uint8_t>(std::uint64_t{run.partitionBlocks} * run.blockSize, 0xFF)));
    for (auto _ : state)
    {
        dsk::Cache_t cache(medium, bootRecord, static_cast<std::size_t>(state.range(1)),
                           dsk::Enigma_t<std::uint8_t>(), 0);
        for (std::uint64_t i = 0; i < run.blocks; ++i)
        {
            source[0] = static_cast<std::uint8_t>(i);
            cache.WriteBlock(static_cast<std::uint16_t>(i % run.partitionBlocks), source.data());
        }
        cache.Flush();
        for (std::uint64_t i = 0; i < run.blocks; ++i)
            cache.ReadBlock(static_cast<std::uint16_t>(i % run.partitionBlocks), target.data());
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * run.blocks * run.blockSize));
}

void BM_Memcpy(benchmark::State& state)
{
    const BlocksRun_t run = BlocksRunOf(state);
    std::vector<std::uint8_t> source(run.blockSize, 0x5A);
    std::vector<std::uint8_t> target(run.blockSize);
    std::vector<std::uint8_t> medium(std::uint64_t{run.partitionBlocks} * run.blockSize, 0xFF);
    for (auto _ : state)
    {
        for (std::uint64_t i = 0; i < run.blocks; ++i)
        {
            source[0] = static_cast<std::uint8_t>(i);
            std::memcpy(medium.data() + i % run.partitionBlocks * run.blockSize, source.data(),
                        run.blockSize);
        }
        for (std::uint64_t i = 0; i < run.blocks; ++i)
            std::memcpy(target.data(), medium.data() + i % run.partitionBlocks * run.blockSize,
                        run.blockSize);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * run.blocks * run.blockSize));
}

void BlocksArgs(benchmark::internal::Benchmark* bench)
{
    for (std::int64_t kib : {6554, 65536})
        for (std::int64_t exponent : {0, 3, 6})
            for (std::int64_t capacity : {1, 8, 32})
                bench->Args({exponent, capacity, kib});
}

// Every other file empty: 100,000 files that all take a block cannot fit 65,535 blocks.
dsk::UsedBlocks_t::Sizes_t PlanSizes(std::size_t count)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<unsigned long> size(1, 30000);
    dsk::UsedBlocks_t::Sizes_t sizes(count);
    for (std::size_t i = 1; i < count; i += 2)
        sizes[i] = size(random);
    return sizes;
}

void BM_PlanUsedBlocks(benchmark::State& state)
{
    const dsk::UsedBlocks_t::Sizes_t sizes = PlanSizes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        const dsk::UsedBlocks_t used(sizes);
        benchmark::DoNotOptimize(used.mTotalBlocks);
    }
}

void BM_PlanSumSectors(benchmark::State& state)
{
    const dsk::UsedBlocks_t::Sizes_t sizes = PlanSizes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::uint64_t sectors = 0;
        for (unsigned long size : sizes)
            sectors += (size + 511) / 512;
        benchmark::DoNotOptimize(sectors);
    }
}
} // namespace

BENCHMARK(BM_DskCache)->Apply(BlocksArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Apply(BlocksArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanUsedBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanSumSectors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(DskBlocks)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("memcpy time / block cache time (exponent/capacity/KiB; goal >= 0.3 from "
                "exponent 3):\n");
    reporter.PrintTimeRatios("BM_Memcpy", "BM_DskCache");
    std::printf("planning time / sector sum time (sizes):\n");
    reporter.PrintTimeRatios("BM_PlanUsedBlocks", "BM_PlanSumSectors");
    benchmark::Shutdown();
    return 0;
}
