// Searches over a map set: one street present in 5 and 50 member maps (writer-made tiles lent
// by the test host), searched for 12 MAIN ST by MDB_mdr_adr_srch beside the same number of
// MDB_adr_srch calls on an opened tile in a plain loop that merges their lists with
// std::merge; and two streets crossing in each of those maps, two lists of 5 and 50 entries
// searched by MDB_mdr_intrsctn_srch beside the plain loop of MDB_intrsctn_srch on each map.
// The ratios show the cost of borrowing the maps and of the merges.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/index/mdb_MdrAdrSearch.h"
#include "UNT/MDB/index/mdb_MdrIntrsctn.h"
#include "UNT/MDB/search/mdb_AdrSearch.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "mapwriter/mdbw_CrossingStreets.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_NumberedStreet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The room for results, both per map and overall. With 50 maps the merged list is still cut to ten
// entries, so merging stays short however many maps there are.
constexpr std::uint16_t gcBenchMdrSlots = 10;

// The links have no geometry: positions are not computed, in both runs alike.
int BenchMdrNoLines(MDB_work_area_tag_type*, MDB_uline_type*, std::uint32_t, void*)
{
    return 3;
}

// Installs BenchMdrNoLines while it lives.
struct BenchMdrNoLines_t
{
    // The whole seam table is copied before the constructor body changes one entry, and the
    // destructor writes all of it back. Seam changes made by others during its life are therefore
    // undone too.
    MDB_seams_type saved = mdb_seams();
    BenchMdrNoLines_t() { mdb_seams().fetch_link_geo_feature_frmt2 = BenchMdrNoLines; }
    ~BenchMdrNoLines_t() { mdb_seams() = saved; }
};

// An index of `maps` member maps (no area or postcode tables) and its lent members.
struct BenchMdrSet_t
{
    std::unique_ptr<mdbw::MdrOpened_t> mdr;
    std::unique_ptr<mdbw::MdrMembers_t> members;

