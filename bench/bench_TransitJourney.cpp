// What a whole transit journey adds to its search: on written maps of a street grid of side n
// (20 and 45, about five times the stops) 153 m apart, with a stop beside every node and an
// entrance to it, lines on every fourth row and column (from the third) in both directions, a
// minute a stop, every 5 minutes from 06:00 to 22:00, MDB_multimodal_route from one corner to
// the other (set-up, attempts, solution and the guidance with walking maneuvers) beside
// RTE_multimodal_calc alone on the same request, set up once (the search, which writes the
// solution).

#include "UNT/MDB/mdb_RteInit.h"
#include "UNT/MDB/mdb_TransitSearch.h"

#include "bench_Main.h"
#include "bench_Ratio.h"
#include "mdb_TransitMaps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr std::int32_t kJourneyStep = 0x4000;

void JourneyPutSeg(mdbw::Bytes_t& out, std::uint8_t flags, std::uint32_t target,
                   std::uint32_t strand, std::uint8_t mode, std::uint8_t time, std::uint32_t sched)
{
    // Segment codes 0xA1: target, strand and schedule two bytes each.
    out.insert(out.end(),
               {flags, static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(target >> 8),
                static_cast<std::uint8_t>(strand), static_cast<std::uint8_t>(strand >> 8), mode,
                time, static_cast<std::uint8_t>(sched), static_cast<std::uint8_t>(sched >> 8)});
}

mdbw::Bytes_t JourneyLines(std::uint32_t side)
{
    mdbw::MmrBuilder_t b;
    b.stop_codes = 0x15;
    b.seg_codes = 0xA1;
    b.fwd_seg_stride = b.rev_seg_stride = 9;
    const std::uint32_t n = side * side;
    // The strands as lists of stops (1-based), both directions of each line.
    std::vector<std::vector<std::uint32_t>> strands;
    for (std::uint32_t k = 2; k < side; k += 4)
    {
        std::vector<std::uint32_t> row, col;
        for (std::uint32_t i = 0; i < side; ++i)
        {
            row.push_back(k * side + i + 1);
            col.push_back(i * side + k + 1);
        }
        for (auto* s : {&row, &col})
        {
            strands.push_back(*s);
            strands.push_back(std::vector<std::uint32_t>(s->rbegin(), s->rend()));
        }
    }
    std::vector<std::uint32_t> strand_ref;
    for (const auto& s : strands)
        strand_ref.push_back(b.AddStrand(b.AddLine({}), s));
    // The timetable of the k-th stop of a strand.
    std::vector<std::uint32_t> sched;
    for (std::uint32_t k = 0; k < side; ++k)
    {
        sched.push_back(static_cast<std::uint32_t>(b.scheds.size()));
        const mdbw::Bytes_t t = mdbw::MmrSchedule(0x7F, {{0x7F, 360 + k, 193, 5}}, {});
        b.scheds.insert(b.scheds.end(), t.begin(), t.end());
    }
    struct Ride_t
    {
        std::uint32_t stop, strand, sched;
    };
    std::vector<std::vector<Ride_t>> out(n + 1), in(n + 1);
    for (std::size_t k = 0; k < strands.size(); ++k)
        for (std::size_t i = 0; i + 1 < strands[k].size(); ++i)
        {
            out[strands[k][i]].push_back({strands[k][i + 1], strand_ref[k], sched[i]});
            in[strands[k][i + 1]].push_back({strands[k][i], strand_ref[k], sched[i]});
        }
    // Rides out of (fwd) and into (rev) each stop, then the walk out through its access point.
    std::uint32_t fwd = 0, rev = 0;
    for (std::uint32_t id = 1; id <= n; ++id)
    {
        const std::int32_t lat = static_cast<std::int32_t>((id - 1) / side) * kJourneyStep + 0x100;
        const std::int32_t lon = static_cast<std::int32_t>((id - 1) % side) * kJourneyStep;
        b.AddStop({lat, lon, fwd + 1, id, rev + 1});
        b.AddAccess({0, id, 10, id, lat, lon});
        for (const Ride_t& r : out[id])
            JourneyPutSeg(b.fwd_segs, 0x04, r.stop, r.strand, 3, 1, r.sched);
        for (const Ride_t& r : in[id])
            JourneyPutSeg(b.rev_segs, 0x04, r.stop, r.strand, 3, 1, r.sched);
        JourneyPutSeg(b.fwd_segs, 0x2B, id, 0, 1, 20, 0);
        JourneyPutSeg(b.rev_segs, 0x2B, id, 0, 1, 20, 0);
        fwd += static_cast<std::uint32_t>(out[id].size()) + 1;
        rev += static_cast<std::uint32_t>(in[id].size()) + 1;
    }
    b.AddMap({gcTransitNetMap, 0, n * b.StopRecSize(), 0, n * b.AccessRecSize()});
    return b.Build();
}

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
    auto maps =
        std::make_unique<TransitMaps_t>(nodes, links, accesses, JourneyLines(side), 16u << 20);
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
