// The coverage search of the map factory: the coverage polygons meeting a small box grown by one
// base-map cell, over 1,000 and 10,000 coverage boxes laid on a grid, through the spatial index
// beside a linear scan of the same boxes. And the maps of a directory search: 1,000 results
// spread over 10 and 100 writer-made maps, each asking the directory-search map cache for its
// map as the engine does (a fresh cache per search), beside opening each map once, the least a
// search can cost; the map opens per search are reported.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "MPL/host/mpl_HostFiles.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Box edge in semicircles. CoverageArea multiplies it by a row or column in 32 bits, which holds
// for grid sides up to 2048; the largest side used here is 100.
constexpr std::int32_t gcCoverageCell = 1 << 20;
constexpr std::uint8_t gcCoverageBits = 24;

// Boxes include their edges, so north and east stop one short of the next box and neighbours share
// no value: row 0 runs from -268435456 to -267386881.
mdb_ual_type_tag CoverageArea(std::int32_t row, std::int32_t column)
{
    mdb_ual_type_tag area{};
    area.box.south = row * gcCoverageCell - (1 << 28);
    area.box.north = area.box.south + gcCoverageCell - 1;
    area.box.west = column * gcCoverageCell - (1 << 29);
    area.box.east = area.box.west + gcCoverageCell - 1;
    return area;
}

// Query i is a box of 100 semicircles from the middle of a grid cell, far from the cell's edges.
// The multipliers scatter successive queries: with side 100, query 1 falls in row 19, column 29
// and query 2 in row 38, column 58.
geo::Box_t CoverageQuery(std::uint32_t i, std::int32_t side)
{
    // Unsigned, because i grows with the iterations and the product may pass 2^32; it then wraps
    // and the remainder still lies in 0..side-1.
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

// The smallest side whose square holds count: 1000 gives 32, as 31 * 31 is 961, and 10000 gives
// 100. It is at least 1, which the remainders in CoverageQuery need. The last row may be partly
// filled: with 1000 boxes, row 31 has columns 0 to 7.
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
    // Filled before the timed loop. Box n lies at row n / side, column n % side, as in the scan,
    // so both searches meet the same boxes under the same numbers.
    mpl::SpatialAreaIndex_t index;
    for (std::uint32_t n = 0; n < state.range(0); ++n)
        index.Insert(n, CoverageArea(static_cast<std::int32_t>(n) / side,
                                     static_cast<std::int32_t>(n) % side));
    std::uint32_t i = 0;
    for (auto _ : state)
    {
        const geo::Box_t grown = mpl::ExpandByResolution(CoverageQuery(i++, side), gcCoverageBits);
        // Hits are copied into a fresh index, as the scan does, so the cost of collecting them is
        // in both times.
        mpl::SpatialAreaIndex_t out;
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
    // Starts at 0 as in the index benchmark, so both go through the same sequence of queries.
    std::uint32_t i = 0;
    for (auto _ : state)
    {
        const geo::Box_t grown = mpl::ExpandByResolution(CoverageQuery(i++, side), gcCoverageBits);
        mpl::SpatialAreaIndex_t out;
        for (std::uint32_t n = 0; n < areas.size(); ++n)
        {
            const mdb_ual_type_tag& a = areas[n];
            // Two ranges with inclusive ends overlap when each starts no later than the other
            // ends. Plain comparisons suffice because the grid lies between -2^29 and 0 on both
            // axes, away from the wrap of longitude.
            if (a.box.south <= grown.North().Value() && a.box.north >= grown.South().Value() &&
                a.box.west <= grown.East().Value() && a.box.east >= grown.West().Value())
                out.Insert(n, a);
        }
        benchmark::DoNotOptimize(out.size());
    }
}

constexpr std::uint32_t gcSearchResults = 1000;

// Map subfile opens seen by the engine's file hook: one TRE per map opened.
std::int64_t gSearchMapOpens = 0;
// The open hook that was in place before counting began; null until the first SearchFamily_t is
// built.
int (*gSearchOpen)(MDB_user_hndl_type_struct*, MDB_file_hndl_type*, const char*) = nullptr;

int SearchCountingOpen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file, const char* name)
{
    // The length test keeps the suffix pointer inside short names. The count rises before the open
    // is tried, so a failed open counts too.
    const std::size_t length = std::strlen(name);
    if (length > 4 && std::strcmp(name + length - 4, ".TRE") == 0)
        ++gSearchMapOpens;
    return gSearchOpen(host, file, name);
}

// The number must stay below 4096 or it would run into the family's bits. Family 0x0BCA with
// number 1 gives 0x0BCA001.
std::uint32_t SearchMapId(std::uint16_t family, std::uint32_t number)
{
    return std::uint32_t{family} << 12 | number;
}

