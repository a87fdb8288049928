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
//
// The two-sided search (RTE_calc_route, seeded at both end points) beside a plain bidirectional
// Dijkstra (binary heap, CSR arrays) and Boost.Graph's dijkstra_shortest_paths, in one program,
// on generated grids of 100 x 100 and 316 x 316 nodes (blocks of 10 x 10 nodes, jittered
// positions, random road and speed classes, one link in ten within a block one-way) between
// the same random pairs of nodes (end points at the first node of a two-way link; 1,000 pairs
// on the small grid, 100 on the large one, whose searches take a hundred times longer). The
// CSR weights are the engine's own costs of each adjacency in plain mode. Ours runs in plain
// mode (calc_mode 1, heur_speed 0, no levels, partitions or learned routes, penalties 0,
// dir_switch 1, unbounded extra iterations and solutions) and with the search's real settings
// (the default estimate speed, batch size and limits of extra iterations and solutions, the
// cost model still plain so that the costs compare). Only the search is timed, not the set-up
// of the block and the seeds. Reported: time per settled label (ours: the closed labels of the
// statistics; the references: settled nodes), labels settled per query and when the first
// meeting was known, and the cost agreement with the reference (pairs equal, the mean and the
// worst gap). MDB_find_route runs on 200 of the small grid's pairs in blocks of 1, 4, 16 and
// 64 MB: time per query, labels, refinement passes and the agreement against block size.
//
// MDB_calc_route end to end on written maps: square grids of tiles (4 x 4 tiles of 25 x 25
// nodes and 10 x 10 tiles of 100 x 100: 10^4 and 10^6 nodes; no base map), links 0x40 map
// units (about 153 m) long with jittered nodes, random speed classes and one link in eight
// one-way (mdb_RteCalcTestGraph.h), between 100 random pairs of nodes (5 on the large grid,
// whose routes settle a hundred times more labels, so that the three modes there take minutes,
// not an hour); each request's positions are the two nodes,
// and the host lists every tile. The reference is Boost.Graph's dijkstra_shortest_paths over
// the maps' adjacencies as the engine decodes them, between the ends the engine found, each
// adjacency weighed as the plain search weighs it. Ours runs in plain mode, in the plain
// distance mode (calc mode 0) and with the search's real settings over the plain costs.
// Reported: time per query, time per settled label (closed labels, with the maps' opening),
// labels and maps per query, and the cost agreement (routes of the reference's cost, the mean
// and the worst gap, failures); the reference's time per query beside.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/route/mdb_RteDriver.h"

#include "UNT/MDB/route/tests/mdb_RteCalcTestGraph.h"
#include "UNT/MDB/route/tests/mdb_RteCalcTestHost.h"
#include "UNT/MDB/route/tests/mdb_RteExpandTestHarness.h"
#include "UNT/MDB/route/tests/mdb_RteSearchTestHarness.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <utility>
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
    // The search's caches of block headers, link records, nodes and adjacency lists, as the
    // driver sets them up (the last one new for each search).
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
    RTE_adj_cache_type adjs;
    const RTE_node_access_type access{&link_cache, &h.cfg, &node_cache, &adjs};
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
            adjs = RTE_adj_cache_type{};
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

// One generated grid with its harness, reference graph and query pairs (graph node indexes of
// the first nodes of two-way links within a block, and those links).
struct BenchRsGrid_t
{
    explicit BenchRsGrid_t(std::uint32_t side)
        : g(SearchTestGrid(side, side, 17)), h(g, 96u << 20), csr(h.Csr()), bidir(csr)
    {
        std::vector<std::uint32_t> two_way;
        for (std::uint32_t i = 0; i < g.links.size(); ++i)
            if (g.block[g.links[i].from] == g.block[g.links[i].to] && (g.links[i].head & 8) == 0)
                two_way.push_back(i);
        std::mt19937 rng(side);
        std::uniform_int_distribution<std::size_t> pick(0, two_way.size() - 1);
        const std::uint32_t count = side <= 100 ? 1000 : 100;
        while (pairs.size() < count)
        {
            const std::uint32_t a = two_way[pick(rng)], b = two_way[pick(rng)];
            if (g.links[a].from != g.links[b].from)
                pairs.emplace_back(a, b);
        }
        ref.resize(pairs.size());
        for (std::size_t q = 0; q < pairs.size(); ++q)
            ref[q] = bidir.Query(g.links[pairs[q].first].from, g.links[pairs[q].second].from);
    }
    SearchTestGraph_t g;
    SearchTestHarness_t h;
    SearchTestCsr_t csr;
    SearchTestBidir_t bidir;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<std::uint64_t> ref;
};

