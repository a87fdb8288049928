// The product directory and the tiles a route crosses, each beside a reference in the same
// program.
// - Directory build: 20 signed product files of n / 20 map tiles each, read, checked and
//   filed, beside a reference that reads the same files whole with fread, computes their
//   SHA-1 and inserts the tiles (id, parent, box and name), decoded beforehand, into
//   std::map. n = 20,000 and 200,000.
// - Tiles crossed by a route: GetIntersectingRegions for a route of n points over a grid of
//   n tiles, beside a reference that queries the same segment boxes on a
//   boost::geometry::index::rtree of the tile boxes. n = 1,000 and 10,000.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_ProductUtilities.h"
#include "TDB/tests/tdb_ProductFixture.h"

#include "BIN/bin_stringstream.h"
#include "GEO/geo_Polyline.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <openssl/evp.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Times two jobs of the product directory, building it from files on disk and finding the tiles
// under a route, each against a plain reference working on equal data. The fixtures come from
// TileGrid and ProductFileOfTiles and are kept in function-level statics keyed by size, so they
// are made on the first call, ahead of the timed loop, and then shared. The build runs make a
// local directory in each round, while the route runs look their product up in the process-wide
// directory. That is why the environment has to be set before the benchmarks start.
constexpr int gcBenchProducts = 20;
// The side of a tile in semicircles.
constexpr std::int32_t gcTileSide = 0x10000;

struct ProductTile_t
{
    std::uint32_t id;
    // North, east, south, west, in that order: the upper corner comes first. The reference index
    // below depends on it when it takes elements 2 and 3 as the minimum corner.
    std::int32_t box[4];
};

// A tile as the product file gives it, decoded.
struct BenchRegion_t
{
    std::uint32_t id;
    std::uint32_t parent;
    std::int32_t box[4];
    std::wstring name;
};

// A square grid of about `count` tiles, ids from 1.
std::vector<ProductTile_t> TileGrid(int count)
{
    // Rounded up so that side * side is never below count. For 1,000 tiles the side is 32, and the
    // last row holds only 8 tiles (1,000 - 31 * 32); for 10,000 it is exactly 100.
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    std::vector<ProductTile_t> tiles;
    for (int i = 0; i < count; ++i)
    {
        // Row and column come from the quotient and remainder. With side 32, i = 33 gives row 1,
        // column 1, so south and west are both 0x10000 and the id is 34. Neighbouring tiles share
        // their edges.
        const std::int32_t south = (i / side) * gcTileSide;
        const std::int32_t west = (i % side) * gcTileSide;
        tiles.push_back(ProductTile_t{static_cast<std::uint32_t>(i + 1),
                                      {south + gcTileSide, west + gcTileSide, south, west}});
    }
    return tiles;
}

// Writes the header record, then one L record per tile with parent 0, and signs the finished bytes
// last, because the signature has to cover all records before it.
std::string ProductFileOfTiles(std::uint32_t id, const std::vector<ProductTile_t>& tiles)
{
    tdb::test::TdbBuilder file;
    file.Record('P', tdb::test::FullHeaderBody(id, "Bench"));
    for (const ProductTile_t& tile : tiles)
        file.Record('L', tdb::test::TileBody(tile.id, 0, tile.box[0], tile.box[1], tile.box[2],
                                             tile.box[3], {1000}));
    return tdb::test::Signed(file.Str());
}

// The products of one size, written once.
struct BenchInstallation_t
{
    // Holds the files that the paths in products point to, so it has to live as long as they are
    // read.
    tst::ScratchFolder_t folder;
    std::map<std::uint16_t, tdb::Family_t> families;
    std::map<std::uint32_t, tdb::ProductInfo_t> products;
    std::vector<ProductTile_t> tiles;
    // One list serves all the products, since each product file is written from the same tiles.
    std::vector<BenchRegion_t> regions;
};

