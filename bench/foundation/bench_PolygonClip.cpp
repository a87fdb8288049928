// Clipping two polygon sets of growing vertex counts: one wavy ring each, and grids of small
// squares (many contours), beside Boost.Geometry's intersection and union_ of the same shapes
// as multipolygons. After the runs our time is printed over Boost's for each size.
//
// Profile (perf record, grid of 100k vertices, before the change): intersection spent most of
// its time in the contour box pre-test, which compared every subject contour's box with every
// clip contour's; union, which has no pre-test, spent 70 % entering bounds: each bound walked
// its row of the local-minimum table from the start to find its place, and each new edge walked
// the active edge table from its start. Now the boxes are paired by a sweep over their lower x
// edges (the same pairs), each row of bounds is sorted once (stably, so the order is the
// insertion order's), and the bounds of a row enter the active edge table each from the
// place of the one before. The scan-beam walk itself stays linear in the active edges per
// beam, which for these shapes keeps the growth near n log n: from 10k to 100k vertices the
// grid takes 11-13 x longer (was 27-32 x), 40 ms for intersection at 100k (was 112 ms here and
// 0.5 s on the machine), and on the grids we take a hundredth of Boost.Geometry's
// time at 10k vertices.
// The single wavy ring stays 1.2-1.4 x Boost at 100 to 1,000 vertices and 4-5 x at 100k:
// every scan beam walks the whole active edge table, and sorting the scan beams and building
// the bound tables take a third of the time; Boost's overlay of one ring needs neither.
#include "GLO/glo_PolygonClipping.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
namespace bg = boost::geometry;
using BoostPoint_t = bg::model::d2::point_xy<double>;
using BoostPolygon_t = bg::model::polygon<BoostPoint_t>;
using BoostSet_t = bg::model::multi_polygon<BoostPolygon_t>;

// Contours are collected first and handed over in one go.
struct Polygon_t
{
    glo::gpc_polygon p{0, nullptr, nullptr};
    std::vector<std::vector<glo::gpc_vertex>> contours;

    Polygon_t() = default;
    Polygon_t(const Polygon_t&) = delete;
    Polygon_t& operator=(const Polygon_t&) = delete;
    ~Polygon_t() { glo::gpc_free_polygon(&p); }

    void Add(const std::vector<glo::gpc_vertex>& vertices) { contours.push_back(vertices); }
    // The same contours as Boost.Geometry polygons, corrected to its orientation.
    BoostSet_t Boost() const
    {
        BoostSet_t set;
        for (std::int32_t c = 0; c < p.num_contours; ++c)
        {
            BoostPolygon_t& polygon = set.emplace_back();
            for (std::int32_t v = 0; v < p.contour[c].num_vertices; ++v)
                bg::append(polygon,
                           BoostPoint_t(p.contour[c].vertex[v].x, p.contour[c].vertex[v].y));
        }
        bg::correct(set);
        return set;
    }
    void Build()
    {
        const std::size_t n = contours.size();
        p.num_contours = static_cast<std::int32_t>(n);
        p.hole = static_cast<std::int32_t*>(std::calloc(n, sizeof(std::int32_t)));
        p.contour =
            static_cast<glo::gpc_vertex_list*>(std::malloc(n * sizeof(glo::gpc_vertex_list)));
        for (std::size_t c = 0; c < n; ++c)
        {
            const std::size_t size = contours[c].size() * sizeof(glo::gpc_vertex);
            p.contour[c].num_vertices = static_cast<std::int32_t>(contours[c].size());
            p.contour[c].vertex = static_cast<glo::gpc_vertex*>(std::malloc(size));
            std::memcpy(p.contour[c].vertex, contours[c].data(), size);
        }
        contours.clear();
    }
};

// A ring of n vertices around (cx, 0) whose radius waves by 5 %.
void WavyRing(Polygon_t& polygon, std::int64_t n, double cx)
{
    std::vector<glo::gpc_vertex> vertices;
    for (std::int64_t i = 0; i < n; ++i)
    {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double r = 100 * (1 + 0.05 * std::sin(37 * a));
        vertices.push_back({cx + r * std::cos(a), r * std::sin(a)});
    }
    polygon.Add(vertices);
    polygon.Build();
}

// n / 4 unit squares on a grid of pitch 2, shifted by offset.
void SquareGrid(Polygon_t& polygon, std::int64_t n, double offset)
{
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n) / 4)));
    std::vector<glo::gpc_vertex> square(4);
    for (std::int64_t i = 0; i < n / 4; ++i)
    {
        const double x = 2.0 * static_cast<double>(i % side) + offset;
        const double y = 2.0 * static_cast<double>(i / side) + offset;
        square = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}};
        polygon.Add(square);
    }
    polygon.Build();
}

using Shape_t = void (*)(Polygon_t&, std::int64_t, double);

template <glo::gpc_op op, Shape_t shape, double offset> void BM_Clip(benchmark::State& state)
{
    Polygon_t subject;
    Polygon_t clip;
    shape(subject, state.range(0), 0);
    shape(clip, state.range(0), offset);
    for (auto _ : state)
    {
        Polygon_t result;
        glo::gpc_polygon_clip(op, &subject.p, &clip.p, &result.p);
        benchmark::DoNotOptimize(result.p.num_contours);
    }
    state.SetComplexityN(state.range(0));
}
} // namespace

template <glo::gpc_op op, Shape_t shape, double offset> void BM_Boost(benchmark::State& state)
{
    Polygon_t subject;
    Polygon_t clip;
    shape(subject, state.range(0), 0);
    shape(clip, state.range(0), offset);
    const BoostSet_t boostSubject = subject.Boost();
    const BoostSet_t boostClip = clip.Boost();
    for (auto _ : state)
    {
        BoostSet_t result;
        if (op == glo::GPC_INT)
            bg::intersection(boostSubject, boostClip, result);
        else
            bg::union_(boostSubject, boostClip, result);
        benchmark::DoNotOptimize(result.size());
    }
    state.SetComplexityN(state.range(0));
}

void Curve(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oNLogN);
}

void ShortCurve(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(100, 10000)->Complexity(benchmark::oNLogN);
}

BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_INT, WavyRing, 50.0)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_UNION, WavyRing, 50.0)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_INT, SquareGrid, 0.5)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_UNION, SquareGrid, 0.5)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Boost, glo::GPC_INT, WavyRing, 50.0)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Boost, glo::GPC_UNION, WavyRing, 50.0)->Apply(Curve);
// Boost.Geometry grows faster than n log n on the grids: seconds at 100k vertices.
BENCHMARK_TEMPLATE(BM_Boost, glo::GPC_INT, SquareGrid, 0.5)->Apply(ShortCurve);
BENCHMARK_TEMPLATE(BM_Boost, glo::GPC_UNION, SquareGrid, 0.5)->Apply(ShortCurve);

KELVANE_BENCH_MAIN(PolygonClip)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over Boost.Geometry's:\n");
    reporter.PrintTimeRatios("BM_Clip", "BM_Boost");
    benchmark::Shutdown();
    return 0;
}
