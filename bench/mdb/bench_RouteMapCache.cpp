// One-adjacency look-ups along long paths across tiles beside the same walk in one tile, in one
// program. Ours: 8 x 8 tiles, each a NOD subfile of one format-2 block holding a chain of 32
// nodes, served from memory and known to a route map cache that holds 16 of them in the search
// memory (the others give their memory back and are reopened when the path returns to them).
// The path walks a tile's chain link by link (RTE_get_node_adjacency, through a 32-entry block
// cache) and then crosses to a random neighbouring tile, fetching it from the cache
// (rte_get_map). Reference: the same walk over one tile of the same size, whose 64 blocks
// hold the 64 chains, with no tile crossing. Reported: ns per look-up, the cache's hit rate
// and the NOD reopenings per 1,000 tile crossings.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/route/mdb_RteNodeAccess.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchRmcChain = 32;
constexpr std::uint32_t gcBenchRmcSide = 8;
constexpr std::uint32_t gcBenchRmcTiles = gcBenchRmcSide * gcBenchRmcSide;
constexpr std::uint32_t gcBenchRmcCalls = 100000;

struct BenchRmcGraph_t
{
    mdbw::Bytes_t nod;
    // Node ids by block.
    std::vector<std::vector<std::uint32_t>> ids;
};

// `blocks` blocks, each a chain of 32 nodes whose link i runs from node i to node i + 1.
BenchRmcGraph_t BenchRmcMake(std::uint32_t blocks)
{
    mdbw::NodGraph_t g;
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t b = 0; b < blocks; ++b)
    {
        mdbw::NodBlock2_t block;
        block.flags = 8u << 2;
        block.lat = static_cast<std::int32_t>(b * 0x100000);
        block.lon = static_cast<std::int32_t>(b * 0x100000);
        for (std::uint32_t i = 0; i < gcBenchRmcChain; ++i)
        {
            mdbw::NodNode2_t n;
            n.lat = block.lat + static_cast<std::int32_t>(i * 0x4000);
            n.lon = block.lon;
            block.nodes.push_back(n);
        }
        std::vector<mdbw::NodLink2_t> records(gcBenchRmcChain - 1);
        for (std::uint32_t i = 0; i + 1 < gcBenchRmcChain; ++i)
        {
            records[i].ref = 1000 + i;
            links.push_back({b, i, b, i + 1, static_cast<std::uint8_t>(i), 0});
        }
        mdbw::NodPutLinks2(block, records, false);
        mdbw::NodPutLinkTypes(block, {{3, 0}}, 2);
        g.blocks2.push_back(block);
    }
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, links, true, &layout);
    BenchRmcGraph_t out;
    out.nod = mdbw::NodGraphSubfile(g).Bytes(0);
    out.ids = layout.node_ids;
    return out;
}

// The tiles the path visits: a random walk over the 8 x 8 grid.
std::vector<std::uint32_t> BenchRmcPath(std::uint32_t calls)
{
    std::mt19937 random(3);
    std::vector<std::uint32_t> path;
    std::uint32_t x = 0, y = 0;
    for (std::uint32_t done = 0; done < calls; done += gcBenchRmcChain - 1)
    {
        path.push_back(y * gcBenchRmcSide + x);
        const std::uint32_t step = random() % 4;
        if (step == 0 && x + 1 < gcBenchRmcSide)
            ++x;
        else if (step == 1 && x > 0)
            --x;
        else if (step == 2 && y + 1 < gcBenchRmcSide)
            ++y;
        else if (y > 0)
            --y;
        else
            ++y;
    }
    return path;
}

// Walks the chain of one block; false when a look-up fails.
bool BenchRmcChainWalk(const RTE_node_access_type* access, MDB_rte_nod_wa_type* wa,
                       const std::vector<std::uint32_t>& ids, std::uint32_t* calls)
{
    MDB_adj_node_info_type adj{};
    for (std::uint32_t i = 0; i + 1 < gcBenchRmcChain; ++i)
    {
        if (RTE_get_node_adjacency(access, wa, ids[i], ids[i + 1], 1000 + i, false, &adj) != 0)
            return false;
        ++*calls;
    }
    return true;
}