// Takes the total number of tiles over all products, not the number per file. The benchmark
// library may call a benchmark function several times while it settles the iteration count; the
// static map keeps those calls from writing the files again.
const BenchInstallation_t& Installation(int tiles)
{
    static std::map<int, std::unique_ptr<BenchInstallation_t>> made;
    std::unique_ptr<BenchInstallation_t>& installation = made[tiles];
    // The lookup above adds a null pointer for a size not seen before, which marks it as still to
    // be made.
    if (!installation)
    {
        installation = std::make_unique<BenchInstallation_t>();
        // 20,000 tiles in total become 1,000 per file, and 200,000 become 10,000.
        installation->tiles = TileGrid(tiles / gcBenchProducts);
        for (const ProductTile_t& tile : installation->tiles)
            installation->regions.push_back(BenchRegion_t{
                tile.id, 0, {tile.box[0], tile.box[1], tile.box[2], tile.box[3]}, L"Tile"});
        for (int i = 1; i <= gcBenchProducts; ++i)
        {
            // The family number is in the upper 16 bits and the product number, here 1, in the
            // lower. For i = 3 the id is 0x00030001, which agrees with the family id 3 set below.
            const std::uint32_t id = std::uint32_t(i) << 16 | 1;
            const std::string name = "P" + std::to_string(i);
            tdb::test::WriteCatalogueFile(installation->folder.Path(name + "/p.tdb"),
                                          ProductFileOfTiles(id, installation->tiles));
            installation->products.emplace(
                id, tdb::test::BundleProductInfo(installation->folder.W(name) + L"/"));
            tdb::Family_t family;
            family.mId = static_cast<std::uint16_t>(i);
            installation->families.emplace(family.mId, family);
        }
    }
    return *installation;
}

void BM_DirectoryBuild_Ours(benchmark::State& state)
{
    const BenchInstallation_t& installation = Installation(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // The directory is local to the round, so its destruction is timed too, as is that of the
        // maps in the reference.
        const tdb::ProductDir_t directory(installation.families, installation.products);
        benchmark::DoNotOptimize(directory.Products().size());
    }
}

