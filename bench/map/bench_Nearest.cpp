// The nearest searches over a list of maps. Points: map::Nearest_t::NearestPointList for 25
// points at radii of 100 to 100,000 semicircles over 1, 10 and 50 opens of a written map of
// 100,000 points, beside a boost::geometry rtree k-nearest query (25) over the same positions
// in memory (built once, outside the timing); the engine point searches per call are counted
// (the growing passes). Lines: NearestLineList on a dense road map of n and 10n roads beside
// the rtree's 25 nearest of the same segments. FindNear: map::FindNear at 100 m and 1 km over
// the point map and a road map beside the bare searches it makes (the point list, the
// crossing, the line list, and the areas when those found nothing), so the ratio is the cost
// of the result objects, their names and the points' symbols.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MAP/map_FindNear.h"
#include "MAP/map_Nearest.h"
#include "MAP/map_PresetFilters.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/map/mpl_Map.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "WIN/tests/win_TestTree.h"

#include "mapwriter/mdbw_NrstTile.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace bgi = boost::geometry::index;
using NearestBenchPoint_t =
    boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using NearestBenchSegment_t = boost::geometry::model::segment<NearestBenchPoint_t>;

constexpr std::uint32_t gcNearestBenchPoints = 100000;
constexpr std::uint32_t gcNearestBenchPerCell = 100;
constexpr std::int32_t gcNearestBenchCell = 0x40;
constexpr std::uint32_t gcNearestBenchQueries = 50;
constexpr std::uint32_t gcNearestBenchRoads = 1000;

// Counts the engine's point searches.
class NearestBenchAccess_t : public map::NearestMapAccess_t
{
public:
    bool GetNrstPoints(const mpl::Map_t& map, const geo::Position_t& position, MDB_upnt_type& point,
                       std::vector<MDB_nrst_pinfo_type>& results,
                       const std::wstring& name) const override
    {
        ++calls;
        return NearestMapAccess_t::GetNrstPoints(map, position, point, results, name);
    }
    mutable std::uint64_t calls = 0;
};

// A written map of points (or roads) in cells of 100 around (0x1000, 0x1000) in 24-bit
// units, the same positions in semicircles, and query positions inside the grid.
struct NearestBenchMap_t
{
    NearestBenchMap_t(std::uint32_t n, bool roads)
    {
        std::mt19937 random(158);
        std::uniform_int_distribution<std::int32_t> offset(-gcNearestBenchCell / 2 + 1,
                                                           gcNearestBenchCell / 2 - 1);
        std::uniform_int_distribution<std::int32_t> step(-4, 4);
        const std::uint32_t cells = (n + gcNearestBenchPerCell - 1) / gcNearestBenchPerCell;
        side = static_cast<std::uint32_t>(std::ceil(std::sqrt(static_cast<double>(cells))));
        std::vector<mdbw::NrstCell_t> grid(cells);
        for (std::uint32_t i = 0; i < n; ++i)
        {
            const std::uint32_t k = i / gcNearestBenchPerCell;
            mdbw::NrstCell_t& c = grid[k];
            c.lon = 0x1000 + static_cast<std::int32_t>(k % side) * gcNearestBenchCell;
            c.lat = 0x1000 + static_cast<std::int32_t>(k / side) * gcNearestBenchCell;
            c.half_width = c.half_height = gcNearestBenchCell / 2;
            const std::int32_t lon = c.lon + offset(random), lat = c.lat + offset(random);
            if (roads)
            {
                mdbw::NrstShape_t road;
                road.points = {{lon, lat}, {lon + step(random), lat + step(random)}};
                segments.emplace_back(NearestBenchPoint_t(lon * 256.0, lat * 256.0),
                                      NearestBenchPoint_t(road.points[1].first * 256.0,
                                                          road.points[1].second * 256.0));
                c.lines.push_back(road);
            }
            else
            {
                c.points.push_back({0x2A, 1, lon, lat});
                points.emplace_back(lon * 256.0, lat * 256.0);
            }
        }
        const auto files = mdbw::MakeTile(mdbw::NrstTileValues(grid)).SeparateFiles("12345678");
        for (const auto& [name, bytes] : files)
            folder.Write(
                name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        std::uniform_int_distribution<std::int32_t> where(
            0, static_cast<std::int32_t>(side) * gcNearestBenchCell - 1);
        for (std::uint32_t q = 0; q < gcNearestBenchQueries; ++q)
            queries.emplace_back(
                geo::Semicircle_t((0x1000 - gcNearestBenchCell / 2 + where(random)) * 256),
                geo::Semicircle_t((0x1000 - gcNearestBenchCell / 2 + where(random)) * 256));
    }

    std::vector<map::Nearest_t::MapInfo_t> Open(std::uint32_t count, bool roads) const
    {
        std::vector<map::Nearest_t::MapInfo_t> maps;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const mpl::Map_t map(1, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W())),
                                 L"12345678", L"");
            const scposn_type centre{0x1000 * 256, 0x1000 * 256};
            MDB_set_srch_bbox(&map.WorkArea(), &centre,
                              static_cast<std::int32_t>(side) * gcNearestBenchCell * 256, 0);
            maps.emplace_back(map, false, roads, !roads);
        }
        return maps;
    }

    tst::ScratchFolder_t folder;
    std::uint32_t side = 0;
    std::vector<NearestBenchPoint_t> points;
    std::vector<NearestBenchSegment_t> segments;
    std::vector<geo::Position_t> queries;
};

