// One leg on the maps: art::CalcRoute (the request filled, the node-id width read from the
// map's routing graph, the shared buffer, the leg built as objects) beside a bare
// MDB_calc_route on the same request, and beside that run with the leg built from its route,
// for legs of 18 and 180 links along a writer-made road;
// a bare MDB_calc_route between 20 random node pairs of a written grid of 32 x 32 and 100 x
// 100 nodes (one tile, two-way links 0x40 map units long, one speed) in a 64 MB block beside a
// plain Dijkstra (binary heap) over the same grid's links between the same pairs;
// and art::AddAscentDescent over direct routes of 10 and 100 vias with the map cache warm and
// cold, beside direct DEM look-ups of the base map at the same sample positions.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ART/art_AscentDescent.h"
#include "ART/art_CalcRoute.h"
#include "ART/art_RouteConfig.h"

#include "art_TestMaps.h"

#include "UNT/MDB/route/tests/mdb_RteCalcTestHost.h"

#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "THR/thr_CancelRequested.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include <benchmark/benchmark.h>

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
// A road of 200 links running east, 4 map units a link (the test writer's graph block holds
// at most 256 links).
constexpr std::uint32_t gcCalcBenchLinks = 200;
// Both are in map units of 256 semicircles. The road runs from 0x600 to 0x600 + 800 = 0x920, and a
// link of 4 units is 1024 semicircles, about 9.6 m near the equator.
constexpr std::int32_t gcCalcBenchWest = 0x600, gcCalcBenchLat = 0x800;

// The road, its maps and the map info that the engine's callback receives by address. It therefore
// has to outlive every route calculated over it.
struct CalcBenchMap_t
{
    // Dem is static because it runs while the first member is still being constructed.
    CalcBenchMap_t() : product({{1, 0x600, 0x7E0}}, Dem())
    {
        spec.mapId = 0x300;
        // One node more than links: 200 links join nodes 0 to 200.
        for (std::uint32_t k = 0; k <= gcCalcBenchLinks; ++k)
            spec.nodes.push_back(
                {gcCalcBenchWest + 4 * static_cast<std::int32_t>(k), gcCalcBenchLat});
        // The name changes every ten links: links 0 to 9 are ROAD 0 and link 180 is ROAD 18, so a
        // longer leg also passes more road names.
        for (std::uint32_t k = 0; k < gcCalcBenchLinks; ++k)
            spec.links.push_back({k, k + 1, "ROAD " + std::to_string(k / 10), 4, 0, {}, {}});
        product.AddMap(spec);
        // Only after AddMap, since the info is taken from the map with this id.
        info = artt::TestRouteMapInfo(product.Map(spec.mapId));
    }

    // A DEM over the base map rising 10 m a row northwards.
    static mdbw::DemValues_t Dem()
    {
        mdbw::DemValues_t dem;
        // Both levels carry the same heights.
        for (std::uint8_t level = 0; level < 2; ++level)
        {
            std::vector<std::vector<std::int16_t>> grid(8, std::vector<std::int16_t>(8));
            // Row 0 is the northernmost and highest: 100 + 10 * 8 = 180 m, down to 110 m in row 7.
            // The lowest and highest values declared below enclose this range and must follow if
            // the formula changes.
            for (std::size_t row = 0; row < 8; ++row)
                grid[row].assign(8, static_cast<std::int16_t>(100 + 10 * (8 - row)));
            mdbw::DemLayer_t layer = mdbw::DemGridLayer(grid, 4, 4);
            layer.level = level;
            // Rows lie 0x200 map units apart from the north edge at 0x1000, so the road's latitude
            // of 0x800 falls on row 4, at 140 m.
            layer.north = 0x1000 * 256;
            layer.lat_step = layer.lon_step = 0x200 * 256;
            layer.lowest = 100;
            layer.highest = 180;
            dem.layers.push_back(layer);
        }
        return dem;
    }

    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
    MDB_rte_map_info_type info{};
};

// Built on the first call, which the benchmarks make before their timed loops. All of them share
// its map cache, including the run that flushes it.
CalcBenchMap_t& CalcBenchRoad()
{
    static CalcBenchMap_t road;
    return road;
}

