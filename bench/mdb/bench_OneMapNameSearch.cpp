// Name searches on one map. City type-ahead: the keystrokes "M", "MA", "MAI", "MAIN" over a
// writer-made tile of 10^4 and 10^5 cities by MDB_splfnd_nrst_city, beside std::lower_bound
// over a sorted std::vector<std::string> of the same names. Street crossings: two streets of
// 30 and 300 links each, crossing once per link, by MDB_intrsctn_srch with and without the
// caller's link cache, beside boost::geometry::intersection of the same two polylines. Edit
// distance: mdb_fzy_get_edit_distance beside a textbook two-row Levenshtein on pairs of 20-
// and 200-byte texts.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Fuzzy.h"
#include "UNT/MDB/search/mdb_Intrsctn.h"
#include "UNT/MDB/search/mdb_SplfndCity.h"

#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_CrossingStreets.h"
#include "mapwriter/mdbw_Csc.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
// Builds test data, runs the engine and a plain counterpart over the same data, and prints the
// engine's time over the counterpart's. City and street data sit in function-local static maps
// keyed by size, so the second benchmark of a pair reuses what the first one made, and the
// building stays outside the timed loops. The text pairs are made anew for each benchmark, but
// from a fixed seed, so both sides see the same ones. The engine's city and crossing searches need
// an open tile, and one that does not open ends the benchmark with an error.
const char* const gcBenchNameKeys[] = {"M", "MA", "MAI", "MAIN"};

struct BenchNameCities_t
{
    mdbw::Tile_t tile;
    // In the same order as the cities in the tile, and sorted, as std::lower_bound requires.
    std::vector<std::string> names;
};

// n distinct random names of 4 to 10 capitals, a few beginning with MAIN, sorted.
const BenchNameCities_t& BenchNameCities(std::uint32_t n)
{
    // A null slot marks a size not made yet. Each data set stays at its own heap address, so a
    // returned reference remains good when a later call adds another size.
    static std::map<std::uint32_t, std::unique_ptr<BenchNameCities_t>> made;
    auto& slot = made[n];
    if (slot)
        return *slot;
    slot = std::make_unique<BenchNameCities_t>();
    std::mt19937 random(136);
    std::uniform_int_distribution<int> letter('A', 'Z'), length(4, 10);
    std::set<std::string> names;
    // The loop runs on the set's size, not on i: a duplicate name is dropped by the set and
    // another turn is taken, so exactly n names come out.
    for (std::uint32_t i = 0; names.size() < n; ++i)
    {
        // Every hundredth turn starts from MAIN, which gives the longest key something to match.
        // With a drawn length of 4 nothing is appended and the name is MAIN itself; with 7 it gets
        // three more letters.
        std::string name = i % 100 == 0 ? "MAIN" : "";
        for (int k = length(random); static_cast<int>(name.size()) < k;)
            name.push_back(static_cast<char>(letter(random)));
        names.insert(name);
    }
    mdbw::LabelArea_t area;
    mdbw::CscTables_t csc;
    const std::uint32_t country = area.Add(mdbw::EightBitLabel("LAND"));
    csc.countries = {{country}};
    // The set yields its names in ascending order, so the city table and the names vector run in
    // step.
    for (const std::string& name : names)
    {
        mdbw::CscCity_t city;
        city.label = area.Add(mdbw::EightBitLabel(name));
        city.region_ref = 0x4001;
        csc.cities.push_back(city);
        slot->names.push_back(name);
    }
    mdbw::TileValues_t values;
    values.code_page = 1252;
    values.net = true;
    slot->tile = mdbw::MakeTile(values);
    mdbw::PutCscTables(slot->tile.Get("LBL"), csc);
    // Comes after the last Add, since the country and city entries refer to the labels by the
    // values Add returned.
    mdbw::PutLabelArea(slot->tile.Get("LBL"), area, 9);
    return *slot;
}

