// Clipping two polygon sets of growing vertex counts: one wavy ring each, and grids of small
// squares (many contours).
#include "GLO/glo_PolygonClipping.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// Contours are collected first and handed over in one go.
struct Polygon_t
{
    // Starts empty, so it can also receive the result of a clip. The destructor frees whatever it
    // holds, which is why copying is deleted: two copies would free the same arrays.
    glo::gpc_polygon p{0, nullptr, nullptr};
    std::vector<std::vector<glo::gpc_vertex>> contours;

    Polygon_t() = default;
    Polygon_t(const Polygon_t&) = delete;
    Polygon_t& operator=(const Polygon_t&) = delete;
    ~Polygon_t() { glo::gpc_free_polygon(&p); }

    void Add(const std::vector<glo::gpc_vertex>& vertices) { contours.push_back(vertices); }
    // Copies the contours into C arrays, because gpc_free_polygon and not a vector releases them
    // later. Call it once per polygon, as it overwrites the pointers in p without freeing what
    // they held.
    void Build()
    {
        const std::size_t n = contours.size();
        p.num_contours = static_cast<std::int32_t>(n);
        // Zeroed memory marks every contour as an outer one, not a hole.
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
        // The angle stops one step short of the full turn, so the first vertex is not repeated at
        // the end.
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
    // Rounded up so that all squares fit: n = 1000 gives 250 squares and a side of 16, that is 15
    // full rows and one of 10.
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(n) / 4)));
    std::vector<glo::gpc_vertex> square(4);
    for (std::int64_t i = 0; i < n / 4; ++i)
    {
        // Pitch 2 leaves a gap of 1 between squares. With an offset of 0.5, a clip square from 0.5
        // to 1.5 overlaps just one subject square, in a corner of 0.5 by 0.5.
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
        // Made anew in each pass, so freeing the result is timed along with the clipping, while
        // building the two inputs is not.
        Polygon_t result;
        glo::gpc_polygon_clip(op, &subject.p, &clip.p, &result.p);
        benchmark::DoNotOptimize(result.p.num_contours);
    }
    // The fit requested in Curve needs this size; it counts the vertices of one input, not of
    // both.
    state.SetComplexityN(state.range(0));
}
} // namespace

void Curve(benchmark::internal::Benchmark* b)
{
    b->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oNLogN);
}

BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_INT, WavyRing, 50.0)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_UNION, WavyRing, 50.0)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_INT, SquareGrid, 0.5)->Apply(Curve);
BENCHMARK_TEMPLATE(BM_Clip, glo::GPC_UNION, SquareGrid, 0.5)->Apply(Curve);

BENCHMARK_MAIN();
