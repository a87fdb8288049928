// Lines of a map walked as a range of the open map object (with begin and end copies) beside
// the engine's own first/next line loop on the same work area, at n and 10n lines; and the
// Japanese addresses of a whole map (no prefecture given) beside the same walk over the
// engine's unit readers, at n and 10n prefectures.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/host/tests/mpl_TestMaps.h"
#include "MPL/map/mpl_Map.h"

#include "UNT/MDB/tile/mdb_Japan.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Japan.h"
#include "mapwriter/mdbw_Label.h"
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
// Compares what the map object's searches cost over plain loops on the engine's functions, once
// for lines and once for Japanese addresses. Each kind has a builder that writes a tile into a
// scratch folder and opens it, and a function that keeps the opened map for each n. The two
// benchmarks of a pair use the same map and its one work area, so they must not run at the same
// time. The map object's side also checks that the number of items found is the number written.
constexpr std::uint32_t gcBenchRangesLines = 10000;
constexpr std::uint32_t gcBenchRangesPrefectures = 40;
// Cities of each prefecture, housing areas of each city.
constexpr std::uint32_t gcBenchRangesCities = 5;
// With five cities of ten areas, 40 prefectures make 200 cities and 2,000 areas, and 400 make ten
// times as many.
constexpr std::uint32_t gcBenchRangesAreas = 10;

struct BenchRangesMap_t
{
    // Declared first so that it goes last, once the map has let go of its files.
    tst::ScratchFolder_t folder;
    std::unique_ptr<mpl::Map_t> map;
};

// n lines of 2 to 10 points, 60 a subdivision, in a map file of a scratch folder.
std::unique_ptr<BenchRangesMap_t> BenchRangesMake(std::uint32_t n)
{
    auto out = std::make_unique<BenchRangesMap_t>();
    std::mt19937 random(141);
    std::uniform_int_distribution<std::uint32_t> count(2, 10);
    std::uniform_int_distribution<std::int32_t> step(-30, 30);
    constexpr std::uint32_t perSubdiv = 60;
    // Rounded up: 10,000 lines take 167 subdivisions, the last one with 40 lines. One more entry
    // is added in front for the parent.
    const std::uint32_t subdivs = (n + perSubdiv - 1) / perSubdiv;
    std::vector<mdbw::SubdivSpec_t> s(subdivs + 1);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    // These entries name 1 as their parent, which is s[0], since parents are counted from one.
    for (std::uint32_t k = 0; k < subdivs; ++k)
        s[k + 1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // One step fewer than points, because the record itself gives the first point: a count of
        // 2 makes a single step.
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
    // The same type as in the records above; the two have to be changed together.
    v.type_lists[0] = {5, 0, 0};
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mplt::WriteFiles(out->folder, tile.SeparateFiles("12345678"));
    out->map = std::make_unique<mpl::Map_t>(1, mplt::Database(out->folder), L"12345678", L"");
    return out;
}

const mpl::Map_t& BenchRangesData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchRangesMap_t>> maps;
    // A reference into the table, so the assignment below is what stores the map. It happens only
    // when the builder has returned, so a builder that throws leaves a null entry and the next
    // call tries again.
    auto& made = maps[n];
    if (!made)
        made = BenchRangesMake(n);
    return *made->map;
}

// The north-east corner comes first, then the south-west. In semicircles 0x40000000 is 90 degrees
// and 0x80000000 is 180, so the box runs from pole to pole and once round the globe, with the
// upper ends one unit short because 180 degrees does not fit in a signed 32-bit number.
const geo::Box_t gcBenchRangesWorld(geo::Position_t(geo::Semicircle_t(0x3FFFFFFF),
                                                    geo::Semicircle_t(0x7FFFFFFF)),
                                    geo::Position_t(geo::Semicircle_t(-0x40000000),
                                                    geo::Semicircle_t(INT32_MIN)));

// n prefectures of gcBenchRangesCities cities of gcBenchRangesAreas housing areas each.
std::unique_ptr<BenchRangesMap_t> BenchRangesJapan(std::uint32_t n)
{
    auto out = std::make_unique<BenchRangesMap_t>();
    mdbw::LabelArea_t area;
    // One label serves every record, since the walks compare only numbers and never read a name.
    const std::uint32_t label = area.Add(mdbw::EightBitLabel("UNIT"));
    const std::uint32_t cityCount = n * gcBenchRangesCities;
    const std::uint32_t areaCount = cityCount * gcBenchRangesAreas;
    std::vector<mdbw::JapanParent_t> prefectures, cities;
    // The fourth value is the number of the first city, counted from one. Cities lie prefecture
    // after prefecture without gaps, so prefecture 1 starts at city 1, prefecture 2 at city 6.
    for (std::uint32_t p = 0; p < n; ++p)
        prefectures.push_back({label, label, false, 1 + p * gcBenchRangesCities, 0});
    // The same layout one level down: city 2 starts at housing area 11.
    for (std::uint32_t c = 0; c < cityCount; ++c)
        cities.push_back({label, label, false, 1 + c * gcBenchRangesAreas, 0});
    const std::vector<mdbw::JapanHousingArea_t> areas(areaCount, {label, label, 0, 0});
    mdbw::TileValues_t v;
    mdbw::Tile_t tile = mdbw::MakeTile(v);
    mdbw::Subfile_t& lbl = tile.Get("LBL");
    // Each call that makes records overwrites both the bytes and this size, so a table has to be
    // put into the tile before the records of the next one are made.
    std::uint16_t size = 0;
    mdbw::Bytes_t r =
        mdbw::JapanParentRecords(prefectures, 0, mdbw::JapanChildFieldSize(n, cityCount), &size);
    mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Prefectures, r, size, 0);
    r = mdbw::JapanParentRecords(cities, 0, mdbw::JapanChildFieldSize(cityCount, areaCount), &size);
    mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::Cities, r, size, 0);
    r = mdbw::JapanHousingAreaRecords(areas, 0, &size);
    mdbw::PutJapanTable(lbl, mdbw::JapanTable_t::HousingAreas, r, size, 0);
    mdbw::PutLabelArea(lbl, area, 9);
    mplt::WriteFiles(out->folder, tile.SeparateFiles("12345678"));
    out->map = std::make_unique<mpl::Map_t>(1, mplt::Database(out->folder), L"12345678", L"");
    return out;
}

