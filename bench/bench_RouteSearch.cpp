// The expansion of the route search's best label beside a plain relaxation loop over the same
// graph, in one program. The graph: 2,000 format-2 blocks, each an 11 x 11 grid of two-way links
// 300 m long (the most links a block's link index numbers; 242,000 nodes in all, about as many
// as the search's 24-bit node ids number), searched block after block from one of its nodes
// until n expansions are done. Ours expands with rte_olist_expand_root,
// decoding each node's adjacency list from the NOD bits, costing each step in the fastest mode
// and keeping labels per arrival link in the block heap's open and closed lists; the reference
// reads the same grid's CSR arrays, adds the link time and pushes on a std::priority_queue
// (node labels, one settle per node). Ours reads through the search's block, link and node
// caches. Reported: ns per expansion (settled pop) and our time over
// the reference's, at n and 10 n expansions.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "mdb_RteExpandTestHarness.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <queue>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchRsSide = 11;
constexpr double gcBenchRsLinkMetres = 300;
constexpr std::uint32_t gcBenchRsBlocks = 2000;

std::uint32_t BenchRsNode(std::uint32_t row, std::uint32_t col)
{
    return row * gcBenchRsSide + col;
}

// The blocks of the graph, each its own 11 x 11 grid, side by side along the latitude.
mdbw::NodGraph_t BenchRsGrid(mdbw::NodGraphLayout_t* layout)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> nodes;
    for (std::uint32_t r = 0; r < gcBenchRsSide; ++r)
        for (std::uint32_t c = 0; c < gcBenchRsSide; ++c)
            nodes.emplace_back(ExpandTestMetres(r * gcBenchRsLinkMetres),
                               ExpandTestMetres(c * gcBenchRsLinkMetres));
    std::vector<ExpandTestLink_t> links;
    for (std::uint32_t r = 0; r < gcBenchRsSide; ++r)
        for (std::uint32_t c = 0; c < gcBenchRsSide; ++c)
        {
            if (c + 1 < gcBenchRsSide)
                links.push_back({{{BenchRsNode(r, c), BenchRsNode(r, c + 1)}}});
            if (r + 1 < gcBenchRsSide)
                links.push_back({{{BenchRsNode(r, c), BenchRsNode(r + 1, c)}}});
        }
    mdbw::NodGraphLayout_t one;
    const mdbw::NodGraph_t block = ExpandTestHarness_t::Graph(nodes, links, 0, {}, &one);
    mdbw::NodGraph_t g = block;
    g.blocks2.clear();
    std::vector<mdbw::NodAdjLink_t> adj;
    for (std::uint32_t b = 0; b < gcBenchRsBlocks; ++b)
    {
        mdbw::NodBlock2_t copy = block.blocks2[0];
        const std::int32_t shift = ExpandTestMetres(b * 4000.0);
        copy.lat += shift;
        for (mdbw::NodNode2_t& n : copy.nodes)
        {
            n.lat += shift;
            n.tail.clear();
        }
        g.blocks2.push_back(copy);
        for (std::uint32_t i = 0; i < links.size(); ++i)
            for (const auto& [from, to] : links[i].sections)
                adj.push_back({b, from, b, to, static_cast<std::uint8_t>(i), 0});
    }
    mdbw::NodAdjLists(g, adj, true, layout);
    return g;
}