// A point halfway along the link (0x200 of its 1024 semicircles) and one map unit north of the
// road, so the engine has to find the road from beside it. Points for links 0 and 18 lie exactly
// 18 link lengths apart.
scposn_type CalcBenchAt(std::uint32_t link)
{
    return {gcCalcBenchLat * 256 + 0x100,
            (gcCalcBenchWest + 4 * static_cast<std::int32_t>(link)) * 256 + 0x200};
}

// A static behind a function, because CalcBenchCountedRoute receives only the request and has no
// argument that could carry a counter.
unsigned& CalcBenchRuns()
{
    static unsigned runs = 0;
    return runs;
}

std::uint32_t CalcBenchCountedRoute(MDB_rte_srch_wa_type* request)
{
    ++CalcBenchRuns();
    return MDB_calc_route(request);
}

void BM_CalcRoute_Leg(benchmark::State& state)
{
    CalcBenchMap_t& road = CalcBenchRoad();
    const auto links = static_cast<std::uint32_t>(state.range(0));
    // The hook is global. It is put back after the loop, so that later callers reach the engine
    // without the counter.
    art::CalcRouteEngine().calcRoute = &CalcBenchCountedRoute;
    CalcBenchRuns() = 0;
    std::size_t nodes = 0;
    for (auto _ : state)
    {
        // Made anew in each round, as in EngineBench, so both sides of the ratio bear this cost.
        art::RouteConfig_t cfg(art::DefaultRouteConfig());
        const art::AutoRoute_t leg =
            art::CalcRoute(road.product.Map(road.spec.mapId), true, CalcBenchAt(0),
                           CalcBenchAt(links), cfg, false, &artt::TestOneMapList, nullptr, nullptr,
                           road.product.Cache(), nullptr, &road.info, 500, nullptr, 0);
        nodes = leg.Nodes().Size();
    }
    art::CalcRouteEngine().calcRoute = &MDB_calc_route;
    state.counters["nodes"] = static_cast<double>(nodes);
    // A value above 1 means that CalcRoute ran the engine more than once for a leg; its ratio to
    // the bare run then contains repeated searches and not just overhead.
    state.counters["engine runs per leg"] =
        static_cast<double>(CalcBenchRuns()) / static_cast<double>(state.iterations());
}

// The bare engine run; with objects, the leg built from its route as well.
void EngineBench(benchmark::State& state, bool objects)
{
    CalcBenchMap_t& road = CalcBenchRoad();
    const auto links = static_cast<std::uint32_t>(state.range(0));
    // 262144 elements of 8 bytes, 2 MB aligned for 64-bit values. Allocated once outside the loop,
    // so the bare run is not charged for its memory.
    std::vector<std::uint64_t> block(2 * 1048576 / 8);
    for (auto _ : state)
    {
        art::RouteConfig_t cfg(art::DefaultRouteConfig());
        MDB_rte_srch_wa_type req;
        // Comes first, so that the assignments below are made on top of the initialised request.
        MDB_init_rte_srch_wa(&req);
        req.cfg = &cfg;
        // The configuration is set in two places, for the request and for its start.
        req.start_info.cfg = &cfg;
        req.buffer = block.data();
        req.buffer_size = static_cast<std::uint32_t>(block.size() * 8);
        req.route_maps_cb = &artt::TestOneMapList;
        req.route_maps_ctx = &road.info;
        req.start_info.posn = CalcBenchAt(0);
        req.start_info.radius = 500;
        req.goal_posn = CalcBenchAt(links);
        benchmark::DoNotOptimize(MDB_calc_route(&req));
        if (objects)
        {
            // Built before the next round hands the same block to the engine again.
            const art::AutoRoute_t leg(true, *req.route, cfg.vehicle, req.start_goal,
                                       road.product.Cache(), req.dest_goal);
            benchmark::DoNotOptimize(leg.Nodes().Size());
        }
    }
}

void BM_Engine_Leg(benchmark::State& state)
{
    EngineBench(state, false);
}