// A family of `count` writer-made maps, its map index, and a directory whose map records
// 1..count name them.
struct SearchFamily_t
{
    // The family number depends on count (10 gives 0x0BCA, 100 gives 0x0C24), so both families can
    // stand in the shared product directory at once.
    explicit SearchFamily_t(std::uint32_t count)
        : folder(std::filesystem::temp_directory_path()),
          family(static_cast<std::uint16_t>(0x0BC0 + count))
    {
        win::test::TestTree();
        tdb::ProductDir_t::AllowNoMap(true);
        mpl::RegisterStandardStrategies();
        mpl::InstallHostFileHooks();
        // Wrapped once per process: saving the hook again could store SearchCountingOpen as its
        // own target, and it would then call itself without end.
        if (gSearchOpen == nullptr)
        {
            MDB_host_hooks_type hooks = MDB_get_host_hooks();
            gSearchOpen = hooks.fopen;
            hooks.fopen = SearchCountingOpen;
            MDB_set_host_hooks(&hooks);
        }
        const std::uint32_t productId = std::uint32_t{family} << 16 | 1;
        for (const auto& [file, bytes] :
             mdbw::MakeTile(mdbw::TileValues_t()).SeparateFiles("00000000"))
            folder.Write("base/" + file, std::string(bytes.begin(), bytes.end()));
        tst::LeBytes_t index;
        index.Text("Midx").U16(100).U32(12).U32(count);
        mdbw::Bytes_t records;
        for (std::uint32_t number = 1; number <= count; ++number)
        {
            mdbw::TileValues_t values;
            values.map_id = SearchMapId(family, number);
            char image[16];
            std::snprintf(image, sizeof image, "%08u", number);
            for (const auto& [file, bytes] : mdbw::MakeTile(values).SeparateFiles(image))
                folder.Write("maps/" + std::string(image) + "/" + file,
                             std::string(bytes.begin(), bytes.end()));
            // The number ties the index entry to its files: map 10 is written under maps/00000010.
            index.U32(values.map_id).U32(productId).U32(number);
            // Ids are appended in number order, 4 bytes each to match the record width given to
            // PutTable, so record n names map n, counting from 1.
            const mdbw::Bytes_t record = mdbw::Le32(values.map_id);
            records.insert(records.end(), record.begin(), record.end());
        }
        mdbw::MdrWriter_t mdr;
        mdr.PutTable(29, records, 4);
        const mdbw::Bytes_t mdrBytes = mdr.Bytes();
        folder.Write("mdr/FAMILY.MDR", std::string(mdrBytes.begin(), mdrBytes.end()));
        tdb::Family_t installed;
        installed.mId = family;
        installed.mFileSystemType = mpl::gcBundleFileSystem;
        installed.mIdxPath = folder.Write("family.idx", index.Str());
        tdb::Product_t product(L"Search", folder.W("maps"), folder.W("base"), L"", {}, {}, {},
                               false, 0, tdb::eBundle, {}, false);
        product.mId = productId;
        tdb::ProductDir().AddProduct(installed, product);
        directory.Open(family, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W("mdr"))),
                       L"FAMILY.MDR");
        // The results' records: map by map in runs, the runs' maps in a scattered order, as a
        // search by name meets them.
        for (std::uint32_t i = 0; i < gcSearchResults; ++i)
            results.push_back((i / 4 * 7919u) % count + 1);
    }

    // Declared before the directory, so it is destroyed after it: the directory goes first, then
    // the folder its files lie in.
    tst::ScratchFolder_t folder;
    std::uint16_t family;
    mpl::MapDirectory_t directory;
    // Record numbers from 1, in runs of four. With 10 maps they begin 1, 1, 1, 1, 10, 10, 10, 10,
    // 9; the 250 runs reach each of the 10 or 100 maps.
    std::vector<std::uint32_t> results;
};

SearchFamily_t& SearchBench(std::uint32_t count)
{
    // Kept for the whole process, since the library may call a benchmark several times and both
    // search benchmarks use the same family.
    static std::map<std::uint32_t, std::unique_ptr<SearchFamily_t>> families;
    std::unique_ptr<SearchFamily_t>& family = families[count];
    if (!family)
        family = std::make_unique<SearchFamily_t>(count);
    return *family;
}

void BM_Search_Cache(benchmark::State& state)
{
    SearchFamily_t& bench = SearchBench(static_cast<std::uint32_t>(state.range(0)));
    MDB_mdr_work_area_type& directory = bench.directory.WorkArea();
    // The thread's factory stays between searches, as the directory table keeps it.
    const mpl::MapFactory_t factory = mpl::MapFactory();
    // The counter runs on across benchmarks, so the difference is taken, after the family is
    // built.
    const std::int64_t before = gSearchMapOpens;
    for (auto _ : state)
    {
        for (const std::uint32_t record : bench.results)
        {
            if (mpl::MdrMapCacheLoad(&directory, record) != 0)
                state.SkipWithError("a result's map does not open");
            benchmark::DoNotOptimize(directory.map_wa);
            mpl::MdrMapCacheRelease(&directory);
        }
        // Inside the timed loop, so the next search starts with an empty cache and the cost of
        // emptying it is counted.
        mpl::MdrMapCacheShutdown();
    }
    state.counters["opens"] = benchmark::Counter(static_cast<double>(gSearchMapOpens - before) /
                                                 static_cast<double>(state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * gcSearchResults));
}

void BM_Search_OpenOnce(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    SearchFamily_t& bench = SearchBench(count);
    const std::int64_t before = gSearchMapOpens;
    for (auto _ : state)
        for (std::uint32_t number = 1; number <= count; ++number)
            benchmark::DoNotOptimize(
                mpl::OpenMdrMap(bench.family, SearchMapId(bench.family, number)).IsOpen());
    state.counters["opens"] = benchmark::Counter(static_cast<double>(gSearchMapOpens - before) /
                                                 static_cast<double>(state.iterations()));
    // Counts 1000 results though just count maps are opened, so the item rates of the two
    // benchmarks compare whole searches.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * gcSearchResults));
}
} // namespace

BENCHMARK(BM_Coverage_Index)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Coverage_Scan)->Arg(1000)->Arg(10000);
BENCHMARK(BM_Search_Cache)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_OpenOnce)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MapFactory)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Index time over a linear scan:\n");
    reporter.PrintTimeRatios("Index", "Scan");
    std::printf("Search maps through the cache over opening each map once:\n");
    reporter.PrintTimeRatios("Cache", "OpenOnce");
    return 0;
}