const NearestBenchMap_t& NearestBenchData(std::uint32_t n, bool roads)
{
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<NearestBenchMap_t>> data;
    auto& d = data[{n, roads}];
    if (!d)
        d = std::make_unique<NearestBenchMap_t>(n, roads);
    return *d;
}

// The point results choose their symbols, which asks the product directory for the maps'
// custom draw types: a directory without products is allowed, in a sandbox of the tests.
void AllowNoProducts()
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
}

void BM_NearestPoints_Ours(benchmark::State& state)
{
    AllowNoProducts();
    const auto radius = static_cast<std::uint32_t>(state.range(0));
    const NearestBenchMap_t& d = NearestBenchData(gcNearestBenchPoints, false);
    const std::vector<map::Nearest_t::MapInfo_t> maps =
        d.Open(static_cast<std::uint32_t>(state.range(1)), false);
    const NearestBenchAccess_t access;
    std::uint64_t found = 0;
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
        {
            const map::Nearest_t nearest(geo::Circle_t(q, geo::Semidiff_t(radius)), maps, 24,
                                         access);
            found += nearest.NearestPointList(mpl::Filter_t(), L"", 25).size();
        }
    const double searches = static_cast<double>(state.iterations() * d.queries.size());
    state.counters["engine_calls_per_search"] = static_cast<double>(access.calls) / searches;
    state.counters["passes_per_search"] =
        static_cast<double>(access.calls) / searches / static_cast<double>(state.range(1));
    state.counters["points_per_search"] = static_cast<double>(found) / searches;
}

void BM_NearestPoints_Rtree(benchmark::State& state)
{
    const NearestBenchMap_t& d = NearestBenchData(gcNearestBenchPoints, false);
    const bgi::rtree<NearestBenchPoint_t, bgi::rstar<16>> tree(d.points.begin(), d.points.end());
    std::vector<NearestBenchPoint_t> found;
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
            for (std::int64_t m = 0; m < state.range(1); ++m)
            {
                found.clear();
                tree.query(bgi::nearest(NearestBenchPoint_t(q.Lon().Value(), q.Lat().Value()), 25),
                           std::back_inserter(found));
                benchmark::DoNotOptimize(found.data());
            }
}

void BM_NearestRoads_Ours(benchmark::State& state)
{
    const NearestBenchMap_t& d = NearestBenchData(static_cast<std::uint32_t>(state.range(0)), true);
    const std::vector<map::Nearest_t::MapInfo_t> maps = d.Open(1, true);
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
        {
            const map::Nearest_t nearest(geo::Circle_t(q, geo::Semidiff_t(0x4000)), maps, 24);
            benchmark::DoNotOptimize(nearest.NearestLineList(false, map::AllLineFilter()).size());
        }
}

