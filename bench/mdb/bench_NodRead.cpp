// Routing-graph node look-ups beside a plain array in one program. Ours: a generated NOD
// subfile of n nodes in format-2 blocks of 32 nodes, served from memory; each look-up finds
// the node's block (MDB_rte_get_node_blk_id), reads its header through the caller's 32-entry
// block cache (MDB_rte_get_node_block_header) and decodes the node
// (mdb_rte_get_node_info_frmt2). Reference: the same node records read from an array in memory.
// Orders: random node ids, and route-like walks (runs of neighbouring nodes with jumps).
// Reported: ns per node, the hit rates of the caller's block cache and of the NOD file
// state's location cache, and host reads per node.
//
// Adjacency lists beside a CSR walk in one program. Ours: every node of a generated graph
// (blocks of 32 nodes, average degree 2.6, compact lists whose forward records carry no
// distance) decoded with MDB_rte_get_node_adj_list_frmt2, which also reads the other node of
// each forward record and the other node's list for each backward one. Reference: the same
// adjacencies (node, link, length, bearing) in plain CSR arrays, walked node by node.
// Reported: ns per adjacency.
//
// Restriction records beside a plain array in one program. Ours: every link-level record of n
// restricted nodes (blocks of 32 nodes, two records each: a turn restriction with a two-entry
// date/time modifier list and a speed record) read through each node's offset list
// (MDB_rte_get_first_link_level_restr / next), each modifier list decoded
// (MDB_get_date_time_mods) and tested at a fixed date and time (mdb_is_time_in_dtm_range).
// Reference: the same records pre-decoded into a plain array, with the same time test.
// Reported: ns per record.
//
// Road geometry beside memcpy in one program. Ours: n two-node roads (blocks of 8 roads), each
// with one shape record (node-bit mode) of 18 to 198 huffman-coded points between its nodes,
// rebuilt as lines with mdb_fetch_link_geo_feature_frmt2 (20 to 200 points each). Reference: memcpy
// of the same number of decoded points from a prepared array. Reported: points per second.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/graph/mdb_RteAdj.h"
#include "UNT/MDB/graph/mdb_RteDtm.h"
#include "UNT/MDB/graph/mdb_RteGeom.h"
#include "UNT/MDB/graph/mdb_RteNod.h"
#include "UNT/MDB/graph/mdb_RteRestr.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_Postcode.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Times reads of a generated routing graph against loops over plain memory that handle the same
// number of items. For each pair of benchmarks a builder makes the map bytes, and what is needed
// to check or mirror them, once per size and keeps them in a static map, so both sides use one
// data set and setup stays outside the timed loops. The reading side opens the bytes through an
// in-memory host or file and compares what it decodes with numbers known from the builder, ending
// in an error on a mismatch. One iteration does the same work on both sides of a pair, which is
// what lets the main function at the end divide their times.
constexpr std::uint32_t gcBenchNodNodes = 100000;
// The blocks of the look-up, adjacency and restriction graphs all use this size, and the builders
// turn block b, node k into list index b x 32 + k. Both node counts used, 100000 and 1000000,
// divide evenly by 32.
constexpr std::uint32_t gcBenchNodPerBlock = 32;
// The length of one order, whatever the graph size, so times for small and large graphs are for
// equal numbers of look-ups.
constexpr std::uint32_t gcBenchNodLookups = 100000;

// node_ids and plain run in parallel: entry i of both belongs to the same node, so one index from
// BenchNodOrder serves the decoder and the array.
struct BenchNodGraph_t
{
    mdbw::Bytes_t nod;
    std::vector<std::uint32_t> node_ids;
    std::vector<MDB_rte_node_info_type> plain;
};

// Builds the graph on the first call for a size and returns the stored one afterwards. The
// reference stays valid for the rest of the run, as entries are never removed. The seed is fixed,
// so a size gives the same graph in every run.
const BenchNodGraph_t& BenchNodData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchNodGraph_t>> graphs;
    auto& g = graphs[n];
    if (g)
        return *g;
    g = std::make_unique<BenchNodGraph_t>();
    std::vector<mdbw::NodRoadNode_t> nodes;
    std::mt19937 random(7);
    // Latitude rises by 0x10000 per block and a random part of up to 0x7FFF00 is added, so
    // neighbouring blocks overlap. The sum must stay below 2^31: with 1000000 nodes the last
    // block, 31249, starts at 2047934464 and reaches at most 2056322816, so there is little room
    // for a larger graph.
    for (std::uint32_t i = 0; i < n; ++i)
        nodes.push_back({static_cast<std::int32_t>((i / gcBenchNodPerBlock) * 0x10000 +
                                                   (random() % 0x8000) * 0x100),
                         static_cast<std::int32_t>(-0x20000000 + (random() % 0x8000) * 0x100)});
    mdbw::NodGraph_t graph = mdbw::NodGraphBlocks(nodes, gcBenchNodPerBlock, 0);
    graph.blk_shift = 2;
    graph.node_shift = 1;
    mdbw::NodGraphLayout_t layout;
    g->nod = mdbw::NodGraphSubfile(graph, &layout).Bytes(0);
    // Node ids are known only once the subfile is laid out, so the reference records are filled
    // from the layout. Looking up nodes[b x 32 + k] relies on the blocks having been cut from the
    // list in order; the latitude check in BenchNodOurs would show a mix-up.
    for (std::size_t b = 0; b < layout.node_ids.size(); ++b)
        for (std::size_t k = 0; k < layout.node_ids[b].size(); ++k)
        {
            g->node_ids.push_back(layout.node_ids[b][k]);
            MDB_rte_node_info_type info{};
            info.node_id = layout.node_ids[b][k];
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
    // A fixed seed makes the order depend on n and route alone, so the decoder and the plain array
    // visit the same nodes in the same sequence.
    std::mt19937 random(11);
    std::vector<std::uint32_t> order;
    while (order.size() < gcBenchNodLookups)
    {
        std::uint32_t at = random() % n;
        const std::uint32_t run = route ? 1 + random() % 16 : 1;
        // The second condition cuts the last run short, so the order has exactly gcBenchNodLookups
        // entries, the number the per-node counters divide by.
        for (std::uint32_t i = 0; i < run && order.size() < gcBenchNodLookups; ++i)
        {
            order.push_back(at);
            // Steps of 1 to 3 keep a walk mostly inside one block: from entry 40, steps of 1, 3
            // and 2 visit 40, 41, 44 and 46, all in block 1 (entries 32 to 63). The remainder
            // wraps the end of the list to its start, so the index stays below n.
            at = (at + 1 + random() % 3) % n;
        }
    }
    return order;
}

