// The transit journey search. Walking journeys across a street grid of side n (32 and 100),
// from the first node to the last (end points at nodes, no turn costs), against Boost.Graph's
// dijkstra_shortest_paths over the same graph (the adjacencies the routing graph gives,
// weighted by the search's walking cost), with the entries each settles and whether the two
// costs agree;
// transit journeys on a 20 x 20 grid of stops with 10 lines (both directions), depart-at and
// arrive-by, with ample and tight memory, reporting expansions a second, the deepest open list
// against log2 of its size, and the blocks the dead-end pruning looked at.
//
// Then the search's open list alone (a binary heap by cost + estimate beside an AVL tree by
// key) against the standard library doing the same job: a std::set by key for the duplicate
// look-up beside a std::priority_queue by priority. Each run inserts n entries and pops them
// all, cheapest first, and reports the list's depth (the deeper of its key tree and its heap)
// against log2 n, for keys in random order, keys rising with the priority (a search front
// moving outwards over nodes numbered outwards), and keys rising with all priorities equal (a
// wave of equal sums).

#include "UNT/MDB/transit/mdb_TransitSearchLists.h"
#include "UNT/MDB/transit/mdb_TransitSolution.h"

#include "UNT/MDB/transit/tests/mdb_TransitNet.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_TransitGridLines.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace
{
enum TransitBenchOrder_t
{
    kTransitRandom = 0,
    kTransitRising = 1,
    kTransitEqual = 2,
};

std::vector<_rte_multi_entry_type> TransitBenchEntries(std::size_t n, int order)
{
    std::mt19937 random(17);
    std::vector<_rte_multi_entry_type> entries(n);
    std::vector<std::uint32_t> keys(n);
    for (std::size_t i = 0; i < n; ++i)
        keys[i] = static_cast<std::uint32_t>(i);
    if (order == kTransitRandom)
        std::shuffle(keys.begin(), keys.end(), random);
    for (std::size_t i = 0; i < n; ++i)
    {
        _rte_multi_entry_type& e = entries[i];
        e = {};
        e.node_key = keys[i];
        if (order == kTransitRandom)
            e.cost = static_cast<std::uint16_t>(random() % 30000);
        else if (order == kTransitRising)
            e.cost = static_cast<std::uint16_t>(i * 30000 / n);
        else
            e.cost = 100;
        e.estimate = static_cast<std::uint16_t>(order == kTransitRandom ? random() % 30000 : 0);
    }
    return entries;
}

// The height of the tree below root.
std::size_t TransitBenchHeight(const _rte_multi_entry_type* root)
{
    std::size_t height = 0;
    std::vector<std::pair<const _rte_multi_entry_type*, std::size_t>> todo;
    if (root)
        todo.push_back({root, 1});
    while (!todo.empty())
    {
        const auto [e, depth] = todo.back();
        todo.pop_back();
        height = std::max(height, depth);
        for (const _rte_multi_entry_type* c : {e->left, e->right})
            if (c)
                todo.push_back({c, depth + 1});
    }
    return height;
}

// The depth of an open list: the deeper of its key tree and its heap.
std::size_t TransitBenchDepth(const RTE_multi_open_list_trp& list)
{
    std::size_t heap = 0;
    for (std::uint32_t n = list.count; n != 0; n /= 2)
        ++heap;
    return std::max(heap, TransitBenchHeight(list.root));
}

void BM_OpenList_Mdb(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    std::vector<_rte_multi_entry_type> entries = TransitBenchEntries(n, order);
    std::vector<_rte_multi_entry_type*> slots(n);
    RTE_multi_open_list_trp list;
    rte_multimodal_olist_init(&list, slots.data(), 1, 0, 0);
    for (_rte_multi_entry_type& e : entries)
        RTE_multi_open_list_insert(&list, &e);
    state.counters["depth"] = static_cast<double>(TransitBenchDepth(list));
    for (auto _ : state)
    {
        RTE_multi_open_list_init(&list);
        for (_rte_multi_entry_type& e : entries)
            RTE_multi_open_list_insert(&list, &e);
        while (!RTE_multi_open_list_is_empty(&list))
            RTE_multi_open_list_remove(&list, RTE_multi_open_list_cheapest(&list));
    }
    state.counters["log2n"] = std::log2(static_cast<double>(n));
}

void BM_OpenList_Ref(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    const std::vector<_rte_multi_entry_type> entries = TransitBenchEntries(n, order);
    using Item_t = std::pair<std::uint32_t, std::uint32_t>;
    for (auto _ : state)
    {
        std::set<std::uint32_t> keys;
        std::priority_queue<Item_t, std::vector<Item_t>, std::greater<>> heap;
        for (const _rte_multi_entry_type& e : entries)
            if (keys.insert(e.node_key).second)
                heap.push({std::uint32_t{e.cost} + e.estimate, e.node_key});
        while (!heap.empty())
        {
            keys.erase(heap.top().second);
            heap.pop();
        }
        benchmark::DoNotOptimize(keys);
    }
}

void TransitBenchArgs(benchmark::internal::Benchmark* b)
{
    for (int order : {kTransitRandom, kTransitRising, kTransitEqual})
        for (int n : {2000, 20000})
            b->Args({n, order});
}
// A street grid of side x side nodes 38 m apart (0x1000 semicircles), row by row, half a row
// (or a whole short one) to a block; streets between blocks are two one-way links.
struct TransitGrid_t
{
    std::vector<scposn_type> nodes;
    std::vector<TransitNetLink_t> links;
    std::uint32_t per_block;
};

TransitGrid_t TransitBenchGrid(std::uint32_t side, std::int32_t step)
{
    TransitGrid_t g;
    g.per_block = side > 50 ? side / 2 : side;
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c)
            g.nodes.push_back(
                {static_cast<std::int32_t>(r) * step, static_cast<std::int32_t>(c) * step});
    auto join = [&g](std::uint32_t a, std::uint32_t b)
    {
        g.links.push_back({a, b});
        if (a / g.per_block != b / g.per_block)
            g.links.push_back({b, a});
    };
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c)
        {
            const std::uint32_t i = r * side + c;
            if (c + 1 < side)
                join(i, i + 1);
            if (r + 1 < side)
                join(i, i + side);
        }
    return g;
}