// Its distance from BM_Engine_Leg is the price of turning the engine's route into objects.
void BM_EngineObjects_Leg(benchmark::State& state)
{
    EngineBench(state, true);
}

// The written grid of the engine's end-to-end case, its adjacency and its query pairs.
struct CalcBenchGrid_t
{
    // The side must be at least 2: with a single node the search for pairs of different nodes
    // below would never end.
    explicit CalcBenchGrid_t(std::uint32_t side) : adj(side * side)
    {
        // Nodes are stored row by row, so the node in row r and column c has index r * side + c.
        // The links below and the adjacency rely on this order.
        for (std::uint32_t r = 0; r < side; ++r)
            for (std::uint32_t c = 0; c < side; ++c)
                net.nodes.push_back({static_cast<std::int32_t>(0x1000 + c * 0x40),
                                     static_cast<std::int32_t>(0x1000 + r * 0x40)});
        // Enters each link in the written net and, in both directions, in the adjacency, so that
        // the engine and Dijkstra search the same graph. A side of 32 gives 2 * 32 * 31 = 1984
        // links.
        const auto add = [this](std::uint32_t a, std::uint32_t b)
        {
            mdbw::RoadLink_t l(a, b);
            l.speed_class = 4;
            net.links.push_back(l);
            adj[a].push_back(b);
            adj[b].push_back(a);
        };
        for (std::uint32_t r = 0; r < side; ++r)
            for (std::uint32_t c = 0; c < side; ++c)
            {
                if (c + 1 < side)
                    add(r * side + c, r * side + c + 1);
                if (r + 1 < side)
                    add(r * side + c, (r + 1) * side + c);
            }
        // Seeded with the side, so each run of the program asks for the same pairs on a grid of
        // that size.
        std::mt19937 rng(side);
        std::uniform_int_distribution<std::uint32_t> pick(0, side * side - 1);
        while (pairs.size() < 20)
        {
            const std::uint32_t a = pick(rng), b = pick(rng);
            if (a != b)
                pairs.emplace_back(a, b);
        }
        // Only now, when the net is complete. The host is also declared after the net, so it is
        // destroyed first.
        host = std::make_unique<CalcHost_t>(net, 64u << 20);
        MDB_init_route_config(&host->cfg);
        // Dijkstra knows no cost for turns, so the engine is not to charge for them either.
        host->cfg.turn_cost_unit = 0;
    }
    // Links between the pair on a shortest path (every link alike).
    std::uint32_t Dijkstra(std::uint32_t from, std::uint32_t to) const
    {
        // The largest value marks a node not reached yet. It is never increased, since only nodes
        // with a known distance enter the heap.
        std::vector<std::uint32_t> dist(adj.size(), 0xFFFFFFFFu);
        using Item_t = std::pair<std::uint32_t, std::uint32_t>;
        // std::greater puts the smallest distance on top; a priority queue otherwise yields the
        // largest.
        std::priority_queue<Item_t, std::vector<Item_t>, std::greater<>> open;
        dist[from] = 0;
        open.push({0, from});
        while (!open.empty())
        {
            const auto [d, u] = open.top();
            open.pop();
            // The first time the target leaves the heap its distance is final, so the rest of the
            // grid need not be searched. On a side of 32, from node 0 to node 33 (one row and one
            // column on) gives 2.
            if (u == to)
                return d;
            // The heap cannot lower an entry in place: an improved node is pushed again, and its
            // older, larger entry is skipped here.
            if (d != dist[u])
                continue;
            for (const std::uint32_t v : adj[u])
                if (d + 1 < dist[v])
                {
                    dist[v] = d + 1;
                    open.push({d + 1, v});
                }
        }
        return 0xFFFFFFFFu;
    }
    mdbw::RoadNet_t net;
    std::vector<std::vector<std::uint32_t>> adj;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::unique_ptr<CalcHost_t> host;
};

// One grid per side, built on first use and kept, so that the engine and Dijkstra get the same
// links and the same pairs.
CalcBenchGrid_t& CalcBenchGridOf(std::uint32_t side)
{
    static std::map<std::uint32_t, std::unique_ptr<CalcBenchGrid_t>> grids;
    auto& grid = grids[side];
    if (!grid)
        grid = std::make_unique<CalcBenchGrid_t>(side);
    return *grid;
}

