// A calculated leg as objects: art::AutoRoute_t (the node list read from the engine route, the
// turn texts and the road-sign texts) for legs of 100 and 1,000 stretches round a ring of
// writer-made roads, each link carrying a dense sign list (eight signs, four of them naming the
// stretches before it) and sign texts; beside it the engine work those directions read,
// RTE_get_route_maneuvers completing the same engine route as the route search hands it over.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ART/art_AutoRoute.h"

#include "art_TestMaps.h"

#include "mapwriter/mdbw_RoadSign.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The roads: a ring of 200 links round a square of 50 links a side, 4 map units a link (the
// test writer's graph block holds at most 256 links); a leg runs round it as often as needed.
constexpr std::uint32_t gcLegBenchRing = 200, gcLegBenchSide = 50;

artt::TestMapSpec_t LegBenchSpec()
{
    artt::TestMapSpec_t spec;
    spec.mapId = 0x300;
    spec.labels = {"ROUTE 9", "SPRINGFIELD"};
    const std::int32_t base = 0x400, far = base + 4 * gcLegBenchSide;
    for (std::uint32_t k = 0; k < gcLegBenchRing; ++k)
    {
        const std::int32_t t = 4 * static_cast<std::int32_t>(k % gcLegBenchSide);
        switch (k / gcLegBenchSide)
        {
        case 0:
            spec.nodes.push_back({base + t, base});
            break;
        case 1:
            spec.nodes.push_back({far, base + t});
            break;
        case 2:
            spec.nodes.push_back({far - t, far});
            break;
        default:
            spec.nodes.push_back({base, far - t});
            break;
        }
    }
    for (std::uint32_t k = 0; k < gcLegBenchRing; ++k)
        spec.links.push_back(
            {k, (k + 1) % gcLegBenchRing, "ROAD " + std::to_string(k), 4, 0, {}, {}});
    return spec;
}

// Eight signs on every link: four naming the four links before it, four naming stretches of
// them that the leg does not take; one text record on every link.
void LegBenchSigns(artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
{
    mdbw::SignListShape_t shape;
    for (std::uint32_t i = 0; i < gcLegBenchRing; ++i)
    {
        std::vector<mdbw::SignEntry_t> entries;
        for (std::uint32_t back = 1; back <= 4; ++back)
        {
            const std::uint32_t approach = (i + gcLegBenchRing - back) % gcLegBenchRing;
            entries.push_back({0, 0, 0, ids.links[approach]});
            entries.push_back({0, 7, 0, ids.links[approach]});
        }
        spec.links[i].signList = mdbw::SignListBody(shape, entries);
        mdbw::SignText_t text;
        text.groups[0] = {{0x10 + i, false}};
        text.groups[1] = {{ids.labels[0], false}};
        text.groups[2] = {{ids.labels[1], false}};
        spec.links[i].signTexts = mdbw::SignTextBody(0, 1, false, {{0, {text}}});
    }
}

// The ring's map and the maneuver generation over it.
struct LegBenchMap_t
{
    LegBenchMap_t() : spec(LegBenchSpec())
    {
        artt::TestMapIds_t first;
        (void)artt::TestTile(spec, first);
        LegBenchSigns(spec, first);
        ids = product.AddMap(spec);
        engine = std::make_unique<artt::TestManeuvers_t>(product,
                                                         std::vector<std::uint32_t>{spec.mapId});
    }

    artt::TestProduct_t product;
    artt::TestMapSpec_t spec;
    artt::TestMapIds_t ids;
    std::unique_ptr<artt::TestManeuvers_t> engine;
};

LegBenchMap_t& LegBenchRing()
{
    static LegBenchMap_t ring;
    return ring;
}

// One leg of the given stretches round the ring: the route as the search hands it over, and
// that route completed.
struct LegBench_t
{
    explicit LegBench_t(std::uint32_t stretches) : map(LegBenchRing())
    {
        for (std::uint32_t k = 1; k < stretches; ++k)
            records.push_back({map.spec.mapId, map.ids.links[k % gcLegBenchRing],
                               map.ids.nodes[k % gcLegBenchRing], 0, 1070, 0, 0x40});
        start = Goal(0);
        end = Goal((stretches - 1) % gcLegBenchRing);
        completed = std::make_unique<artt::TestRoute_t>(Search());
        if (map.engine->Complete(*completed, start, end) != 0)
            std::fprintf(stderr, "the leg of %u stretches was not completed\n", stretches);
    }

    artt::TestRoute_t Search() const
    {
        artt::TestRoute_t route(records, {}, 0, records.size() + 16);
        for (std::uint32_t i = 0; i < records.size(); ++i)
        {
            route.route.nodes[i].speed_cat = 4;
            route.route.nodes[i].speed_lmt = 2;
        }
        return route;
    }

    // The goal at the middle of link k.
    MDB_rte_goal_type Goal(std::uint32_t k) const
    {
        const artt::TestNode_t& a = map.spec.nodes[k];
        const artt::TestNode_t& b = map.spec.nodes[(k + 1) % gcLegBenchRing];
        MDB_rte_goal_type g = artt::TestGoal(map.ids, map.spec, k, 535, 535,
                                             {(a.lat + b.lat) * 128, (a.lon + b.lon) * 128});
        g.brg1 = artt::TestBearing(map.spec, (k + 1) % gcLegBenchRing, k);
        g.brg2 = artt::TestBearing(map.spec, k, (k + 1) % gcLegBenchRing);
        g.flags = 4u << 12 | 2u << 15 | 4u << 19 | 2u << 22 | 2u << 8;
        return g;
    }

    LegBenchMap_t& map;
    std::vector<artt::TestRoute_t::Record_t> records;
    MDB_rte_goal_type start{}, end{};
    std::unique_ptr<artt::TestRoute_t> completed;
};

LegBench_t& LegBenchLeg(std::uint32_t stretches)
{
    static std::map<std::uint32_t, std::unique_ptr<LegBench_t>> legs;
    auto& leg = legs[stretches];
    if (!leg)
        leg = std::make_unique<LegBench_t>(stretches);
    return *leg;
}

void BM_Directions_Leg(benchmark::State& state)
{
    LegBench_t& leg = LegBenchLeg(static_cast<std::uint32_t>(state.range(0)));
    std::uint8_t vehicle = 0;
    for (auto _ : state)
    {
        const art::AutoRoute_t route(true, leg.completed->route, vehicle, leg.start,
                                     leg.map.product.Cache(), leg.end);
        benchmark::DoNotOptimize(route.Nodes().Size());
    }
    state.counters["nodes"] = static_cast<double>(leg.completed->route.node_count);
}

void BM_Maneuvers_Leg(benchmark::State& state)
{
    LegBench_t& leg = LegBenchLeg(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        artt::TestRoute_t route = leg.Search();
        benchmark::DoNotOptimize(leg.map.engine->Complete(route, leg.start, leg.end));
    }
}
} // namespace

BENCHMARK(BM_Maneuvers_Leg)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Directions_Leg)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(LegDirections)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("A leg's directions over the maneuver generation of its engine route:\n");
    reporter.PrintTimeRatios("Directions_Leg", "Maneuvers_Leg");
    return 0;
}
