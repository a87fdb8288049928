// Map caches under a pan: a window of ten maps slides over a row of writer-made maps under a
// loaded bound of 40, releasing the map it leaves and taking back the one it meets (find_map,
// UseMapFromExternal, Load; a map released too long ago is built again), beside std::set::find over
// the same map ids; find_map alone beside std::set::find; and the shape of a 1,000-point road link
// beside copying its points.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/factory/mpl_Link.h"
#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/host/mpl_HostFiles.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The map with the zero-based index n has map id 5001 + n and map number n + 1, since the
// product's constructor gives number k the id 5000 + k. Both numberings occur below, so a change
// here has to be matched there.
constexpr std::uint32_t gcCachingBenchFirstId = 5001;
constexpr std::uint32_t gcCachingBenchWindow = 10;

// Takes what SeparateFiles returns, file names mapped to their bytes, and writes each entry as a
// file of its own in `folder`. Missing parent folders are created too, and an existing folder is
// accepted, so the callers need no set-up of their own.
void CachingBenchWrite(const std::filesystem::path& folder,
                       const std::map<std::string, std::vector<std::uint8_t>>& files)
{
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : files)
    {
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

// Expects the map files under the "product" and "base" folders of `folder`, the two paths handed
// to the product. The directory it adds to is shared by the whole process, so each call needs a
// product id of its own.
void CachingBenchInstall(std::uint32_t productId, const tst::ScratchFolder_t& folder)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    mpl::RegisterStandardStrategies();
    mpl::InstallHostFileHooks();
    tdb::Family_t family;
    // The family is the upper half of the product id: 0x0BDF0001 gives family 0x0BDF, while the
    // product keeps the whole number.
    family.mId = static_cast<std::uint16_t>(productId >> 16);
    family.mFileSystemType = mpl::gcBundleFileSystem;
    tdb::Product_t product(L"Bench", folder.W("product"), folder.W("base"), L"", {}, {}, {}, false,
                           0, tdb::eBundle, {}, false);
    product.mId = productId;
    tdb::ProductDir().AddProduct(family, product);
}

// A product of `count` small maps (map n has map id 5000 + n) and a cache holding a reference
// to each, every map closed.
struct CachingBenchProduct_t
{
    // The files are written first, then the product is installed, and only then does the factory
    // change to it; the cache and its references come last because they need the factory and the
    // installed product.
    CachingBenchProduct_t(std::uint32_t count, std::uint32_t family)
        : folder(std::filesystem::temp_directory_path()), productId(family << 16 | 1),
          factory(mpl::UniqueMapFactory())
    {
        mdbw::TileValues_t base;
        base.map_id = 1;
        CachingBenchWrite(folder.Path("base"), mdbw::MakeTile(base).SeparateFiles("00000000"));
        for (std::uint32_t number = 1; number <= count; ++number)
        {
            mdbw::TileValues_t values;
            values.map_id = 5000 + number;
            char image[16];
            // Folder and file names are the map number in eight decimal digits: number 7 goes to
            // product/00000007 with map id 5007. The buffer would hold even the ten digits of the
            // largest number.
            std::snprintf(image, sizeof image, "%08u", number);
            CachingBenchWrite(folder.Path("product/" + std::string(image)),
                              mdbw::MakeTile(values).SeparateFiles(image));
        }
        CachingBenchInstall(productId, folder);
        factory.ChangeProduct(productId);
        cache = std::make_unique<mpl::MapCaching_t>(factory, 40);
        const mdb_ual_type_tag coverage{};
        for (std::uint32_t number = 1; number <= count; ++number)
        {
            glo::AutoPtr<mpl::MapReference_t> reference(new mpl::MapReference_t(
                *cache, tdb::ProductDir().FindProduct(productId), number, coverage, 24));
            cache->Insert(reference, false);
        }
        // Every map starts closed, so a pan's first visit to a map has to load it and is counted
        // as an open.
        cache->UnloadAll();
    }

    // The order of the members matters: the cache is built on the factory and is declared after
    // it, so it is destroyed before it.
    tst::ScratchFolder_t folder;
    std::uint32_t productId;
    mpl::MapFactory_t factory;
    std::unique_ptr<mpl::MapCaching_t> cache;
};

