// UTM and MGRS text of WGS 84 positions, both ways, beside PROJ's UTM projection forward and
// inverse on the same points; and the UTM grid lines over a 20 by 20 degree box. Prints the
// time per position of each text run over PROJ's.

#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include "GEO/geo_Mgrs.h"
#include "GEO/geo_Utm.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr double scZoneRadians = 6.0 * geo::gcPi / 180.0;

// Positions within the UTM bands, all round the world.
const std::vector<geo::Position_t>& UtmPositions()
{
    static const std::vector<geo::Position_t> positions =
        bench::RandomPositions(-79.9, 83.9, -180.0, 180.0);
    return positions;
}

void TextBothWays(benchmark::State& state, const geo::Grid_t& grid)
{
    for (auto _ : state)
        for (const auto& p : UtmPositions())
            benchmark::DoNotOptimize(
                grid.DescToPos(grid.PosToDesc(p, {}, geo::WGS84()).first, {}, geo::WGS84()));
    bench::CountPositions(state);
}

void BM_Utm(benchmark::State& state)
{
    TextBothWays(state, geo::Utm());
}

void BM_Mgrs(benchmark::State& state)
{
    static const geo::Mgrs_t mgrs;
    TextBothWays(state, mgrs);
}

// One operation per zone and hemisphere, made before timing; each point goes forward into its
// zone and back.
void BM_ProjUtm(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    std::vector<PJ*> zones;
    for (int zone = 1; zone <= 60; ++zone)
        for (const char* hemisphere : {"", " +south"})
            zones.push_back(proj_create(
                context,
                ("+proj=utm +ellps=WGS84 +zone=" + std::to_string(zone) + hemisphere).c_str()));
    for (auto _ : state)
        for (const auto& p : UtmPositions())
        {
            const double lat = p.Lat().Value() / geo::gcSemicirclesPerRadian;
            const double lon = p.Lon().Value() / geo::gcSemicirclesPerRadian;
            const auto zone = static_cast<std::size_t>(std::floor(lon / scZoneRadians + 30.0));
            PJ* utm = zones[std::min<std::size_t>(zone, 59) * 2 + (lat < 0 ? 1 : 0)];
            const PJ_COORD grid = proj_trans(utm, PJ_FWD, proj_coord(lon, lat, 0.0, 0.0));
            benchmark::DoNotOptimize(proj_trans(utm, PJ_INV, grid));
        }
    for (PJ* zone : zones)
        proj_destroy(zone);
    proj_context_destroy(context);
    bench::CountPositions(state);
}

void BM_UtmGridLines(benchmark::State& state)
{
    geo::Position_t ne;
    ne.LatDegrees(60.0);
    ne.LonDegrees(20.0);
    geo::Position_t sw;
    sw.LatDegrees(40.0);
    sw.LonDegrees(0.0);
    const geo::Box_t box(ne, sw);
    // An extent of 60 km: lines every 100 km.
    const geo::Semidiff_t extent(6430392);
    std::size_t lines = 0;
    for (auto _ : state)
    {
        const auto drawn = geo::Utm().GridLines(box, extent, geo::WGS84());
        lines = drawn.size();
        benchmark::DoNotOptimize(drawn.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
} // namespace

BENCHMARK(BM_ProjUtm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mgrs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UtmGridLines)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(UtmGrids)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.SecondsPerByte("BM_ProjUtm");
    std::printf("\nText both ways, time per position over PROJ's UTM forward and inverse:\n");
    for (const auto& [name, seconds] : reporter.Runs())
        if (name != "BM_ProjUtm" && base > 0)
            std::printf("  %-8s %8.2f   (%.0f ns per position)\n", name.c_str() + 3, seconds / base,
                        seconds * 8 * 1e9);
    benchmark::Shutdown();
    return 0;
}
