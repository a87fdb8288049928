// The maneuvers of a found route in one program. The map: a grid of rows of 100 routing nodes
// (one format-2 block per row) where each row is ten roads of ten routing nodes, joined to the
// next row by roads at every tenth column and at the last; a writer-made tile gives every road
// its header and routing record. The route snakes through every routing node (east along a
// row, up at its end, west along the next, ...) and lists each one, as a search that keeps all
// its nodes leaves it, or only where it changes links. Ours: RTE_get_route_maneuvers on the
// route (the nodes of each road merge into one record, or are inserted along it and merged
// again; turns at the row ends). Reference: one plain read of each route node and its
// adjacency list (RTE_get_node_info, RTE_get_node_adj_list). Reported: ns per route node and
// the time over the reference, at 10^3, 10^4 and 10^5 node records.
#include "bench_Main.h"
#include "bench_NodGraphMap.h"
#include "bench_Ratio.h"

#include "UNT/MDB/guidance/mdb_RteManeuvers.h"

#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodGraph.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchRmColumns = 100;
constexpr std::uint32_t gcBenchRmRoadNodes = 10;
constexpr const char* gcBenchRmBase = "12345678";

// Road k of a row: the horizontal roads 0-9, then the roads up at columns 0, 10, ..., 90, 99.
std::uint32_t BenchRmUpColumn(std::uint32_t k)
{
    return k < 10 ? k * 10 : gcBenchRmColumns - 1;
}

struct BenchRmData_t
{
    std::map<std::string, mdbw::Bytes_t> files;
    mdbw::NodGraphLayout_t layout;
    // Road ids by row: 10 horizontal, then 11 up.
    std::vector<std::vector<std::uint32_t>> roads;
    // The route's records: every routing node, or only where the route changes links (the
    // walk then inserts the routing nodes along each link and merges them again).
    std::vector<MDB_rte_node_id_type> route, ends;
    MDB_rte_goal_type start{}, end{};
};

