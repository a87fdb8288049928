// The restriction step of node expansions beside the same expansions without it, in one
// program. The graph: 200 format-2 blocks of 10 nodes, a chain 0-8 with a junction node 9
// linked to nodes 8, 0 and 4; the junction (a tenth of the nodes) carries 1 to 3 link-level
// records (a no-turn, a four-node path and a one-way record). An expansion reads the node and
// its adjacency list through a block cache; ours then applies the node's restrictions
// (rte_apply_turn_restrictions) with a label chain of two parents. Reported: ns per expansion
// and the time over the expansion without restrictions, at n and 10 n expansions. The same
// graph with two posted speeds at each junction instead serves the speed restrictions of one
// adjacency (below).
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/route/mdb_RteNodeAccess.h"
#include "UNT/MDB/route/mdb_RteRestrApply.h"
#include "UNT/MDB/route/mdb_RteRestrSpeed.h"

#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchRrBlocks = 200;
constexpr std::uint32_t gcBenchRrNodes = 10;
constexpr std::uint32_t gcBenchRrExpansions = 100000;

// Builds one link-level restriction record. Nodes are listed in travel order and `links` holds the
// link between each neighbouring pair, so it is one shorter than `nodes`: the path 7-8-9-4 comes
// with links 7, 8 and 10.
mdbw::Bytes_t BenchRrRecord(std::uint8_t kind, std::vector<std::uint16_t> nodes,
                            std::vector<std::uint8_t> links)
{
    mdbw::Restr_t r;
    r.kind = kind;
    r.nodes = std::move(nodes);
    r.links = std::move(links);
    return mdbw::LinkRestr(r);
}

// A posted speed of 45 km/h from `from` to `to` over link index `link`.
mdbw::Bytes_t BenchRrSpeed(std::uint16_t from, std::uint16_t to, std::uint8_t link)
{
    // Unlike BenchRrRecord, this also sets `sub`. The record applies in one direction only: from 9
    // to 0 it says nothing about travel from 0 to 9, which BenchRrSpeeds relies on when it sorts
    // its calls.
    mdbw::Restr_t r;
    r.kind = 8;
    r.sub = 0x90;
    r.nodes = {from, to};
    r.links = {link};
    return mdbw::LinkRestr(r);
}

