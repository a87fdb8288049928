// Routing-graph node look-ups beside a plain array in one program. Ours: a generated NOD
// subfile of n nodes in format-2 blocks of 32 nodes, served from memory; each look-up finds
// the node's block (MDB_rte_get_node_blk_id), reads its header through the caller's 32-entry
// block cache (MDB_rte_get_node_block_header) and decodes the node
// (mdb_rte_get_node_info_frmt2). Reference: the same node records read from an array in memory.
// Orders: random node ids, and route-like walks (runs of neighbouring nodes with jumps).
// Reported: ns per node, the hit rates of the caller's block cache and of the NOD file
// state's location cache, and host reads per node.
#include "bench_Ratio.h"

#include "UNT/MDB/mdb_RteNod.h"

#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchNodNodes = 100000;
constexpr std::uint32_t gcBenchNodPerBlock = 32;
constexpr std::uint32_t gcBenchNodLookups = 100000;

// node_ids and plain run in parallel: entry i of both is the same node, numbered block after
// block. The look-up orders hold such indexes, so the two kinds of benchmark visit the same nodes.
struct BenchNodGraph_t
{
    mdbw::Bytes_t nod;
    std::vector<std::uint32_t> node_ids;
    std::vector<MDB_rte_node_info_type> plain;
};

// Builds the graph of n nodes on the first call and keeps it for the life of the process, so the
// later benchmarks with the same n share it and the returned reference stays valid. A new map
// entry holds a null pointer, which is how the first call is told from later ones.
const BenchNodGraph_t& BenchNodData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchNodGraph_t>> graphs;
    auto& g = graphs[n];
    if (g)
        return *g;
    g = std::make_unique<BenchNodGraph_t>();
    std::vector<mdbw::NodRoadNode_t> nodes;
    std::mt19937 random(7);
    // The latitude base rises by 0x10000 per block of 32, so node 33 starts from 0x10000, and up
    // to 0x7FFF00 is added to it. With 1,000,000 nodes the last base is 31249 * 0x10000 =
    // 2,047,934,464, and the sum stays below 2^31. A larger n or step could overflow the 32-bit
    // latitude.
    for (std::uint32_t i = 0; i < n; ++i)
        nodes.push_back({static_cast<std::int32_t>((i / gcBenchNodPerBlock) * 0x10000 +
                                                   (random() % 0x8000) * 0x100),
                         static_cast<std::int32_t>(-0x20000000 + (random() % 0x8000) * 0x100)});
    mdbw::NodGraph_t graph = mdbw::NodGraphBlocks(nodes, gcBenchNodPerBlock, 0);
    graph.blk_shift = 2;
    graph.node_shift = 1;
    // NodGraphSubfile fills the layout while it makes the bytes. The node and block ids are known
    // only after that call, so the lists are filled last.
    mdbw::NodGraphLayout_t layout;
    g->nod = mdbw::NodGraphSubfile(graph, &layout).Bytes(0);
    for (std::size_t b = 0; b < layout.node_ids.size(); ++b)
        for (std::size_t k = 0; k < layout.node_ids[b].size(); ++k)
        {
            g->node_ids.push_back(layout.node_ids[b][k]);
            MDB_rte_node_info_type info{};
            info.node_id = layout.node_ids[b][k];
            // Relies on the blocks taking the nodes in order, 32 at a time: block 2, entry 5 is
            // nodes[69]. The check in BenchNodOurs compares decoded latitudes with these, so a
            // different grouping would make it fail.
            info.lat = nodes[b * gcBenchNodPerBlock + k].lat;
            info.lon = nodes[b * gcBenchNodPerBlock + k].lon;
            info.blk_id = layout.block_ids[b];
            g->plain.push_back(info);
        }
    return *g;
}

// Indexes into the node list: random, or walks of 1 to 16 neighbours between random jumps.
std::vector<std::uint32_t> BenchNodOrder(std::uint32_t n, bool route)
{
    // The fixed seed gives the same order for the same n and route, so ours and the plain array
    // are timed on identical look-ups.
    std::mt19937 random(11);
    std::vector<std::uint32_t> order;
    while (order.size() < gcBenchNodLookups)
    {
        std::uint32_t at = random() % n;
        const std::uint32_t run = route ? 1 + random() % 16 : 1;
        // The second condition cuts the last walk short, so the order has exactly
        // gcBenchNodLookups entries, the count by which the counters divide.
        for (std::uint32_t i = 0; i < run && order.size() < gcBenchNodLookups; ++i)
        {
            order.push_back(at);
            // Steps ahead by 1 to 3 and wraps at the end of the list: from n - 1, a step of 2
            // leads to index 1. Fifteen such steps cover at most 45 indexes, so a walk of 16 nodes
            // touches at most three neighbouring blocks.
            at = (at + 1 + random() % 3) % n;
        }
    }
    return order;
}