BenchRsGrid_t& BenchRsGridOf(std::uint32_t side)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRsGrid_t>> grids;
    auto& grid = grids[side];
    if (!grid)
        grid = std::make_unique<BenchRsGrid_t>(side);
    return *grid;
}

// The summary lines printed after the runs.
std::vector<std::string>& BenchRsSummary()
{
    static std::vector<std::string> lines;
    return lines;
}

void BenchRsSearch(benchmark::State& state, bool plain)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    BenchRsGrid_t& grid = BenchRsGridOf(side);
    SearchTestHarness_t& h = grid.h;
    SearchTestPlain(&h.cfg);
    if (!plain)
        SearchTestRealSearch(&h.cfg);
    std::uint64_t labels = 0, at_meeting = 0, equal = 0, failed = 0;
    double gap_sum = 0, gap_worst = 0;
    std::uint32_t first = 0;
    h.progress = [&](std::uint8_t, std::uint8_t)
    {
        if (first == 0 && h.Wa().sol_cnt != 0)
            first = h.stats.clist_entries;
        return 1;
    };
    for (auto _ : state)
    {
        labels = at_meeting = equal = failed = 0;
        gap_sum = gap_worst = 0;
        for (std::size_t q = 0; q < grid.pairs.size(); ++q)
        {
            const auto [a, b] = grid.pairs[q];
            const MDB_rte_goal_type s = h.Goal(a, 0, true), d = h.Goal(b, 0, false);
            first = 0;
            state.PauseTiming();
            const int seeded = h.Seed(s, d);
            state.ResumeTiming();
            if (seeded != 0 || h.Resume() != 0)
            {
                ++failed;
                continue;
            }
            labels += h.stats.clist_entries;
            at_meeting += first;
            const std::uint64_t cost =
                plain ? h.Wa().best_cost : h.RouteCost(grid.csr, h.Ends(s, a), h.Ends(d, b));
            equal += cost == grid.ref[q] ? 1 : 0;
            const double gap = grid.ref[q] == 0 ? 0
                                                : (static_cast<double>(cost) - grid.ref[q]) /
                                                      static_cast<double>(grid.ref[q]);
            gap_sum += gap;
            gap_worst = std::max(gap_worst, gap);
        }
    }
    const double n = static_cast<double>(grid.pairs.size());
    state.counters["ns_per_label"] =
        benchmark::Counter(static_cast<double>(labels) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels_per_query"] = static_cast<double>(labels) / n;
    state.counters["labels_at_meeting"] = static_cast<double>(at_meeting) / n;
    char line[200];
    std::snprintf(line, sizeof line,
                  "  %s %ux%u: %llu of %zu pairs equal to the reference, mean gap %.3f %%, worst "
                  "%.3f %%, %llu failed",
                  plain ? "plain" : "real ", side, side, static_cast<unsigned long long>(equal),
                  grid.pairs.size(), 100 * gap_sum / n, 100 * gap_worst,
                  static_cast<unsigned long long>(failed));
    BenchRsSummary().push_back(line);
    h.progress = nullptr;
}

void BM_Search_Mdb(benchmark::State& state)
{
    BenchRsSearch(state, true);
}
void BM_SearchReal_Mdb(benchmark::State& state)
{
    BenchRsSearch(state, false);
}