// The graph with node references of each block's records made from its layout (repeated until
// the layout no longer moves).
mdbw::NodGraph_t BenchRrGraph(mdbw::NodGraphLayout_t* layout, bool speeds)
{
    // Links: i from node i to i + 1 (i < 8); 8: 8-9, 9: 9-0, 10: 9-4.
    std::vector<std::vector<std::uint16_t>> refs(
        gcBenchRrBlocks, std::vector<std::uint16_t>(gcBenchRrNodes, 0x8000));
    mdbw::NodGraph_t g;
    // The records hold node references that depend on the layout, and the layout depends on the
    // bytes of the records, so each round encodes with the references measured in the round
    // before. The 0x8000 start values (distance 0) are placeholders for the first round.
    for (int round = 0; round < 6; ++round)
    {
        // Each round starts from an empty graph, because blocks, record bytes and node tails are
        // all appended and would otherwise pile up. Only `refs` carries over.
        g = mdbw::NodGraph_t{};
        std::vector<mdbw::NodAdjLink_t> links;
        std::vector<mdbw::Bytes_t> lists;
        for (std::uint32_t b = 0; b < gcBenchRrBlocks; ++b)
        {
            mdbw::NodBlock2_t block;
            block.flags = 8u << 2;
            block.lat = static_cast<std::int32_t>(b * 0x100000);
            for (std::uint32_t i = 0; i < gcBenchRrNodes; ++i)
            {
                mdbw::NodNode2_t n;
                // The ten nodes form two columns of five: node 7 lies at latitude step 2 and
                // longitude step 1. Blocks start 0x100000 apart, well beyond the 0x10000 that one
                // block spans.
                n.lat = block.lat + static_cast<std::int32_t>((i % 5) * 0x4000);
                n.lon = static_cast<std::int32_t>((i / 5) * 0x4000);
                block.nodes.push_back(n);
            }
            std::vector<mdbw::NodLink2_t> records(11);
            // Link i carries reference 1000 + i. BenchRrExpand rebuilds the same numbers for its
            // label chain, so the two must change together.
            for (std::uint32_t i = 0; i < 11; ++i)
                records[i].ref = 1000 + i;
            for (std::uint32_t i = 0; i < 8; ++i)
                links.push_back({b, i, b, i + 1, static_cast<std::uint8_t>(i), 0});
            links.push_back({b, 8, b, 9, 8, 0});
            links.push_back({b, 9, b, 0, 9, 0});
            links.push_back({b, 9, b, 4, 10, 0});
            mdbw::NodPutLinks2(block, records, false);
            mdbw::NodPutLinkTypes(block, {{3, 0}}, 2);
            const std::vector<std::uint16_t>& n = refs[b];
            const std::vector<mdbw::Bytes_t> all =
                speeds ? std::vector<mdbw::Bytes_t>{BenchRrSpeed(n[9], n[0], 9),
                                                    BenchRrSpeed(n[9], n[4], 10)}
                       : std::vector<mdbw::Bytes_t>{
                             BenchRrRecord(6, {n[8], n[9], n[0]}, {8, 9}),
                             BenchRrRecord(5, {n[7], n[8], n[9], n[4]}, {7, 8, 10}),
                             BenchRrRecord(3, {n[9], n[4]}, {10}),
                         };
            std::vector<std::uint32_t> offsets;
            // The restricted graph takes the first 1 to 3 records of `all`, by block: block 0 has
            // only the no-turn, block 1 adds the path and block 2 adds the one-way record. With
            // `speeds`, each block gets both posted speeds.
            for (std::uint32_t k = 0; k < (speeds ? 2 : 1 + b % 3); ++k)
            {
                // The size before the insertion is the start of record k. RestrOffsets gets these
                // starts together with the final size, so it has to run after the last record is
                // in.
                offsets.push_back(static_cast<std::uint32_t>(block.restr.size()));
                block.restr.insert(block.restr.end(), all[k].begin(), all[k].end());
            }
            block.restr_width = 1;
            lists.push_back(
                mdbw::RestrOffsets(offsets, static_cast<std::uint32_t>(block.restr.size())));
            g.blocks2.push_back(block);
        }
        mdbw::NodAdjLists(g, links, true, layout);
        // The offset lists wait in `lists` until NodAdjLists has run over the whole graph, and
        // only then go onto the end of each junction's tail. Flag 0x10 is set together with the
        // list.
        for (std::uint32_t b = 0; b < gcBenchRrBlocks; ++b)
        {
            mdbw::NodNode2_t& v = g.blocks2[b].nodes[gcBenchRrNodes - 1];
            v.flags |= 0x10;
            v.tail.insert(v.tail.end(), lists[b].begin(), lists[b].end());
        }
        // The tails have just grown, so the layout is worked out again. The section it returns is
        // not needed here, only the ids in `layout` that the next loop reads.
        mdbw::NodGraphSection(g, layout, nullptr);
        bool settled = true;
        for (std::uint32_t b = 0; b < gcBenchRrBlocks; ++b)
            for (std::uint32_t i = 0; i < gcBenchRrNodes; ++i)
            {
                // A reference is the distance from the node's id to its block's id with the top
                // bit set: block id 0x540 and node id 0x500 give 0x8040. The distance has to stay
                // below 0x8000 or it would run into that bit.
                const auto ref = static_cast<std::uint16_t>(
                    0x8000 | (layout->block_ids[b] - layout->node_ids[b][i]));
                // The comparison must come before the overwrite. The loop goes on after a
                // difference, so that the next round starts with a full set of new references.
                settled = settled && ref == refs[b][i];
                refs[b][i] = ref;
            }
        // Nothing moved, so the references encoded in `g` are the ones its own layout gives.
        if (settled)
            break;
    }
    return g;
}