// Whether the NOD file state's four-entry location cache holds the node's block.
bool BenchNodLocationCached(const MDB_nod_wa_type& nod, std::uint32_t node_id)
{
    // Widened to 64 bits before the shift, so a large node id loses no high bits.
    const std::uint64_t offset = std::uint64_t{node_id} << nod.byte34;
    for (unsigned k = 0; k < 4; ++k)
    {
        // Each cache entry takes four words, of which the first two bound the cached range.
        const std::uint32_t start = nod.search_words[4 * k], end = nod.search_words[4 * k + 1];
        // Equal bounds mark an unused entry. Without that test a zeroed entry would count as a hit
        // for offset 0. The end bound is inclusive.
        if (start != end && start <= offset && offset <= end)
            return true;
    }
    return false;
}

// Runs one order of look-ups through the NOD decoder. The work area, the block cache and the host
// live across all iterations, so after the first pass the caches start warm and the hit rates
// describe the whole run.
void BenchNodOurs(benchmark::State& state, bool route)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchNodGraph_t& data = BenchNodData(n);
    mdbw::TileHost_t host({{"B.NOD", data.nod}}, false);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "B", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<MDB_rte_node_block_type> entries(32);
    // The last two numbers are the capacities for links and blocks. This benchmark reads no links,
    // so the link array is null with capacity 0, and the 32 must match the size of entries.
    _MDB_rte_adj_link_cache_type cache{entries.data(), nullptr, 0, 0, 0, 0, 0, 32};
    const std::vector<std::uint32_t> order = BenchNodOrder(n, route);
    // Taken after the open, so the reads that opening needs are not charged to the nodes.
    const std::uint64_t reads_before = host.Reads();
    std::int64_t sum = 0;
    std::uint64_t location_hits = 0;
    for (auto _ : state)
        for (const std::uint32_t i : order)
        {
            // Asked before the look-up, because the look-up may itself change the location cache;
            // asked afterwards, it would no longer show what the look-up met.
            location_hits += BenchNodLocationCached(wa.nod, data.node_ids[i]) ? 1 : 0;
            // A fresh block record for each look-up, so a header found earlier can come back only
            // through the cache and not from a leftover local.
            MDB_rte_node_block_type block{};
            block.blk_id = MDB_rte_get_node_blk_id(&wa, data.node_ids[i], 0);
            MDB_rte_node_info_type node{};
            node.node_id = data.node_ids[i];
            // The order of the three tests matters: the node decoder needs the header that the
            // first call puts into block, and the latitude means something only after both calls
            // return 0.
            if (MDB_rte_get_node_block_header(&wa, &block, &cache) != 0 ||
                mdb_rte_get_node_info_frmt2(&wa.nod, &block, &node, 0) != 0 ||
                node.lat != data.plain[i].lat)
            {
                state.SkipWithError("read wrong");
                break;
            }
            // Folds both coordinates into a sum that is handed to DoNotOptimize, so the compiler
            // can't drop the decoding as unused.
            sum += node.lat ^ node.lon;
        }
    benchmark::DoNotOptimize(sum);
    const double lookups = static_cast<double>(state.iterations()) * gcBenchNodLookups;
    state.counters["block_cache_hit_rate"] = static_cast<double>(cache.blk_hits) /
                                             static_cast<double>(cache.blk_hits + cache.blk_misses);
    state.counters["location_cache_hit_rate"] = static_cast<double>(location_hits) / lookups;
    state.counters["host_reads_per_node"] =
        static_cast<double>(host.Reads() - reads_before) / lookups;
    // Rate and invert together give seconds per look-up, which the library prints with a unit
    // prefix: 100000 look-ups in 5 ms give 50n, that is 50 ns.
    state.counters["ns_per_node"] =
        benchmark::Counter(lookups, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    (void)MDB_close_rte_nod_work_area(&wa);
}

// The reference for BenchNodOurs: the same order and the same sum, but each node is one array
// access.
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
            // Forces the whole record to be copied out of the array; otherwise the compiler could
            // load just the two coordinates used in the sum.
            benchmark::DoNotOptimize(node);
            sum += node.lat ^ node.lon;
        }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_node"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * gcBenchNodLookups,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The main function pairs these benchmarks by name without the BM_ prefix, so renaming one means
