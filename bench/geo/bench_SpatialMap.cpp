// The R-tree of the spatial maps against Boost.Geometry's R-tree with the same quadratic
// split and node sizes: building from a million random positions, one insertion at a time,
// and box queries of several sizes. Prints our time over Boost's for each.
//
// Profile (perf record, cachegrind on 300k insertions): the build waits for memory on the way
// down (half of the insertion's samples sit on the first read of each child node) and spends
// the rest choosing branches. The nodes kept each branch's rectangle, child and value together
// (32-byte branches over five cache lines); they now keep the eight rectangles together, so
// that choosing a branch reads two lines, and the build went from 1.28 to 1.03-1.21 x Boost's
// time on a loaded machine. Cachegrind shows what is left: our build misses the first-level
// cache less often than Boost's (4.3 M against 5.2 M misses) but runs 1.45 x its instructions
// (1.19 G against 0.83 G), because each branch choice converts the integer corners to doubles
// and weighs the spherical measure (squares, a quarter and the sphere factor) where Boost
// multiplies two extents of stored doubles. The measure decides ties between branches to the
// last bit, so it stays as it is. A prefetch of the children while choosing did not help.

#include "GEO/geo_RTree.h"
#include "GEO/geo_Semicircle.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Tree = geo::RTree<std::uint32_t>;
// Doubles hold every 32-bit coordinate exactly, and keep Boost's areas from overflowing.
using BoostPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BoostBox = bg::model::box<BoostPoint>;
using BoostTree = bgi::rtree<std::pair<BoostPoint, std::uint32_t>, bgi::quadratic<8, 4>>;

constexpr std::size_t scPositions = 1000000;
constexpr std::size_t scSpatialQueries = 1024;

// Latitude then longitude, uniform in semicircles.
const std::vector<std::pair<std::int32_t, std::int32_t>>& Positions()
{
    static const auto positions = []
    {
        std::mt19937 random(101);
        std::uniform_int_distribution<std::int32_t> lat(geo::gcMinLat.Value(),
                                                        geo::gcMaxLat.Value());
        std::uniform_int_distribution<std::int32_t> lon(geo::gcMinLon.Value(),
                                                        geo::gcMaxLon.Value());
        std::vector<std::pair<std::int32_t, std::int32_t>> made(scPositions);
        for (auto& position : made)
            position = {lat(random), lon(random)};
        return made;
    }();
    return positions;
}

// Query boxes of the given size in degrees, inside the latitude and longitude range.
std::vector<Tree::Rect> Queries(double degrees)
{
    const auto size = static_cast<std::int32_t>(degrees * geo::gcSemicirclesPerDegree);
    std::mt19937 random(202);
    std::uniform_int_distribution<std::int32_t> lat(geo::gcMinLat.Value(),
                                                    geo::gcMaxLat.Value() - size);
    std::uniform_int_distribution<std::int32_t> lon(geo::gcMinLon.Value(),
                                                    geo::gcMaxLon.Value() - size);
    std::vector<Tree::Rect> queries(scSpatialQueries);
    for (auto& query : queries)
    {
        query.min = {lat(random), lon(random)};
        query.max = {query.min[0] + size, query.min[1] + size};
    }
    return queries;
}

void Build(Tree& tree)
{
    std::uint32_t id = 0;
    for (const auto& [lat, lon] : Positions())
        tree.Insert(Tree::Rect{{lat, lon}, {lat, lon}}, id++);
}

void Build(BoostTree& tree)
{
    std::uint32_t id = 0;
    for (const auto& [lat, lon] : Positions())
        tree.insert({BoostPoint(lat, lon), id++});
}

const Tree& BuiltTree()
{
    static const auto tree = []
    {
        auto made = std::make_unique<Tree>();
        Build(*made);
        return made;
    }();
    return *tree;
}

const BoostTree& BuiltBoostTree()
{
    static const auto tree = []
    {
        auto made = std::make_unique<BoostTree>();
        Build(*made);
        return made;
    }();
    return *tree;
}

void BM_Build_RTree(benchmark::State& state)
{
    Positions();
    for (auto _ : state)
    {
        Tree tree;
        Build(tree);
        benchmark::DoNotOptimize(&tree);
    }
    state.SetItemsProcessed(state.iterations() * scPositions);
}

void BM_Build_Boost(benchmark::State& state)
{
    Positions();
    for (auto _ : state)
    {
        BoostTree tree;
        Build(tree);
        benchmark::DoNotOptimize(&tree);
    }
    state.SetItemsProcessed(state.iterations() * scPositions);
}

// The query box's side in hundredths of a degree.
double Degrees(const benchmark::State& state)
{
    return state.range(0) / 100.0;
}

void BM_Query_RTree(benchmark::State& state)
{
    const Tree& tree = BuiltTree();
    const auto queries = Queries(Degrees(state));
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state)
    {
        hits += tree.Search(queries[next++ % scSpatialQueries], [](std::uint32_t) { return true; });
    }
    state.counters["hits/query"] = benchmark::Counter(double(hits) / double(state.iterations()));
}

void BM_Query_Boost(benchmark::State& state)
{
    const BoostTree& tree = BuiltBoostTree();
    const auto queries = Queries(Degrees(state));
    std::size_t next = 0;
    std::int64_t hits = 0;
    for (auto _ : state)
    {
        const Tree::Rect& query = queries[next++ % scSpatialQueries];
        const BoostBox box(BoostPoint(query.min[0], query.min[1]),
                           BoostPoint(query.max[0], query.max[1]));
        tree.query(bgi::intersects(box), boost::make_function_output_iterator(
                                             [&hits](const BoostTree::value_type&) { ++hits; }));
    }
    state.counters["hits/query"] = benchmark::Counter(double(hits) / double(state.iterations()));
}

BENCHMARK(BM_Build_RTree)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Build_Boost)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Query_RTree)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Query_Boost)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
} // namespace

KELVANE_BENCH_MAIN(SpatialMap)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over Boost.Geometry's (below 1 is faster):\n");
    reporter.PrintTimeRatios("_RTree", "_Boost");
    benchmark::Shutdown();
    return 0;
}