// Whether the NOD file state's four-entry location cache holds the node's block.
bool BenchNodLocationCached(const MDB_nod_wa_type& nod, std::uint32_t node_id)
{
    // Widened to 64 bits before the shift, which could otherwise push high bits of the node id out
    // of a 32-bit value.
    const std::uint64_t offset = std::uint64_t{node_id} << nod.byte34;
    for (unsigned k = 0; k < 4; ++k)
    {
        // Each entry takes four words, of which the first two bound the cached range: entry 2 is
        // read from words 8 and 9. Equal bounds mark an entry that holds nothing, and the end
        // itself counts as inside.
        const std::uint32_t start = nod.search_words[4 * k], end = nod.search_words[4 * k + 1];
        if (start != end && start <= offset && offset <= end)
            return true;
    }
    return false;
}

void BenchNodOurs(benchmark::State& state, bool route)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchNodGraph_t& data = BenchNodData(n);
    mdbw::TileHost_t host({{"B.NOD", data.nod}}, false);
    mdbw::TileHost_t::Install();
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "B", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<MDB_rte_node_block_type> entries(32);
    // The cache only points into entries, so the vector must outlive it and the 32 at the end must
    // match its length. There are no link entries, as only block headers are cached here.
    _MDB_rte_adj_link_cache_type cache{entries.data(), nullptr, 0, 0, 0, 0, 0, 32};
    const std::vector<std::uint32_t> order = BenchNodOrder(n, route);
    // Taken after the file is open, so the reads of the opening are not counted per node.
    const std::uint64_t reads_before = host.Reads();
    std::int64_t sum = 0;
    std::uint64_t location_hits = 0;
    for (auto _ : state)
        for (const std::uint32_t i : order)
        {
            // Asked before the look-up, so that it sees what earlier look-ups left behind and not
            // this node's own block.
            location_hits += BenchNodLocationCached(wa.nod, data.node_ids[i]) ? 1 : 0;
            MDB_rte_node_block_type block{};
            block.blk_id = MDB_rte_get_node_blk_id(&wa, data.node_ids[i], 0);
            MDB_rte_node_info_type node{};
            node.node_id = data.node_ids[i];
            // The order matters: the header is found by the block id set above, and the decoding
            // needs both that header and the node id. The latitude check proves that the right
            // node was decoded.
            if (MDB_rte_get_node_block_header(&wa, &block, &cache) != 0 ||
                mdb_rte_get_node_info_frmt2(&wa.nod, &block, &node, 0) != 0 ||
                node.lat != data.plain[i].lat)
            {
                state.SkipWithError("read wrong");
                break;
            }
            sum += node.lat ^ node.lon;
        }
    benchmark::DoNotOptimize(sum);
    const double lookups = static_cast<double>(state.iterations()) * gcBenchNodLookups;
    // The cache lives through all iterations, so its counts cover the whole run and each pass
    // starts with the blocks the previous one left.
    state.counters["block_cache_hit_rate"] = static_cast<double>(cache.blk_hits) /
                                             static_cast<double>(cache.blk_hits + cache.blk_misses);
    state.counters["location_cache_hit_rate"] = static_cast<double>(location_hits) / lookups;
    state.counters["host_reads_per_node"] =
        static_cast<double>(host.Reads() - reads_before) / lookups;
    // The rate is look-ups per second, and inverting it gives seconds per look-up: 300,000
    // look-ups in 0.015 s give 50 ns.
    state.counters["ns_per_node"] =
        benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    (void)MDB_close_rte_nod_work_area(&wa);
}

void BenchNodPlain(benchmark::State& state, bool route)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchNodGraph_t& data = BenchNodData(n);
    const std::vector<std::uint32_t> order = BenchNodOrder(n, route);
    std::int64_t sum = 0;
    for (auto _ : state)
        for (const std::uint32_t i : order)
        {
            MDB_rte_node_info_type node = data.plain[i];
            // Forces the whole record to be copied out, though the sum needs only two of its
            // fields.
            benchmark::DoNotOptimize(node);
            sum += node.lat ^ node.lon;
        }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * gcBenchNodLookups,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NodRandom_Ours(benchmark::State& state)
{
    BenchNodOurs(state, false);
}
void BM_NodRandom_Plain(benchmark::State& state)
{
    BenchNodPlain(state, false);
}
void BM_NodRoute_Ours(benchmark::State& state)
{
    BenchNodOurs(state, true);
}
void BM_NodRoute_Plain(benchmark::State& state)
{
    BenchNodPlain(state, true);
}

BENCHMARK(BM_NodRandom_Ours)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRandom_Plain)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRoute_Ours)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRoute_Plain)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    // Swaps the name inside each run's full name, so BM_NodRandom_Ours/100000 is divided by
    // BM_NodRandom_Plain/100000. Times per iteration compare directly because both make the same
    // number of look-ups.
    reporter.PrintTimeRatios("NodRandom_Ours", "NodRandom_Plain");
    reporter.PrintTimeRatios("NodRoute_Ours", "NodRoute_Plain");
    benchmark::Shutdown();
    return 0;
}