// changing its PrintTimeRatios call too.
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

constexpr std::uint32_t gcBenchAdjNodes = 100000;

// A graph for the adjacency walk: per block of 32 nodes a chain of 31 links and 11 chords
// (42 links: 2.6 adjacencies per node), and the same adjacencies in CSR arrays.
struct BenchAdjGraph_t
{
    mdbw::Bytes_t nod;
    // Entry b of block_ids is the block whose nodes are listed in node_ids[b], so the reader can
    // fetch one header and then go through its nodes.
    std::vector<std::uint32_t> block_ids;
    std::vector<std::vector<std::uint32_t>> node_ids;
    // Has n + 1 entries: node i owns the range from csr_start[i] up to, but not including,
    // csr_start[i + 1]. A node without adjacencies would have two equal bounds.
    std::vector<std::uint32_t> csr_start;
    std::vector<std::uint32_t> csr_node;
    // Holds the two node indexes combined by exclusive or, so the pair 5 and 6 gives 3 in both
    // directions. Nothing compares it with the decoded distances; it is there to be read and
    // summed.
    std::vector<std::uint32_t> csr_dist;
    std::vector<std::uint8_t> csr_link;
    // The total for one pass over the graph, against which BM_NodAdj_Ours checks its decoded
    // count.
    std::uint64_t adjacencies = 0;
};

const BenchAdjGraph_t& BenchAdjData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchAdjGraph_t>> graphs;
    auto& g = graphs[n];
    if (g)
        return *g;
    g = std::make_unique<BenchAdjGraph_t>();
    std::vector<mdbw::NodRoadNode_t> nodes;
    std::mt19937 random(5);
    // The random part of the latitude stays at or below 0x7F00, under the 0x10000 between blocks,
    // so blocks don't overlap here as they do in BenchNodData.
    for (std::uint32_t i = 0; i < n; ++i)
        nodes.push_back({static_cast<std::int32_t>((i / gcBenchNodPerBlock) * 0x10000 +
                                                   (random() % 0x80) * 0x100),
                         static_cast<std::int32_t>(-0x20000000 + (random() % 0x80) * 0x100)});
    mdbw::NodGraph_t graph = mdbw::NodGraphBlocks(nodes, gcBenchNodPerBlock, 0);
    graph.blk_shift = 0;
    graph.node_shift = 0;
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t b = 0; b < graph.blocks2.size(); ++b)
    {
        mdbw::NodBlock2_t& blk = graph.blocks2[b];
        const auto count = static_cast<std::uint32_t>(blk.nodes.size());
        // Link numbers restart at 0 in each block and run on from the chain into the chords, so
        // the final l is also the number of link records the block needs.
        std::uint8_t l = 0;
        // Written as i + 1 < count so that an empty block adds nothing; count - 1 would wrap
        // around for an unsigned 0.
        for (std::uint32_t i = 0; i + 1 < count; ++i)
            links.push_back({b, i, b, i + 1, l++});
        // Chords run backwards, from node i + 3 to node i. With 32 nodes i takes 0, 3, up to 27,
        // which gives ten chords numbered 31 to 40. The block then has 41 links and 82
        // adjacencies, about 2.56 per node.
        for (std::uint32_t i = 0; i + 3 < count && l < 42; i += 3)
            links.push_back({b, i + 3, b, i, l++});
        blk.flags = 24u << 2; // 32-bit absolute references
        // One default link record for each number handed out above. The count must cover every
        // link of this block named in links.
        mdbw::NodPutLinks2(blk, std::vector<mdbw::NodLink2_t>(l), false);
        mdbw::NodPutLinkTypes(blk, {{1, 0}}, 2);
    }
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(graph, links, false, &layout);
    g->nod = mdbw::NodGraphSubfile(graph, &layout).Bytes(0);
    // Copied only after the subfile has been written, so the ids are those of the final layout.
    g->block_ids = layout.block_ids;
    g->node_ids = layout.node_ids;
    // The CSR arrays: per node its forward and backward adjacencies.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>> adj(n);
    // Each link is seen from both of its ends. The chord from node 3 to node 0 in block 1 has a =
    // 35 and b = 32, so node 35 lists 32 and node 32 lists 35, both with the same link number.
    for (const mdbw::NodAdjLink_t& l : links)
    {
        const std::uint32_t a = l.from_block * gcBenchNodPerBlock + l.from;
        const std::uint32_t b = l.to_block * gcBenchNodPerBlock + l.to;
        adj[a].push_back({b, l.link});
        adj[b].push_back({a, l.link});
    }
    for (std::uint32_t i = 0; i < n; ++i)
    {
        g->csr_start.push_back(static_cast<std::uint32_t>(g->csr_node.size()));
        for (const auto& [other, link] : adj[i])
        {
            g->csr_node.push_back(other);
            g->csr_link.push_back(link);
            g->csr_dist.push_back(static_cast<std::uint32_t>(other ^ i));
        }
    }
    // The closing bound; without it the walk would read past the array at the last node.
    g->csr_start.push_back(static_cast<std::uint32_t>(g->csr_node.size()));
    g->adjacencies = g->csr_node.size();
    return *g;
}