void BM_Expand_Mdb(benchmark::State& state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    mdbw::NodGraphLayout_t layout;
    ExpandTestHarness_t h(BenchRsGrid(&layout), layout);
    if (h.Status() != 0)
    {
        state.SkipWithError("the grid did not open");
        return;
    }
    // The search's caches of block headers, link records and nodes, as the driver sets them up.
    std::vector<MDB_rte_node_block_type> blocks(8);
    std::vector<MDB_rte_link_info_frmt2_type> link_entries(64);
    std::vector<MDB_rte_node_info_type> node_entries(64);
    _MDB_rte_adj_link_cache_type link_cache{};
    link_cache.blk_entries = blocks.data();
    link_cache.n_blk_entries = static_cast<std::uint16_t>(blocks.size());
    link_cache.link_entries = link_entries.data();
    link_cache.n_link_entries = static_cast<std::uint16_t>(link_entries.size());
    RTE_node_cache_type node_cache{node_entries.data(), 0, 0,
                                   static_cast<std::uint16_t>(node_entries.size())};
    const RTE_node_access_type access{&link_cache, &h.cfg, &node_cache};
    h.Wa().node_access = &access;
    h.cost.access = &access;
    h.restr.access = &access;
    std::uint64_t labels = 0;
    for (auto _ : state)
    {
        std::uint64_t done = 0;
        for (std::uint32_t k = 0; done < n; ++k)
        {
            h.Reset();
            if (h.Seed(k * 37 % (gcBenchRsSide * gcBenchRsSide), k % gcBenchRsBlocks) == nullptr)
                break;
            while (done < n && !RTE_open_list_is_empty(&h.Wa().fwd.olist))
            {
                if (rte_olist_expand_root(&h.x, &h.Wa().fwd) != 0)
                    break;
                ++done;
            }
        }
        labels += done;
    }
    state.counters["ns_per_expansion"] = benchmark::Counter(
        static_cast<double>(labels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Expand_Ref(benchmark::State& state)
{
    const auto n = static_cast<std::uint64_t>(state.range(0));
    const std::uint32_t side = gcBenchRsSide * gcBenchRsSide;
    const std::uint32_t count = side * gcBenchRsBlocks;
    // CSR arrays of the grids: every node's neighbours with the link time (seconds).
    std::vector<std::uint32_t> offsets{0}, targets, weights;
    const auto seconds = static_cast<std::uint32_t>(gcBenchRsLinkMetres / 13.4);
    for (std::uint32_t b = 0; b < gcBenchRsBlocks; ++b)
        for (std::uint32_t r = 0; r < gcBenchRsSide; ++r)
            for (std::uint32_t c = 0; c < gcBenchRsSide; ++c)
            {
                for (const auto& [dr, dc] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}})
                {
                    const int rr = static_cast<int>(r) + dr, cc = static_cast<int>(c) + dc;
                    if (rr < 0 || cc < 0 || rr >= static_cast<int>(gcBenchRsSide) ||
                        cc >= static_cast<int>(gcBenchRsSide))
                        continue;
                    targets.push_back(b * side + BenchRsNode(static_cast<std::uint32_t>(rr),
                                                             static_cast<std::uint32_t>(cc)));
                    weights.push_back(seconds);
                }
                offsets.push_back(static_cast<std::uint32_t>(targets.size()));
            }
    std::vector<std::uint32_t> touched;
    std::vector<std::uint32_t> dist(count, 0xFFFFFFFFu);
    std::uint64_t labels = 0;
    using Item_t = std::pair<std::uint32_t, std::uint32_t>;
    for (auto _ : state)
    {
        std::uint64_t done = 0;
        for (std::uint32_t k = 0; done < n; ++k)
        {
            for (const std::uint32_t t : touched)
                dist[t] = 0xFFFFFFFFu;
            touched.clear();
            const std::uint32_t start = k % gcBenchRsBlocks * side + k * 37 % side;
            std::priority_queue<Item_t, std::vector<Item_t>, std::greater<>> heap;
            dist[start] = 0;
            touched.push_back(start);
            heap.emplace(0, start);
            while (done < n && !heap.empty())
            {
                const auto [d, u] = heap.top();
                heap.pop();
                if (d != dist[u])
                    continue;
                ++done;
                for (std::uint32_t i = offsets[u]; i < offsets[u + 1]; ++i)
                {
                    const std::uint32_t nd = d + weights[i];
                    if (nd < dist[targets[i]])
                    {
                        if (dist[targets[i]] == 0xFFFFFFFFu)
                            touched.push_back(targets[i]);
                        dist[targets[i]] = nd;
                        heap.emplace(nd, targets[i]);
                    }
                }
            }
        }
        labels += done;
        benchmark::DoNotOptimize(dist.data());
    }
    state.counters["ns_per_expansion"] = benchmark::Counter(
        static_cast<double>(labels), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Expand_Mdb)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand_Ref)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(RouteSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the reference's (below 1 is faster):\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
