// Lines of a map walked as a range of the open map object (with begin and end copies) beside
// the engine's own first/next line loop on the same work area, at n and 10n lines.
#include "bench_Ratio.h"

#include "MPL/mpl_Map.h"
#include "MPL/tests/mpl_TestMaps.h"

#include "UNT/MDB/mdb_Lines.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchRangesLines = 10000;

// The map reads files in the folder, so the folder is declared first and outlives it.
struct BenchRangesMap_t
{
    tst::ScratchFolder_t folder;
    std::unique_ptr<mpl::Map_t> map;
};

// n lines of 2 to 10 points, 60 a subdivision, in a map file of a scratch folder.
std::unique_ptr<BenchRangesMap_t> BenchRangesMake(std::uint32_t n)
{
    auto out = std::make_unique<BenchRangesMap_t>();
    // A fixed seed gives the same lines on every run, so timings of separate runs compare like
    // with like.
    std::mt19937 random(141);
    std::uniform_int_distribution<std::uint32_t> count(2, 10);
    std::uniform_int_distribution<std::int32_t> step(-30, 30);
    constexpr std::uint32_t perSubdiv = 60;
    // Rounded up so that a last, partly filled subdivision gets its place: 10,000 lines need 167,
    // the last holding 40.
    const std::uint32_t subdivs = (n + perSubdiv - 1) / perSubdiv;
    // One entry more than the lines need: entry 0 is the parent level's, and the lines go into
    // entries 1 and up.
    std::vector<mdbw::SubdivSpec_t> s(subdivs + 1);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    for (std::uint32_t k = 0; k < subdivs; ++k)
        s[k + 1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // One step fewer than points, because a step joins two neighbouring points: 2 to 10 points
        // make 1 to 9 steps.
        std::vector<std::pair<std::int32_t, std::int32_t>> steps(count(random) - 1);
        for (auto& [lon, lat] : steps)
        {
            lon = step(random);
            lat = step(random);
        }
        const mdbw::Bytes_t r = mdbw::ShapeRecord(5, i, 0, 0, mdbw::EncodeDeltas(steps));
        mdbw::Bytes_t& section = s[i / perSubdiv + 1].sections[2];
        section.insert(section.end(), r.begin(), r.end());
    }
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    // The 5 must agree with the first argument of ShapeRecord above.
    v.type_lists[0] = {5, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    // The files have to be written before the map is constructed, under the same name it is then
    // opened by.
    mplt::WriteFiles(out->folder, tile.SeparateFiles("12345678"));
    out->map = std::make_unique<mpl::Map_t>(1, mplt::Database(out->folder), L"12345678", L"");
    return out;
}

// Builds a map on the first request for its size and keeps it until the program ends. Both
// benchmarks thus walk the same map object, and the reference stays valid as further sizes are
// added.
const mpl::Map_t& BenchRangesData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRangesMap_t>> maps;
    auto& made = maps[n];
    if (!made)
        made = BenchRangesMake(n);
    return *made->map;
}

// The whole globe, north-east corner first, in semicircles, of which 2^31 make 180 degrees:
// latitudes reach 90 degrees either way and longitudes take the full 32-bit range, so no line is
// left out by position.
const geo::Box_t gcBenchRangesWorld(geo::Position_t(geo::Semicircle_t(0x3FFFFFFF),
                                                    geo::Semicircle_t(0x7FFFFFFF)),
                                    geo::Position_t(geo::Semicircle_t(-0x40000000),
                                                    geo::Semicircle_t(INT32_MIN)));

void BM_Lines_Range(benchmark::State& state)
{
    const mpl::Map_t& map = BenchRangesData(static_cast<std::uint32_t>(state.range(0)));
    const mpl::Criteria_t criteria{24, gcBenchRangesWorld, mpl::Filter_t()};
    for (auto _ : state)
    {
        std::uint64_t lines = 0;
        const mpl::FoundLines_t found = map.FindLines(criteria);
        const auto end = found.end();
        // The end is taken once, outside the loop, so that a step costs one increment and one
        // comparison. Reading the id makes the loop touch every record.
        for (auto it = found.begin(); it != end; ++it)
            lines += it->main.ual.id != 0xFFFFFFFF;
        if (lines != static_cast<std::uint64_t>(state.range(0)))
            state.SkipWithError("not every line walked");
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Lines_Engine(benchmark::State& state)
{
    const mpl::Map_t& map = BenchRangesData(static_cast<std::uint32_t>(state.range(0)));
    // The engine's loop takes its limits from the work area rather than from arguments, so they
    // are set before the first call, to the same resolution, box and filter that the range
    // benchmark puts in its criteria.
    map.Resolution(24);
    map.BoundingBox(gcBenchRangesWorld);
    map.ValidLineTypes(mpl::Filter_t());
    for (auto _ : state)
    {
        std::uint64_t lines = 0;
        mpl::Line_t line;
        // Status 0 means a line was delivered; any other value ends the walk. The first call
        // starts the walk and the next ones continue it from the state in the work area.
        for (int status = MDB_get_1st_line(&map.WorkArea(), &line.main, 257, &line.aux);
             status == 0; status = MDB_get_nxt_line(&map.WorkArea(), &line.main, 257, &line.aux))
            lines += line.main.ual.id != 0xFFFFFFFF;
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_Lines_Range)->Arg(gcBenchRangesLines)->Arg(10 * gcBenchRangesLines);
BENCHMARK(BM_Lines_Engine)->Arg(gcBenchRangesLines)->Arg(10 * gcBenchRangesLines);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatios("Lines_Range", "Lines_Engine");
    benchmark::Shutdown();
    return 0;
}
