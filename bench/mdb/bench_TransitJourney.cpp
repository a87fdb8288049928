// What a whole transit journey adds to its search: on written maps of a street grid of side n
// (20 and 45, about five times the stops) 153 m apart, with a stop beside every node and an
// entrance to it, lines on every fourth row and column (from the third) in both directions, a
// minute a stop, every 5 minutes from 06:00 to 22:00, MDB_multimodal_route from one corner to
// the other (set-up, attempts, solution and the guidance with walking maneuvers) beside
// RTE_multimodal_calc alone on the same request, set up once (the search, which writes the
// solution).

#include "UNT/MDB/route/mdb_RteInit.h"
#include "UNT/MDB/transit/mdb_TransitSearch.h"

#include "UNT/MDB/transit/tests/mdb_TransitMaps.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_TransitGridLines.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr std::int32_t kJourneyStep = 0x4000;

// The grid's maps and the journey request from the first street of the first row to the last
// street of the last row.
std::unique_ptr<TransitMaps_t> JourneyMaps(std::uint32_t side)
{
    std::vector<scposn_type> nodes;
    std::vector<TransitNetLink_t> links;
    std::vector<TransitNetAccess_t> accesses;
    for (std::uint32_t r = 0; r < side; ++r)
        for (std::uint32_t c = 0; c < side; ++c)
        {
            const std::uint32_t i = r * side + c;
            nodes.push_back({static_cast<std::int32_t>(r) * kJourneyStep,
                             static_cast<std::int32_t>(c) * kJourneyStep});
            accesses.push_back({i, 0, 0x0A, 5, 0});
            if (c + 1 < side)
                links.push_back({i, i + 1});
            if (r + 1 < side)
                links.push_back({i, i + side});
        }
    auto maps = std::make_unique<TransitMaps_t>(
        nodes, links, accesses, bench::TransitGridLines(side, kJourneyStep), 16u << 20);
    // Rides of a minute count a minute at a stop.
    maps->multi.min_stop_step_time = 60;
    // Link 0 joins nodes 0 and 1; the last link the last row's last two nodes.
    maps->Between(0, 1, static_cast<std::uint32_t>(links.size() - 1), 9);
    return maps;
}

std::map<std::uint32_t, std::unique_ptr<TransitMaps_t>>& JourneyCache()
{
    static std::map<std::uint32_t, std::unique_ptr<TransitMaps_t>> cache;
    return cache;
}

TransitMaps_t& JourneyNet(std::uint32_t side)
{
    auto& maps = JourneyCache()[side];
    if (!maps)
        maps = JourneyMaps(side);
    return *maps;
}

void BM_Journey_Mdb(benchmark::State& state)
{
    TransitMaps_t& maps = JourneyNet(static_cast<std::uint32_t>(state.range(0)));
    std::uint32_t nodes = 0, transfers = 0;
    for (auto _ : state)
    {
        if (maps.Route() != 0)
        {
            state.SkipWithError("no guided journey");
            break;
        }
        nodes = maps.Solution().node_count;
        transfers = maps.Solution().transfers;
    }
    state.counters["nodes"] = nodes;
    state.counters["transfers"] = transfers;
}

void BM_Journey_Calc(benchmark::State& state)
{
    TransitMaps_t& maps = JourneyNet(static_cast<std::uint32_t>(state.range(0)));
    MDB_rte_srch_wa_type& req = maps.req;
    // The set-up once, as the journey makes it; its map work area is not kept here.
    MDB_rte_map_info_type base_info{};
    MDB_work_area_tag_type* map_wa = nullptr;
    std::uint8_t base_open = 0, without_base = 1, jump = 0;
    if (mdb_init_route_search(&req, &base_info, &map_wa, &base_open, &without_base, &jump, nullptr,
                              nullptr) != 0 ||
        map_wa)
    {
        state.SkipWithError("set-up");
        return;
    }
    for (auto _ : state)
    {
        _RTE_multimodal_wa_type t{};
        t.mem = req.buffer;
        t.mem_size = req.buffer_size;
        t.orig_nod = &req.start_nod_wa;
        t.orig_pos = &req.start_goal;
        t.dest_nod = &req.goal_nod_wa;
        t.dest_pos = &req.dest_goal;
        t.config = &maps.multi;
        t.route_cfg = &maps.cfg;
        t.open_transit = req.open_transit;
        t.open_transit_data = req.open_transit_data;
        t.find_maps = req.find_maps_cb;
        t.find_maps_data = req.find_maps_ctx;
        if (RTE_multimodal_calc(&t) != 0)
        {
            state.SkipWithError("no journey");
            break;
        }
        (void)MDB_close_multimodal_wa(&t.transit_wa);
        if (t.route_map_cache)
            RTE_cleanup_work_area(t.route_map_cache, nullptr, 0);
    }
    (void)MDB_close_rte_nod_work_area(&req.start_nod_wa);
    (void)MDB_close_rte_nod_work_area(&req.goal_nod_wa);
}

BENCHMARK(BM_Journey_Mdb)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Journey_Calc)->Arg(20)->Arg(45)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TransitJourney)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Whole journeys over the search alone (grid side):\n");
    reporter.PrintTimeRatios("Journey_Mdb", "Journey_Calc");
    JourneyCache().clear();
    benchmark::Shutdown();
    return 0;
}
