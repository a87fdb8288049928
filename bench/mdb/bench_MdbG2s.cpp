// Segment-id lookups beside references in one program. MDB_mph_get_index on a table of n and
// 8n keys (8-byte node-block keys, kind 4) read through the program's host, beside
// std::unordered_map::find on the same keys. And node-block lookups over 1,000 blocks of one
// G2S file: consecutive (16 lookups per block), scattered (a random block each time,
// nearly every one a cache miss) and cyclic over 32 blocks (every lookup a hit on the least
// recently used entry, so the whole MRU list is searched): cyclic over scattered is the share
// of a lookup that the linear MRU search can take.
#include "bench_Main.h"
#include "bench_ProgramHost.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/sidefiles/mdb_G2s.h"

#include "mapwriter/mdbw_G2s.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Powers of two: the test builder places keys reliably when the range is the key count.
constexpr std::uint32_t gcBenchG2sKeys = 1 << 14;
constexpr std::uint32_t gcBenchG2sBlocks = 1000;

std::vector<mdbw::Bytes_t> BenchG2sKeys(std::uint32_t n)
{
    std::vector<mdbw::Bytes_t> keys;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        mdbw::Bytes_t key(8);
        const std::uint32_t map = 1 + i % 7, block = i * 2654435761u;
        std::memcpy(key.data(), &map, 4);
        std::memcpy(key.data() + 4, &block, 4);
        keys.push_back(key);
    }
    return keys;
}

struct BenchMph_t
{
    std::vector<mdbw::Bytes_t> keys;
    std::unique_ptr<bench::ProgramHost_t> host;
    MDB_file_hndl_type file = nullptr;
    MDB_mph_wa_type wa{};
    std::unordered_map<std::uint64_t, std::uint32_t> reference;

    explicit BenchMph_t(std::uint32_t n) : keys(BenchG2sKeys(n))
    {
        const mdbw::MphTable_t table = mdbw::BuildMph(keys, 4, 3, 3);
        host = std::make_unique<bench::ProgramHost_t>(
            bench::ProgramHost_t::Files_t{{"K.MPH", table.bytes}});
        file = host->Open("K.MPH");
        if (file && MDB_mph_open_wa(file, 0, 1, 41, &wa) != 0)
            mdb_fclose(&file);
        for (std::uint32_t i = 0; i < n; ++i)
        {
            std::uint64_t key = 0;
            std::memcpy(&key, keys[i].data(), 8);
            reference[key] = table.indexes[i];
        }
    }
    ~BenchMph_t() { mdb_fclose(&file); }
};

// Key order of the lookups: shuffled, the same for both.
std::vector<std::uint32_t> BenchG2sOrder(std::uint32_t n, std::uint32_t count)
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> order(count);
    for (std::uint32_t& i : order)
        i = random() % n;
    return order;
}

void BM_Mph_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchMph_t data(n);
    if (!data.file)
    {
        state.SkipWithError("no table");
        return;
    }
    const std::vector<std::uint32_t> order = BenchG2sOrder(n, 1 << 16);
    std::size_t next = 0;
    std::uint64_t sum = 0;
    for (auto _ : state)
    {
        const mdbw::Bytes_t& key = data.keys[order[next++ & 0xFFFF]];
        std::uint32_t index = 0;
        if (MDB_mph_get_index(&data.wa, key.data(), 8, &index) != 0)
            state.SkipWithError("lookup failed");
        sum += index;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_Mph_UnorderedMap(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchMph_t data(n);
    const std::vector<std::uint32_t> order = BenchG2sOrder(n, 1 << 16);
    std::size_t next = 0;
    std::uint64_t sum = 0;
    for (auto _ : state)
    {
        std::uint64_t key = 0;
        std::memcpy(&key, data.keys[order[next++ & 0xFFFF]].data(), 8);
        sum += data.reference.find(key)->second;
    }
    benchmark::DoNotOptimize(sum);
}

struct BenchG2sFile_t
{
    std::unique_ptr<bench::ProgramHost_t> host;
    MDB_g2s_wa_type wa;

    BenchG2sFile_t()
    {
        mdbw::G2sSpec_t spec;
        for (std::uint32_t b = 0; b < gcBenchG2sBlocks; ++b)
        {
            mdbw::G2sBlock_t block;
            block.map_id = 3;
            block.block_id = b;
            mdbw::G2sAdjacency_t a;
            a.link = b;
            a.from = 1;
            a.to = 2;
            a.list.entries.resize(2);
            block.adjacencies.push_back(a);
            spec.blocks.push_back(block);
        }
        const mdbw::Bytes_t bytes = mdbw::G2sFile(spec);
        host =
            std::make_unique<bench::ProgramHost_t>(bench::ProgramHost_t::Files_t{{"B.G2S", bytes}});
        MDB_g2s_init_wa(&wa);
        MDB_file_hndl_type file = host->Open("B.G2S");
        if (file)
            (void)MDB_g2s_open_wa(file, &wa);
    }
    ~BenchG2sFile_t() { MDB_g2s_close_wa(&wa); }
};

void BenchG2sBlocks(benchmark::State& state, const std::vector<std::uint32_t>& blocks)
{
    auto data = std::make_unique<BenchG2sFile_t>();
    std::size_t next = 0;
    for (auto _ : state)
        if (MDB_g2s_find_wa_for_map_node_block(&data->wa, nullptr, 3,
                                               blocks[next++ % blocks.size()]) != 0)
            state.SkipWithError("lookup failed");
}

void BM_Blocks_Consecutive(benchmark::State& state)
{
    std::vector<std::uint32_t> blocks;
    for (std::uint32_t b = 0; b < gcBenchG2sBlocks; ++b)
        blocks.insert(blocks.end(), 16, b);
    BenchG2sBlocks(state, blocks);
}

void BM_Blocks_Scattered(benchmark::State& state)
{
    BenchG2sBlocks(state, BenchG2sOrder(gcBenchG2sBlocks, 1 << 16));
}

void BM_Blocks_Cyclic32(benchmark::State& state)
{
    std::vector<std::uint32_t> blocks;
    for (std::uint32_t b = 0; b < 32; ++b)
        blocks.push_back(b * 31);
    BenchG2sBlocks(state, blocks);
}
} // namespace

BENCHMARK(BM_Mph_Ours)->Arg(gcBenchG2sKeys)->Arg(8 * gcBenchG2sKeys);
BENCHMARK(BM_Mph_UnorderedMap)->Arg(gcBenchG2sKeys)->Arg(8 * gcBenchG2sKeys);
BENCHMARK(BM_Blocks_Consecutive);
BENCHMARK(BM_Blocks_Scattered);
BENCHMARK(BM_Blocks_Cyclic32);

KELVANE_BENCH_MAIN(MdbG2s)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over std::unordered_map::find:\n");
    reporter.PrintTimeRatios("Ours", "UnorderedMap");
    std::printf("\nNode-block lookups over scattered ones (cyclic: the MRU search's share):\n");
    reporter.PrintTimeRatios("Consecutive", "Scattered");
    reporter.PrintTimeRatios("Cyclic32", "Scattered");
    benchmark::Shutdown();
    return 0;
}
