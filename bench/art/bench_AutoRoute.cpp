// Automatic routing end to end: routes of 2 and 20 vias over a 10 x 10 grid of writer-made
// roads (the test writer's routing-graph block holds at most 256 links: 180 here), each
// regenerated through art::AutoRouter_t, the route manager and the routing worker's thread
// (copies, messages, the builder's via regions, map matching of nothing, the engine, the route
// nodes and the delivery back). Beside it, in the same program, the reference: the same legs
// calculated one after the other by art::CalcRoute alone (MDB_calc_route and the leg's node list)
// on the calling thread, over the same maps listed directly. Reported: our time over the
// reference's at 2 and 20 vias, and the messages the owner's thread receives per leg.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ART/art_AutoRouteManager.h"
#include "ART/art_AutoRouter.h"
#include "ART/art_CalcRoute.h"
#include "ART/art_RouteConfig.h"

#include "art_TestMaps.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t gcAutoRouteGrid = 10, gcAutoRouteStep = 4;
constexpr std::int32_t gcAutoRouteLon = 0x804, gcAutoRouteLat = 0x7E4;

geo::Position_t AutoRouteNode(std::int32_t i, std::int32_t j)
{
    return geo::Position_t(geo::Semicircle_t((gcAutoRouteLat + gcAutoRouteStep * j) * 256),
                           geo::Semicircle_t((gcAutoRouteLon + gcAutoRouteStep * i) * 256));
}

artt::TestMapSpec_t AutoRouteGridSpec()
{
    artt::TestMapSpec_t spec;
    for (std::int32_t j = 0; j < gcAutoRouteGrid; ++j)
        for (std::int32_t i = 0; i < gcAutoRouteGrid; ++i)
            spec.nodes.push_back(
                {gcAutoRouteLon + gcAutoRouteStep * i, gcAutoRouteLat + gcAutoRouteStep * j});
    const auto at = [](std::int32_t i, std::int32_t j)
    { return static_cast<std::uint32_t>(j * gcAutoRouteGrid + i); };
    for (std::int32_t j = 0; j < gcAutoRouteGrid; ++j)
        for (std::int32_t i = 0; i < gcAutoRouteGrid; ++i)
        {
            if (i + 1 < gcAutoRouteGrid)
                spec.links.push_back(
                    {at(i, j), at(i + 1, j), "ROW " + std::to_string(j), 4, 0, {}, {}});
            if (j + 1 < gcAutoRouteGrid)
                spec.links.push_back(
                    {at(i, j), at(i, j + 1), "COLUMN " + std::to_string(i), 4, 0, {}, {}});
        }
    return spec;
}

// Counts what the owner's thread hears.
class AutoRouteDisplay_t : public art::RouteDisplayIntf_t
{
public:
    void RouteStarted() override {}
    void RouteCompleted() override { ++messages; }
    void ProgressChanged(unsigned) override { ++messages; }
    void SegmentChanged(const std::wstring&) override { ++messages; }

    unsigned long messages = 0;
};

struct AutoRouteBench_t
{
    AutoRouteBench_t() : product({{1, 0x800, 0x7E0}}, {}, 24), db(odb::Name_t(L"Bench"), 32)
    {
        product.AddMap(AutoRouteGridSpec());
        display = new AutoRouteDisplay_t;
        art::AutoRouteManager().SetDisplay(glo::AutoPtr<art::RouteDisplayIntf_t>(display));
        info = artt::TestRouteMapInfo(product.Map(0x100));
    }

    // Vias zigzagging over the grid.
    std::vector<geo::Position_t> Vias(std::size_t count) const
    {
        std::vector<geo::Position_t> vias;
        for (std::size_t k = 0; k < count; ++k)
        {
            const auto i = static_cast<std::int32_t>((k * 7) % gcAutoRouteGrid);
            const auto j = static_cast<std::int32_t>((k * 3 + 1) % gcAutoRouteGrid);
            vias.push_back(AutoRouteNode(i, j));
        }
        return vias;
    }

    odb::Route_t Route(const std::vector<geo::Position_t>& vias)
    {
        odb::Route_t route;
        odb::RoutePreferences_t preferences;
        preferences.UseAutoroute(true);
        route.OwnPreferences(glo::Optional_t<odb::RoutePreferences_t>(preferences));
        for (std::size_t k = 0; k < vias.size(); ++k)
        {
            const odb::WaypointId_t id(odb::Name_t(L"V" + std::to_wstring(k)),
                                       odb::WaypointType_t::UserWaypoint);
            if (db.wpt_find(id) == db.wpt_end())
                db.wpt_insert(id, odb::Waypoint_t(vias[k]));
            route.push_back(odb::RouteWaypoint_t(id, odb::Path_t()), odb::Path_t());
        }
        return route;
    }

    artt::TestProduct_t product;
    odb::Database_t db;
    AutoRouteDisplay_t* display = nullptr;
    MDB_rte_map_info_type info{};
};

AutoRouteBench_t& AutoRouteFixture()
{
    static AutoRouteBench_t fixture;
    return fixture;
}

void BM_AutoRoute_Manager(benchmark::State& state)
{
    AutoRouteBench_t& fixture = AutoRouteFixture();
    const auto vias = fixture.Vias(static_cast<std::size_t>(state.range(0)));
    odb::Route_t route = fixture.Route(vias);
    art::AutoRouter_t router(route, fixture.product.Factory(), fixture.db);
    fixture.display->messages = 0;
    std::size_t nodes = 0;
    for (auto _ : state)
    {
        router.regenerate();
        nodes = route.total_size() - route.via_size();
    }
    state.counters["route_nodes"] = static_cast<double>(nodes);
    state.counters["messages_per_leg"] =
        static_cast<double>(fixture.display->messages) /
        static_cast<double>(state.iterations() * (vias.size() - 1));
}

void BM_AutoRoute_CalcRoute(benchmark::State& state)
{
    AutoRouteBench_t& fixture = AutoRouteFixture();
    const auto vias = fixture.Vias(static_cast<std::size_t>(state.range(0)));
    const mpl::Map_t& base = fixture.product.Factory().BaseMap();
    std::size_t nodes = 0;
    for (auto _ : state)
    {
        nodes = 0;
        for (std::size_t k = 0; k + 1 < vias.size(); ++k)
        {
            art::RouteConfig_t config(art::DefaultRouteConfig());
            const art::AutoRoute_t leg = art::CalcRoute(
                base, k == 0, vias[k], vias[k + 1], config, false, &artt::TestOneMapList, nullptr,
                nullptr, fixture.product.Cache(), nullptr, &fixture.info, 10000, nullptr, 0);
            nodes += leg.Nodes().Size();
        }
    }
    state.counters["route_nodes"] = static_cast<double>(nodes);
}
} // namespace

BENCHMARK(BM_AutoRoute_CalcRoute)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoRoute_Manager)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AutoRoute)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "A route regenerated through the route manager over its legs by CalcRoute alone:\n");
    reporter.PrintTimeRatios("AutoRoute_Manager", "AutoRoute_CalcRoute");
    art::AutoRouteManager().Shutdown();
    return 0;
}