void BM_Engine_Grid(benchmark::State& state)
{
    CalcBenchGrid_t& g = CalcBenchGridOf(static_cast<std::uint32_t>(state.range(0)));
    // Summed over all rounds and pairs, hence divided by the number of queries for the label
    // counter. Failures stay a total.
    std::uint64_t labels = 0, failed = 0;
    for (auto _ : state)
        for (const auto& [a, b] : g.pairs)
        {
            const mdbw::RoadNode_t& p = g.net.nodes[a];
            const mdbw::RoadNode_t& q = g.net.nodes[b];
            failed += g.host->Run(CalcAt(p.lon, p.lat), CalcAt(q.lon, q.lat)) != 0 ? 1 : 0;
            labels += g.host->req.stats.clist_entries;
        }
    const double queries = static_cast<double>(g.pairs.size() * state.iterations());
    // The rate divides by the measured seconds and the inversion turns the result over, giving
    // seconds * 1000 / queries. For 200 queries in 4 s: 0.2 / 4 = 0.05, inverted 20 ms.
    state.counters["ms_per_query"] = benchmark::Counter(
        queries / 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["labels_per_query"] = static_cast<double>(labels) / queries;
    state.counters["failed"] = static_cast<double>(failed);
}

void BM_Dijkstra_Grid(benchmark::State& state)
{
    const CalcBenchGrid_t& g = CalcBenchGridOf(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        for (const auto& [a, b] : g.pairs)
            benchmark::DoNotOptimize(g.Dijkstra(a, b));
    state.counters["ms_per_query"] =
        benchmark::Counter(static_cast<double>(g.pairs.size() * state.iterations()) / 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A direct route of the given vias 50 m apart northwards over the map's coverage polygons.
odb::Route_t CalcBenchRoute(std::uint32_t vias)
{
    odb::Route_t route;
    geo::Position_t previous;
    for (std::uint32_t i = 0; i < vias; ++i)
    {
        // 5350 semicircles are about 50 m. Every second via is shifted 200 semicircles, about 2 m,
        // to the east, so the legs do not run exactly north.
        const geo::Position_t at =
            scposn_type{gcCalcBenchLat * 256 - 0x1000 + static_cast<std::int32_t>(i) * 5350,
                        (gcCalcBenchWest + 8) * 256 + static_cast<std::int32_t>(i % 2) * 200};
        // The first via has no predecessor and gets an empty path; each later one holds the
        // straight line from the via before it. Ten vias therefore make nine legs.
        route.push_back(odb::RouteWaypoint_t(odb::WaypointId_t(odb::Name_t(std::to_wstring(i)),
                                                               odb::WaypointType_t::UserWaypoint),
                                             odb::Path_t()),
                        i == 0 ? odb::Path_t() : odb::Path_t(previous, at));
        previous = at;
    }
    return route;
}

// Progress_t needs a service to report to. This one ignores everything, so reporting costs next to
// nothing in the measurement.
class CalcBenchService_t : public art::AutoRouterImplIntf_t
{
public:
    void SegmentChanged(const std::wstring&) override {}
    void ProgressChanged(const unsigned&) override {}
    void Cancel() override {}
    void Push(thr::Stack_t&) const override {}
    void Pop(thr::Stack_t&) override {}
};

void AscentBench(benchmark::State& state, bool cold)
{
    CalcBenchMap_t& road = CalcBenchRoad();
    const odb::Route_t route = CalcBenchRoute(static_cast<std::uint32_t>(state.range(0)));
    CalcBenchService_t service;
    thr::CancelRequestedFunctor_t cancel(nullptr);
    for (auto _ : state)
    {
        // Flushed inside the timed loop, so the cold figure contains the flush as well as the
        // reads after it. Without it, a round finds what earlier rounds left in the cache.
        if (cold)
            road.product.Cache().Flush();
        // AddAscentDescent changes the route it is given, so each round starts from an untouched
        // copy. The progress object refers to this copy and has to be made after it.
        odb::Route_t copy = route;
        art::AutoRouteBuilder_t::Progress_t progress(service, cancel, copy);
        art::AddAscentDescent(copy, road.product.Factory(), road.product.Cache(), progress);
        benchmark::DoNotOptimize(copy.via_begin()->Path().Ascent().IsKnown());
    }
}

void BM_AscentWarm_Route(benchmark::State& state)
{
    AscentBench(state, false);
}

void BM_AscentCold_Route(benchmark::State& state)
{
    AscentBench(state, true);
}

// The sample positions of the route's straight legs, as the route form takes them.
std::vector<geo::Position_t> CalcBenchSamples(const odb::Route_t& route)
{
    std::vector<geo::Position_t> samples;
    for (auto point = route.begin(); point != route.end(); ++point)
    {
        const geo::Polyline_t& line = point->Path().Polyline();
        // Passes over the first via's empty path and anything else that is not a single straight
        // line.
        if (line.size() != 2)
            continue;
        const geo::Position_t p = *line.begin(), q = *std::next(line.begin());
        const geo::Vector_t v{geo::Line_t(p, q)};
        // Both ends are taken for each leg, so a via between two legs is sampled twice.
        samples.push_back(p);
        samples.push_back(q);
        // One interval for each full 5 m, and no more than 100 from 500 m on. A leg of 49.9 m
        // gives n = 9: eight inner points and the two ends, ten samples.
        const unsigned n = v.Distance() >= 500 ? 100 : static_cast<unsigned>(v.Distance() / 5);
        for (unsigned i = 1; n >= 2 && i < n; ++i)
            samples.push_back(
                geo::Line_t(geo::Vector_t(p, i * v.Distance() / n, v.Bearing())).End());
    }
    return samples;
}

void BM_DemLookups_Route(benchmark::State& state)
{
    CalcBenchMap_t& road = CalcBenchRoad();
    // Computed before the loop, so that only the look-ups are timed and not the geometry.
    const std::vector<geo::Position_t> samples =
        CalcBenchSamples(CalcBenchRoute(static_cast<std::uint32_t>(state.range(0))));
    const mpl::Map_t& base = road.product.Factory().BaseMap();
    for (auto _ : state)
        for (const geo::Position_t& at : samples)
            benchmark::DoNotOptimize(base.GetDemElevation(at));
    state.counters["samples"] = static_cast<double>(samples.size());
}
} // namespace

// Benchmarks run in the order of registration. Those compared in a ratio must keep the same
// arguments, or a result has no counterpart.
BENCHMARK(BM_Engine_Leg)->Arg(18)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineObjects_Leg)->Arg(18)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRoute_Leg)->Arg(18)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemLookups_Route)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AscentWarm_Route)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AscentCold_Route)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
// Last: the grid's host of written maps must not come before the road's DEM reads, which
// read through the road's host.
BENCHMARK(BM_Engine_Grid)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dijkstra_Grid)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(CalcRoute)
{
    benchmark::Initialize(&argc, argv);
    // Gathers the results while the benchmarks run, so the ratios can be printed only afterwards.
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("A leg through art::CalcRoute over a bare MDB_calc_route:\n");
    reporter.PrintTimeRatios("CalcRoute_Leg", "Engine_Leg");
    // With the building of the leg on both sides, what remains is the work CalcRoute itself adds
    // around the engine.
    std::printf("The same over the engine run and the leg built from its route:\n");
    reporter.PrintTimeRatios("CalcRoute_Leg", "EngineObjects_Leg");
    std::printf("MDB_calc_route on a grid (side) over a plain Dijkstra between the same pairs:\n");
    reporter.PrintTimeRatios("Engine_Grid", "Dijkstra_Grid");
    std::printf("Ascent and descent of a direct route over direct DEM look-ups:\n");
    reporter.PrintTimeRatios("AscentWarm_Route", "DemLookups_Route");
    // The same look-ups serve as reference for warm and cold, so the two ratios can be compared
    // directly.
    reporter.PrintTimeRatios("AscentCold_Route", "DemLookups_Route");
    return 0;
}