    BenchMdrSet_t(const mdbw::Tile_t& tile, std::uint32_t maps)
    {
        mdbw::MdrWriter_t w;
        // The table has one zeroed four-byte record for each member map.
        w.PutTable(29, mdbw::Bytes_t(4 * maps, 0), 4);
        mdr = std::make_unique<mdbw::MdrOpened_t>(
            std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
        // There is no benchmark state here to report to, so a set that does not open ends the
        // program.
        if (mdr->Open() != 0)
            std::abort();
        std::map<std::uint32_t, mdbw::Tile_t> tiles;
        // Maps are numbered from 1, as in BenchMdrEntries; every number gets a copy of the same
        // tile.
        for (std::uint32_t m = 1; m <= maps; ++m)
            tiles.emplace(m, tile);
        members = std::make_unique<mdbw::MdrMembers_t>(std::move(tiles));
    }
};

std::vector<MDB_mdr_strt_mtch_type> BenchMdrEntries(std::uint32_t maps, std::uint32_t label)
{
    std::vector<MDB_mdr_strt_mtch_type> entries;
    // One entry per map in rising map order, all with the same street label, because the maps are
    // copies of one tile.
    for (std::uint32_t m = 1; m <= maps; ++m)
        entries.push_back({m, label, 0, 0, 0});
    return entries;
}

void BM_MdrAdr_Ours(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    // NumberedStreetTile fills this in with the label of the street to search for, so it is read
    // only after that call.
    std::uint32_t main = 0;
    const mdbw::Tile_t tile = mdbw::NumberedStreetTile(20, 40, &main);
    BenchMdrSet_t set(tile, maps);
    const BenchMdrNoLines_t no_lines;
    const std::vector<MDB_mdr_strt_mtch_type> entries = BenchMdrEntries(maps, main);
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    MDB_mdr_ainfo_type out[gcBenchMdrSlots];
    MDB_ainfo_type per_map[gcBenchMdrSlots];
    const MDB_mdr_area_sel_type none{0xFFFFFFFF, 0};
    for (auto _ : state)
    {
        // The status alone is not enough: the first result must also carry house number 12, so a
        // search that finds nothing is reported as an error.
        if (MDB_mdr_adr_srch(set.mdr->Wa(), entries.data(), maps, "12", &none, 0xFFFFFFFF, out,
                             gcBenchMdrSlots, &line, 64, per_map, gcBenchMdrSlots, 0, nullptr,
                             0) != 0 ||
            out[0].ainfo.number != 12)
            state.SkipWithError("search failed");
        benchmark::DoNotOptimize(out);
    }
    mdb_free_ual(&line.ual);
}

void BM_MdrAdr_Plain(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t main = 0;
    const mdbw::Tile_t tile = mdbw::NumberedStreetTile(20, 40, &main);
    // A single open tile stands for all the maps and is searched once per map, so this run has no
    // cost for borrowing or changing maps.
    bench::MdbTileOpen_t open(tile);
    const BenchMdrNoLines_t no_lines;
    if (!open.Open())
    {
        state.SkipWithError("tile does not open");
        return;
    }
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    MDB_ainfo_type per_map[gcBenchMdrSlots];
    std::vector<MDB_ainfo_type> merged, next;
    // The same request as in the run above: number 12 on the street's label, with -1 as the
    // postcode.
    MDB_dsrd_adr_type d{};
    d.number = "12";
    d.street_label = static_cast<std::int32_t>(main);
    d.postcode = -1;
    const auto by_key = [](const MDB_ainfo_type& a, const MDB_ainfo_type& b)
    { return a.key < b.key; };
    for (auto _ : state)
    {
        merged.clear();
        for (std::uint32_t m = 0; m < maps; ++m)
        {
            if (MDB_adr_srch(open.Wa(), &d, &line, 64, per_map, gcBenchMdrSlots, 0, nullptr, 0) !=
                0)
                state.SkipWithError("search failed");
            // A negative number marks the end of the results. When all ten slots are filled no
            // marker is found, and end is the end of the array.
            const auto end = std::find_if(std::begin(per_map), std::end(per_map),
                                          [](const MDB_ainfo_type& a) { return a.number < 0; });
            next.clear();
            // Both inputs have to be in key order. On equal keys std::merge takes the first range
            // first, so the newest map's entries come before those already merged.
            std::merge(std::begin(per_map), end, merged.begin(), merged.end(),
                       std::back_inserter(next), by_key);
            // Keeps the ten lowest keys: 10 merged entries and 3 new ones make 13, of which 3 are
            // dropped. A shorter list keeps its size.
            next.resize(std::min<std::size_t>(next.size(), gcBenchMdrSlots));
            // The swap reuses the two buffers in turn and copies no entries.
            merged.swap(next);
        }
        benchmark::DoNotOptimize(merged.data());
    }
    mdb_free_ual(&line.ual);
}

void BM_MdrCross_Ours(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t first = 0, second = 0;
    const mdbw::Tile_t tile = mdbw::CrossingStreetsTile(8, &first, &second);
    BenchMdrSet_t set(tile, maps);
    const std::vector<MDB_mdr_strt_mtch_type> a = BenchMdrEntries(maps, first);
    const std::vector<MDB_mdr_strt_mtch_type> b = BenchMdrEntries(maps, second);
    // Each of the two streets gets its own line object, and both are released after the loop.
    MDB_uline_type line1{}, line2{};
    MDB_init_line(&line1, 0);
    MDB_init_line(&line2, 0);
    MDB_mdr_iinfo_type out[gcBenchMdrSlots];
    MDB_iinfo_type per_map[gcBenchMdrSlots];
    const MDB_mdr_area_sel_type none{0xFFFFFFFF, 0};
    for (auto _ : state)
    {
        // The slot count and gcMdbIntSegments travel combined in one argument; the plain run
        // passes the same value, so both search in the same way. A first result with label
        // 0xFFFFFFFF is an empty slot and counts as a failure.
        if (MDB_mdr_intrsctn_srch(set.mdr->Wa(), a.data(), maps, b.data(), maps, &none, 0xFFFFFFFF,
                                  &line1, &line2, 24, out, gcBenchMdrSlots, per_map,
                                  gcBenchMdrSlots | gcMdbIntSegments, nullptr, 0) != 0 ||
            out[0].iinfo.street1.label == 0xFFFFFFFF)
            state.SkipWithError("crossings not found");
        benchmark::DoNotOptimize(out);
    }
    mdb_free_ual(&line1.ual);
    mdb_free_ual(&line2.ual);
}

void BM_MdrCross_Plain(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    std::uint32_t first = 0, second = 0;
    const mdbw::Tile_t tile = mdbw::CrossingStreetsTile(8, &first, &second);
    bench::MdbTileOpen_t open(tile);
    if (!open.Open())
    {
        state.SkipWithError("tile does not open");
        return;
    }
    MDB_uline_type line1{}, line2{};
    MDB_init_line(&line1, 0);
    MDB_init_line(&line2, 0);
    MDB_iinfo_type per_map[gcBenchMdrSlots];
    std::vector<MDB_iinfo_type> merged, next;
    // Holds both street labels; the same request serves every map, as only one tile is open.
    const MDB_dsrd_int_type d{first, second, nullptr, 0, 0xFFFFFFFF, 0};
    const auto by_key = [](const MDB_iinfo_type& x, const MDB_iinfo_type& y)
    { return x.key < y.key; };
    for (auto _ : state)
    {
        merged.clear();
        // Every pair of the two lists is looked at; the pairs of one map are searched.
        for (std::uint32_t i = 0; i < maps; ++i)
            for (std::uint32_t j = 0; j < maps; ++j)
            {
                // Keeps the comparison of every pair in the compiled loop; otherwise the compiler
                // could reduce the two loops to one. With 50 maps, 2500 pairs are compared and 50
                // searched.
                benchmark::DoNotOptimize(i == j);
                if (i != j)
                    continue;
                if (MDB_intrsctn_srch(open.Wa(), &d, &line1, &line2, 24, per_map,
                                      gcBenchMdrSlots | gcMdbIntSegments, nullptr, 0) != 0)
                    state.SkipWithError("search failed");
                // Unused slots are recognised by the label 0xFFFFFFFF, so only real crossings
                // enter the merge.
                const auto end = std::find_if(std::begin(per_map), std::end(per_map),
                                              [](const MDB_iinfo_type& c)
                                              { return c.street1.label == 0xFFFFFFFF; });
                next.clear();
                std::merge(std::begin(per_map), end, merged.begin(), merged.end(),
                           std::back_inserter(next), by_key);
                // Cuts the list after every map, so no merge handles more than 20 entries.
                next.resize(std::min<std::size_t>(next.size(), gcBenchMdrSlots));
                merged.swap(next);
            }
        benchmark::DoNotOptimize(merged.data());
    }
    mdb_free_ual(&line1.ual);
    mdb_free_ual(&line2.ual);
}
} // namespace

// The argument is the number of maps. Each pair of runs uses the same values, so every timing has
// a counterpart for the ratios.
BENCHMARK(BM_MdrAdr_Ours)->Arg(5)->Arg(50);
BENCHMARK(BM_MdrAdr_Plain)->Arg(5)->Arg(50);
BENCHMARK(BM_MdrCross_Ours)->Arg(5)->Arg(50);
BENCHMARK(BM_MdrCross_Plain)->Arg(5)->Arg(50);

KELVANE_BENCH_MAIN(MdrAddressSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatios("MdrAdr_Ours", "MdrAdr_Plain");
    reporter.PrintTimeRatios("MdrCross_Ours", "MdrCross_Plain");
    benchmark::Shutdown();
    return 0;
}
