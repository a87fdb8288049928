// Track to route on generated grid maps: a track along a grid's middle road of 1000 and 10000
// points, with the map-list calls per point, beside one route calculation over the same
// stretch; the thinning of 100k and 1M off-road points beside the track's Douglas-Peucker
// reduction with the same tolerance; the path store's compaction of 1000 and 10000 nodes of
// which every other one is free, with the bytes it moved, beside one memmove of those bytes.
#include "GEO/geo_GreatCircle.h"
#include "ODB/tracks/odb_Track.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/route/mdb_RteCalc.h"
#include "UNT/MDB/track/mdb_TrkPath.h"
#include "UNT/MDB/track/mdb_TrkRoute.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "mapwriter/mdbw_RoadHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Columns of the grid and their spacing (24-bit units, about 76 m).
constexpr std::int32_t kBenchColumns = 130;
constexpr std::int32_t kBenchSpacing = 0x20;
constexpr std::int32_t kBenchWest = 0x1000, kBenchSouth = 0x1000;

// Three west-east roads joined by north-south roads at every column.
mdbw::RoadHost_t& BenchHost()
{
    // Built once, on the first call, and shared by both route benchmarks; its route_maps_calls
    // count therefore runs on from one benchmark to the next.
    static mdbw::RoadHost_t host = []
    {
        mdbw::RoadNet_t net;
        for (std::int32_t row = 0; row < 3; ++row)
            for (std::int32_t col = 0; col < kBenchColumns; ++col)
                net.nodes.push_back(
                    {kBenchWest + col * kBenchSpacing, kBenchSouth + row * kBenchSpacing});
        const auto at = [](std::int32_t row, std::int32_t col)
        { return static_cast<std::uint32_t>(row * kBenchColumns + col); };
        for (std::int32_t row = 0; row < 3; ++row)
            for (std::int32_t col = 0; col < kBenchColumns; ++col)
            {
                // Links run only east and north from a node, so that no pair is joined twice; the
                // two bounds leave 3 * 129 + 2 * 130 = 647 links.
                if (col + 1 < kBenchColumns)
                    net.links.push_back({at(row, col), at(row, col + 1)});
                if (row + 1 < 3)
                    net.links.push_back({at(row, col), at(row + 1, col)});
            }
        net.block_nodes = 32;
        return mdbw::RoadHost_t(mdbw::WriteRoadNet(net));
    }();
    return host;
}

struct BenchRequest
{
    BenchRequest() : buffer(std::size_t{1} << 25)
    {
        MDB_init_rte_srch_wa(&req);
        MDB_init_route_config(&cfg);
        req.buffer = buffer.data();
        req.buffer_size = static_cast<std::uint32_t>(buffer.size());
        req.start_info.radius = 40;
        // req keeps the addresses of this object's own cfg and buffer, so the object has to stay
        // where it was built; the benchmarks hold it as a local variable.
        req.cfg = &cfg;
        req.route_maps_cb = mdbw::RoadHost_t::RouteMaps;
        req.route_maps_ctx = &BenchHost();
        req.find_maps_cb = mdbw::RoadHost_t::FindMaps;
        req.find_maps_ctx = &BenchHost();
    }
    std::vector<std::uint64_t> buffer;
    MDB_rte_cfg_type cfg{};
    MDB_rte_srch_wa_type req{};
};

// n points along the middle road, 5 m north of it, from its second to its last but one column.
std::vector<scposn_type> BenchOnRoad(int n)
{
    std::vector<scposn_type> track;
    // Column 1 to column 128, 1056768 to 2097152 semicircles. The 64-bit type matters for the
    // product in the loop: 1040384 * 9999 does not fit 32 bits.
    const std::int64_t west = (kBenchWest + kBenchSpacing) * 256;
    const std::int64_t east = (kBenchWest + (kBenchColumns - 2) * kBenchSpacing) * 256;
    // Dividing by n - 1 puts the last point exactly on the east end, so n must be at least 2. The
    // masks round down to a multiple of 32: with n = 1000, point 1 falls at 1056768 + 1041 =
    // 1057809 and becomes 1057792.
    for (int i = 0; i < n; ++i)
        track.push_back({((kBenchSouth + kBenchSpacing) * 256 + 512) & ~31,
                         static_cast<std::int32_t>(west + (east - west) * i / (n - 1)) & ~31});
    return track;
}