// One iteration is four searches, so the time shown is for the whole sequence M to MAIN, not for
// one keystroke. The lower-bound benchmark counts in the same way, which keeps the ratio
// meaningful.
void BM_Cities_Ours(benchmark::State& state)
{
    const BenchNameCities_t& data = BenchNameCities(static_cast<std::uint32_t>(state.range(0)));
    bench::MdbTileOpen_t open(data.tile);
    if (!open.Open())
    {
        state.SkipWithError("tile does not open");
        return;
    }
    char name[151] = {};
    MDB_city_sws_type sws{};
    sws.name = name;
    sws.name_size = sizeof name;
    for (auto _ : state)
        for (const char* key : gcBenchNameKeys)
        {
            // One sws serves all four keys, so the typed length (1, 2, 3, then 4) and the match
            // flags are set afresh before each search.
            sws.typed = static_cast<std::uint8_t>(std::strlen(key));
            sws.match_flags = 0;
            benchmark::DoNotOptimize(
                MDB_splfnd_nrst_city(open.Wa(), key, 0, 0xFFFFFFFF, 0xFFFFFFFF, &sws, nullptr));
        }
}

// lower_bound gives the first name not less than the key: for MA, the first name beginning with MA
// if there is one. Making the std::string from each key is part of the timed work.
void BM_Cities_LowerBound(benchmark::State& state)
{
    const BenchNameCities_t& data = BenchNameCities(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        for (const char* key : gcBenchNameKeys)
            benchmark::DoNotOptimize(
                std::lower_bound(data.names.begin(), data.names.end(), std::string(key)));
}

using BenchNamePoint_t = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
using BenchNameLine_t = boost::geometry::model::linestring<BenchNamePoint_t>;

struct BenchNameStreets_t
{
    mdbw::Tile_t tile;
    // Set by CrossingStreetsTile and handed to the search to name the two streets.
    std::uint32_t first = 0, second = 0;
    BenchNameLine_t a, b;
};

// The tile of two crossing streets (mdbw_CrossingStreets.h) and the same two polylines for
// Boost, in 1/256 units.
const BenchNameStreets_t& BenchNameStreets(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchNameStreets_t>> made;
    auto& slot = made[n];
    if (slot)
        return *slot;
    slot = std::make_unique<BenchNameStreets_t>();
    slot->tile = mdbw::CrossingStreetsTile(n, &slot->first, &slot->second);
    // Line a runs level at y 0x1000 while b zigzags between 0x0FF0 and 0x1010, so each link of b
    // cuts a halfway up. For k = 0, b goes from (0x1008, 0x0FF0) to (0x1018, 0x1010) and meets a
    // at x 0x1010; the next crossing is at 0x1020. So n links give n crossings and n + 1 points
    // per line.
    for (std::uint32_t k = 0; k < n; ++k)
    {
        const double x = 0x10 * k;
        // Only the first turn adds start points; each later link begins where the one before it
        // ended.
        if (k == 0)
        {
            slot->a.emplace_back((0x1004 + x) * 256.0, 0x1000 * 256.0);
            slot->b.emplace_back((0x1008 + x) * 256.0, (k % 2 ? 0x1010 : 0x0FF0) * 256.0);
        }
        slot->a.emplace_back((0x1014 + x) * 256.0, 0x1000 * 256.0);
        slot->b.emplace_back((0x1018 + x) * 256.0, (k % 2 ? 0x0FF0 : 0x1010) * 256.0);
    }
    return *slot;
}

void BenchNameCrossings(benchmark::State& state, bool cache)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchNameStreets_t& data = BenchNameStreets(n);
    bench::MdbTileOpen_t open(data.tile);
    if (!open.Open())
    {
        state.SkipWithError("tile does not open");
        return;
    }
    MDB_uline_type line1{}, line2{};
    // Set up once and freed after the loop, so all iterations work with the same two lines.
    MDB_init_line(&line1, 0);
    MDB_init_line(&line2, 0);
    MDB_iinfo_type out[16];
    std::vector<std::uint8_t> links(cache ? n * gcMdbIntCacheEntry : 0);
    const MDB_dsrd_int_type d{data.first, data.second, nullptr, 0, 0xFFFFFFFF, 3};
    for (auto _ : state)
    {
        // Each search starts with an empty cache; otherwise an iteration could profit from links
        // kept by the one before. The clearing is inside the timed loop and counts towards the
        // cached time.
        std::fill(links.begin(), links.end(), 0);
        const int status = MDB_intrsctn_srch(open.Wa(), &d, &line1, &line2, 24, out,
                                             16 | gcMdbIntSegments, cache ? links.data() : nullptr,
                                             static_cast<std::uint32_t>(links.size()));
        // Both sizes have more than 16 crossings, so all 16 entries should be filled; 0xFFFFFFFF
        // as the last one's label is taken as a missing crossing. A size below 16 would not suit
        // this check.
        if (status != 0 || out[15].street1.label == 0xFFFFFFFF)
            state.SkipWithError("crossings not found");
    }
    mdb_free_ual(&line1.ual);
    mdb_free_ual(&line2.ual);
}