// One product and cache per count for the look-ups and one for the pan, which releases maps.
CachingBenchProduct_t& CachingBench(std::uint32_t count, bool pan = false)
{
    static std::map<std::uint32_t, std::unique_ptr<CachingBenchProduct_t>> products;
    // The family tells apart both the count and the use: 50 gives 0x0C44 for look-ups and 0x0C45
    // for the pan, 500 gives 0x0FC8 and 0x0FC9. It has to fit in 16 bits, which holds up to a
    // count of 31,247.
    const std::uint32_t family = 0x0BE0 + count * 2 + (pan ? 1 : 0);
    std::unique_ptr<CachingBenchProduct_t>& product = products[family];
    // Built on first use and kept until the program ends, so repeated runs of a benchmark don't
    // write the maps again. The pan's cache therefore enters a later run in the state the last one
    // left it in.
    if (!product)
        product = std::make_unique<CachingBenchProduct_t>(count, family);
    return *product;
}

void BM_Pan_Cache(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    CachingBenchProduct_t& bench = CachingBench(count, true);
    mpl::MapCaching_t& cache = *bench.cache;
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(bench.productId);
    std::uint32_t step = 0;
    std::int64_t opens = 0;
    std::int64_t builds = 0;
    for (auto _ : state)
    {
        // With 50 maps, step 12 releases id 5012 (n = 11) and visits ids 5013 to 5022, of which
        // only 5022 is new. Near the end of the row the window is cut short: step 45 visits n = 45
        // to 49. Step 50 wraps to 0 and releases nothing.
        const std::uint32_t first = step++ % count;
        if (first > 0)
        {
            const auto leaving = cache.find_map(gcCachingBenchFirstId + first - 1);
            if (leaving != cache.end())
                cache.Erase(**leaving);
        }
        for (std::uint32_t n = first; n < first + gcCachingBenchWindow && n < count; ++n)
        {
            const std::uint32_t id = gcCachingBenchFirstId + n;
            const auto found = cache.find_map(id);
            // Three sources in order of cost: still in the cache, taken back after a release, or,
            // when that yields null, built anew below.
            const mpl::MapReference_t* reference =
                found != cache.end() ? *found : cache.UseMapFromExternal(id);
            // Released too long ago: built again.
            if (reference == nullptr)
            {
                // The constructor takes the map number, not the id: n + 1 belongs to id 5001 + n.
                glo::AutoPtr<mpl::MapReference_t> built(
                    new mpl::MapReference_t(cache, product, n + 1, mdb_ual_type_tag{}, 24));
                reference = *cache.Insert(built, false);
                ++builds;
            }
            if (!reference->Loaded())
            {
                cache.Load(*reference);
                ++opens;
            }
            benchmark::DoNotOptimize(reference);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * gcCachingBenchWindow);
    // Plain counters, so they show totals over all iterations of the run, not rates.
    state.counters["opens"] = benchmark::Counter(static_cast<double>(opens));
    state.counters["builds"] = benchmark::Counter(static_cast<double>(builds));
}

void BM_FindMap_Cache(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    // The cache without the pan's releases, so every id asked for is present and each look-up is a
    // hit.
    const mpl::MapCaching_t& cache = *CachingBench(count).cache;
    std::uint32_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.find_map(gcCachingBenchFirstId + step++ % count));
}

// find_region walks the set, as a look-up by map id did before it used the set's order.
void BM_FindRegion_Cache(benchmark::State& state)
{
    // The argument runs from 1 to count, the map numbers the references were made with, not the
    // map ids.
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const mpl::MapCaching_t& cache = *CachingBench(count).cache;
    std::uint32_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.find_region(1 + step++ % count));
}

void BM_FindMap_Set(benchmark::State& state)
{
    // Holds the same ids and is asked in the same order as BM_FindMap_Cache, so here too each
    // look-up is a hit.
    const auto count = static_cast<std::uint32_t>(state.range(0));
    std::set<std::uint32_t> ids;
    for (std::uint32_t n = 0; n < count; ++n)
        ids.insert(gcCachingBenchFirstId + n);
    std::uint32_t step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ids.find(gcCachingBenchFirstId + step++ % count));
}

