// Building a route via point by via point, as the GPX route reader does: 6,400, 16,000 and
// 64,000 vias appended with Route_t::push_back (each leg a direct path from the via before),
// beside a std::vector of the same via points and legs that keeps the same running box and
// leg distance. Both grow linearly when push_back keeps the box and the schedule as it goes.

#include "GEO/geo_Box.h"
#include "ODB/routes/odb_Route.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct Input_t
{
    std::vector<odb::RouteWaypoint_t> vias;
    std::vector<odb::Path_t> legs;
};

// Via points on a zig-zag line; leg i leads from via i - 1 to via i (none before the first).
const Input_t& Vias(std::size_t count)
{
    static std::vector<std::pair<std::size_t, Input_t>> made;
    for (const auto& [size, input] : made)
        if (size == count)
            return input;
    Input_t input;
    geo::Position_t last;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto n = static_cast<int>(i);
        const geo::Position_t position(geo::Semicircle_t(n * 1000),
                                       geo::Semicircle_t((n % 7) * 500));
        const odb::WaypointId_t key(odb::Name_t(L"V" + std::to_wstring(i)),
                                    odb::WaypointType_t::UserWaypoint);
        input.vias.emplace_back(key, odb::Path_t());
        input.legs.push_back(i == 0 ? odb::Path_t() : odb::Path_t(last, position));
        last = position;
    }
    made.emplace_back(count, std::move(input));
    return made.back().second;
}

void BM_Vias_Route(benchmark::State& state)
{
    const Input_t& input = Vias(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        odb::Route_t route;
        for (std::size_t i = 0; i < input.vias.size(); ++i)
            route.push_back(input.vias[i], input.legs[i]);
        benchmark::DoNotOptimize(route.Box());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct Leg_t
{
    odb::RouteWaypoint_t via;
    odb::Path_t path;
};

void BM_Vias_Vector(benchmark::State& state)
{
    const Input_t& input = Vias(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::vector<Leg_t> route;
        route.reserve(input.vias.size());
        geo::Box_t box;
        double distance = 0;
        for (std::size_t i = 0; i < input.vias.size(); ++i)
        {
            if (!route.empty())
                route.back().path = input.legs[i];
            route.push_back(Leg_t{input.vias[i], odb::Path_t()});
            box = box.Union(input.legs[i].Box());
            distance += input.legs[i].Length();
        }
        benchmark::DoNotOptimize(box);
        benchmark::DoNotOptimize(distance);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Vias_Route)->Arg(6400)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vias_Vector)->Arg(6400)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(OdbVias)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRoute over vector, time per via (1 is equal):\n");
    reporter.PrintTimeRatios("BM_Vias_Route", "BM_Vias_Vector");
    benchmark::Shutdown();
    return 0;
}
