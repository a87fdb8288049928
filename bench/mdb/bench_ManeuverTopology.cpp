// Turn classification of a route in one program. The graph: a grid of rows of 100 format-2
// nodes (one block per row), each node linked to its right neighbour and to the node above it.
// The route snakes through every node (left to right, up, right to left, ...). Ours: for each
// route node, the junction topology (get_maneuver_topology: the node and its adjacency list
// through the maneuver work area, the branch passes) and the turn kind (rte_get_maneuver_type).
// Reference: one plain read of each of those nodes and its adjacency list (RTE_get_node_info,
// RTE_get_node_adj_list), the least any classification must read. Reported: ns per node and
// the time over the reference, at n and 10 n route nodes.
#include "bench_Main.h"
#include "bench_NodGraphMap.h"
#include "bench_Ratio.h"

#include "UNT/MDB/guidance/mdb_RteTopology.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchMtColumns = 100;
constexpr std::uint32_t gcBenchMtNodes = 10000;

// Link index of the link from (row, column) to the right, and of the one to the node above.
std::uint8_t BenchMtRight(std::uint32_t c)
{
    return static_cast<std::uint8_t>(c);
}
std::uint8_t BenchMtUp(std::uint32_t c)
{
    return static_cast<std::uint8_t>(gcBenchMtColumns - 1 + c);
}
// Link references are 16 bits: rows far apart share them, neighbouring rows do not.
std::uint32_t BenchMtRef(std::uint32_t row, std::uint8_t index)
{
    return row % 64 * 256 + index + 1;
}

struct BenchMtStep_t
{
    std::uint32_t row, column;
    _guidance_link_info_type in, out;
};

struct BenchMtData_t
{
    mdbw::NodGraphLayout_t layout;
    mdbw::Bytes_t nod;
    std::vector<BenchMtStep_t> route;
};

const BenchMtData_t& BenchMtBuild(std::uint32_t nodes)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchMtData_t>> built;
    std::unique_ptr<BenchMtData_t>& d = built[nodes];
    if (d)
        return *d;
    d = std::make_unique<BenchMtData_t>();
    const std::uint32_t rows = nodes / gcBenchMtColumns;
    mdbw::NodGraph_t g;
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        mdbw::NodBlock2_t block;
        block.flags = 8u << 2;
        block.lat = static_cast<std::int32_t>(r * 0x8000);
        for (std::uint32_t c = 0; c < gcBenchMtColumns; ++c)
        {
            mdbw::NodNode2_t n;
            n.lat = block.lat;
            n.lon = static_cast<std::int32_t>(c * 0x8000);
            block.nodes.push_back(n);
        }
        std::vector<mdbw::NodLink2_t> records(2 * gcBenchMtColumns - 1);
        for (std::uint32_t i = 0; i < records.size(); ++i)
            records[i].ref = BenchMtRef(r, static_cast<std::uint8_t>(i));
        for (std::uint32_t c = 0; c + 1 < gcBenchMtColumns; ++c)
            links.push_back({r, c, r, c + 1, BenchMtRight(c), 0});
        if (r + 1 < rows)
            for (std::uint32_t c = 0; c < gcBenchMtColumns; ++c)
                links.push_back({r, c, r + 1, c, BenchMtUp(c), 0});
        mdbw::NodPutLinks2(block, records, false);
        mdbw::NodPutLinkTypes(block, {{3, 0}}, 2);
        g.blocks2.push_back(block);
    }
    mdbw::NodAdjLists(g, links, true, &d->layout);
    d->nod = mdbw::NodGraphSubfile(g).Bytes(0);
    // The snake and the link it leaves each node by.
    _guidance_link_info_type in{0xFFFFFFFFu, 5, 1, 1, 0, 0};
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t k = 0; k < gcBenchMtColumns; ++k)
        {
            const std::uint32_t c = r % 2 == 0 ? k : gcBenchMtColumns - 1 - k;
            _guidance_link_info_type out{0xFFFFFFFFu, 5, 1, 1, 0, 0};
            if (k + 1 < gcBenchMtColumns)
            {
                // Right along an even row; back along the link from the left on an odd one.
                out.link = r % 2 == 0 ? BenchMtRef(r, BenchMtRight(c))
                                      : BenchMtRef(r, BenchMtRight(c - 1));
                out.dir = r % 2 == 0 ? 1 : 0;
            }
            else if (r + 1 < rows)
                out.link = BenchMtRef(r, BenchMtUp(c));
            d->route.push_back({r, c, in, out});
            in = out;
        }
    return *d;
}

void BM_ManeuverTopology_Ours(benchmark::State& state)
{
    const BenchMtData_t& d = BenchMtBuild(static_cast<std::uint32_t>(state.range(0)));
    bench::NodGraphMap_t map({{"G.NOD", d.nod}});
    if (!map.ok)
    {
        state.SkipWithError("open failed");
        return;
    }
    auto mwa = std::make_unique<rte_mnv_wa_type>();
    rte_mnv_wa_init(mwa.get(), nullptr, nullptr, nullptr, -1);
    mwa->nod = &map.wa;
    std::uint64_t turns = 0, incoming = 0;
    for (auto _ : state)
    {
        for (const BenchMtStep_t& s : d.route)
        {
            rte_topology_type topo;
            scposn_type at{};
            std::uint8_t single_in = 0, single_out = 0;
            if (get_maneuver_topology(mwa.get(), d.layout.node_ids[s.row][s.column], nullptr, 0,
                                      &at, 64, &s.in, &s.out, &topo, &single_in, &single_out) != 0)
            {
                state.SkipWithError("topology failed");
                return;
            }
            incoming += topo.has_incoming;
            turns +=
                rte_get_maneuver_type(&mwa->cfg, nullptr, 64, s.in.kind, s.out.kind, s.in.label,
                                      s.out.label, 4, 4, 2, 2, 0, 0, &topo, 0, 0, 0, 0, 0) != 0;
        }
    }
    benchmark::DoNotOptimize(turns);
    // Nodes whose incoming adjacency was found (all but the first of each row).
    state.counters["incoming_per_node"] =
        benchmark::Counter(static_cast<double>(incoming) / static_cast<double>(d.route.size()),
                           benchmark::Counter::kAvgIterations);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(d.route.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ManeuverTopology_AdjList(benchmark::State& state)
{
    const BenchMtData_t& d = BenchMtBuild(static_cast<std::uint32_t>(state.range(0)));
    bench::NodGraphMap_t map({{"G.NOD", d.nod}});
    if (!map.ok)
    {
        state.SkipWithError("open failed");
        return;
    }
    std::uint64_t seen = 0;
    // Kept across nodes, as the maneuver work area keeps its list.
    MDB_adj_node_info_type adjs[gcRteMnvMaxAdjs];
    for (auto _ : state)
    {
        for (const BenchMtStep_t& s : d.route)
        {
            const int count = bench::NodAdjRead(&map.wa, d.layout.node_ids[s.row][s.column], adjs);
            if (count < 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            seen += static_cast<std::uint64_t>(count);
        }
    }
    benchmark::DoNotOptimize(seen);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(d.route.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ManeuverTopology_Ours)
    ->Arg(gcBenchMtNodes)
    ->Arg(10 * gcBenchMtNodes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManeuverTopology_AdjList)
    ->Arg(gcBenchMtNodes)
    ->Arg(10 * gcBenchMtNodes)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(ManeuverTopology)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over reading each node's adjacency list:\n");
    reporter.PrintTimeRatios("ManeuverTopology_Ours", "ManeuverTopology_AdjList");
    benchmark::Shutdown();
    return 0;
}