const mpl::Map_t& BenchRangesJapanData(std::uint32_t n)
{
    // A table apart from the one in BenchRangesData(), because n counts prefectures here and lines
    // there.
    static std::map<std::uint32_t, std::unique_ptr<BenchRangesMap_t>> maps;
    auto& made = maps[n];
    if (!made)
        made = BenchRangesJapan(n);
    return *made->map;
}

std::uint64_t BenchRangesAddresses(std::uint32_t prefectures)
{
    // Widened before multiplying, so the product is formed in 64 bits.
    return std::uint64_t{prefectures} * gcBenchRangesCities * gcBenchRangesAreas;
}

void BM_JpnAddresses_Map(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const mpl::Map_t& map = BenchRangesJapanData(n);
    for (auto _ : state)
    {
        const std::vector<mpl::FoundMdbJpnAddress_t> found = map.FindJpnAddresses({});
        // A search that missed addresses would look faster than it is, so a wrong count turns the
        // result into an error.
        if (found.size() != BenchRangesAddresses(n))
            state.SkipWithError("not every address listed");
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(BenchRangesAddresses(n)));
}

void BM_JpnAddresses_Engine(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const mpl::Map_t& map = BenchRangesJapanData(n);
    MDB_work_area_tag_type* wa = &map.WorkArea();
    for (auto _ : state)
    {
        std::vector<mpl::FoundMdbJpnAddress_t> found;
        // Numbers start at one and the last ones are included, at this level and the two below.
        // The first prefecture gives cities 1 to 5, and its first city areas 1 to 10.
        for (std::uint32_t p = 1; p <= n; ++p)
        {
            // Cleared before each read, so nothing from the record before can be left in it.
            MDB_unpacked_prefecture_type prefecture{};
            if (MDB_get_prefecture_rec(wa, p, &prefecture) != 0)
                state.SkipWithError("prefecture unread");
            for (std::uint32_t c = prefecture.first_city; c <= prefecture.last_city; ++c)
            {
                MDB_unpacked_prefecture_city_type city{};
                if (MDB_get_prefecture_city_rec(wa, c, &city) != 0)
                    state.SkipWithError("city unread");
                for (std::uint32_t h = city.first_housing_area; h <= city.last_housing_area; ++h)
                    found.push_back({p, c, h});
            }
        }
        benchmark::DoNotOptimize(found.data());
    }
    state.SetItemsProcessed(state.iterations() *
                            static_cast<std::int64_t>(BenchRangesAddresses(n)));
}

void BM_Lines_Range(benchmark::State& state)
{
    const mpl::Map_t& map = BenchRangesData(static_cast<std::uint32_t>(state.range(0)));
    // The same resolution, box and filter that BM_Lines_Engine sets on the map itself.
    const mpl::Criteria_t criteria{24, gcBenchRangesWorld, mpl::Filter_t()};
    for (auto _ : state)
    {
        std::uint64_t lines = 0;
        const mpl::FoundLines_t found = map.FindLines(criteria);
        // Taken once, so that the loop does not make an end iterator at each step.
        const auto end = found.end();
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
    // These settings stay with the map, so they are made once before timing, while the range
    // version hands over its criteria in each iteration.
    map.Resolution(24);
    map.BoundingBox(gcBenchRangesWorld);
    map.ValidLineTypes(mpl::Filter_t());
    for (auto _ : state)
    {
        std::uint64_t lines = 0;
        mpl::Line_t line;
        // The first call starts the search and the next ones go on from the place kept in the work
        // area, so no other search may use that area in between. The loop ends at the first status
        // that is not zero, and the same line object is filled again at each step.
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
// The argument counts prefectures; each stands for 50 addresses in the items reported.
BENCHMARK(BM_JpnAddresses_Map)->Arg(gcBenchRangesPrefectures)->Arg(10 * gcBenchRangesPrefectures);
BENCHMARK(BM_JpnAddresses_Engine)
    ->Arg(gcBenchRangesPrefectures)
    ->Arg(10 * gcBenchRangesPrefectures);

KELVANE_BENCH_MAIN(MplSearchRanges)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Range over engine, so what lies above 1 is the cost added by the map object.
    reporter.PrintTimeRatios("Lines_Range", "Lines_Engine");
    reporter.PrintTimeRatios("JpnAddresses_Map", "JpnAddresses_Engine");
    benchmark::Shutdown();
    return 0;
}