const BenchRmData_t& BenchRmBuild(std::uint32_t nodes)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRmData_t>> built;
    std::unique_ptr<BenchRmData_t>& d = built[nodes];
    if (d)
        return *d;
    d = std::make_unique<BenchRmData_t>();
    const std::uint32_t rows = nodes / gcBenchRmColumns;
    // The tile: the roads' headers and routing records (speed class 4, road class 2).
    mdbw::NetRoads_t roads(0);
    mdbw::Bytes_t data = {0};
    d->roads.resize(rows);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t k = 0; k < 21; ++k)
        {
            mdbw::NodRoad_t record;
            record.road_class = 2;
            record.speed_class = 4;
            mdbw::NetRoad_t road;
            road.labels = {{0x10 + (k < 10 ? r : 0x8000 + k)}};
            road.length = 4;
            road.rte_size_code = 3;
            road.rte_pointer = static_cast<std::uint32_t>(data.size());
            const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(record);
            data.insert(data.end(), bytes.begin(), bytes.end());
            d->roads[r].push_back(roads.Add(road));
        }
    mdbw::NrstCell_t cell;
    cell.lines = {{4, 0x800000 | d->roads[0][0], {{0, 0}, {0x10, 0}}}};
    mdbw::TileValues_t v = mdbw::NrstTileValues({cell});
    v.net = true;
    v.nod = true;
    v.map_id = 1;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(tile.Get("NET"), roads);
    tile.Get("NET").Put32(63, 1);
    mdbw::PutNodRoadData(tile.Get("NOD"), data);
    d->files = tile.SeparateFiles(gcBenchRmBase);
    // The graph: per row 99 links along it and 11 up to the next.
    mdbw::NodGraph_t g;
    std::vector<mdbw::NodAdjLink_t> links;
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        mdbw::NodBlock2_t block;
        block.flags = 16u << 2;
        block.lat = static_cast<std::int32_t>(r * 0x8000);
        for (std::uint32_t c = 0; c < gcBenchRmColumns; ++c)
        {
            mdbw::NodNode2_t n;
            n.lat = block.lat;
            n.lon = static_cast<std::int32_t>(c * 0x8000);
            block.nodes.push_back(n);
        }
        std::vector<mdbw::NodLink2_t> records(gcBenchRmColumns - 1 + 11);
        for (std::uint32_t c = 0; c + 1 < gcBenchRmColumns; ++c)
        {
            records[c].ref = d->roads[r][std::min(c / gcBenchRmRoadNodes, 9u)];
            records[c].head = 4 | 2 << 4;
            links.push_back({r, c, r, c + 1, static_cast<std::uint8_t>(c), 0});
        }
        for (std::uint32_t k = 0; k < 11; ++k)
        {
            records[gcBenchRmColumns - 1 + k].ref = d->roads[r][10 + k];
            records[gcBenchRmColumns - 1 + k].head = 4 | 2 << 4;
            if (r + 1 < rows)
                links.push_back({r, BenchRmUpColumn(k), r + 1, BenchRmUpColumn(k),
                                 static_cast<std::uint8_t>(gcBenchRmColumns - 1 + k), 0});
        }
        mdbw::NodPutLinks2(block, records, false);
        mdbw::NodPutLinkTypes(block, {{3, 0}}, 2);
        g.blocks2.push_back(block);
    }
    mdbw::NodAdjLists(g, links, true, &d->layout);
    d->files["G.NOD"] = mdbw::NodGraphSubfile(g).Bytes(0);
    // The snake: each node leaves by the road along its row, or up at the row's end.
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t k = 0; k < gcBenchRmColumns; ++k)
        {
            const bool east = r % 2 == 0;
            const std::uint32_t c = east ? k : gcBenchRmColumns - 1 - k;
            MDB_rte_node_id_type n{};
            n.map_id = 1;
            mdb_rte_node_set_ofs(&n, d->layout.node_ids[r][c]);
            if (k + 1 < gcBenchRmColumns)
            {
                const std::uint32_t along = east ? c : c - 1;
                mdb_rte_node_set_link_id(&n, d->roads[r][std::min(along / gcBenchRmRoadNodes, 9u)]);
                n.flags = east ? 0x40u : 0u;
            }
            else
            {
                mdb_rte_node_set_link_id(&n, d->roads[r][east ? 20 : 10]);
                n.flags = 0x40;
            }
            n.length = 0x8000;
            n.speed_cat = 4;
            n.speed_lmt = 2;
            n.elev = 0x8000;
            d->route.push_back(n);
        }
    // The route starts at column 1 of row 0, coming from column 0, and ends one node before
    // the end of the last row, going on towards it.
    d->route.erase(d->route.begin());
    d->route.pop_back();
    for (const MDB_rte_node_id_type& n : d->route)
    {
        if (!d->ends.empty() && mdb_rte_node_link_id(&n) == mdb_rte_node_link_id(&d->ends.back()) &&
            &n != &d->route.back())
        {
            d->ends.back().length += n.length;
            continue;
        }
        d->ends.push_back(n);
    }
    MDB_rte_goal_type& s = d->start;
    s.map_id = 1;
    s.link_id = d->roads[0][0];
    s.node1 = d->layout.node_ids[0][0];
    s.node2 = d->layout.node_ids[0][1];
    s.brg1 = 192;
    s.brg2 = 64;
    s.dist1 = s.dist2 = 0x4000;
    s.flags = 4u << 12 | 2u << 15 | 4u << 19 | 2u << 22 | 2u << 8;
    MDB_rte_goal_type& e = d->end;
    e = s;
    const std::uint32_t last_row = rows - 1;
    const bool east = last_row % 2 == 0;
    const std::uint32_t at = east ? gcBenchRmColumns - 1 : 0;
    const std::uint32_t before = east ? gcBenchRmColumns - 2 : 1;
    e.link_id = d->roads[last_row][east ? 9 : 0];
    e.node1 = d->layout.node_ids[last_row][std::min(at, before)];
    e.node2 = d->layout.node_ids[last_row][std::max(at, before)];
    e.brg1 = 192;
    e.brg2 = 64;
    return *d;
}

// The graph with the tile beside it, under the tile's name.
struct BenchRmMap_t : bench::NodGraphMap_t
{
    explicit BenchRmMap_t(const BenchRmData_t& d) : NodGraphMap_t(d.files)
    {
        wa.family = wa.series = 1;
        std::strcpy(wa.name, gcBenchRmBase);
        wa.user_handle = host.Handle();
    }
};