void BM_Search_Ref(benchmark::State& state)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    BenchRsGrid_t& grid = BenchRsGridOf(side);
    std::uint64_t labels = 0, at_meeting = 0;
    for (auto _ : state)
    {
        labels = at_meeting = 0;
        for (const auto& [a, b] : grid.pairs)
        {
            benchmark::DoNotOptimize(grid.bidir.Query(grid.g.links[a].from, grid.g.links[b].from));
            labels += grid.bidir.settled;
            at_meeting += grid.bidir.settled_at_meeting;
        }
    }
    const double n = static_cast<double>(grid.pairs.size());
    state.counters["ns_per_label"] =
        benchmark::Counter(static_cast<double>(labels) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels_per_query"] = static_cast<double>(labels) / n;
    state.counters["labels_at_meeting"] = static_cast<double>(at_meeting) / n;
}

// Boost.Graph's dijkstra_shortest_paths over the whole of a CSR graph from the first node of
// each pair, timed: ns per label (every node settled) and the share of pairs whose distance to
// the second node is the reference's.
void BenchRsBoost(benchmark::State& state, const SearchTestCsr_t& csr,
                  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& nodes,
                  const std::vector<std::uint64_t>& ref)
{
    using Graph_t =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, std::uint64_t>>;
    const auto n = static_cast<std::uint32_t>(csr.offsets.size() - 1);
    Graph_t g(n);
    for (std::uint32_t u = 0; u < n; ++u)
        for (std::uint32_t k = csr.offsets[u]; k < csr.offsets[u + 1]; ++k)
            boost::add_edge(u, csr.target[k], csr.weight[k], g);
    std::vector<std::uint64_t> dist(n);
    std::uint64_t equal = 0;
    for (auto _ : state)
    {
        equal = 0;
        for (std::size_t q = 0; q < nodes.size(); ++q)
        {
            boost::dijkstra_shortest_paths(g, nodes[q].first, boost::distance_map(dist.data()));
            equal += dist[nodes[q].second] == ref[q] ? 1 : 0;
        }
    }
    state.counters["ns_per_label"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(nodes.size()) *
                               static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["agrees_with_bidir"] = static_cast<double>(equal) / nodes.size();
}

void BM_SearchBoost_Ref(benchmark::State& state)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const BenchRsGrid_t& grid = BenchRsGridOf(side);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> nodes;
    for (const auto& [a, b] : grid.pairs)
        nodes.emplace_back(grid.g.links[a].from, grid.g.links[b].from);
    BenchRsBoost(state, grid.csr, nodes, grid.ref);
}

// MDB_find_route between the first 200 pairs of the small grid in a block of the given size:
// time per query, labels settled, refinement passes and the cost agreement (of the routes
// found; the others are counted as out of memory).
// The generated grids are routing graphs only, which the maneuver builder cannot open: the
// driver's runs add no maneuvers.
int BenchRsNoManeuvers(RTE_route_state_type*, MDB_rte_type*, const MDB_rte_goal_type*,
                       const MDB_rte_goal_type*, std::uint32_t, std::uint8_t*, std::uint8_t*)
{
    return 0;
}

