// The route search's lists against std::priority_queue plus std::unordered_map doing the same
// work: each label is entered into the open list, the best label is taken and closed, and every
// closed label is looked up again. Node ids in random and in grid (row by row) order, from 10^3
// to 10^6 labels; prints our time over the reference's and the treap depths against log2 n.
// The aim: within 3x of the reference, growing near n log n. A run whose search memory runs out
// stops with the allocation that failed.

#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/route/mdb_RteClistIndex.h"
#include "UNT/MDB/route/mdb_RteClosedList.h"
#include "UNT/MDB/route/mdb_RteOpenList.h"
#include "UNT/MDB/route/mdb_RteSearchMem.h"
#include "UNT/MDB/route/mdb_RteTreap.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
struct RouteBenchLabel_t
{
    std::uint32_t node, cost;
};

std::vector<RouteBenchLabel_t> RouteBenchLabels(std::size_t n, bool grid)
{
    std::mt19937 random(11);
    std::vector<RouteBenchLabel_t> labels(n);
    for (std::size_t i = 0; i < n; ++i)
        labels[i] = {grid ? static_cast<std::uint32_t>(i) : static_cast<std::uint32_t>(random()),
                     static_cast<std::uint32_t>(random() % 100000)};
    return labels;
}

// The search memory that leaves a heap of at least heapBytes behind the closed lists' index
// laid in front of it.
std::uint32_t RouteBenchMemoryBytes(std::uint32_t heapBytes)
{
    std::uint32_t size = heapBytes;
    while (size - rte_clist_index_bytes(size) < heapBytes)
        size = heapBytes + rte_clist_index_bytes(size);
    return size;
}

// A search over memory whose heap holds every label entered at once, plus the bitmap's blocks.
struct RouteBenchSearch_t
{
    explicit RouteBenchSearch_t(std::size_t n)
        : buffer(
              RouteBenchMemoryBytes(static_cast<std::uint32_t>((n + n / 8 + 64) * RTE_BLOCK_SIZE))),
          buckets(64), scratch(64)
    {
        status = rte_init_search_mem(&wa, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        for (auto& b : buckets)
            RTE_closed_list_init(&b, &wa);
        wa.fwd.clist = buckets.data();
        wa.fwd.clist_mask = 63;
        wa.clist_scratch = scratch.data();
        wa.node_id_shift = 24;
    }
    std::vector<std::uint8_t> buffer;
    std::vector<RTE_closed_list_trp> buckets, scratch;
    RTE_wa_type wa{};
    int status = 0;
};

struct RouteBenchDepth_t
{
    std::uint32_t max = 0;
    double sum = 0, count = 0;
};

template <class Entry>
void RouteBenchWalk(std::uint8_t* base, std::uint32_t off, std::uint32_t depth,
                    RouteBenchDepth_t& d)
{
    if (off == 0)
        return;
    auto* e = rte_treap::At<Entry>(base, off);
    d.max = std::max(d.max, depth);
    d.sum += depth;
    d.count += 1;
    RouteBenchWalk<Entry>(base, e->trp_left, depth + 1, d);
    RouteBenchWalk<Entry>(base, e->trp_right, depth + 1, d);
}

// Enters every label into the open list, closes them best first and looks each up again:
// null, or what ran out.
const char* RouteBenchLists(RouteBenchSearch_t& s, const std::vector<RouteBenchLabel_t>& labels,
                            RouteBenchDepth_t& open)
{
    if (s.status != 0)
        return "the search memory could not be laid out";
    RTE_srch_wa_type* f = &s.wa.fwd;
    for (const RouteBenchLabel_t& l : labels)
    {
        RTE_olist_entry_tag* o = rte_alloc_olist_entry(&s.wa, f);
        if (o == nullptr)
            return "no open-list entry left";
        o->base.node_id = l.node;
        o->base.cost = l.cost;
        o->base.set_adj_id(RTE_NO_ADJ);
        o->base.set_list_state(RTE_LIST_CLOSED);
        o->base.state |= 1; // a live child: no dead end
        if (RTE_olist_add_entry(&s.wa, f, o) != o)
        {
            --f->olist_cnt;
            mdb_blk_heap_free(&s.wa.heap, o);
        }
    }
    open = {};
    RouteBenchWalk<RTE_olist_entry_tag>(s.wa.heap.buffer, f->olist.root, 1, open);
    while (RTE_olist_entry_tag* best = RTE_open_list_root(&f->olist))
        if (rte_clist_close_root(&s.wa, f, best) != 0)
            return "no closed-list entry left";
    std::uint32_t found = 0;
    for (const RouteBenchLabel_t& l : labels)
        found += RTE_clist_find_seg(&s.wa, f, {l.node, RTE_NO_NODE, RTE_NO_ADJ}) != nullptr;
    benchmark::DoNotOptimize(found);
    return nullptr;
}

void RouteBenchRun(benchmark::State& state, bool grid)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<RouteBenchLabel_t> labels = RouteBenchLabels(n, grid);
    RouteBenchDepth_t open, closed;
    for (auto _ : state)
    {
        RouteBenchSearch_t s(n);
        if (const char* error = RouteBenchLists(s, labels, open))
        {
            state.SkipWithError(error);
            break;
        }
        closed = {};
        for (const auto& b : s.buckets)
            RouteBenchWalk<RTE_clist_entry_tag>(s.wa.heap.buffer, b.root, 1, closed);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["log2n"] = std::log2(static_cast<double>(n));
    state.counters["open_max"] = open.max;
    state.counters["open_mean"] = open.sum / std::max(1.0, open.count);
    state.counters["bucket_max"] = closed.max;
    state.counters["bucket_mean"] = closed.sum / std::max(1.0, closed.count);
}

void RouteBenchRef(benchmark::State& state, bool grid)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::vector<RouteBenchLabel_t> labels = RouteBenchLabels(n, grid);
    for (auto _ : state)
    {
        using Item = std::pair<std::uint32_t, std::uint32_t>; // cost, node
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        std::unordered_map<std::uint32_t, std::uint32_t> best, closed;
        for (const RouteBenchLabel_t& l : labels)
        {
            auto [it, inserted] = best.emplace(l.node, l.cost);
            if (!inserted && it->second <= l.cost)
                continue;
            it->second = l.cost;
            open.push({l.cost, l.node});
        }
        while (!open.empty())
        {
            const Item top = open.top();
            open.pop();
            closed.emplace(top.second, top.first);
        }
        std::uint32_t found = 0;
        for (const RouteBenchLabel_t& l : labels)
            found += closed.count(l.node) != 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RandomLists_Mdb(benchmark::State& state)
{
    RouteBenchRun(state, false);
}
void BM_RandomLists_Ref(benchmark::State& state)
{
    RouteBenchRef(state, false);
}
void BM_GridLists_Mdb(benchmark::State& state)
{
    RouteBenchRun(state, true);
}
void BM_GridLists_Ref(benchmark::State& state)
{
    RouteBenchRef(state, true);
}

BENCHMARK(BM_RandomLists_Mdb)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RandomLists_Ref)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GridLists_Mdb)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_GridLists_Ref)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);
} // namespace

KELVANE_BENCH_MAIN(RouteLists)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the reference's (below 1 is faster):\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