void BM_NodAdj_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchAdjGraph_t& data = BenchAdjData(n);
    mdbw::TileHost_t host({{"A.NOD", data.nod}}, false);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "A", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    std::vector<MDB_rte_node_block_type> blocks(32);
    std::vector<MDB_rte_link_info_frmt2_type> links(64);
    // The same kind of cache as in BenchNodOurs, now with room for links as well. The 64 and 32
    // must match the sizes of the two vectors.
    _MDB_rte_adj_link_cache_type cache{blocks.data(), links.data(), 0, 0, 0, 0, 64, 32};
    // The capacity passed in each request is also 32. A node of this graph has at most four
    // adjacencies, two from the chain and two from chords, so no list is cut off.
    MDB_adj_node_info_type entries[32];
    std::uint64_t sum = 0, decoded = 0;
    for (auto _ : state)
        for (std::size_t b = 0; b < data.block_ids.size(); ++b)
        {
            MDB_rte_node_block_type block{};
            // The header is read once per block and shared by its nodes, so the figure is mostly
            // the cost of the lists.
            block.blk_id = data.block_ids[b];
            if (MDB_rte_get_node_block_header(&wa, &block, &cache) != 0)
            {
                state.SkipWithError("block");
                return;
            }
            for (const std::uint32_t id : data.node_ids[b])
            {
                MDB_rte_node_info_type node{};
                node.node_id = id;
                // The request holds pointers to node and block, so it can be set up before node is
                // decoded. The decoding in the next statement must still come first, because the
                // list reader works from that node record.
                MDB_rte_adj_wa_type req{&wa.nod, &node,   &block,  0,       entries, 0,       32,
                                        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
                if (mdb_rte_get_node_info_frmt2(&wa.nod, &block, &node, 0) != 0 ||
                    MDB_rte_get_node_adj_list_frmt2(&wa, &req, &cache, nullptr) != 0)
                {
                    state.SkipWithError("list");
                    return;
                }
                decoded += req.count_out;
                // Touches the node, distance and link of each entry, the same three fields the CSR
                // walk adds up.
                for (std::uint32_t k = 0; k < req.count_out; ++k)
                    sum += entries[k].node_id + entries[k].raw_dist + entries[k].link_ndx;
            }
        }
    benchmark::DoNotOptimize(sum);
    // A short or missing list would make the decoder look faster, so the total must match exactly:
    // with 100000 nodes, 3125 blocks x 82 = 256250 adjacencies per pass.
    if (decoded != data.adjacencies * state.iterations())
        state.SkipWithError("adjacency count differs");
    state.counters["ns_per_adjacency"] = benchmark::Counter(
        static_cast<double>(decoded), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    (void)MDB_close_rte_nod_work_area(&wa);
}

// Walks the nodes in index order and adds the three arrays, with the bounds of each node taken
// from csr_start.
void BM_NodAdj_Csr(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchAdjGraph_t& data = BenchAdjData(n);
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::uint32_t k = data.csr_start[i]; k < data.csr_start[i + 1]; ++k)
                sum += data.csr_node[k] + data.csr_dist[k] + data.csr_link[k];
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_adjacency"] =
        benchmark::Counter(static_cast<double>(data.adjacencies) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr std::uint32_t gcBenchRestrNodes = 100000;

// What the restriction benchmarks share: the subfile with the positions needed to reach each
// node's list, and the decoded records for the reference.
struct BenchRestrGraph_t
{
    mdbw::Bytes_t nod;
    std::vector<std::uint32_t> block_ids;
    // Per node: its block's index and the file position of its offset list.
    std::vector<std::uint32_t> node_block, list_pos;
    // The reference: every record with its modifier entries.
    struct Record_t
    {
        std::uint8_t kind;
        std::uint32_t nodes[2];
        // Zero for the speed records, which makes the reference skip the time test just as the
        // reader does when a record has no modifier list.
        std::uint32_t n_dtm;
        MDB_dtm_type dtm[2];
    };
    // Two records per node, the turn record before the speed record, in node order.
    std::vector<Record_t> plain;
};

// Builds one record area per block, points each node's tail at its two records, and decodes the
// shared modifier list once for the reference.
const BenchRestrGraph_t& BenchRestrData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRestrGraph_t>> graphs;
    auto& g = graphs[n];
    if (g)
        return *g;
    g = std::make_unique<BenchRestrGraph_t>();
    std::vector<mdbw::NodRoadNode_t> nodes;
    for (std::uint32_t i = 0; i < n; ++i)
        nodes.push_back({static_cast<std::int32_t>((i / gcBenchNodPerBlock) * 0x10000),
                         static_cast<std::int32_t>((i % gcBenchNodPerBlock) * 0x100)});
    mdbw::NodGraph_t graph = mdbw::NodGraphBlocks(nodes, gcBenchNodPerBlock, 0);
    // The shifts are repeated as plain numbers further on: the node number below uses << 4 and >>
    // 2, and BM_NodRestr_Ours uses >> 2. They have to change together.
    graph.blk_shift = 4;
    graph.node_shift = 2;
    // Weekdays 7:00 to 9:30, except in August.
    mdbw::DtmEntry_t weekdays;
    weekdays.range_type = 10;
    // Bits 1 to 5 are set, one for each of the five weekdays.
    weekdays.range_start = 0x3E;
    weekdays.start_time = {7};
    // The 0x80 on the hour goes with the minutes byte after it; the start, a full hour, is a
    // single byte without it.
    weekdays.end_time = {0x80 | 9, 30};
    mdbw::DtmEntry_t august;
    august.range_type = 8;
    august.range_start = 8;
    august.exclusion = true;
    const mdbw::Bytes_t dtm = mdbw::DtmList({weekdays, august});
    for (mdbw::NodBlock2_t& b : graph.blocks2)
    {
        mdbw::Bytes_t area;
        std::vector<std::vector<std::uint32_t>> offsets;
        for (std::size_t k = 0; k < b.nodes.size(); ++k)
        {
            mdbw::Restr_t turn;
            turn.kind = 3;
            // The distance counts back from the block in steps of 4: in a block of 32 nodes, node
            // 0 gives 128 (0x8080) and node 31 gives 4 (0x8004). The reference computes its node
            // number from the same expression.
            turn.nodes = {static_cast<std::uint16_t>(0x8000 | (4 * (b.nodes.size() - k)))};
            turn.dtm = dtm;
            mdbw::Restr_t speed;
            speed.kind = 8;
            speed.sub = 9 << 4;
            speed.nodes = turn.nodes;
            // An offset is the size of the area before the record is appended, so it must be noted
            // before the insert; the same holds for the speed record below.
            offsets.push_back({static_cast<std::uint32_t>(area.size())});
            const mdbw::Bytes_t a = mdbw::LinkRestr(turn), c = mdbw::LinkRestr(speed);
            area.insert(area.end(), a.begin(), a.end());
            offsets.back().push_back(static_cast<std::uint32_t>(area.size()));
            area.insert(area.end(), c.begin(), c.end());
        }
        b.restr = area;
        b.restr_width = 2;
        // Needs a second pass, because RestrOffsets takes the size of the finished area, which is
        // known only when all records of the block have been added.
        for (std::size_t k = 0; k < b.nodes.size(); ++k)
        {
            b.nodes[k].flags = 0x10;
            b.nodes[k].tail =
                mdbw::RestrOffsets(offsets[k], static_cast<std::uint32_t>(area.size()));
        }
    }
    mdbw::NodGraphLayout_t layout;
    const mdbw::Subfile_t sub = mdbw::NodGraphSubfile(graph, &layout);
    g->nod = sub.Bytes(0);
    g->block_ids = layout.block_ids;
    // The section starts where the header's position field says.
    const std::uint32_t section = g->nod[103] | g->nod[104] << 8 | g->nod[105] << 16 |
                                  static_cast<std::uint32_t>(g->nod[106]) << 24;
    // The list is decoded once here with the library's own reader, so the reference tests the same
    // entry type and values, without the cost of decoding.
    MDB_dtm_type entries[2] = {};
    {
        std::uint32_t count = 0;
        std::uint8_t bit = 0;
        std::uint32_t pos = 0;
        MDB_file_hndl_type f =
            mdbw::OpenMemoryFile(dtm.data(), static_cast<std::uint32_t>(dtm.size()), 64);
        (void)mdb_get_date_time_mods_bitoff(f, &pos, &bit, entries, 2, &count);
        mdb_fclose(&f);
    }
    for (std::size_t b = 0; b < layout.node_ids.size(); ++b)
        for (std::size_t k = 0; k < layout.node_ids[b].size(); ++k)
        {
            g->node_block.push_back(static_cast<std::uint32_t>(b));
            // Completed with the node's fixed length when the graph is open.
            g->list_pos.push_back(section + layout.node_offsets[b][k]);
            // Gives 4 x block id - (size - k). For block id 20 with 32 nodes, k = 0 gives (320 -
            // 128) >> 2 = 48 and k = 31 gives (320 - 4) >> 2 = 79.
            const std::uint32_t node =
                ((layout.block_ids[b] << 4) -
                 4 * static_cast<std::uint32_t>(graph.blocks2[b].nodes.size() - k)) >>
                2;
            g->plain.push_back({3, {node, 0}, 2, {entries[0], entries[1]}});
            g->plain.push_back({8, {node, 0}, 0, {}});
        }
    return *g;
}

// Reads all restriction records of the graph. Block headers and list positions are prepared before
// the timed loop, so the time covers the records, their modifier lists and the time test.
void BM_NodRestr_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRestrGraph_t& data = BenchRestrData(n);
    mdbw::TileHost_t host({{"R.NOD", data.nod}}, false);
    MDB_rte_nod_wa_type wa{};
    wa.map_id = 1;
    wa.flags = 2;
    if (MDB_open_nod_file(&wa.nod, "R", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("open failed");
        return;
    }
    // One header per block and no cache: all of them stay in memory for the whole run, and
    // node_block picks the right one.
    std::vector<MDB_rte_node_block_type> blocks(data.block_ids.size());
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        blocks[b].blk_id = data.block_ids[b];
        blocks[b].map_id = 1;
        if (mdb_get_node_block_header_frmt2(&wa.nod, &blocks[b]) != 0)
        {
            state.SkipWithError("block");
            return;
        }
    }
    // Each node's list starts after its fixed part.
    std::vector<std::uint32_t> list_pos(data.list_pos.size());
    for (std::size_t i = 0; i < list_pos.size(); ++i)
    {
        MDB_rte_node_info_type node{};
        // Takes the section start off again to get the node's offset, then divides by 4 to match
        // the graph's node_shift of 2.
        node.node_id = (data.list_pos[i] - wa.nod.value103) >> 2;
        if (mdb_rte_get_node_info_frmt2(&wa.nod, &blocks[data.node_block[i]], &node, 0) != 0)
        {
            state.SkipWithError("node");
            return;
        }
        // The length of the fixed part is known only after decoding the node, which is why the
        // builder leaves the position at the node's start.
        list_pos[i] = data.list_pos[i] + node.rec_len;
    }
    // A Friday in December at 8:00, which lies within 7:00 to 9:30 and outside August, so the
    // modifier list built above applies.
    const date_type date{12, 18, 2026};
    const time_type at{8, 0, 0};
    std::uint64_t records = 0, holding = 0;
    MDB_dtm_type entries[gcMdbDtmBatch];
    for (auto _ : state)
        for (std::size_t i = 0; i < list_pos.size(); ++i)
        {
            MDB_rte_link_restr_iter_type cursor{};
            MDB_rte_restriction_type r{};
            int status =
                MDB_rte_get_first_link_level_restr(&wa, list_pos[i], &blocks[data.node_block[i]],
                                                   &cursor, &r, nullptr, gcMdbRestrAllKinds);
            // Status 0 means a record was delivered, and the cursor set by the first call carries
            // the position on to the next one.
            for (; status == 0;
                 status = MDB_rte_get_next_link_level_restr(&wa, &cursor, &r, gcMdbRestrAllKinds))
            {
                ++records;
                // No modifier list, as with the speed records: they are counted but not tested
                // against the time.
                if (r.dtm_pos == 0)
                    continue;
                // A copy, because the reader takes the position by address; the record itself
                // keeps its value.
                std::uint32_t pos = static_cast<std::uint32_t>(r.dtm_pos), count = 0;
                if (MDB_get_date_time_mods(&wa.nod, &pos, entries, gcMdbDtmBatch, &count) == 0)
                    holding += mdb_is_time_in_dtm_range(&date, &at, nullptr, nullptr, nullptr,
                                                        entries, count, 3) == 1;
            }
            // Status 3 is the normal end of a list. Any other value means that a read failed, and
            // the run stops instead of reporting a time for fewer records.
            if (status != 3)
            {
                state.SkipWithError("records");
                return;
            }
        }
    benchmark::DoNotOptimize(holding);
    (void)MDB_close_rte_nod_work_area(&wa);
    state.counters["ns_per_record"] = benchmark::Counter(
        static_cast<double>(records), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NodRestr_Plain(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRestrGraph_t& data = BenchRestrData(n);
    const date_type date{12, 18, 2026};
    const time_type at{8, 0, 0};
    std::uint64_t holding = 0;
    for (auto _ : state)
        for (const BenchRestrGraph_t::Record_t& r : data.plain)
        {
            // Makes the loop load every record, including the speed records, whose fields would
            // otherwise not be needed beyond n_dtm.
            benchmark::DoNotOptimize(r.nodes[0]);
            if (r.n_dtm > 0)
                holding += mdb_is_time_in_dtm_range(&date, &at, nullptr, nullptr, nullptr, r.dtm,
                                                    r.n_dtm, 3) == 1;
        }
    benchmark::DoNotOptimize(holding);
    state.counters["ns_per_record"] =
        benchmark::Counter(static_cast<double>(data.plain.size()) * state.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

constexpr std::uint32_t gcBenchGeoRoads = 10000;
constexpr std::uint32_t gcBenchGeoPerBlock = 8;
// Bytes of NET data kept for each road's prefix.
constexpr std::uint32_t gcBenchGeoSpacing = 320;

// Eight symbols of 3 bits each use up all 3-bit patterns, so the code is complete and each symbol
// costs the same, which keeps the size of a road predictable.
mdbw::HuffmanCode_t BenchGeoCode()
{
    mdbw::HuffmanSpec_t spec;
    for (std::uint32_t s = 0; s < 8; ++s)
        spec.codes.push_back({s, 3});
    return mdbw::HuffmanCode_t(spec);
}

// The generated roads: the NOD subfile, the NET data (each road's prefix ends just before its
// record at (road + 1) x spacing), the RGN file with the huffman table, and how many points
// each road's line has.
struct BenchGeoData_t
{
    mdbw::Bytes_t nod, net, rgn;
    std::vector<std::uint32_t> points;
    std::uint64_t total = 0;
};

// Builds the roads for a size once. References into a std::map survive later insertions, so d
// stays valid when another size is added.
const BenchGeoData_t& BenchGeoBuild(std::uint32_t roads)
{
    static std::map<std::uint32_t, BenchGeoData_t> built;
    auto it = built.find(roads);
    if (it != built.end())
        return it->second;
    BenchGeoData_t& d = built[roads];
    const mdbw::HuffmanCode_t code = BenchGeoCode();
    d.rgn = code.Record();
    mdbw::NodGraph_t g;
    // Rounded up to whole blocks: 10 roads give 2 blocks with 16 roads, of which only the first 10
    // are counted and fetched.
    const std::uint32_t blocks = (roads + gcBenchGeoPerBlock - 1) / gcBenchGeoPerBlock;
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t b = 0; b < blocks; ++b)
    {
        mdbw::NodBlock2_t block;
        block.flags = 24u << 2 | 10u << 7; // 32-bit references, 10 of them the node distance
        // The record position of the block's first road; the ref of link l adds l x 320. Road 10
        // is link 2 of block 1: 9 x 320 + 2 x 320 = 3520, which is (10 + 1) x 320.
        block.link_ref_base = (b * gcBenchGeoPerBlock + 1) * gcBenchGeoSpacing;
        block.lat = static_cast<std::int32_t>(b << 14);
        // Nodes come in pairs, 2l and 2l + 1 for road l: same latitude, longitudes 1 << 14 apart.
        // The eight roads of a block span 7 << 10 in latitude, less than the 1 << 14 between
        // blocks.
        for (std::uint32_t i = 0; i < 2 * gcBenchGeoPerBlock; ++i)
        {
            mdbw::NodNode2_t n;
            n.lat = block.lat + static_cast<std::int32_t>((i / 2) << 10);
            n.lon = static_cast<std::int32_t>((i % 2) << 14);
            block.nodes.push_back(n);
        }
        mdbw::NodPutLinkTypes(block, {{6, 0}}, 2);
        g.blocks2.push_back(block);
        for (std::uint8_t l = 0; l < gcBenchGeoPerBlock; ++l)
            links.push_back({b, 2u * l, b, 2u * l + 1, l, 0, true});
    }
    // Writes the link records of all blocks. It runs twice, because a link stores the distance to
    // its first node and that is known only from a layout that already contains the links.
    const auto put = [&](const mdbw::NodGraphLayout_t* layout)
    {
        for (std::uint32_t b = 0; b < blocks; ++b)
        {
            std::vector<mdbw::NodLink2_t> ls(gcBenchGeoPerBlock);
            for (std::uint32_t l = 0; l < gcBenchGeoPerBlock; ++l)
            {
                ls[l].head_high = 1 | 2 | 4; // relative, one segment, shape records
                ls[l].ref = l * gcBenchGeoSpacing;
                if (layout)
                    ls[l].node_dist = layout->block_ids[b] - layout->node_offsets[b][2 * l];
            }
            mdbw::NodPutLinks2(g.blocks2[b], ls, false);
        }
    };
    put(nullptr);
    mdbw::NodGraphLayout_t layout;
    mdbw::NodAdjLists(g, links, false, &layout);
    // The layout is not computed again after this pass, so the records must keep their size: only
    // the distance values may differ from the first pass.
    put(&layout);
    d.nod = mdbw::NodGraphSubfile(g).Bytes(0);
    // Each road: one record of k points in one run (pair value bits: the header's first two).
    d.net.assign(std::size_t{blocks} * gcBenchGeoPerBlock * gcBenchGeoSpacing + gcBenchGeoSpacing,
                 0);
    std::uint32_t seed = 12345;
    for (std::uint32_t r = 0; r < blocks * gcBenchGeoPerBlock; ++r)
    {
        // The product is reduced first, so k runs from 18 to 198: road 0 has 18, road 1 has 18 +
        // 136 = 154. As 181 is prime and doesn't divide 7919, any 181 roads in a row take each
        // count once.
        const std::uint32_t k = 18 + r * 7919 % 181;
        // Node-bit mode: the last point of the stretch carries the node bit.
        mdbw::MsbBits_t bits;
        bits.Put(1, 3).Put(0, 1).Put(0, 1);
        for (std::uint32_t i = 0; i < k; ++i)
        {
            // A simple generator with a fixed start; the unsigned overflow is defined and wraps,
            // so the roads are the same in every run.
            seed = seed * 1103515245 + 12345;
            // Symbols run from 1 to 7, never 0, and each is followed by one more bit. With the
            // node bit a point always takes 3 + 1 + 3 + 1 + 1 = 9 bits.
            bits.PutCode(code, 1 + (seed >> 16) % 7).Put(seed >> 8 & 1, 1);
            bits.PutCode(code, 1 + (seed >> 20) % 7).Put(seed >> 9 & 1, 1);
            bits.Put(i + 1 == k, 1);
        }
        // The pair: the stream's first 6 bits as its value, then the length of the rest.
        const mdbw::Bytes_t b = bits.Bytes();
        // Reads bits from the highest of each byte down, in the order they were put: bit 10 is
        // byte 1 shifted right by 5.
        const auto bit = [&](std::size_t i) { return b[i / 8] >> (7 - i % 8) & 1; };
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 6; ++i)
            value = value << 1 | bit(i);
        mdbw::MsbBits_t rest;
        for (std::size_t i = 6; i < bits.Size(); ++i)
            rest.Put(bit(i), 1);
        const mdbw::Bytes_t tail = rest.Bytes();
        // The six bits sit above the two low bits, at most 1 | 63 << 2 = 253, so they fit the
        // byte. The length must fit one byte as well: the longest road needs 223, and longer roads
        // would need another form.
        mdbw::Bytes_t reading = {static_cast<std::uint8_t>(1 | value << 2),
                                 static_cast<std::uint8_t>(tail.size())};
        reading.insert(reading.end(), tail.begin(), tail.end());
        const std::size_t end = (std::size_t{r} + 1) * gcBenchGeoSpacing;
        // Stored back to front, since the prefix is read downwards from the record: for road 0 the
        // first byte lands at 319, the second at 318, and so on.
        std::copy(reading.rbegin(), reading.rend(), d.net.begin() + (end - reading.size()));
        if (r < roads)
        {
            // The shape points plus the two end nodes, so 20 to 200 points per line.
            d.points.push_back(k + 2);
            d.total += k + 2;
        }
    }
    return d;
}

void BM_NodGeometry_Ours(benchmark::State& state)
{
    const auto roads = static_cast<std::uint32_t>(state.range(0));
    const BenchGeoData_t& d = BenchGeoBuild(roads);
    mdbw::TileHost_t host({{"G.NOD", d.nod}}, false);
    // Raw memory set up by MDB_create_work_area instead of a constructor, so it must be given back
    // in the same way: MDB_destroy_work_area first, then operator delete.
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    if (MDB_open_nod_file(&wa->nod_wa, "G", host.Handle(), nullptr, 0) != 0)
    {
        state.SkipWithError("NOD");
        return;
    }
    wa->tre.level_bits[0] = 24;
    // The NET and RGN files are opened directly over the builder's bytes, which outlive them
    // because the data is static.
    wa->net.net_file =
        mdbw::OpenMemoryFile(d.net.data(), static_cast<std::uint32_t>(d.net.size()), 4096);
    wa->rgn.rgn_file =
        mdbw::OpenMemoryFile(d.rgn.data(), static_cast<std::uint32_t>(d.rgn.size()), 4096);
    wa->rgn.huff_recs_size = static_cast<std::uint32_t>(d.rgn.size());
    MDB_uline_type line{};
    MDB_init_line(&line, 1);
    std::uint64_t points = 0;
    for (auto _ : state)
        for (std::uint32_t r = 0; r < roads; ++r)
        {
            // The block is given by its index, not its id: road 10 is link 2 of block 1.
            wa->road_ref.link_block = r / gcBenchGeoPerBlock;
            wa->road_ref.link_index = static_cast<std::uint8_t>(r % gcBenchGeoPerBlock);
            wa->road_ref.feature_index = 0;
            // One line object is refilled for every road. Its point count must match the
            // builder's, which shows that the shape points and both end nodes were found.
            if (mdb_fetch_link_geo_feature_frmt2(wa, &line, 0x7FFF, nullptr) != 0 ||
                line.ual.points.count != d.points[r])
            {
                state.SkipWithError("road geometry");
                break;
            }
            points += line.ual.points.count;
        }
    mdb_free_ual(&line.ual);
    mdb_fclose(&wa->net.net_file);
    mdb_fclose(&wa->rgn.rgn_file);
    // Tables cached while decoding are released here, before the work area that holds their
    // pointers goes away. Unused slots may be null, which std::free accepts.
    for (std::uint8_t*& cached : wa->rgn.huff_cache)
        std::free(cached);
    mdb_fclose(&wa->nod_wa.nod_file);
    mdb_fclose(&wa->nod_wa.nod_file2);
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    // A rate without invert, so here a higher number is better, unlike the time counters above.
    state.counters["points_per_second"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void BM_NodGeometry_Memcpy(benchmark::State& state)
{
    const auto roads = static_cast<std::uint32_t>(state.range(0));
    const BenchGeoData_t& d = BenchGeoBuild(roads);
    // 200 is the longest line, 198 shape points and two nodes; raising the range of k means
    // raising this too.
    std::vector<scposn_type> source(d.total), target(200);
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = {static_cast<std::int32_t>(i), static_cast<std::int32_t>(i * 3)};
    std::uint64_t points = 0;
    for (auto _ : state)
    {
        std::size_t at = 0;
        for (std::uint32_t r = 0; r < roads; ++r)
        {
            // Copies road by road with the lengths the decoder produces, so short copies cost here
            // what they would in real use of decoded lines.
            std::memcpy(target.data(), source.data() + at, d.points[r] * sizeof(scposn_type));
            benchmark::DoNotOptimize(target.data());
            at += d.points[r];
        }
        points += d.total;
    }
    state.counters["points_per_second"] =
        benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// Both sides of a pair are registered with the same sizes, so each reading has a reference of its
// own size.
BENCHMARK(BM_NodRandom_Ours)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRandom_Plain)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRoute_Ours)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodRoute_Plain)->Arg(gcBenchNodNodes)->Arg(10 * gcBenchNodNodes);
BENCHMARK(BM_NodAdj_Ours)
    ->Arg(gcBenchAdjNodes)
    ->Arg(10 * gcBenchAdjNodes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodAdj_Csr)
    ->Arg(gcBenchAdjNodes)
    ->Arg(10 * gcBenchAdjNodes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodRestr_Ours)
    ->Arg(gcBenchRestrNodes)
    ->Arg(10 * gcBenchRestrNodes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodRestr_Plain)
    ->Arg(gcBenchRestrNodes)
    ->Arg(10 * gcBenchRestrNodes)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodGeometry_Ours)
    ->Arg(gcBenchGeoRoads)
    ->Arg(10 * gcBenchGeoRoads)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodGeometry_Memcpy)
    ->Arg(gcBenchGeoRoads)
    ->Arg(10 * gcBenchGeoRoads)
    ->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(NodRead)
{
    benchmark::Initialize(&argc, argv);
    // Passed to the run so that it sees the results; the ratios can be printed only after the run
    // has ended.
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("NodRandom_Ours", "NodRandom_Plain");
    reporter.PrintTimeRatios("NodRoute_Ours", "NodRoute_Plain");
    reporter.PrintTimeRatios("NodAdj_Ours", "NodAdj_Csr");
    reporter.PrintTimeRatios("NodRestr_Ours", "NodRestr_Plain");
    reporter.PrintTimeRatios("NodGeometry_Ours", "NodGeometry_Memcpy");
    benchmark::Shutdown();
    return 0;
}
