// Elevations of a map object beside the engine's own DEM loop, at 10^5 and 10^6 positions of a
// writer-made DEM; and look-ups of the custom draw types cache from 1 and 4 threads beside a
// std::unordered_map of the same keys under a std::mutex.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "MPL/map/mpl_Map.h"

#include "FIL/fil_CachedReadFile.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sidefiles/mdb_Dem.h"
#include "WIN/win_Thread.h"

#include "mapwriter/mdbw_Dem.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// Builds one small map on disk, reads heights from it in two ways, and prints how the times
// compare. DemBench() owns that map; BM_Dem_Map asks the map object and BM_Dem_Raw calls the
// engine on the same map's work area, both at the same positions in the same order. The draw types
// pair needs no map: both functions step through the same family numbers, and the mutex version
// keeps its table in statics that its threads share. The ratios are printed after the run, from
// what the reporter has collected.
constexpr std::uint32_t gcDemBenchSide = 64;
constexpr std::uint16_t gcDrawTypesBenchFamilies = 16;

class DemBenchDatabase_t : public mpl::FolderMapsDatabase_t
{
public:
    using mpl::FolderMapsDatabase_t::FolderMapsDatabase_t;
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        return glo::SmartPtr_t<fil::FileIntf_t>(new fil::CachedReadFile_t(Path() + name, 256));
    }
};

// A tile whose level 0 carries a 64 x 64 DEM ramp in tiles of 16 x 16, in metres.
struct DemBenchMap_t
{
    DemBenchMap_t()
    {
        std::vector<std::vector<std::int16_t>> grid(gcDemBenchSide,
                                                    std::vector<std::int16_t>(gcDemBenchSide));
        // Row 63, column 63 holds 100 + 189 + 63 + 0 = 352, so the values fit easily in 16 bits.
        // The remainder term keeps the ramp from being a plain plane.
        for (std::uint32_t y = 0; y < gcDemBenchSide; ++y)
            for (std::uint32_t x = 0; x < gcDemBenchSide; ++x)
                grid[y][x] = static_cast<std::int16_t>(100 + 3 * y + x + (x * y % 7));
        mdbw::DemValues_t dem;
        dem.layers = {mdbw::DemGridLayer(grid, 16, 16)};
        auto files = mdbw::MakeTile({}).SeparateFiles("12345678");
        mdbw::AddDemFile(files, "12345678", dem);
        for (const auto& [name, bytes] : files)
            folder.Write(
                name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        map = std::make_unique<mpl::Map_t>(
            1, mpl::MapsDatabase_t(new DemBenchDatabase_t(folder.W())), L"12345678", L"");
        // Positions walk the raster row by row, as a profile or a shaded tile asks.
        for (std::uint32_t i = 0; i < 4096; ++i)
            positions.push_back({static_cast<std::int32_t>(0x1000 - (i / 60 % 60) * 0x100 - 0x40),
                                 static_cast<std::int32_t>((i % 60) * 0x100 + 0x40)});
    }
    // Declared before the map, so it is destroyed after it and the files outlast the map that
    // reads them.
    tst::ScratchFolder_t folder;
    std::unique_ptr<mpl::Map_t> map;
    std::vector<scposn_type> positions;
};

DemBenchMap_t& DemBench()
{
    // Built at the first call, which both DEM benchmarks make before their timed loops.
    static DemBenchMap_t bench;
    return bench;
}

void BM_Dem_Map(benchmark::State& state)
{
    DemBenchMap_t& bench = DemBench();
    std::vector<geo::Position_t> at;
    // Converted ahead of the timed loop, so that only the look-ups are measured.
    for (const scposn_type& p : bench.positions)
        at.emplace_back(geo::Semicircle_t(p.lat), geo::Semicircle_t(p.lon));
    for (auto _ : state)
    {
        double sum = 0;
        // The 4,096 positions are used in a circle: 100,000 look-ups are 24 full rounds and 1,696
        // more.
        for (std::int64_t i = 0; i < state.range(0); ++i)
            sum += bench.map->GetDemElevation(at[static_cast<std::size_t>(i) % at.size()]).Value();
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Dem_Raw(benchmark::State& state)
{
    DemBenchMap_t& bench = DemBench();
    MDB_work_area_tag_type& wa = bench.map->WorkArea();
    // The map object's buffer: the minimum size.
    const std::uint32_t size = MDB_dem_get_min_mem_size(&wa, 0);
    // Counted in 8-byte units for alignment and rounded up, so there are never fewer than size
    // bytes: a size of 100 gives 13 units, or 104 bytes.
    std::vector<std::uint64_t> buffer(size / 8 + 1);
    std::uint32_t used = 0;
    // An error set before the loop makes the library skip the loop, so no look-up runs on a reader
    // that failed to start.
    if (MDB_dem_init_read(&wa, 0, buffer.data(), size, &used) != 0)
        state.SkipWithError("no DEM");
    for (auto _ : state)
    {
        double sum = 0;
        for (std::int64_t i = 0; i < state.range(0); ++i)
        {
            std::int32_t elevation = 0;
            // A position adds to the sum only if the call succeeds and the value is not one of the
            // two lowest 32-bit numbers. Dividing by 256.0 keeps the fraction: 25,664 adds 100.25.
            if (MDB_dem_get_pnt(
                    &wa, &bench.positions[static_cast<std::size_t>(i) % bench.positions.size()], 1,
                    &elevation) == 0 &&
                elevation >= -2147483646)
                sum += elevation / 256.0;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_DrawTypes_Cache(benchmark::State& state)
{
    // Local to the thread, so with four threads each walks families 0 to 15 by itself and they all
    // ask for the same ones.
    std::uint16_t family = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(mpl::CustomDrawTypes(family));
        family = static_cast<std::uint16_t>((family + 1) % gcDrawTypesBenchFamilies);
    }
}

void BM_DrawTypes_Mutex(benchmark::State& state)
{
    static std::mutex lock;
    static std::unordered_map<std::uint64_t, std::unique_ptr<int>> objects;
    std::uint16_t family = 0;
    for (auto _ : state)
    {
        // The family is widened before the shift, as shifting it by 32 in a 32-bit int would be
        // undefined. Family 3 on thread 0x1A4 gives 0x3000001A4, so threads never share an entry.
        const std::uint64_t key = std::uint64_t{family} << 32 | win::GetThreadId();
        {
            const std::lock_guard<std::mutex> held(lock);
            // A key seen for the first time gets a null pointer here, filled just below while the
            // lock is still held.
            std::unique_ptr<int>& object = objects[key];
            if (!object)
                object = std::make_unique<int>(family);
            benchmark::DoNotOptimize(object.get());
        }
        family = static_cast<std::uint16_t>((family + 1) % gcDrawTypesBenchFamilies);
    }
}
} // namespace

// The argument is the number of look-ups in one iteration, so a reported time covers the whole
// batch.
BENCHMARK(BM_Dem_Map)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dem_Raw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTypes_Cache)->Threads(1)->Threads(4);
BENCHMARK(BM_DrawTypes_Mutex)->Threads(1)->Threads(4);

KELVANE_BENCH_MAIN(MplElevation)
{
    // The cache asks the product directory about each family: an empty one will do.
    tdb::ProductDir_t::AllowNoMap(true);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Map elevations over the engine's loop:\n");
    reporter.PrintTimeRatios("Map", "Raw");
    std::printf("Draw types cache over a locked unordered_map:\n");
    reporter.PrintTimeRatios("Cache", "Mutex");
    return 0;
}
