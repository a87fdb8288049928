// The transit search's open list (a treap by key and by cost + estimate) against the standard
// library doing the same job: a std::set by key for the duplicate look-up beside a
// std::priority_queue by priority. Each run inserts n entries and pops them all, cheapest
// first. The treap has no random priorities: its depth depends on the order of keys and
// priorities, so every run also reports the largest depth seen against log2 n, for keys in
// random order, keys rising with the priority (a search front moving outwards over nodes
// numbered outwards), and keys rising with all priorities equal (a wave of equal sums).

#include "UNT/MDB/mdb_TransitSearchLists.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <random>
#include <set>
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

void BM_Treap_Mdb(benchmark::State& state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const int order = static_cast<int>(state.range(1));
    std::vector<_rte_multi_entry_type> entries = TransitBenchEntries(n, order);
    RTE_multi_open_list_trp list;
    rte_multimodal_olist_init(&list, 0, 0);
    for (_rte_multi_entry_type& e : entries)
        RTE_multi_open_list_insert(&list, &e);
    state.counters["depth"] = static_cast<double>(TransitBenchHeight(list.root));
    for (auto _ : state)
    {
        rte_multimodal_olist_init(&list, 0, 0);
        for (_rte_multi_entry_type& e : entries)
            RTE_multi_open_list_insert(&list, &e);
        while (!RTE_multi_open_list_is_empty(&list))
            RTE_multi_open_list_remove(&list, list.root);
    }
    state.counters["log2n"] = std::log2(static_cast<double>(n));
}

void BM_Treap_Ref(benchmark::State& state)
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
BENCHMARK(BM_Treap_Mdb)->Apply(TransitBenchArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Treap_Ref)->Apply(TransitBenchArgs)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TransitSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Open list time over std::set + std::priority_queue (n, order):\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