void BM_FindRoute_Mdb(benchmark::State& state)
{
    const auto mb = static_cast<std::uint32_t>(state.range(0));
    const MDB_seams_type seams = mdb_seams();
    mdb_seams().route_maneuvers = BenchRsNoManeuvers;
    BenchRsGrid_t& grid = BenchRsGridOf(100);
    SearchTestHarness_t& h = grid.h;
    MDB_rte_cfg_type cfg{};
    SearchTestPlain(&cfg);
    std::vector<std::uint64_t> block(std::uint64_t{mb} << 17);
    const std::size_t pairs = std::min<std::size_t>(grid.pairs.size(), 200);
    std::uint64_t labels = 0, passes = 0, equal = 0, failed = 0;
    for (auto _ : state)
    {
        labels = passes = equal = failed = 0;
        for (std::size_t q = 0; q < pairs; ++q)
        {
            const auto [a, b] = grid.pairs[q];
            const MDB_rte_goal_type s = h.Goal(a, 0, true), d = h.Goal(b, 0, false);
            MDB_rte_stats_type stats{};
            const int st = MDB_find_route(h.Nod(), &s, h.Nod(), &d, nullptr, block.data(),
                                          static_cast<std::uint32_t>(block.size() * 8), &cfg,
                                          &stats, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, 0, nullptr, nullptr, nullptr);
            if (st != 0)
            {
                ++failed;
                continue;
            }
            labels += stats.clist_entries;
            passes += stats.gap_searches;
            equal += stats.best_cost == grid.ref[q] ? 1 : 0;
        }
    }
    state.counters["time_per_query"] =
        benchmark::Counter(static_cast<double>(pairs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels_per_query"] = static_cast<double>(labels) / static_cast<double>(pairs);
    char line[200];
    std::snprintf(line, sizeof line,
                  "  MDB_find_route %2u MB: %llu of %zu pairs equal to the reference, %llu "
                  "refinement passes, %llu out of memory",
                  mb, static_cast<unsigned long long>(equal), pairs,
                  static_cast<unsigned long long>(passes), static_cast<unsigned long long>(failed));
    BenchRsSummary().push_back(line);
    mdb_seams() = seams;
}

// The tiled grid of MDB_calc_route (t x t tiles of k x k nodes), its host listing every tile,
// and its query pairs (node indexes).
struct BenchRsTiles_t
{
    BenchRsTiles_t(std::uint32_t t, std::uint32_t k)
        : net(CalcTestGrid(t, k, 0x1000, 209)), host(std::make_unique<CalcHost_t>(net, 192u << 20))
    {
        host->host.every_map = true;
        std::mt19937 rng(k);
        std::uniform_int_distribution<std::uint32_t> pick(
            0, static_cast<std::uint32_t>(net.nodes.size() - 1));
        const std::uint32_t count = net.nodes.size() > 100000 ? 5 : 100;
        while (pairs.size() < count)
        {
            const std::uint32_t a = pick(rng), b = pick(rng);
            if (a != b)
                pairs.emplace_back(a, b);
        }
    }
    mdbw::RoadNet_t net;
    std::unique_ptr<CalcHost_t> host;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
};

// The grids by their node count: 4 x 4 tiles of 25 x 25 nodes, 10 x 10 tiles of 100 x 100.
BenchRsTiles_t& BenchRsTilesOf(std::uint32_t nodes)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRsTiles_t>> grids;
    auto& grid = grids[nodes];
    if (!grid)
        grid = nodes >= 1000000 ? std::make_unique<BenchRsTiles_t>(10, 100)
                                : std::make_unique<BenchRsTiles_t>(4, 25);
    return *grid;
}

// The kinds of run: the plain time mode, the plain distance mode (calc mode 0), the search's
// real settings over the plain time costs.
enum class BenchRsKind_t
{
    Plain,
    Distance,
    Real
};

void BenchRsCalc(benchmark::State& state, BenchRsKind_t kind)
{
    const auto nodes = static_cast<std::uint32_t>(state.range(0));
    BenchRsTiles_t& t = BenchRsTilesOf(nodes);
    CalcHost_t& h = *t.host;
    SearchTestPlain(&h.cfg);
    if (kind == BenchRsKind_t::Distance)
        h.cfg.calc_mode = 0;
    if (kind == BenchRsKind_t::Real)
        SearchTestRealSearch(&h.cfg);
    // Per pair: the status, the cost and the two end points the engine found.
    struct Run_t
    {
        std::uint32_t status = 0, cost = 0;
        MDB_rte_goal_type start{}, dest{};
    };
    std::vector<Run_t> runs(t.pairs.size());
    std::uint64_t labels = 0, maps = 0;
    for (auto _ : state)
    {
        labels = maps = 0;
        for (std::size_t q = 0; q < t.pairs.size(); ++q)
        {
            const mdbw::RoadNode_t& a = t.net.nodes[t.pairs[q].first];
            const mdbw::RoadNode_t& b = t.net.nodes[t.pairs[q].second];
            Run_t& r = runs[q];
            r.status = h.Run(CalcAt(a.lon, a.lat), CalcAt(b.lon, b.lat));
            r.cost = h.req.stats.best_cost;
            r.start = h.req.start_goal;
            r.dest = h.req.dest_goal;
            labels += h.req.stats.clist_entries;
            maps += h.req.stats.maps_used;
        }
    }
    // The reference over the decoded maps, after the timed runs.
    CalcTestGraph_t ref(h.host, h.cfg, kind == BenchRsKind_t::Distance);
    std::uint64_t equal = 0, failed = 0;
    double gap_sum = 0, gap_worst = 0;
    for (const Run_t& r : runs)
    {
        const std::uint64_t want = ref.Query(ref.Ends(h.host, r.start), ref.Ends(h.host, r.dest));
        if (r.status != 0)
        {
            ++failed;
            continue;
        }
        equal += r.cost == want ? 1 : 0;
        const double gap = want == 0 || want == CalcTestGraph_t::kNone
                               ? 0
                               : (static_cast<double>(r.cost) - static_cast<double>(want)) /
                                     static_cast<double>(want);
        gap_sum += gap;
        gap_worst = std::max(gap_worst, gap);
    }
    const double n = static_cast<double>(t.pairs.size());
    state.counters["time_per_query"] =
        benchmark::Counter(n * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_label"] =
        benchmark::Counter(static_cast<double>(labels) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels_per_query"] = static_cast<double>(labels) / n;
    state.counters["maps_per_query"] = static_cast<double>(maps) / n;
    static const char* const kKinds[] = {"plain   ", "distance", "real    "};
    char line[220];
    std::snprintf(line, sizeof line,
                  "  MDB_calc_route %s, %zu nodes: %llu of %zu routes of the reference's cost, "
                  "mean gap %.3f %%, worst %.3f %%, %llu failed",
                  kKinds[static_cast<int>(kind)], t.net.nodes.size(),
                  static_cast<unsigned long long>(equal), t.pairs.size(), 100 * gap_sum / n,
                  100 * gap_worst, static_cast<unsigned long long>(failed));
    BenchRsSummary().push_back(line);
}

void BM_CalcRoute_Mdb(benchmark::State& state)
{
    BenchRsCalc(state, BenchRsKind_t::Plain);
}
void BM_CalcRouteDist_Mdb(benchmark::State& state)
{
    BenchRsCalc(state, BenchRsKind_t::Distance);
}
void BM_CalcRouteReal_Mdb(benchmark::State& state)
{
    BenchRsCalc(state, BenchRsKind_t::Real);
}

// Boost.Graph's Dijkstra over the decoded maps between the same nodes, timed per query.
void BM_CalcRoute_Ref(benchmark::State& state)
{
    BenchRsTiles_t& t = BenchRsTilesOf(static_cast<std::uint32_t>(state.range(0)));
    MDB_rte_cfg_type cfg{};
    SearchTestPlain(&cfg);
    CalcTestGraph_t ref(t.host->host, cfg, false);
    for (auto _ : state)
        for (const auto& [a, b] : t.pairs)
            benchmark::DoNotOptimize(ref.Query(a, b));
    state.counters["time_per_query"] = benchmark::Counter(
        static_cast<double>(t.pairs.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Search_Mdb)->Arg(100)->Arg(316)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchReal_Mdb)->Arg(100)->Arg(316)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_Ref)->Arg(100)->Arg(316)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchBoost_Ref)->Arg(100)->Arg(316)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindRoute_Mdb)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRoute_Mdb)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRouteDist_Mdb)
    ->Arg(10000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRouteReal_Mdb)
    ->Arg(10000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRoute_Ref)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(RouteSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the reference's (below 1 is faster):\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    std::printf("\nCost agreement of the two-sided search:\n");
    for (const std::string& line : BenchRsSummary())
        std::printf("%s\n", line.c_str());
    benchmark::Shutdown();
    return 0;
}
