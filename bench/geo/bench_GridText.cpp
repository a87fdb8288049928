// Position text in the degrees-and-minutes grid on the Ordnance Survey datum, both ways, beside
// the same abridged Molodensky shift alone through PROJ. Prints the time per position of each
// over PROJ's.

#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include "GEO/geo_LatLon.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The three benchmarks walk the same cached positions and take the same datum from Osgb(), so
// their times differ by the work done per position alone. BM_DescToPos first makes its texts with
// PosToDesc, ahead of its loop, and then times only the way back. The main body takes the PROJ run
// as the base and prints every other run over it, so the PROJ run has to be among those selected
// for anything to be printed.
const geo::Datum_t& Osgb()
{
    // The spheroid and zero shifts only fill up the search key; the datum used is the one found in
    // the set. It must be there, as the iterator is dereferenced directly.
    return *geo::PredefinedDatums().find(
        geo::Datum_t(geo::eOrdnanceSurveyGreatBritain, geo::gcWGS84Spheroid, 0, 0, 0));
}

// Positions spread over Great Britain.
const std::vector<geo::Position_t>& GridPositions()
{
    static const std::vector<geo::Position_t> positions =
        bench::RandomPositions(50.0, 58.0, -6.0, 2.0);
    return positions;
}

void BM_PosToDesc(benchmark::State& state)
{
    const auto& grid = geo::LatLonDegMins();
    for (auto _ : state)
        for (const auto& p : GridPositions())
            benchmark::DoNotOptimize(grid.PosToDesc(p, {}, Osgb()));
    bench::CountPositions(state);
}

void BM_DescToPos(benchmark::State& state)
{
    const auto& grid = geo::LatLonDegMins();
    std::vector<geo::PosDescriptor_t> texts;
    for (const auto& p : GridPositions())
        texts.push_back(grid.PosToDesc(p, {}, Osgb()).first);
    for (auto _ : state)
        for (const auto& text : texts)
            benchmark::DoNotOptimize(grid.DescToPos(text, {}, Osgb()));
    bench::CountPositions(state);
}

// The transformation is set up from the library's own datum constants, so both sides compute with
// the same figures. The differences da and df are the datum's values minus those of WGS 84, the
// ellipsoid given by +a and +rf.
void BM_ProjMolodensky(benchmark::State& state)
{
    const auto& datum = Osgb();
    const auto& wgs84 = geo::gcWGS84Spheroid;
    std::ostringstream definition;
    // Seventeen significant digits carry a double through decimal text unchanged; the stream's
    // default of six would round the axis and the small flattening difference.
    definition.precision(17);
    definition << "+proj=molodensky +abridged +a=" << wgs84.a << " +rf=" << 1.0 / wgs84.f
               << " +da=" << datum.Spheroid().a - wgs84.a << " +df=" << datum.Spheroid().f - wgs84.f
               << " +dx=" << datum.Dx() << " +dy=" << datum.Dy() << " +dz=" << datum.Dz();
    PJ_CONTEXT* context = proj_context_create();
    PJ* shift = proj_create(context, definition.str().c_str());
    for (auto _ : state)
        for (const auto& p : GridPositions())
            benchmark::DoNotOptimize(
                proj_trans(shift, PJ_FWD,
                           proj_coord(p.Lon().Value() / geo::gcSemicirclesPerRadian,
                                      p.Lat().Value() / geo::gcSemicirclesPerRadian, 0.0, 0.0)));
    // The transformation belongs to the context and is destroyed before it.
    proj_destroy(shift);
    proj_context_destroy(context);
    bench::CountPositions(state);
}
} // namespace

BENCHMARK(BM_ProjMolodensky)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosToDesc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescToPos)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(GridText)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.SecondsPerByte("BM_ProjMolodensky");
    std::printf("\nTime per position over PROJ's abridged Molodensky shift:\n");
    // The name is printed without its leading "BM_". A position counts as 8 bytes, so 1.25e-8
    // seconds per byte are shown as 100 ns per position.
    for (const auto& [name, seconds] : reporter.Runs())
        if (name != "BM_ProjMolodensky" && base > 0)
            std::printf("  %-16s %8.2f   (%.0f ns per position)\n", name.c_str() + 3,
                        seconds / base, seconds * 8 * 1e9);
    benchmark::Shutdown();
    return 0;
}