void BM_RouteMapCache_Tiles(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRmcGraph_t tile = BenchRmcMake(1);
    std::map<std::string, mdbw::Bytes_t> files;
    for (std::uint32_t t = 0; t < gcBenchRmcTiles; ++t)
        files["T" + std::to_string(t) + ".NOD"] = tile.nod;
    mdbw::TileHost_t host(files, false);
    std::vector<std::uint64_t> block(128 * 1024 / 8);
    mdb_blk_heap_wa_type heap{};
    RTE_map_cache_type cache{};
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.max_maps = gcBenchRmcTiles;
    if (mdb_create_blk_heap(&heap, block.data(), 16 * 1024, 64) != 0 ||
        rte_init_map_cache(&cache, block.data(), 128 * 1024, &heap, gcBenchRmcTiles, 16) != 0)
    {
        state.SkipWithError("no cache");
        return;
    }
    std::vector<std::int16_t> index(gcBenchRmcTiles, -1);
    for (std::uint32_t t = 0; t < gcBenchRmcTiles; ++t)
    {
        MDB_rte_nod_wa_type wa{};
        const std::string name = "T" + std::to_string(t);
        std::snprintf(wa.name, sizeof wa.name, "%s", name.c_str());
        wa.user_handle = host.Handle();
        wa.map_id = 1 + t;
        if (MDB_open_nod_file(&wa.nod, name.c_str(), wa.user_handle, nullptr, 0) != 0)
        {
            state.SkipWithError("open failed");
            return;
        }
        wa.flags = 3;
        if (RTE_add_map(&cache, &cfg, &wa, &index[t], true) != 0)
        {
            state.SkipWithError("add failed");
            return;
        }
    }
    MDB_rte_node_block_type blocks[32]{};
    _MDB_rte_adj_link_cache_type link_cache{};
    link_cache.blk_entries = blocks;
    link_cache.n_blk_entries = 32;
    const RTE_node_access_type access{&link_cache, nullptr, nullptr};
    const std::vector<std::uint32_t> path = BenchRmcPath(n);
    MDB_rte_stats_type stats{};
    std::uint64_t crossings = 0;
    for (auto _ : state)
    {
        std::uint32_t calls = 0;
        for (const std::uint32_t t : path)
        {
            MDB_rte_nod_wa_type* wa = rte_get_map(&cache, index[t], true, &stats);
            ++crossings;
            if (wa == nullptr || !BenchRmcChainWalk(&access, wa, tile.ids[0], &calls))
            {
                state.SkipWithError("walk failed");
                break;
            }
        }
        benchmark::DoNotOptimize(calls);
    }
    RTE_cleanup_work_area(&cache, nullptr, 0);
    const double hits = rte_map_cache_hits(&stats), loads = rte_map_cache_loads(&stats);
    state.counters["cache_hit_rate"] = hits / (hits + loads);
    state.counters["opens_per_1000_crossings"] = 1000.0 * loads / static_cast<double>(crossings);
    state.counters["ns_per_lookup"] =
        benchmark::Counter(static_cast<double>(state.iterations()) *
                               static_cast<double>(path.size()) * (gcBenchRmcChain - 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteMapCache_OneTile(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRmcGraph_t graph = BenchRmcMake(gcBenchRmcTiles);
    mdbw::TileHost_t host({{"ONE.NOD", graph.nod}}, false);
    MDB_rte_nod_wa_type wa{};
    if (MDB_open_nod_file(&wa.nod, "ONE", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    wa.flags = 2;
    wa.map_id = 1;
    MDB_rte_node_block_type blocks[32]{};
    _MDB_rte_adj_link_cache_type link_cache{};
    link_cache.blk_entries = blocks;
    link_cache.n_blk_entries = 32;
    const RTE_node_access_type access{&link_cache, nullptr, nullptr};
    const std::vector<std::uint32_t> path = BenchRmcPath(n);
    for (auto _ : state)
    {
        std::uint32_t calls = 0;
        for (const std::uint32_t t : path)
            if (!BenchRmcChainWalk(&access, &wa, graph.ids[t], &calls))
            {
                state.SkipWithError("walk failed");
                break;
            }
        benchmark::DoNotOptimize(calls);
    }
    (void)MDB_close_rte_nod_work_area(&wa);
    state.counters["ns_per_lookup"] =
        benchmark::Counter(static_cast<double>(state.iterations()) *
                               static_cast<double>(path.size()) * (gcBenchRmcChain - 1),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_RouteMapCache_Tiles)
    ->Arg(gcBenchRmcCalls)
    ->Arg(10 * gcBenchRmcCalls)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteMapCache_OneTile)
    ->Arg(gcBenchRmcCalls)
    ->Arg(10 * gcBenchRmcCalls)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(RouteMapCache)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("RouteMapCache_Tiles", "RouteMapCache_OneTile");
    benchmark::Shutdown();
    return 0;
}