void BM_NearestRoads_Rtree(benchmark::State& state)
{
    const NearestBenchMap_t& d = NearestBenchData(static_cast<std::uint32_t>(state.range(0)), true);
    const bgi::rtree<NearestBenchSegment_t, bgi::rstar<16>> tree(d.segments.begin(),
                                                                 d.segments.end());
    std::vector<NearestBenchSegment_t> found;
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
        {
            found.clear();
            tree.query(bgi::nearest(NearestBenchPoint_t(q.Lon().Value(), q.Lat().Value()), 25),
                       std::back_inserter(found));
            benchmark::DoNotOptimize(found.data());
        }
}
// 100 m and 1 km in semicircles.
constexpr std::int64_t gcNearestBench100m = 10737;
constexpr std::int64_t gcNearestBench1km = 107374;

std::vector<map::Nearest_t::MapInfo_t> FindNearMaps()
{
    AllowNoProducts();
    std::vector<map::Nearest_t::MapInfo_t> maps =
        NearestBenchData(gcNearestBenchPoints, false).Open(1, false);
    for (map::Nearest_t::MapInfo_t& roads :
         NearestBenchData(gcNearestBenchRoads, true).Open(1, true))
        maps.push_back(roads);
    return maps;
}

void BM_FindNear_Ours(benchmark::State& state)
{
    const NearestBenchMap_t& d = NearestBenchData(gcNearestBenchPoints, false);
    const std::vector<map::Nearest_t::MapInfo_t> maps = FindNearMaps();
    const mpl::Filter_t all;
    std::uint64_t results = 0;
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
        {
            map::Nearest_t nearest(
                geo::Circle_t(q, geo::Semidiff_t(static_cast<std::uint32_t>(state.range(0)))), maps,
                24);
            map::NearestResultQueue_t queue;
            map::FindNear(nearest, q, queue, all, all, all);
            results += queue.size();
        }
    state.counters["results_per_search"] =
        static_cast<double>(results) / static_cast<double>(state.iterations() * d.queries.size());
}

void BM_FindNear_Bare(benchmark::State& state)
{
    const NearestBenchMap_t& d = NearestBenchData(gcNearestBenchPoints, false);
    const std::vector<map::Nearest_t::MapInfo_t> maps = FindNearMaps();
    const mpl::Filter_t all;
    for (auto _ : state)
        for (const geo::Position_t& q : d.queries)
        {
            const map::Nearest_t nearest(
                geo::Circle_t(q, geo::Semidiff_t(static_cast<std::uint32_t>(state.range(0)))), maps,
                24);
            const auto points = nearest.NearestPointList(all, L"", 25);
            const auto crossing = nearest.NearestIntersection();
            const auto lines = nearest.NearestLineList(true, all);
            if (points.empty() && !crossing.IsKnown() && lines.empty())
                benchmark::DoNotOptimize(nearest.NearestAreaList(all).size());
            benchmark::DoNotOptimize(points.size() + lines.size());
        }
}
} // namespace

BENCHMARK(BM_FindNear_Ours)->Arg(gcNearestBench100m)->Arg(gcNearestBench1km);
BENCHMARK(BM_FindNear_Bare)->Arg(gcNearestBench100m)->Arg(gcNearestBench1km);
BENCHMARK(BM_NearestPoints_Ours)->ArgsProduct({{100, 1000, 10000, 100000}, {1, 10, 50}});
BENCHMARK(BM_NearestPoints_Rtree)->ArgsProduct({{100, 1000, 10000, 100000}, {1, 10, 50}});
BENCHMARK(BM_NearestRoads_Ours)->Arg(gcNearestBenchRoads)->Arg(10 * gcNearestBenchRoads);
BENCHMARK(BM_NearestRoads_Rtree)->Arg(gcNearestBenchRoads)->Arg(10 * gcNearestBenchRoads);

KELVANE_BENCH_MAIN(Nearest)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatios("NearestPoints_Ours", "NearestPoints_Rtree");
    reporter.PrintTimeRatios("NearestRoads_Ours", "NearestRoads_Rtree");
    reporter.PrintTimeRatios("FindNear_Ours", "FindNear_Bare");
    benchmark::Shutdown();
    return 0;
}
