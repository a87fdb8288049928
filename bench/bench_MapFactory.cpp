// The coverage search of the map factory: the coverage polygons meeting a small box grown by one
// base-map cell, over 1,000 and 10,000 coverage boxes laid on a grid, through the spatial index
// beside a linear scan of the same boxes.
#include "bench_Ratio.h"

#include "MPL/mpl_MapFactory.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr std::int32_t gcCoverageCell = 1 << 20;
constexpr std::uint8_t gcCoverageBits = 24;

// The minus one makes north and east inclusive edges that stop just short of the next box, so
// neighbours never share a coordinate: row 0 spans latitudes -268435456 to -267386881 and row 1
// begins at -267386880. With at most 100 rows and columns the products stay far inside 32 bits.
mdb_ual_type_tag CoverageArea(std::int32_t row, std::int32_t column)
{
    mdb_ual_type_tag area{};
    area.box.south = row * gcCoverageCell - (1 << 28);
    area.box.north = area.box.south + gcCoverageCell - 1;
    area.box.west = column * gcCoverageCell - (1 << 29);
    area.box.east = area.box.west + gcCoverageCell - 1;
    return area;
}

// A box of 100 by 100 semicircles at the middle of a grid cell. The two factors share no divisor
// with the sides in use, 32 and 100, so the queries spread over all rows and columns: i = 1 with
// side 100 asks at row 19, column 29. The arithmetic is unsigned so that a large product wraps
// instead of overflowing.
geo::Box_t CoverageQuery(std::uint32_t i, std::int32_t side)
{
    const std::int32_t row =
        static_cast<std::int32_t>(i * 7919u % static_cast<std::uint32_t>(side));
    const std::int32_t column =
        static_cast<std::int32_t>(i * 104729u % static_cast<std::uint32_t>(side));
    const mdb_ual_type_tag area = CoverageArea(row, column);
    const std::int32_t lat = area.box.south + gcCoverageCell / 2;
    const std::int32_t lon = area.box.west + gcCoverageCell / 2;
    return geo::Box_t(geo::Position_t(geo::Semicircle_t(lat + 100), geo::Semicircle_t(lon + 100)),
                      geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon)));
}

// The smallest side whose square holds count boxes: 10000 gives 100, while 1000 gives 32, since 31
// * 31 is just 961, and then the last row has 8 boxes.
std::int32_t CoverageSide(std::int64_t count)
{
    std::int32_t side = 1;
    while (static_cast<std::int64_t>(side) * side < count)
        ++side;
    return side;
}

void BM_Coverage_Index(benchmark::State& state)
{
    const std::int32_t side = CoverageSide(state.range(0));
    mpl::SpatialAreaIndex_t index;
    for (std::uint32_t n = 0; n < state.range(0); ++n)
        index.Insert(n, CoverageArea(static_cast<std::int32_t>(n) / side,
                                     static_cast<std::int32_t>(n) % side));
    std::uint32_t i = 0;
    for (auto _ : state)
    {
        const geo::Box_t grown = mpl::ExpandByResolution(CoverageQuery(i++, side), gcCoverageBits);
        mpl::SpatialAreaIndex_t out;
        // The result needs a name because the loop below walks what it points to, and a temporary
        // dereferenced in the loop header could be gone before the first step.
        const auto found = index.Index().Find(grown);
        for (const auto& entry : *found)
            out.Insert(entry->first, entry->second);
        benchmark::DoNotOptimize(out.size());
    }
}

void BM_Coverage_Scan(benchmark::State& state)
{
    const std::int32_t side = CoverageSide(state.range(0));
    std::vector<mdb_ual_type_tag> areas;
    for (std::int32_t n = 0; n < state.range(0); ++n)
        areas.push_back(CoverageArea(n / side, n % side));
    std::uint32_t i = 0;
    for (auto _ : state)
    {
        const geo::Box_t grown = mpl::ExpandByResolution(CoverageQuery(i++, side), gcCoverageBits);
        mpl::SpatialAreaIndex_t out;
        for (std::uint32_t n = 0; n < areas.size(); ++n)
        {
            const mdb_ual_type_tag& a = areas[n];
            // Closed intervals overlap when each begins no later than the other ends, so touching
            // edges count. No grid box crosses the 180 degree meridian, which lets plain
            // comparisons of west and east do.
            if (a.box.south <= grown.North().Value() && a.box.north >= grown.South().Value() &&
                a.box.west <= grown.East().Value() && a.box.east >= grown.West().Value())
                out.Insert(n, a);
        }
        benchmark::DoNotOptimize(out.size());
    }
}
} // namespace

BENCHMARK(BM_Coverage_Index)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Coverage_Scan)->Arg(1000)->Arg(10000);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Index time over a linear scan:\n");
    reporter.PrintTimeRatios("Index", "Scan");
    return 0;
}