// The link from node a to node b of the grid.
std::uint32_t TransitBenchLink(const TransitGrid_t& g, std::uint32_t a, std::uint32_t b)
{
    for (std::uint32_t i = 0; i < g.links.size(); ++i)
        if (g.links[i].from == a && g.links[i].to == b)
            return i;
    return 0;
}

struct TransitBenchCount_t
{
    std::uint64_t expansions = 0;
};

int TransitBenchCountCb(std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                        std::uint8_t, void* user)
{
    ++static_cast<TransitBenchCount_t*>(user)->expansions;
    return 1;
}

_rte_multimodal_ws_type* TransitBenchWs(const _RTE_multimodal_wa_type& req)
{
    return reinterpret_cast<_rte_multimodal_ws_type*>(
        (reinterpret_cast<std::uintptr_t>(req.mem) + 7) & ~std::uintptr_t{7});
}

// The walking costs of the journeys and of the reference, by grid side.
std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>>& TransitBenchWalkCosts()
{
    static std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> costs;
    return costs;
}

// An end point at the first or last node of a link that leaves by that node alone.
MDB_rte_goal_type TransitBenchAtNode(TransitStreets_t& streets, std::uint32_t link, bool first)
{
    MDB_rte_goal_type g = streets.At(link, first ? 0 : 10);
    (first ? g.node2 : g.node1) = gcMdbMultiNone;
    (first ? g.dist2 : g.dist1) = 0;
    return g;
}