// One road of four lines of 250 points each.
struct LinkBench_t
{
    LinkBench_t() : folder(std::filesystem::temp_directory_path()), factory(mpl::UniqueMapFactory())
    {
        mdbw::NetRoads_t roads(0);
        mdbw::NetRoad_t road;
        road.labels = {{0}};
        road.length = 1000;
        road.lines = {{0x20001, 0x20002, 0x20003, 0x20004}};
        // The road is added before any shape is made, because the value returned goes into the
        // label field of all four lines and into the road table.
        const std::uint32_t link = roads.Add(road);
        mdbw::NrstCell_t cell;
        cell.lon = cell.lat = 0x1080;
        for (std::int32_t line = 0; line < 4; ++line)
        {
            mdbw::NrstShape_t shape;
            shape.type = 6;
            shape.label_field = 0x800000 | link;
            for (std::int32_t k = 0; k < 250; ++k)
                shape.points.emplace_back(0x800 + line * 0x200 + k * 2, 0x1000 + k % 7);
            cell.lines.push_back(shape);
        }
        mdbw::TileValues_t values = mdbw::NrstTileValues({cell});
        // Set before MakeTile, as the NET part of the finished tile is filled just after.
        values.net = true;
        mdbw::Tile_t tile = mdbw::MakeTile(values);
        mdbw::PutNetRoads(tile.Get("NET"), roads);
        mdbw::PutNetRoadTable(tile.Get("NET"), {{link, 0}});
        CachingBenchWrite(folder.Path("product/00000001"), tile.SeparateFiles("00000001"));
        mdbw::TileValues_t base;
        base.map_id = 1;
        CachingBenchWrite(folder.Path("base"), mdbw::MakeTile(base).SeparateFiles("00000000"));
        // Family 0x0BDF lies just below 0x0BE0, where CachingBench starts counting, so the two
        // never share a product.
        const std::uint32_t productId = 0x0BDF0001;
        CachingBenchInstall(productId, folder);
        factory.ChangeProduct(productId);
        map = factory.OpenMap(1, glo::Optional_t<unsigned int>(), L"");
        reference = std::make_unique<mpl::MapReference_t>(map, 0);
        road_link = std::make_unique<mpl::Link_t>(*reference, link, 24, mpl::Link_t::Forward);
    }

    // Each member is made from those above it, the link from the reference, the reference from the
    // map, and reverse destruction takes the link down first.
    tst::ScratchFolder_t folder;
    mpl::MapFactory_t factory;
    mpl::Map_t map;
    std::unique_ptr<mpl::MapReference_t> reference;
    std::unique_ptr<mpl::Link_t> road_link;
};

const mpl::Link_t& LinkBench()
{
    // Made on the first call, which both benchmarks place ahead of their timed loop, so writing
    // and opening the map isn't measured.
    static LinkBench_t bench;
    return *bench.road_link;
}

void BM_Polyline_Link(benchmark::State& state)
{
    const mpl::Link_t& link = LinkBench();
    mpl::Link_t::iterator last = link.end();
    // Steps back from the end to the last element, which needs a link that isn't empty; the
    // polyline is asked for from the first element to this one.
    --last;
    for (auto _ : state)
        benchmark::DoNotOptimize(link.polyline(link.begin(), last));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * link.max_size()));
}

void BM_Polyline_Copy(benchmark::State& state)
{
    const mpl::Link_t& link = LinkBench();
    for (auto _ : state)
    {
        // A fresh vector with no reserve on each pass, so its growth is part of the time measured,
        // as is the conversion of every point to geo::Position_t.
        std::vector<geo::Position_t> points;
        for (auto line = link.lines_begin(); line != link.lines_end(); ++line)
            for (std::uint32_t k = 0; k < line->main.ual.points.count; ++k)
                points.push_back(geo::Position_t(line->main.ual.points.items[k]));
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * link.max_size()));
}
} // namespace

BENCHMARK(BM_Pan_Cache)->Arg(50)->Arg(500);
BENCHMARK(BM_FindMap_Cache)->Arg(50)->Arg(500);
BENCHMARK(BM_FindRegion_Cache)->Arg(50)->Arg(500);
BENCHMARK(BM_FindMap_Set)->Arg(50)->Arg(500);
BENCHMARK(BM_Polyline_Link);
BENCHMARK(BM_Polyline_Copy);

// BM_Pan_Cache gets no ratio here; BM_FindMap_Set serves as the base for both find_map and the
// walk.
KELVANE_BENCH_MAIN(MapCaching)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("find_map time over std::set::find:\n");
    reporter.PrintTimeRatios("FindMap_Cache", "FindMap_Set");
    std::printf("A walk of the set (find_region) over std::set::find:\n");
    reporter.PrintTimeRatios("FindRegion_Cache", "FindMap_Set");
    std::printf("Link polyline time over copying its points:\n");
    reporter.PrintTimeRatios("Polyline_Link", "Polyline_Copy");
    return 0;
}