void BM_Crossings_Ours(benchmark::State& state)
{
    BenchNameCrossings(state, false);
}

void BM_Crossings_OursCached(benchmark::State& state)
{
    BenchNameCrossings(state, true);
}

// Boost delivers all n crossings, while the engine's search is given room for 16; keep this in
// mind when reading the ratio at 300 links.
void BM_Crossings_Boost(benchmark::State& state)
{
    const BenchNameStreets_t& data = BenchNameStreets(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        std::vector<BenchNamePoint_t> out;
        boost::geometry::intersection(data.a, data.b, out);
        benchmark::DoNotOptimize(out.data());
    }
}

// The textbook two-row Levenshtein distance.
std::size_t BenchNameLevenshtein(const std::string& a, const std::string& b)
{
    // Before turn i, previous[j] is the distance between the first i - 1 characters of a and the
    // first j of b. Row 0 is therefore j insertions, and an empty a gives b.size().
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1,
                                   previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // The finished row becomes previous, which is why the result is read from previous and not
        // from current. For AB against B the rows are 0 1, then 1 1, then 2 1, so the distance is
        // 1.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Both texts of a pair have the same length, so the single length passed to the engine's function
// fits either one.
std::vector<std::pair<std::string, std::string>> BenchNamePairs(std::size_t length)
{
    std::mt19937 random(111);
    std::uniform_int_distribution<int> letter('A', 'H');
    std::vector<std::pair<std::string, std::string>> pairs(16);
    for (auto& [a, b] : pairs)
    {
        for (std::size_t k = 0; k < length; ++k)
        {
            a.push_back(static_cast<char>(letter(random)));
            b.push_back(static_cast<char>(letter(random)));
        }
    }
    return pairs;
}

void BM_EditDistance_Ours(benchmark::State& state)
{
    const auto pairs = BenchNamePairs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const auto& [a, b] : pairs)
        {
            std::size_t d = 0;
            benchmark::DoNotOptimize(
                mdb_fzy_get_edit_distance(a.c_str(), false, b.c_str(), false, a.size(), &d));
            benchmark::DoNotOptimize(d);
        }
}

void BM_EditDistance_TwoRow(benchmark::State& state)
{
    const auto pairs = BenchNamePairs(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const auto& [a, b] : pairs)
            benchmark::DoNotOptimize(BenchNameLevenshtein(a, b));
}
} // namespace

// The two sides of a comparison need the same Args, or a size has no counterpart to form a ratio
// with.
BENCHMARK(BM_Cities_Ours)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Cities_LowerBound)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Crossings_Ours)->Arg(30)->Arg(300);
BENCHMARK(BM_Crossings_OursCached)->Arg(30)->Arg(300);
BENCHMARK(BM_Crossings_Boost)->Arg(30)->Arg(300);
BENCHMARK(BM_EditDistance_Ours)->Arg(20)->Arg(200);
BENCHMARK(BM_EditDistance_TwoRow)->Arg(20)->Arg(200);

KELVANE_BENCH_MAIN(OneMapNameSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names here are parts of the benchmark function names, so renaming a function means
    // changing its string too. The ratios need the finished runs, hence their place after
    // RunSpecifiedBenchmarks.
    reporter.PrintTimeRatios("Cities_Ours", "Cities_LowerBound");
    reporter.PrintTimeRatios("Crossings_Ours", "Crossings_Boost");
    reporter.PrintTimeRatios("Crossings_OursCached", "Crossings_Boost");
    reporter.PrintTimeRatios("EditDistance_Ours", "EditDistance_TwoRow");
    benchmark::Shutdown();
    return 0;
}
