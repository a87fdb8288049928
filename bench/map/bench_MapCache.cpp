// The map cache over written products of 10, 100 and 500 regions: Configure and
// LoadDetailedMaps of every region beside opening the same maps one after the other through the
// map factory; and GetDemElevation at 10,000 positions of a cached map beside the covering map's
// own GetDemElevation.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MAP/map_Elevation.h"
#include "MAP/map_MapCache.h"
#include "MAP/tests/map_TestProduct.h"

#include "MPL/factory/mpl_MapFactory.h"
#include "TDB/tdb_Product.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t gcCacheBenchPositions = 10000;

// A product of `count` regions with a DEM, and a factory on it whose bounding polygons are
// every region's.
struct CacheBench_t
{
    explicit CacheBench_t(std::uint32_t count)
        : product(0x0BC00001 + (count << 16), Regions(count)), factory(mpl::UniqueMapFactory())
    {
        factory.ChangeProduct(product.Id());
        factory.OpenBaseMap(product.Centre(1), 24, L"");
        factory.InitBoundingPolys(product.All());
    }
    static std::vector<map::test::TestRegion_t> Regions(std::uint32_t count)
    {
        std::vector<map::test::TestRegion_t> regions(count);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            regions[i].place = i;
            regions[i].dem = static_cast<std::int16_t>(10 + i % 50);
        }
        return regions;
    }

    map::test::TestProduct_t product;
    mpl::MapFactory_t factory;
};

CacheBench_t& CacheBench(std::uint32_t count)
{
    static std::map<std::uint32_t, std::unique_ptr<CacheBench_t>> benches;
    std::unique_ptr<CacheBench_t>& bench = benches[count];
    if (!bench)
        bench = std::make_unique<CacheBench_t>(count);
    return *bench;
}

void BM_LoadRegions_Cache(benchmark::State& state)
{
    CacheBench_t& bench = CacheBench(static_cast<std::uint32_t>(state.range(0)));
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        map::MapCache_t cache(bench.factory, map::MapCache_t::TileCaching);
        cache.Configure(bench.product.Product(), 24);
        cache.LoadDetailedMaps(never);
        benchmark::DoNotOptimize(cache.begin());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_LoadRegions_Factory(benchmark::State& state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    CacheBench_t& bench = CacheBench(count);
    for (auto _ : state)
    {
        std::vector<mpl::Map_t> maps;
        maps.reserve(count);
        for (std::uint32_t region = 1; region <= count; ++region)
            maps.push_back(
                bench.factory.OpenMap(region, glo::Optional_t<unsigned int>(), std::wstring()));
        benchmark::DoNotOptimize(maps.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

// Positions spread over region 1's square.
std::vector<geo::Position_t> CacheBenchPositions(const map::test::TestProduct_t& product)
{
    const geo::Box_t box = product.Box(1);
    const std::int32_t height = box.North().Value() - box.South().Value();
    const std::int32_t width = box.East().Value() - box.West().Value();
    std::vector<geo::Position_t> positions;
    for (std::uint32_t i = 0; i < gcCacheBenchPositions; ++i)
        positions.emplace_back(
            geo::Semicircle_t(box.South().Value() + 1 +
                              static_cast<std::int32_t>(i % 97) * (height - 2) / 97),
            geo::Semicircle_t(box.West().Value() + 1 +
                              static_cast<std::int32_t>(i / 97 % 103) * (width - 2) / 103));
    return positions;
}

// Arg 0: the cache loads on demand and the other nine regions stay pending; 1: every region
// is loaded.
void BM_DemElevation_Cache(benchmark::State& state)
{
    CacheBench_t& bench = CacheBench(10);
    map::MapCache_t cache(bench.factory, map::MapCache_t::TileCaching);
    cache.Configure(bench.product.Product(), 24);
    if (state.range(0) == 1)
        cache.VerifyDetailedMaps();
    const std::vector<geo::Position_t> positions = CacheBenchPositions(bench.product);
    const tdb::Product_t& product = bench.product.Product();
    std::uint32_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            map::GetDemElevation(positions[next++ % gcCacheBenchPositions], product, cache));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_DemElevation_Map(benchmark::State& state)
{
    CacheBench_t& bench = CacheBench(10);
    const mpl::Map_t map =
        bench.factory.OpenMap(1, glo::Optional_t<unsigned int>(), std::wstring());
    const std::vector<geo::Position_t> positions = CacheBenchPositions(bench.product);
    std::uint32_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(map.GetDemElevation(positions[next++ % gcCacheBenchPositions]));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
} // namespace

BENCHMARK(BM_LoadRegions_Cache)->Arg(10)->Arg(100)->Arg(500);
BENCHMARK(BM_LoadRegions_Factory)->Arg(10)->Arg(100)->Arg(500);
BENCHMARK(BM_DemElevation_Cache)->Arg(0)->Arg(1);
BENCHMARK(BM_DemElevation_Map);

KELVANE_BENCH_MAIN(MapCache)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Configure and LoadDetailedMaps over opening the maps through the factory:\n");
    reporter.PrintTimeRatios("LoadRegions_Cache", "LoadRegions_Factory");
    std::printf("GetDemElevation through the cache over the covering map's own:\n");
    reporter.PrintTimeRatios("DemElevation_Cache/0", "DemElevation_Map");
    reporter.PrintTimeRatios("DemElevation_Cache/1", "DemElevation_Map");
    return 0;
}