void BM_OursOnRoad(benchmark::State& state)
{
    const std::vector<scposn_type> track = BenchOnRoad(static_cast<int>(state.range(0)));
    BenchRequest r;
    // As the route calculation calls it: a failed leg ends only its own step.
    r.req.progress_cb = [](std::uint8_t, const MDB_rte_node_id_type*, const MDB_rte_node_id_type*,
                           std::uint8_t, void*) { return 1; };
    std::uint32_t nodes = 0;
    // The host's count is not reset here, so only the difference from this start value belongs to
    // this run.
    const int calls = BenchHost().route_maps_calls;
    for (auto _ : state)
    {
        const std::uint32_t st = MDB_trk_2_arte_opt(
            &r.req, track.data(), static_cast<std::uint32_t>(track.size()), nullptr);
        if (st != 0)
        {
            state.SkipWithError(("status " + std::to_string(st)).c_str());
            return;
        }
        nodes = r.req.route->node_count;
    }
    state.counters["nodes"] = nodes;
    state.counters["map_lists_per_point"] =
        static_cast<double>(BenchHost().route_maps_calls - calls) /
        static_cast<double>(state.iterations() * track.size());
}

void BM_CalcRouteOnRoad(benchmark::State& state)
{
    // Only the two ends of the track are used, and they are the same for 1000 and 10000 points, so
    // this reference does the same work for both arguments and the ratio shows what the extra
    // points cost.
    const std::vector<scposn_type> track = BenchOnRoad(static_cast<int>(state.range(0)));
    BenchRequest r;
    for (auto _ : state)
    {
        r.req.start_info.posn = track.front();
        r.req.goal_posn = track.back();
        if (MDB_calc_route(&r.req) != 0)
            state.SkipWithError("no route");
    }
}

// A zigzag of teeth 8 to 16 m high, off any road: every point shapes it.
std::vector<scposn_type> BenchOffRoad(int n)
{
    std::vector<scposn_type> points;
    // A fixed seed gives both thinning benchmarks the same points.
    unsigned seed = 7;
    for (int i = 0; i < n; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // The shift drops the low bits, which repeat quickly in a generator modulo a power of two.
        // Teeth come out at 860 to 1719 semicircles, all above the tolerance of 640: the first new
        // seed, 3429651764, gives 13397077 % 860 = 857 and a tooth of 1717.
        const std::int32_t tooth = 860 + static_cast<std::int32_t>((seed >> 8) % 860);
        points.push_back({400000000 + (i % 2) * tooth, 100000000 + i * 300});
    }
    return points;
}