void BM_DirectoryBuild_Reference(benchmark::State& state)
{
    const BenchInstallation_t& installation = Installation(static_cast<int>(state.range(0)));
    // Kept outside the loop so that the buffer's memory is reused from file to file.
    std::vector<unsigned char> bytes;
    for (auto _ : state)
    {
        std::map<std::uint32_t, std::map<std::uint32_t, BenchRegion_t>> products;
        for (const auto& [id, info] : installation.products)
        {
            std::FILE* file = std::fopen(glo::Utf8(info.mTdbPath).c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            bytes.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                state.SkipWithError("read");
            std::fclose(file);
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            // The digest covers the file up to its closing signature record. It is computed for
            // its cost only and compared with nothing; the call after it keeps the compiler from
            // dropping the work.
            EVP_Digest(bytes.data(), bytes.size() - tdb::gcSignatureRecordBytes, digest, &size,
                       EVP_sha1(), nullptr);
            benchmark::DoNotOptimize(digest[0]);
            // Tiles need a map per product because their ids start at 1 in each file. In a single
            // map, emplace would keep the first product's tiles and ignore the rest.
            std::map<std::uint32_t, BenchRegion_t>& tiles = products[id];
            for (const BenchRegion_t& tile : installation.regions)
                tiles.emplace(tile.id, tile);
        }
        benchmark::DoNotOptimize(products.size());
    }
}

// A route of `count` points wandering over the grid of `count` tiles.
std::vector<geo::Position_t> BenchRoute(int count)
{
    // The same side as in TileGrid, so the route and the grid cover the same square.
    const double side = std::ceil(std::sqrt(count)) * gcTileSide;
    std::vector<geo::Position_t> route;
    for (int i = 0; i < count; ++i)
    {
        const double t = double(i) / count;
        // Seven waves between 0.05 and 0.95 of the side, while the longitude runs from 0.05 to
        // just under 0.95. With 1,000 tiles the highest point is at 0.95 * 32 = 30.4 rows, below
        // the partly filled row 31, so each point lies on a tile.
        const double lat = side * (0.5 + 0.45 * std::sin(7 * t * 6.2832));
        const double lon = side * (0.05 + 0.9 * t);
        route.emplace_back(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
    }
    return route;
}

// Builds the product in memory on the first call for a size and files it in the process-wide
// directory. The reference returned is to the directory's product, as the local one is gone by
// then.
const tdb::Product_t& RouteProduct(int count)
{
    static std::map<int, std::uint32_t> ids;
    std::uint32_t& id = ids[count];
    if (id == 0)
    {
        // The lookup has already added the new entry, so size() counts it: the first product gets
        // 0x00710001 and the second 0x00720001. An id is never 0, which lets 0 stand for not yet
        // made.
        id = 0x00700001u + std::uint32_t(ids.size()) * 0x10000u;
        tdb::Product_t product(L"Route", L"/p/", L"/b/", L"", {}, {}, {}, false, 0, tdb::eBundle,
                               {}, false);
        const std::string bytes = ProductFileOfTiles(id, TileGrid(count));
        bin::stringstream in(std::vector<unsigned char>(bytes.begin(), bytes.end()));
        product.Read(in);
        tdb::Family_t family;
        family.mId = static_cast<std::uint16_t>(id >> 16);
        tdb::ProductDir().AddProduct(family, product);
    }
    return tdb::ProductDir().FindProduct(id);
}

void BM_RouteTiles_Ours(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const tdb::Product_t& product = RouteProduct(count);
    const std::vector<geo::Position_t> points = BenchRoute(count);
    // The polyline is made before the loop, so only the search and the filling of the result are
    // timed.
    const geo::Polyline_t route(points.begin(), points.end());
    for (auto _ : state)
    {
        std::vector<unsigned int> tiles;
        tdb::GetIntersectingRegions(route, product, tiles);
        benchmark::DoNotOptimize(tiles.size());
    }
}

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BenchPoint_t = bg::model::point<std::int32_t, 2, bg::cs::cartesian>;
using BenchBox_t = bg::model::box<BenchPoint_t>;

void BM_RouteTiles_Reference(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    bgi::rtree<std::pair<BenchBox_t, std::uint32_t>, bgi::quadratic<16>> index;
    // Latitude is the first axis and longitude the second, both here and in the segment boxes;
    // mixing them would give wrong hits without any error.
    for (const ProductTile_t& tile : TileGrid(count))
        index.insert({BenchBox_t(BenchPoint_t(tile.box[2], tile.box[3]),
                                 BenchPoint_t(tile.box[0], tile.box[1])),
                      tile.id});
    const std::vector<geo::Position_t> route = BenchRoute(count);
    std::vector<std::pair<BenchBox_t, std::uint32_t>> hits;
    for (auto _ : state)
    {
        std::vector<unsigned int> tiles;
        // Starts at 1 because each segment joins a point to the one before it: n points give n - 1
        // queries.
        for (std::size_t i = 1; i < route.size(); ++i)
        {
            const geo::Position_t& a = route[i - 1];
            const geo::Position_t& b = route[i];
            // The route goes both up and down in latitude, so the corners are sorted per axis; a
            // box needs its minimum corner first.
            const BenchBox_t segment(BenchPoint_t(std::min(a.Lat().Value(), b.Lat().Value()),
                                                  std::min(a.Lon().Value(), b.Lon().Value())),
                                     BenchPoint_t(std::max(a.Lat().Value(), b.Lat().Value()),
                                                  std::max(a.Lon().Value(), b.Lon().Value())));
            // The query appends to hits, so those of the previous segment have to go first.
            hits.clear();
            index.query(bgi::intersects(segment), std::back_inserter(hits));
            for (const auto& hit : hits)
                tiles.push_back(hit.second);
        }
        // Successive segments often hit the same tile, and unique removes only equal neighbours,
        // hence the sort: 5, 6, 5 becomes 5, 5, 6 and then 5, 6.
        std::sort(tiles.begin(), tiles.end());
        tiles.erase(std::unique(tiles.begin(), tiles.end()), tiles.end());
        benchmark::DoNotOptimize(tiles.size());
    }
}

// Both sides of a pair take the same arguments, and their names differ only in the ending that
// PrintTimeRatios is given.
BENCHMARK(BM_DirectoryBuild_Ours)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectoryBuild_Reference)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteTiles_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteTiles_Reference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(ProductDir)
{
    // The route's products live in the process-wide directory, which holds no installed
    // product: the data folders point at an empty folder.
    const tst::ScratchFolder_t data;
    // The final 1 replaces a value already set in the user's environment, which would otherwise
    // decide where the directory looks.
    setenv("XDG_DATA_HOME", data.Path("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", data.Path("share").c_str(), 1);
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 1);
    tdb::ProductDir_t::AllowNoMap(true);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOurs / reference:\n");
    reporter.PrintTimeRatios("Ours", "Reference");
    benchmark::Shutdown();
    return 0;
}
