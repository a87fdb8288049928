// The map engine's nearest searches. Nearest lines: writer-made tiles of n and 10n short lines
// (100 a subdivision) searched for the nearest 1, 4 and 16 lines at 1000 positions by
// MDB_get_nrst_lines, beside a boost::geometry rtree of the same segments (built once, outside
// the timing) answering the same `nearest` queries. Corridor: the points near a route of 1k and
// 10k points (MDB_get_nrst_pnts, kind 3). Crossings: MDB_get_nrst_xlines on a line of 5000
// points crossed by 50 lines. Host reads per query are reported.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/search/mdb_NrstPoints.h"
#include "UNT/MDB/search/mdb_NrstXlines.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "mapwriter/mdbw_NrstTile.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace bgi = boost::geometry::index;
using BenchNrstPoint_t = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using BenchNrstSegment_t = boost::geometry::model::segment<BenchNrstPoint_t>;

constexpr std::uint32_t gcBenchNrstLines = 1000;
constexpr std::uint32_t gcBenchNrstPerCell = 100;
constexpr std::int32_t gcBenchNrstCell = 0x200;
constexpr std::uint32_t gcBenchNrstQueries = 1000;
// Positions are tile coordinates times 256, so this radius is 512 tile units, the width of one
// cell.
constexpr std::int32_t gcBenchNrstRadius = 0x200 * 256;

struct BenchNrstData_t
{
    mdbw::Tile_t tile;
    std::vector<BenchNrstSegment_t> segments;
    std::vector<scposn_type> queries;
};

// n lines of three points in cells of 100 around (0x1000, 0x1000).
std::unique_ptr<BenchNrstData_t> BenchNrstMake(std::uint32_t n)
{
    auto out = std::make_unique<BenchNrstData_t>();
    // The fixed seed gives the same lines and positions on each run, so results can be compared.
    std::mt19937 random(135);
    std::uniform_int_distribution<std::int32_t> offset(-0xF0, 0xF0), step(-0x10, 0x10);
    // 1,000 lines make 10 cells on a 4 x 4 square, 10,000 make 100 cells on 10 x 10. Cells fill
    // row by row, so at the smaller size part of the square stays empty.
    const std::uint32_t cells = (n + gcBenchNrstPerCell - 1) / gcBenchNrstPerCell;
    const auto side = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(cells))));
    std::vector<mdbw::NrstCell_t> grid(cells);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const std::uint32_t k = i / gcBenchNrstPerCell;
        mdbw::NrstCell_t& c = grid[k];
        c.lon = 0x1000 + static_cast<std::int32_t>(k % side) * gcBenchNrstCell;
        c.lat = 0x1000 + static_cast<std::int32_t>(k / side) * gcBenchNrstCell;
        c.half_width = c.half_height = gcBenchNrstCell / 2;
        mdbw::NrstShape_t line;
        std::int32_t lon = c.lon + offset(random), lat = c.lat + offset(random);
        for (int p = 0; p < 3; ++p)
        {
            line.points.emplace_back(lon, lat);
            lon += step(random);
            lat += step(random);
        }
        // Three points make two segments, so the rtree holds 2n entries, scaled by 256 into the
        // units of the query positions. Its `nearest` counts segments: two of its answers can
        // belong to one line.
        for (int p = 0; p + 1 < 3; ++p)
            out->segments.emplace_back(
                BenchNrstPoint_t(line.points[p].first * 256.0, line.points[p].second * 256.0),
                BenchNrstPoint_t(line.points[p + 1].first * 256.0,
                                 line.points[p + 1].second * 256.0));
        c.lines.push_back(std::move(line));
    }
    out->tile = mdbw::MakeTile(mdbw::NrstTileValues(grid));
    // Positions are drawn over the whole square from its south-west edge at 0x1000 - 0x100, empty
    // cells included, so at the smaller size some searches have few lines within reach.
    std::uniform_int_distribution<std::int32_t> where(
        0, static_cast<std::int32_t>(side) * gcBenchNrstCell - 1);
    for (std::uint32_t q = 0; q < gcBenchNrstQueries; ++q)
        out->queries.push_back({(0x1000 - gcBenchNrstCell / 2 + where(random)) * 256,
                                (0x1000 - gcBenchNrstCell / 2 + where(random)) * 256});
    return out;
}

const BenchNrstData_t& BenchNrstData(std::uint32_t n)
{
    // Kept for the whole run, so repeated calls do not rebuild the tile and both nearest
    // benchmarks search the same lines. The unique_ptr keeps the returned reference valid while
    // the map grows.
    static std::map<std::uint32_t, std::unique_ptr<BenchNrstData_t>> data;
    auto& d = data[n];
    if (!d)
        d = BenchNrstMake(n);
    return *d;
}

