// Text of WGS 84 positions both ways in the Lambert (India zone IIA), Swiss and New Zealand map
// grids on their own datums, beside PROJ's lcc, somerc and nzmg forward and inverse on the same
// points moved onto those datums beforehand. Prints the time per position of each grid over
// its PROJ counterpart.

#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include "GEO/geo_GridDatum.h"
#include "GEO/geo_GridTable.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// One row of scGrids describes a grid to both sides: the identifier for the library, the
// definition string for PROJ and the bounds for the random points. BM_Grid and BM_Proj receive the
// row's index through BENCHMARK_CAPTURE and draw on the same cached positions. BM_Grid times the
// datum shift and the text in both directions, while BM_Proj shifts its points ahead of the loop
// and times the projection alone. The main body pairs the runs by their captured names.
struct Grid_t
{
    geo::Grids_t id;
    const char* proj;
    // Bounds in degrees, south and west negative, in the order that RandomPositions takes them.
    double south, north, west, east;
};

// The order of the rows is fixed by the indices in the registrations below: 0 is Lambert, 1 Swiss,
// 2 New Zealand. A row moved here without them would be timed under another grid's name.
const Grid_t scGrids[] = {
    {geo::eIndiaZoneIIAGrid,
     "+proj=lcc +lat_1=26 +lat_0=26 +lon_0=74 +k_0=0.998786408 +x_0=2743196.4 +y_0=914398.8 "
     "+a=6377276.345 +rf=300.8017",
     22.0, 30.0, 68.0, 80.0},
    {geo::eSwissCH1903Grid,
     "+proj=somerc +lat_0=46.95240556 +lon_0=7.43958333 +k_0=1 +x_0=600000 +y_0=200000 "
     "+ellps=bessel",
     45.8, 47.8, 5.9, 10.5},
    {geo::eNewZealandGrid, "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl",
     -47.0, -34.5, 166.5, 178.5},
};

// The grid names its datum, and the predefined set supplies the full definition. As the result is
// dereferenced directly, the datum of every row in scGrids has to be in that set.
const geo::Datum_t& DatumOf(geo::Grids_t id)
{
    const geo::Datums_t datum = geo::GetAssociatedDatumInfo(id).datum;
    return *geo::PredefinedDatums().find(geo::Datum_t(datum, geo::gcWGS84Spheroid, 0, 0, 0));
}

const std::vector<geo::Position_t>& Positions(std::size_t grid)
{
    static std::vector<geo::Position_t> positions[std::size(scGrids)];
    const Grid_t& g = scGrids[grid];
    // An empty slot means that this grid's points are not made yet. They are drawn once and kept,
    // so both benchmarks of a grid see identical points.
    if (positions[grid].empty())
        positions[grid] = bench::RandomPositions(g.south, g.north, g.west, g.east);
    return positions[grid];
}

void BM_Grid(benchmark::State& state, std::size_t index)
{
    const geo::Grid_t& grid = *geo::GridTable().at(scGrids[index].id);
    const geo::Datum_t& datum = DatumOf(scGrids[index].id);
    // The text from PosToDesc goes straight into DescToPos, so one position counted stands for a
    // full round trip.
    for (auto _ : state)
        for (const auto& p : Positions(index))
            benchmark::DoNotOptimize(grid.DescToPos(grid.PosToDesc(p, {}, datum).first, {}, datum));
    bench::CountPositions(state);
}

// PROJ on the points already moved onto the grid's datum.
void BM_Proj(benchmark::State& state, std::size_t index)
{
    const geo::Datum_t& datum = DatumOf(scGrids[index].id);
    std::vector<PJ_COORD> shifted;
    for (const auto& p : Positions(index))
    {
        // This structure holds latitude first, whereas proj_coord below wants longitude first.
        // ConvertFromWGS84 changes the radians in place, and the altitude stays unset because only
        // the horizontal position is compared.
        geo::FloatPosition_t radians{p.Lat().Value() / geo::gcSemicirclesPerRadian,
                                     p.Lon().Value() / geo::gcSemicirclesPerRadian};
        glo::Optional_t<double> altitude;
        datum.ConvertFromWGS84(radians, altitude);
        shifted.push_back(proj_coord(radians.lon, radians.lat, 0.0, 0.0));
    }
    PJ_CONTEXT* context = proj_context_create();
    PJ* projection = proj_create(context, scGrids[index].proj);
    for (auto _ : state)
        for (const PJ_COORD& c : shifted)
            benchmark::DoNotOptimize(
                proj_trans(projection, PJ_INV, proj_trans(projection, PJ_FWD, c)));
    proj_destroy(projection);
    proj_context_destroy(context);
    bench::CountPositions(state);
}
} // namespace

// For each grid the PROJ run comes first and asks for the positions before its loop, so in a full
// run BM_Grid finds them ready and does not time their creation.
BENCHMARK_CAPTURE(BM_Proj, Lambert, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grid, Lambert, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Proj, Swiss, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grid, Swiss, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Proj, NewZealand, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Grid, NewZealand, 2)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(NationalGrids)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nText both ways, time per position over PROJ's forward and inverse:\n");
    // These names must match the captured ones, since "BM_Grid/" plus "Swiss" is the key under
    // which the reporter is asked for the run.
    for (const char* name : {"Lambert", "Swiss", "NewZealand"})
    {
        const double grid = reporter.SecondsPerByte(std::string("BM_Grid/") + name);
        const double proj = reporter.SecondsPerByte(std::string("BM_Proj/") + name);
        if (grid > 0 && proj > 0)
            std::printf("  %-11s %8.2f   (%.0f ns per position)\n", name, grid / proj,
                        grid * 8 * 1e9);
    }
    benchmark::Shutdown();
    return 0;
}