// Times n expansions per iteration. Both settings build the same graph and do the same reads, so
// their difference is the cost of rte_apply_turn_restrictions and the little work around it.
void BenchRrExpand(benchmark::State& state, bool restricted)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    mdbw::NodGraphLayout_t layout;
    const mdbw::NodGraph_t g = BenchRrGraph(&layout, false);
    mdbw::TileHost_t host({{"R.NOD", mdbw::NodGraphSubfile(g).Bytes(0)}}, false);
    MDB_rte_nod_wa_type wa{};
    if (MDB_open_nod_file(&wa.nod, "R", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    wa.flags = 2;
    wa.map_id = 1;
    wa.nod.ext_value26 = 0x3FF;
    // 32 entries serve a graph of 200 blocks, so the cache cannot hold all of it at once.
    MDB_rte_node_block_type blocks[32]{};
    _MDB_rte_adj_link_cache_type link_cache{};
    link_cache.blk_entries = blocks;
    link_cache.n_blk_entries = 32;
    const RTE_node_access_type access{&link_cache, nullptr, nullptr};
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.vehicle = 0;
    cfg.calc_mode = 1;
    cfg.restr_cost = 700;
    // The label chain: E with a parent and a grandparent in the search memory.
    alignas(8) static std::array<std::uint8_t, 8192> memory{};
    RTE_wa_type search{};
    if (rte_init_search_mem(&search, memory.data(), memory.size()) != 0)
    {
        state.SkipWithError("no search memory");
        return;
    }
    search.node_id_shift = 24;
    // Labels name their parents by offset from the heap buffer, not by pointer, so both parents
    // must be allocated in the search memory. E itself can stay on the stack, since nothing refers
    // to it by offset. The chain is linked once; the loop changes only ids and link words.
    RTE_clist_entry_tag* parent = rte_alloc_closed_entry(&search);
    RTE_clist_entry_tag* grand = rte_alloc_closed_entry(&search);
    parent->base.parent = rte_entry_offset(search.heap.buffer, grand);
    RTE_olist_entry_tag e{};
    e.base.parent = rte_entry_offset(search.heap.buffer, parent);
    e.flags = RTE_OFLAG_FORWARD;
    RTE_restr_search_type w{};
    w.cfg = &cfg;
    w.wa = &search;
    w.access = &access;
    w.cos_lat = 0x7FFFFFFF;
    std::uint64_t forbidden = 0;
    for (auto _ : state)
    {
        for (std::uint32_t x = 0; x < n; ++x)
        {
            // Both indices follow from x, so the sequence repeats every 200 expansions and takes
            // each block once, with one fixed node: x = 1 is node 1 of block 7, x = 9 is the
            // junction of block 63. Every tenth expansion is a junction.
            const std::uint32_t b = (x * 7) % gcBenchRrBlocks, i = x % gcBenchRrNodes;
            MDB_rte_node_info_type info{};
            MDB_rte_node_block_type block{};
            info.node_id = layout.node_ids[b][i];
            // Eight entries are ample: no node has more than three links.
            MDB_adj_node_info_type adjs[8];
            std::uint32_t count = 0, end = 0;
            // The node must be read first, because the adjacency read works from the `info` and
            // `block` it fills. The `end` that comes back is handed to the restriction step.
            if (RTE_get_node_info(&wa, &block, &info, &access) != 0 ||
                RTE_get_node_adj_list(&wa, &access, &info, &block, 0, adjs, 8, &count, &end,
                                      nullptr, nullptr, 1) != 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            if (!restricted)
            {
                benchmark::DoNotOptimize(adjs);
                continue;
            }
            // E arrived from the node before, which came from the one before that.
            e.base.node_id = info.node_id;
            // At junction 9 this gives parent 8 over link 1008 and grandparent 7 over link 1007,
            // the approach that the no-turn 8-9-0 and the path 7-8-9-4 describe. At nodes 0 and 1,
            // which carry no records, the modulo just keeps the indices in range.
            e.base.adj_word = 1000 + (i + 8) % 9;
            parent->base.node_id = layout.node_ids[b][(i + 8) % 9];
            parent->base.adj_word = 1000 + (i + 7) % 9;
            grand->base.node_id = layout.node_ids[b][(i + 7) % 9];
            // Cleared for each expansion, with one slot per entry of `adjs`, so that a mark from
            // one node is not counted again at the next.
            std::uint32_t extra[8] = {};
            std::uint8_t zone[8] = {}, groups[8] = {};
            if (rte_apply_turn_restrictions(&w, &e, &wa, adjs, count, &info, &block, RTE_NO_NODE,
                                            end, extra, 0, zone, groups, nullptr) != 0)
            {
                state.SkipWithError("restrictions failed");
                return;
            }
            // An extra cost of 0xFFFFFFFF marks a forbidden adjacency; other extra costs are not
            // counted.
            for (std::uint32_t k = 0; k < count; ++k)
                forbidden += extra[k] == 0xFFFFFFFFu;
        }
    }
    (void)MDB_close_rte_nod_work_area(&wa);
    benchmark::DoNotOptimize(forbidden);
    state.counters["forbidden_per_1000"] =
        1000.0 * static_cast<double>(forbidden) /
        (static_cast<double>(state.iterations()) * static_cast<double>(n));
    // An inverted rate gives seconds per expansion: 1,000,000 expansions in 0.5 s are stored as
    // 5e-7, which is 500 ns.
    state.counters["ns_per_expansion"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteRestrictions_Applied(benchmark::State& state)
{
    BenchRrExpand(state, true);
}

void BM_RouteRestrictions_Off(benchmark::State& state)
{
    BenchRrExpand(state, false);
}

// The speed restrictions of one adjacency beside the reading of its own category: each call
// reads a node and its adjacency list; one call in five is at a junction adjacency with a
// posted speed. Ours then finds the adjacency's speed restrictions (RTE_find_speed_restr).
void BenchRrSpeeds(benchmark::State& state, bool find)
{
    // The calls are chosen before the timed loop, so picking them costs no measured time.
    const auto n = static_cast<std::uint32_t>(state.range(0));
    mdbw::NodGraphLayout_t layout;
    const mdbw::NodGraph_t g = BenchRrGraph(&layout, true);
    mdbw::TileHost_t host({{"S.NOD", mdbw::NodGraphSubfile(g).Bytes(0)}}, false);
    MDB_rte_nod_wa_type wa{};
    if (MDB_open_nod_file(&wa.nod, "S", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    wa.flags = 2;
    wa.map_id = 1;
    wa.nod.ext_value26 = 0x3FF;
    MDB_rte_node_block_type blocks[32]{};
    _MDB_rte_adj_link_cache_type link_cache{};
    link_cache.blk_entries = blocks;
    link_cache.n_blk_entries = 32;
    const RTE_node_access_type access{&link_cache, nullptr, nullptr};
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    cfg.vehicle = 0;
    // (block, node, adjacency index towards the far node): calls with a record and without.
    struct BenchRrCall_t
    {
        std::uint32_t block, node, far;
    };
    std::vector<BenchRrCall_t> with, without;
    for (std::uint32_t b = 0; b < gcBenchRrBlocks; ++b)
        for (std::uint32_t i = 0; i < gcBenchRrNodes; ++i)
            for (std::uint32_t far = 0; far < gcBenchRrNodes; ++far)
            {
                // Both directions of each link count: the chain neighbours, with 8-9 among them,
                // and the junction's links to 0 and 4. That makes 22 directed pairs per block.
                const bool linked = far + 1 == i || far == i + 1 ||
                                    (i == 9 && (far == 0 || far == 4)) ||
                                    (far == 9 && (i == 0 || i == 4));
                if (!linked || far == i)
                    continue;
                (i == 9 && far != 8 ? with : without).push_back({b, i, far});
            }
    std::vector<BenchRrCall_t> calls;
    // x = 0 takes with[0], x = 5 takes with[1], and the four calls between them come from
    // `without`. Both lists wrap around when n is larger than they are.
    for (std::uint32_t x = 0; x < n; ++x)
        calls.push_back(x % 5 == 0 ? with[(x / 5) % with.size()] : without[x % without.size()]);
    std::uint64_t lowered = 0;
    for (auto _ : state)
        for (const BenchRrCall_t& c : calls)
        {
            MDB_rte_node_info_type info{};
            MDB_rte_node_block_type block{};
            info.node_id = layout.node_ids[c.block][c.node];
            MDB_adj_node_info_type adjs[8];
            std::uint32_t count = 0, end = 0;
            if (RTE_get_node_info(&wa, &block, &info, &access) != 0 ||
                RTE_get_node_adj_list(&wa, &access, &info, &block, 0, adjs, 8, &count, &end,
                                      nullptr, nullptr, 1) != 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            // Finds the entry that leads to the far node by its id. The first entry is only a
            // starting value, since the calls hold linked pairs only.
            MDB_adj_node_info_type* a = &adjs[0];
            for (std::uint32_t k = 0; k < count; ++k)
                if (adjs[k].node_id == layout.node_ids[c.block][c.far])
                    a = &adjs[k];
            // Bits 14 to 16 of the flags, so 0x10000 reads as 4. The value is saved before
            // RTE_find_speed_restr gets the entry, as the comparison below needs the state before
            // the call.
            const std::uint32_t category = a->adj_flags >> 14 & 7;
            if (find)
            {
                std::uint8_t speed = 0;
                if (RTE_find_speed_restr(&wa, nullptr, &cfg, &info, &block, end, 0, 1, 0, a, &speed,
                                         nullptr) != 0)
                {
                    state.SkipWithError("speeds failed");
                    return;
                }
                // Counts any change of category, up or down.
                lowered += (a->adj_flags >> 14 & 7) != category;
            }
            benchmark::DoNotOptimize(category);
        }
    (void)MDB_close_rte_nod_work_area(&wa);
    // One call in five has a record, so a change at each of those would show as 200. Without the
    // search it stays 0.
    state.counters["lowered_per_1000"] =
        1000.0 * static_cast<double>(lowered) /
        (static_cast<double>(state.iterations()) * static_cast<double>(n));
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(n),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteRestrictions_Speeds(benchmark::State& state)
{
    BenchRrSpeeds(state, true);
}

void BM_RouteRestrictions_Category(benchmark::State& state)
{
    BenchRrSpeeds(state, false);
}
} // namespace

// Both benchmarks of a pair need the same arguments, so that each time has a counterpart of equal
// n for the ratio.
BENCHMARK(BM_RouteRestrictions_Applied)
    ->Arg(gcBenchRrExpansions)
    ->Arg(10 * gcBenchRrExpansions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteRestrictions_Off)
    ->Arg(gcBenchRrExpansions)
    ->Arg(10 * gcBenchRrExpansions)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RouteRestrictions_Speeds)
    ->Arg(gcBenchRrExpansions)
    ->Arg(10 * gcBenchRrExpansions)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteRestrictions_Category)
    ->Arg(gcBenchRrExpansions)
    ->Arg(10 * gcBenchRrExpansions)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(RouteRestrictions)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the expansion without restrictions:\n");
    // These strings repeat the benchmark function names without BM_, so renaming a function means
    // changing them too. The ratios can only be printed after the run has given the reporter its
    // times.
    reporter.PrintTimeRatios("RouteRestrictions_Applied", "RouteRestrictions_Off");
    std::printf("Time over reading the adjacency's own category:\n");
    reporter.PrintTimeRatios("RouteRestrictions_Speeds", "RouteRestrictions_Category");
    benchmark::Shutdown();
    return 0;
}