void BM_OursThinning(benchmark::State& state)
{
    const std::vector<scposn_type> points = BenchOffRoad(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> keep(points.size());
    std::uint32_t kept = 0;
    for (auto _ : state)
        kept = find_max_dev_pnts(points.data(), static_cast<std::uint32_t>(points.size()),
                                 keep.data());
    state.counters["points"] = kept;
}

void BM_DouglasThinning(benchmark::State& state)
{
    const std::vector<scposn_type> points = BenchOffRoad(static_cast<int>(state.range(0)));
    const thr::CancelRequestedFunctor_t never(nullptr);
    std::size_t kept = 0;
    for (auto _ : state)
    {
        // The filter shortens the track in place, so each pass needs a full one again, built with
        // the clock stopped.
        state.PauseTiming();
        odb::Track_t track;
        for (const scposn_type& p : points)
            track.push_back(odb::Trackpoint_t{
                geo::Position_t(geo::Semicircle_t(p.lat), geo::Semicircle_t(p.lon))});
        thr::Progress_t progress(static_cast<std::uint32_t>(points.size()));
        state.ResumeTiming();
        // 5 units of 128 semicircles.
        track.DouglasFilter(track.begin(), --track.end(), 640 * geo::gcMetresPerSemicircle, 1e9,
                            1e9, progress, never);
        kept = track.size();
        state.PauseTiming();
        // Frees the remaining points while the clock is stopped; the destructor at the end of the
        // pass then meets an empty track.
        track = odb::Track_t();
        state.ResumeTiming();
    }
    state.counters["points"] = static_cast<double>(kept);
}

// A node area of n path nodes on two paths, every other node released.
struct BenchStore
{
    // Room for the work area, the route header and n nodes, in words of eight bytes; the leading 1
    // makes up for the division rounding down, as 20 bytes would need 1 + 20 / 8 = 3 words.
    explicit BenchStore(std::uint32_t n)
        : mem(1 + (sizeof(trk_wa_t) + gcMdbRteHdrSize + std::size_t{n} * gcMdbRteNodeSize) / 8)
    {
        auto* base = reinterpret_cast<std::uint8_t*>(mem.data());
        // The work area points at the member req as well as into mem, so a store must not be
        // copied or moved.
        wa = reinterpret_cast<trk_wa_t*>(base);
        wa->search_wa = &req;
        wa->route = reinterpret_cast<MDB_rte_type*>(base + sizeof(trk_wa_t));
        wa->route_end = base + sizeof(trk_wa_t) + gcMdbRteHdrSize;
        fp = wa->route_end;
        fb = n * gcMdbRteNodeSize;
        // Appending in turn to the two paths makes neighbouring nodes belong to different ones, so
        // that deleting the second path leaves a gap after every kept node: of 1000 nodes, 500
        // stay.
        for (std::uint32_t i = 0; i < n; ++i)
        {
            _trk_path_node_id f{};
            f.length = i;
            (void)trk_path_append(wa, &fp, &fb, &heads[i % 2], f);
        }
        (void)delete_path(wa, &heads[1]);
    }
    std::vector<std::uint64_t> mem;
    trk_wa_t* wa;
    MDB_rte_srch_wa_type req{};
    trk_path_head_t heads[gcTrkHeads]{};
    std::uint8_t* fp;
    std::uint32_t fb;
};

void BM_OursCompaction(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    std::uint64_t moved = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        BenchStore s(n);
        state.ResumeTiming();
        if (defrag_paths(s.wa, &s.fp, &s.fb, s.heads, 1, s.heads, 0) != 0)
            state.SkipWithError("damaged");
        // The free pointer now stands just behind the kept nodes. The first of them was in place
        // from the start and is not counted: 500 kept nodes give 499 node sizes.
        moved = static_cast<std::uint64_t>(s.fp - s.wa->route_end) - gcMdbRteNodeSize;
    }
    state.counters["bytes_moved"] = static_cast<double>(moved);
}

void BM_MemmoveCompaction(benchmark::State& state)
{
    const std::size_t bytes =
        std::size_t{static_cast<std::uint32_t>(state.range(0))} / 2 * gcMdbRteNodeSize;
    std::vector<std::uint8_t> area(2 * bytes + gcMdbRteNodeSize);
    for (auto _ : state)
    {
        // Source and target lie one node apart and overlap, which memmove allows and memcpy does
        // not.
        std::memmove(area.data(), area.data() + gcMdbRteNodeSize, bytes);
        benchmark::DoNotOptimize(area.data());
    }
}

BENCHMARK(BM_OursOnRoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRouteOnRoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursThinning)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DouglasThinning)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursCompaction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemmoveCompaction)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(TrackToRoute)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("BM_OursOnRoad", "BM_CalcRouteOnRoad");
    reporter.PrintTimeRatios("BM_OursThinning", "BM_DouglasThinning");
    reporter.PrintTimeRatios("BM_OursCompaction", "BM_MemmoveCompaction");
    benchmark::Shutdown();
    return 0;
}