void BM_Walk_Mdb(benchmark::State& state)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const TransitGrid_t g = TransitBenchGrid(side, 0x1000);
    TransitStreets_t streets(g.nodes, g.links, {}, g.per_block);
    // From the first node to the last (end points at nodes, no turn costs: the reference's
    // journey).
    TransitRun_t run(
        streets, TransitBenchAtNode(streets, TransitBenchLink(g, 0, 1), true),
        TransitBenchAtNode(streets, TransitBenchLink(g, side * side - 2, side * side - 1), false),
        {}, 8u << 20);
    run.WalkOnly();
    run.cfg.max_walk = 60000;
    run.cfg.turn_cost_param = 0;
    TransitBenchCount_t count;
    run.req.progress = {&TransitBenchCountCb, &count, {0, 1, 0, 0, 0, 0, 0, 0}};
    for (auto _ : state)
        if (run.Calc() != 0)
            state.SkipWithError("no journey");
    state.counters["settled"] =
        static_cast<double>(count.expansions) / static_cast<double>(state.iterations());
    state.counters["cost"] = run.req.meeting_cost;
    TransitBenchWalkCosts()[side].first = run.req.meeting_cost;
}

void BM_Walk_Ref(benchmark::State& state)
{
    const auto side = static_cast<std::uint32_t>(state.range(0));
    const TransitGrid_t g = TransitBenchGrid(side, 0x1000);
    TransitStreets_t streets(g.nodes, g.links, {}, g.per_block);
    // The same graph: every adjacency the routing graph gives, at the search's walking cost.
    using Graph_t =
        boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                              boost::property<boost::edge_weight_t, std::uint32_t>>;
    Graph_t graph(g.nodes.size());
    std::map<std::uint32_t, std::uint32_t> index;
    for (std::uint32_t i = 0; i < g.nodes.size(); ++i)
        index[streets.Id(i)] = i;
    for (std::uint32_t i = 0; i < g.nodes.size(); ++i)
    {
        MDB_adj_node_info_type adjs[8];
        std::uint32_t n = 0;
        if (MDB_get_node_adj_list(streets.Wa(), streets.Id(i), adjs, 8, &n, nullptr, nullptr, 0) !=
            0)
            state.SkipWithError("adjacency list");
        for (std::uint32_t k = 0; k < n; ++k)
        {
            const std::uint32_t t = (200 * adjs[k].dist | 1) / (2 * 134);
            boost::add_edge(i, index.at(adjs[k].node_id), 2 * t + t / 10, graph);
        }
    }
    std::vector<std::uint32_t> dist(g.nodes.size());
    for (auto _ : state)
    {
        boost::dijkstra_shortest_paths(graph, 0,
                                       boost::distance_map(boost::make_iterator_property_map(
                                           dist.begin(), boost::get(boost::vertex_index, graph))));
        benchmark::DoNotOptimize(dist);
    }
    state.counters["settled"] = static_cast<double>(g.nodes.size());
    state.counters["cost"] = dist.back();
    TransitBenchWalkCosts()[side].second = dist.back();
}

// The 20 x 20 street grid 153 m apart with a stop at every node and an entrance to it; its lines
// run on rows and columns 2, 6, 10, 14 and 18 (bench_TransitGridLines.h).
constexpr std::uint32_t kTransitSide = 20;

class TransitBenchNet_t
{
public:
    TransitBenchNet_t()
    {
        const TransitGrid_t g = TransitBenchGrid(kTransitSide, 0x4000);
        std::vector<TransitNetAccess_t> accesses;
        for (std::uint32_t i = 0; i < g.nodes.size(); ++i)
            accesses.push_back({i, 0, 0x0A, 5, 0});
        streets = std::make_unique<TransitStreets_t>(g.nodes, g.links, accesses, g.per_block);
        from = streets->At(TransitBenchLink(g, 0, 1), 1);
        const std::uint32_t last = kTransitSide * kTransitSide - 1;
        to = streets->At(TransitBenchLink(g, last - 1, last), 9);
        mmr = bench::TransitGridLines(kTransitSide, 0x4000);
    }
    std::unique_ptr<TransitStreets_t> streets;
    MDB_rte_goal_type from{}, to{};
    mdbw::Bytes_t mmr;
};