// The routing work area of the maneuver generation over one map.
struct BenchRmSearch_t
{
    explicit BenchRmSearch_t(MDB_rte_nod_wa_type* map)
    {
        MDB_init_route_config(&cfg);
        cfg.max_maps = 4;
        cfg.node_id_shift = 24;
        ok = mdb_create_blk_heap(&heap, block.data(), 16 * 1024, 64) == 0 &&
             rte_init_map_cache(&cache, block.data(), 64 * 1024, &heap, 4, 2) == 0;
        std::int16_t index = -1;
        ok = ok && RTE_add_map(&cache, &cfg, map, &index, false) == 0;
        for (std::uint32_t c = 0; c < 8; ++c)
        {
            cost.speed_ms[c] = static_cast<std::uint16_t>((cfg.speed[c] + 5) / 10);
            cost.time_factor[c] = static_cast<std::uint16_t>(10240 / cfg.speed[c]);
        }
        cost.cfg = &cfg;
        host.scratch = scratch.get();
        host.scratch_size = gcRteManeuverWaSize;
        host.basemap_idx = -1;
        host.cost = &cost;
        wa.cfg = &cfg;
        wa.map_cache = &cache;
        wa.maneuvers = &host;
    }
    MDB_rte_cfg_type cfg{};
    RTE_cost_search_type cost{};
    RTE_maneuver_host_type host{};
    RTE_wa_type wa{};
    std::vector<std::uint64_t> block = std::vector<std::uint64_t>(64 * 1024 / 8);
    mdb_blk_heap_wa_type heap{};
    RTE_map_cache_type cache{};
    std::unique_ptr<std::max_align_t[]> scratch =
        std::make_unique<std::max_align_t[]>(gcRteManeuverWaSize / sizeof(std::max_align_t) + 2);
    bool ok = false;
};

void BenchRmRun(benchmark::State& state, bool ends)
{
    const BenchRmData_t& d = BenchRmBuild(static_cast<std::uint32_t>(state.range(0)));
    const std::vector<MDB_rte_node_id_type>& input = ends ? d.ends : d.route;
    BenchRmMap_t map(d);
    BenchRmSearch_t s(&map.wa);
    if (!map.ok || !s.ok)
    {
        state.SkipWithError("set-up failed");
        return;
    }
    // The route buffer with room for the natural-guidance records.
    std::vector<MDB_rte_node_id_type> buffer(d.route.size() + d.route.size() / 8 + 64);
    std::uint64_t records = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::copy(input.begin(), input.end(), buffer.begin());
        MDB_rte_type route{};
        route.nodes = buffer.data();
        route.node_count = static_cast<std::uint32_t>(input.size());
        state.ResumeTiming();
        if (RTE_get_route_maneuvers(&s.wa, &route, &d.start, &d.end, 0xFFFFFFFFu,
                                    buffer.data() + buffer.size()) != 0)
        {
            state.SkipWithError("maneuvers failed");
            return;
        }
        records = route.node_count;
    }
    state.counters["records_left"] = static_cast<double>(records);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(d.route.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RouteManeuvers_Ours(benchmark::State& state)
{
    BenchRmRun(state, false);
}

void BM_RouteManeuvers_OursFromEnds(benchmark::State& state)
{
    BenchRmRun(state, true);
}

void BM_RouteManeuvers_AdjList(benchmark::State& state)
{
    const BenchRmData_t& d = BenchRmBuild(static_cast<std::uint32_t>(state.range(0)));
    BenchRmMap_t map(d);
    if (!map.ok)
    {
        state.SkipWithError("open failed");
        return;
    }
    std::uint64_t seen = 0;
    MDB_adj_node_info_type adjs[gcRteMnvMaxAdjs];
    for (auto _ : state)
        for (const MDB_rte_node_id_type& n : d.route)
        {
            const int count = bench::NodAdjRead(&map.wa, mdb_rte_node_ofs(&n), adjs);
            if (count < 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            seen += static_cast<std::uint64_t>(count);
        }
    benchmark::DoNotOptimize(seen);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(d.route.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_RouteManeuvers_Ours)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteManeuvers_OursFromEnds)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteManeuvers_AdjList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(RouteManeuvers)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over reading each route node's adjacency list:\n");
    reporter.PrintTimeRatios("RouteManeuvers_Ours", "RouteManeuvers_AdjList");
    reporter.PrintTimeRatios("RouteManeuvers_OursFromEnds", "RouteManeuvers_AdjList");
    benchmark::Shutdown();
    return 0;
}