void BM_Nearest_Ours(benchmark::State& state)
{
    const auto count = static_cast<std::uint16_t>(state.range(0));
    const BenchNrstData_t& d = BenchNrstData(static_cast<std::uint32_t>(state.range(1)));
    bench::MdbTileOpen_t open(d.tile);
    if (!open.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    (void)MDB_set_rsltn(open.Wa(), 24, 0);
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    std::vector<MDB_nrst_linfo_type> records(count);
    // The progress callback runs once before each line read.
    std::uint64_t calls = 0;
    (void)MDB_set_srch_prg_cb(
        open.Wa(),
        [](std::uint8_t, std::uint8_t, void* user) -> std::uint8_t
        {
            ++*static_cast<std::uint64_t*>(user);
            return 1;
        },
        &calls);
    // Taken after the tile is open, so the reads made for opening are not counted.
    const std::uint64_t before = open.Host().Reads();
    for (auto _ : state)
        for (const scposn_type& q : d.queries)
        {
            MDB_set_srch_bbox(open.Wa(), &q, gcBenchNrstRadius, 0);
            const int status =
                MDB_get_nrst_lines(open.Wa(), &q, &line, 100, records.data(), count, nullptr);
            if (status != 0 && status != 3)
                state.SkipWithError("search failed");
            benchmark::DoNotOptimize(records.data());
        }
    state.counters["host_reads_per_query"] =
        static_cast<double>(open.Host().Reads() - before) /
        static_cast<double>(state.iterations() * d.queries.size());
    // One callback call a search is taken off: 13,000 calls over 1,000 searches report 12 lines a
    // query.
    state.counters["lines_read_per_query"] =
        static_cast<double>(calls) / static_cast<double>(state.iterations() * d.queries.size()) -
        1.0;
    // All searches reuse `line`, so its buffer is released once, after the loop. The early return
    // above comes before the line is initialised and has nothing to free.
    mdb_free_ual(&line.ual);
}

void BM_Nearest_Rtree(benchmark::State& state)
{
    const auto count = static_cast<unsigned>(state.range(0));
    const BenchNrstData_t& d = BenchNrstData(static_cast<std::uint32_t>(state.range(1)));
    const bgi::rtree<BenchNrstSegment_t, bgi::rstar<16>> tree(d.segments.begin(), d.segments.end());
    std::vector<BenchNrstSegment_t> found;
    for (auto _ : state)
        for (const scposn_type& q : d.queries)
        {
            found.clear();
            // The point is (lon, lat), the axis order in which the segments were stored; swapped
            // axes would give wrong neighbours without an error.
            tree.query(bgi::nearest(BenchNrstPoint_t(q.lon, q.lat), count),
                       std::back_inserter(found));
            benchmark::DoNotOptimize(found.data());
        }
}

// Corridor: 10^4 points in the cells of the lines tile; a route of `range` points crossing it.
void BM_Corridor(benchmark::State& state)
{
    // The tile does not depend on the route length, so both lengths search the same points and
    // repeated calls do not rebuild it.
    static std::unique_ptr<mdbw::Tile_t> tile;
    if (!tile)
    {
        std::mt19937 random(136);
        std::uniform_int_distribution<std::int32_t> offset(-0xF0, 0xF0);
        std::vector<mdbw::NrstCell_t> grid(100);
        for (std::uint32_t k = 0; k < grid.size(); ++k)
        {
            mdbw::NrstCell_t& c = grid[k];
            c.lon = 0x1000 + static_cast<std::int32_t>(k % 10) * gcBenchNrstCell;
            c.lat = 0x1000 + static_cast<std::int32_t>(k / 10) * gcBenchNrstCell;
            c.half_width = c.half_height = gcBenchNrstCell / 2;
            for (int p = 0; p < 100; ++p)
                c.points.push_back({0x2A, 1, c.lon + offset(random), c.lat + offset(random)});
        }
        tile = std::make_unique<mdbw::Tile_t>(mdbw::MakeTile(mdbw::NrstTileValues(grid)));
    }
    const auto n = static_cast<std::uint32_t>(state.range(0));
    bench::MdbTileOpen_t open(*tile);
    if (!open.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    (void)MDB_set_rsltn(open.Wa(), 24, 0);
    // A diagonal route across the grid.
    std::vector<MDB_rte_pnt_info_type> route(n);
    const double span = 10.0 * gcBenchNrstCell * 256;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The product is formed in double: for 10,000 points span * i comes to about 1.3 * 10^10,
        // beyond 32 bits, before the division brings it back below span.
        const auto at = static_cast<std::int32_t>(span * i / n);
        route[i].posn = {(0x1000 - gcBenchNrstCell / 2) * 256 + at,
                         (0x1000 - gcBenchNrstCell / 2) * 256 + at};
        // Latitude and longitude both grow by `at`, so the length along the route is sqrt(2) times
        // that: the middle point has at = 655,360 and a distance of 926,818.
        route[i].dist_along = static_cast<std::uint32_t>(1.41421356 * at);
    }
    MDB_nrst_pnt_input_type input;
    input.kind = gcMdbNrstPntCorridor;
    // The input holds a bare pointer into `route`, so the vector must not be resized or destroyed
    // while searches run.
    input.route = route.data();
    input.route_count = n;
    input.half_width = 0x20 * 256;
    input.pattern = "";
    const scposn_type centre = route[n / 2].posn;
    MDB_upnt_type point{};
    MDB_init_pnt(&point, 0);
    std::vector<MDB_nrst_pinfo_type> results(50);
    const std::uint64_t before = open.Host().Reads();
    for (auto _ : state)
    {
        MDB_set_srch_bbox(open.Wa(), &centre, static_cast<std::int32_t>(span), 0);
        if (MDB_get_nrst_pnts(open.Wa(), &centre, &point, results.data(), 50, &input) != 0)
            state.SkipWithError("corridor search failed");
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["host_reads_per_query"] =
        static_cast<double>(open.Host().Reads() - before) / static_cast<double>(state.iterations());
}

// Crossings on a west-east line of 5000 points crossed by 50 north-south lines.
void BM_Crossing(benchmark::State& state)
{
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x4000;
    c.half_width = c.half_height = 0x1800;
    mdbw::NrstShape_t road;
    // Shape points are (lon, lat) pairs, whereas scposn_type starts with the latitude. The
    // latitude alternates by one unit, so the road is a fine zigzag rather than a straight line.
    for (std::int32_t i = 0; i < 5000; ++i)
        road.points.emplace_back(0x4000 - 2500 + i, 0x4000 + (i & 1));
    c.lines.push_back(road);
    for (std::int32_t k = 0; k < 50; ++k)
    {
        // Both lon = 13,884 + 100k and the road index 100k are even, so the middle point coincides
        // with a road point: k = 3 gives longitude 14,184 and latitude 0x4000 on both lines.
        const std::int32_t lon = 0x4000 - 2500 + 100 * k;
        c.lines.push_back({6, 1, {{lon, 0x3F00}, {lon, 0x4000 + (lon & 1)}, {lon, 0x4100}}});
    }
    const mdbw::Tile_t tile = mdbw::MakeTile(mdbw::NrstTileValues({c}));
    bench::MdbTileOpen_t open(tile);
    if (!open.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    (void)MDB_set_rsltn(open.Wa(), 24, 0);
    MDB_uline_type line{}, other{};
    MDB_init_line(&line, 0);
    MDB_init_line(&other, 0);
    std::vector<MDB_nrst_xinfo_type> records(8);
    // Two units north and 30 east of 0x4000: the nearest crossing is k = 25, 30 units to the west,
    // and the next is k = 26, 70 units to the east.
    const scposn_type at{0x4002 * 256, (0x4000 + 30) * 256};
    const std::uint64_t before = open.Host().Reads();
    for (auto _ : state)
    {
        MDB_set_srch_bbox(open.Wa(), &at, 0x2000 * 256, 0);
        if (MDB_get_nrst_xlines(open.Wa(), &at, &line, &other, 0x7FFF, records.data(), 8, 0) != 0)
            state.SkipWithError("crossing search failed");
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["host_reads_per_query"] =
        static_cast<double>(open.Host().Reads() - before) / static_cast<double>(state.iterations());
    mdb_free_ual(&line.ual);
    mdb_free_ual(&other.ual);
}
} // namespace

// The first list is range(0), the number of results wanted, and the second range(1), the lines in
// the tile. Both benchmarks take the same product, so each run has a partner for the ratio.
BENCHMARK(BM_Nearest_Ours)->ArgsProduct({{1, 4, 16}, {gcBenchNrstLines, 10 * gcBenchNrstLines}});
BENCHMARK(BM_Nearest_Rtree)->ArgsProduct({{1, 4, 16}, {gcBenchNrstLines, 10 * gcBenchNrstLines}});
BENCHMARK(BM_Corridor)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Crossing);

KELVANE_BENCH_MAIN(NearestSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only the nearest-line pair is compared; the corridor and crossing benchmarks have no
    // reference run.
    reporter.PrintTimeRatios("Nearest_Ours", "Nearest_Rtree");
    benchmark::Shutdown();
    return 0;
}
