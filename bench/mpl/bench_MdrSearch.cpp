// Type-ahead of the map directory's city and street searches beside a plain sorted vector, in
// one program, for n = 10^5 and 10n = 10^6 names: for each keystroke of "M", "MA", "MAI",
// "MAIN" the directory's list of cities (streets) is walked for its first 20 results; the
// reference takes std::lower_bound over the same upper-cased names and walks 20 entries. The
// ratios printed at the end are our time over the vector's.
// Then an address search over a street that every map of a family of 10 and of 100 maps holds:
// the engine's one-map search (answered here) gives one house per map, the first 50 by key are
// kept and each is placed on its street in its own map. The map opens per search are counted.
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_SyllableNames.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/directory/tests/mpl_TestFamily.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "MPL/host/mpl_HostFiles.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/search/mdb_AdrMatch.h"
#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int gcBenchMdrSearchN = 100000;
constexpr const char* gcBenchMdrSearchKeys[] = {"M", "MA", "MAI", "MAIN"};
constexpr int gcBenchMdrSearchResults = 20;

struct BenchMdrSearchIndex_t
{
    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

// The directory of n cities and n streets, made once per size.
const mpl::MapDirectory_t& BenchMdrSearchOpen(int n)
{
    static std::map<int, std::unique_ptr<BenchMdrSearchIndex_t>> made;
    auto& slot = made[n];
    if (slot)
        return slot->directory;
    slot = std::make_unique<BenchMdrSearchIndex_t>();
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 200;
    for (const std::string& name : bench::SyllableNames(n))
    {
        const std::uint32_t map = 1 + static_cast<std::uint32_t>(spec.cities.size() % 200);
        spec.cities.push_back({name, map});
        spec.streets.push_back({name, map});
    }
    const mdbw::Bytes_t bytes = mdbw::MdrSpellIndex(spec);
    std::ofstream(slot->folder.Path("FAMILY.MDR"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    slot->directory.Open(1, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(slot->folder.W())),
                         L"FAMILY");
    if (!slot->directory.IsOpen())
        std::abort();
    return slot->directory;
}

template <class Criteria, class Find>
void BenchMdrSearchOurs(benchmark::State& state, bool withText, Find find)
{
    const mpl::MapDirectory_t& directory = BenchMdrSearchOpen(static_cast<int>(state.range(0)));
    std::int64_t results = 0;
    for (auto _ : state)
        for (const char* key : gcBenchMdrSearchKeys)
        {
            const std::wstring text(key, key + std::char_traits<char>::length(key));
            const Criteria criteria = [&]
            {
                if constexpr (std::is_same_v<Criteria, mpl::CityCriteria_t>)
                    return Criteria(text, {}, directory.Locale(), directory.Encoding(), {}, 0,
                                    false);
                else
                    return Criteria(text, directory.Locale(), directory.Encoding(), {}, 0);
            }();
            int taken = 0;
            for (const auto& found : find(directory, criteria))
            {
                if (withText)
                    benchmark::DoNotOptimize(found.Name(directory, 0));
                if (++taken == gcBenchMdrSearchResults)
                    break;
            }
            if (taken != gcBenchMdrSearchResults)
            {
                state.SkipWithError("too few results");
                return;
            }
            results += taken;
        }
    state.SetItemsProcessed(results);
}

void BM_MdrSearchCities_Ours(benchmark::State& state)
{
    BenchMdrSearchOurs<mpl::CityCriteria_t>(
        state, false,
        [](const mpl::MapDirectory_t& d, const mpl::CityCriteria_t& c) { return d.FindCities(c); });
}

void BM_MdrSearchCitiesNamed_Ours(benchmark::State& state)
{
    BenchMdrSearchOurs<mpl::CityCriteria_t>(
        state, true,
        [](const mpl::MapDirectory_t& d, const mpl::CityCriteria_t& c) { return d.FindCities(c); });
}

void BM_MdrSearchStreets_Ours(benchmark::State& state)
{
    BenchMdrSearchOurs<mpl::StreetCriteria_t>(
        state, false,
        [](const mpl::MapDirectory_t& d, const mpl::StreetCriteria_t& c)
        { return d.FindStreets(c); });
}

// The reference: lower_bound over the sorted names, then a walk of 20 entries (copied, as a
// found item's name would be).
void BenchMdrSearchVector(benchmark::State& state)
{
    const std::vector<std::string> names = bench::SyllableNames(static_cast<int>(state.range(0)));
    std::int64_t results = 0;
    for (auto _ : state)
        for (const char* key : gcBenchMdrSearchKeys)
        {
            auto at = std::lower_bound(names.begin(), names.end(), std::string(key));
            for (int taken = 0; taken < gcBenchMdrSearchResults && at != names.end(); ++taken, ++at)
                benchmark::DoNotOptimize(std::string(*at));
            results += gcBenchMdrSearchResults;
        }
    state.SetItemsProcessed(results);
}

void BM_MdrSearchCities_Vector(benchmark::State& state)
{
    BenchMdrSearchVector(state);
}
void BM_MdrSearchCitiesNamed_Vector(benchmark::State& state)
{
    BenchMdrSearchVector(state);
}
void BM_MdrSearchStreets_Vector(benchmark::State& state)
{
    BenchMdrSearchVector(state);
}

// The family of a number of maps, each holding the street ELM ST (index record 1) on the link
// of the address test map.
struct BenchMdrAddressFamily_t
{
    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

std::uint32_t gBenchMdrAddressLink = 0;
long gBenchMdrAddressOpens = 0;
int (*gBenchMdrAddressFopen)(MDB_user_hndl_type_struct*, MDB_file_hndl_type*,
                             const char*) = nullptr;

// Counts the maps opened (their TRE file) and opens the file as the map library does.
int BenchMdrAddressCountingFopen(MDB_user_hndl_type_struct* host, MDB_file_hndl_type* file,
                                 const char* name)
{
    const std::size_t n = std::strlen(name);
    if (n >= 3 && std::toupper(name[n - 3]) == 'T' && std::toupper(name[n - 2]) == 'R' &&
        std::toupper(name[n - 1]) == 'E')
        ++gBenchMdrAddressOpens;
    return gBenchMdrAddressFopen(host, file, name);
}

// One house, number 12, on the map's road.
int BenchMdrAddressOneHouse(MDB_work_area_tag_type*, const MDB_dsrd_adr_type*, MDB_uline_type*,
                            std::uint16_t, MDB_ainfo_type* out, std::uint32_t n, std::uint8_t,
                            std::uint32_t*, std::uint32_t)
{
    for (std::uint32_t k = 0; k < n; ++k)
        mdb_clear_ainfo_slot(&out[k]);
    if (n == 0)
        return 0;
    out[0].number = 12;
    out[0].key = 12;
    out[0].link = static_cast<std::int32_t>(gBenchMdrAddressLink);
    out[0].point_or_dist = 0;
    out[0].range_index = 0;
    out[0].alternate = 0;
    out[0].format = 0;
    out[0].side = 0;
    out[0].lat = out[0].lon = mplt::gcAddressTestAt * 256;
    return 0;
}

const mpl::MapDirectory_t& BenchMdrAddressOpen(int maps)
{
    static std::map<int, std::unique_ptr<BenchMdrAddressFamily_t>> made;
    auto& slot = made[maps];
    if (slot)
        return slot->directory;
    slot = std::make_unique<BenchMdrAddressFamily_t>();
    mdbw::MdrSpellSpec_t spec;
    spec.maps = static_cast<std::uint32_t>(maps);
    std::vector<std::pair<std::uint32_t, mdbw::Tile_t>> tiles;
    std::vector<std::uint32_t> ids;
    for (std::uint32_t m = 1; m <= spec.maps; ++m)
    {
        mdbw::MdrSpellStreet_t street;
        street.name = "ELM ST";
        street.map = m;
        street.run_start = m == 1;
        spec.streets.push_back(street);
        std::uint32_t label = 0;
        tiles.emplace_back(m, mplt::AddressTestTile(m, &gBenchMdrAddressLink, &label));
        ids.push_back(m);
    }
    mplt::InstallTestFamily(slot->folder, static_cast<std::uint16_t>(0xB0 + maps / 10), tiles, ids,
                            mdbw::MdrSpellIndex(spec), slot->directory);
    if (!slot->directory.IsOpen())
        std::abort();
    return slot->directory;
}

void BM_MdrAddressSearch(benchmark::State& state)
{
    const mpl::MapDirectory_t& directory = BenchMdrAddressOpen(static_cast<int>(state.range(0)));
    if (gBenchMdrAddressFopen == nullptr)
    {
        mpl::InstallHostFileHooks();
        MDB_host_hooks_type hooks = MDB_get_host_hooks();
        gBenchMdrAddressFopen = hooks.fopen;
        hooks.fopen = BenchMdrAddressCountingFopen;
        MDB_set_host_hooks(&hooks);
    }
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().adr_srch = BenchMdrAddressOneHouse;
    const mpl::AddressCriteria_t criteria(L"12", 1, 0xFFFFFFFF, 0xFFFFFFFF, directory.Encoding(),
                                          {});
    const long before = gBenchMdrAddressOpens;
    std::int64_t houses = 0;
    for (auto _ : state)
    {
        std::int64_t found = 0;
        for (const MDB_mdr_ainfo_type& house : directory.FindAddresses(criteria))
        {
            benchmark::DoNotOptimize(house.ainfo.lat);
            ++found;
        }
        if (found == 0)
        {
            state.SkipWithError("no houses");
            break;
        }
        houses += found;
    }
    mdb_seams() = saved;
    mpl::MdrMapCacheShutdown();
    state.counters["houses"] =
        benchmark::Counter(static_cast<double>(houses), benchmark::Counter::kAvgIterations);
    state.counters["map_opens"] = benchmark::Counter(
        static_cast<double>(gBenchMdrAddressOpens - before), benchmark::Counter::kAvgIterations);
}
} // namespace

BENCHMARK(BM_MdrAddressSearch)->Arg(10)->Arg(100);
BENCHMARK(BM_MdrSearchCities_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCities_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCitiesNamed_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCitiesNamed_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchStreets_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchStreets_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);

KELVANE_BENCH_MAIN(MdrSearch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over a sorted vector:\n");
    reporter.PrintTimeRatios("_Ours", "_Vector");
    return 0;
}
