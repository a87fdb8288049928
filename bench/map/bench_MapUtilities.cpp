// The crossings of 1,000 segments with a region whose one contour has n vertices (a wavy ring),
// by map::IntersectionPoints, beside Boost.Geometry's intersection of the same segments with
// the contour as a closed linestring. After the runs our time is printed over Boost's for
// each size.
//
// Before: 10.6 x Boost at 10k vertices and 21 x at 100k; three quarters of the time went into
// building a geo::Polyline_t of every contour for every segment. Now the contours come as the
// engine's vertex lists and an edge whose box lies beside the segment's is passed over: 1.0 x
// and 1.06 x.
#include "MAP/map_MapUtilities.h"

#include "GEO/geo_Polyline.h"
#include "GEO/geo_Region.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
namespace bg = boost::geometry;
using BoostPoint_t = bg::model::d2::point_xy<double>;
using BoostLine_t = bg::model::linestring<BoostPoint_t>;
using BoostPoints_t = bg::model::multi_point<BoostPoint_t>;

constexpr int gcSegmentCount = 1000;
// The ring's radius in semicircles (about 0.8 degrees).
constexpr double gcRingRadius = 1.0e7;

// A ring of n vertices round (0, 0) whose radius waves by 5 %.
geo::Region_t WavyRegion(std::int64_t n)
{
    std::vector<geo::Position_t> vertices;
    for (std::int64_t i = 0; i <= n; ++i)
    {
        const double a = 2 * M_PI * static_cast<double>(i % n) / static_cast<double>(n);
        const double r = gcRingRadius * (1 + 0.05 * std::sin(37 * a));
        vertices.emplace_back(geo::Semicircle_t(static_cast<int>(r * std::sin(a))),
                              geo::Semicircle_t(static_cast<int>(r * std::cos(a))));
    }
    return geo::Region_t(geo::Polyline_t(vertices.begin(), vertices.end()));
}

// Chords between random points of the ring's box, the same for every run.
std::vector<std::pair<map::Point_t, map::Point_t>> Segments()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-1.2 * gcRingRadius, 1.2 * gcRingRadius);
    std::vector<std::pair<map::Point_t, map::Point_t>> segments;
    for (int i = 0; i < gcSegmentCount; ++i)
        segments.emplace_back(map::Point_t(coordinate(random), coordinate(random)),
                              map::Point_t(coordinate(random), coordinate(random)));
    return segments;
}

void BM_Ours(benchmark::State& state)
{
    const geo::Region_t region = WavyRegion(state.range(0));
    const auto segments = Segments();
    for (auto _ : state)
    {
        std::size_t crossings = 0;
        for (const auto& [p, q] : segments)
            crossings += map::IntersectionPoints(p, q, region).size();
        benchmark::DoNotOptimize(crossings);
    }
    state.SetComplexityN(state.range(0));
}

void BM_Boost(benchmark::State& state)
{
    const geo::Region_t region = WavyRegion(state.range(0));
    BoostLine_t contour;
    const glo::AutoPtr<geo::Region_t::PolylineList_t> polylines = region.CreatePolylineList();
    for (const auto* polyline : *polylines)
        for (const geo::Position_t& vertex : polyline->first)
            bg::append(contour, BoostPoint_t(vertex.Lon().Value(), vertex.Lat().Value()));
    std::vector<BoostLine_t> segments;
    for (const auto& [p, q] : Segments())
        segments.push_back({BoostPoint_t(p.X(), p.Y()), BoostPoint_t(q.X(), q.Y())});
    for (auto _ : state)
    {
        std::size_t crossings = 0;
        for (const BoostLine_t& segment : segments)
        {
            BoostPoints_t points;
            bg::intersection(segment, contour, points);
            crossings += points.size();
        }
        benchmark::DoNotOptimize(crossings);
    }
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Ours)->Apply(Sizes);
BENCHMARK(BM_Boost)->Apply(Sizes);
} // namespace

KELVANE_BENCH_MAIN(MapUtilities)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over Boost.Geometry's:\n");
    reporter.PrintTimeRatios("BM_Ours", "BM_Boost");
    benchmark::Shutdown();
    return 0;
}