const TransitBenchNet_t& TransitBenchNetwork()
{
    static const TransitBenchNet_t net;
    return net;
}

// The deepest open list an expansion leaves, and the size it had then.
struct TransitBenchDepth_t
{
    const _rte_multimodal_ws_type* ws = nullptr;
    std::size_t depth = 0, size = 0;
    // The blocks pruning looked at (the solution covers the workspace when the search ends).
    std::uint64_t scans = 0;
};

int TransitBenchDepthCb(std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                        std::uint8_t, void* user)
{

    auto* d = static_cast<TransitBenchDepth_t*>(user);
    d->scans = d->ws->prune_scans;
    for (const rte_multimodal_dir_type& dir : d->ws->dirs)
    {
        const std::size_t h = TransitBenchDepth(dir.lists.open);
        if (h > d->depth)
        {
            d->depth = h;
            d->size = dir.lists.open.count;
        }
    }
    return 1;
}

void BM_Transit_Mdb(benchmark::State& state)
{
    const bool arrive_by = state.range(0) != 0;
    const auto memory = static_cast<std::uint32_t>(state.range(1));
    const TransitBenchNet_t& net = TransitBenchNetwork();
    // Rides of a minute count a minute at a stop (the default of two would make every bus wait).
    auto prepare = [&](TransitRun_t& run)
    {
        run.cfg.min_stop_step_time = 60;
        if (arrive_by)
        {
            run.cfg.arrive_date = {1, 1, 2024};
            run.cfg.arrive_time = {9, 0, 0};
        }
    };
    TransitRun_t probe(*net.streets, net.from, net.to, net.mmr, memory);
    prepare(probe);
    TransitBenchDepth_t depth{TransitBenchWs(probe.req)};
    probe.req.progress = {&TransitBenchDepthCb, &depth, {0, 1, 0, 0, 0, 0, 0, 0}};
    if (probe.Calc() != 0)
        state.SkipWithError("no journey");
    if (static_cast<const MDB_rte_multi_sol_type*>(probe.req.solution)->transfers == 0)
        state.SkipWithError("the journey does not ride");
    const std::uint64_t scans = depth.scans;
    const std::uint32_t cost = probe.req.meeting_cost;
    TransitRun_t run(*net.streets, net.from, net.to, net.mmr, memory);
    prepare(run);
    TransitBenchCount_t count;
    run.req.progress = {&TransitBenchCountCb, &count, {0, 1, 0, 0, 0, 0, 0, 0}};
    for (auto _ : state)
    {
        if (run.Calc() != 0)
            state.SkipWithError("no journey");
        (void)MDB_close_multimodal_wa(&run.req.transit_wa);
    }
    state.counters["expansions"] =
        benchmark::Counter(static_cast<double>(count.expansions), benchmark::Counter::kIsRate);
    state.counters["depth"] = static_cast<double>(depth.depth);
    state.counters["log2n"] = depth.size ? std::log2(static_cast<double>(depth.size)) : 0;
    state.counters["prune_scans"] = static_cast<double>(scans);
    state.counters["cost"] = cost;
}

BENCHMARK(BM_Walk_Mdb)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Ref)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Transit_Mdb)
    ->Args({0, 8 << 20})
    ->Args({1, 8 << 20})
    ->Args({0, 160 << 10})
    ->Args({1, 160 << 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList_Mdb)->Apply(TransitBenchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenList_Ref)->Apply(TransitBenchArgs)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TransitSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Walking journeys over Boost.Graph's Dijkstra (grid side):\n");
    reporter.PrintTimeRatios("Walk_Mdb", "Walk_Ref");
    for (const auto& [side, costs] : TransitBenchWalkCosts())
        std::printf("  side %u: journey cost %u, reference %u: %s\n", side, costs.first,
                    costs.second, costs.first == costs.second ? "equal" : "DIFFERENT");
    std::printf("Open list time over std::set + std::priority_queue (n, order):\n");
    reporter.PrintTimeRatios("OpenList_Mdb", "OpenList_Ref");
    benchmark::Shutdown();
    return 0;
}
