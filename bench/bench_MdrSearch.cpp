// Type-ahead of the map directory's city and street searches beside a plain sorted vector, in
// one program, for n = 10^5 and 10n = 10^6 names: for each keystroke of "M", "MA", "MAI",
// "MAIN" the directory's list of cities (streets) is walked for its first 20 results; the
// reference takes std::lower_bound over the same upper-cased names and walks 20 entries. The
// ratios printed at the end are our time over the vector's.
#include "bench_Ratio.h"

#include "MPL/mpl_FolderMapsDatabase.h"
#include "MPL/mpl_MapDirectory.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_MdrSpell.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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

// Names from their number: two to four syllables, sorted.
std::vector<std::string> BenchMdrSearchNames(int n)
{
    static const char* const syllables[] = {"BER", "LIN", "MA",   "IN",  "MUN", "ICH",
                                            "COL", "OGN", "BRE",  "MEN", "DRE", "DEN",
                                            "KIE", "ULM", "BONN", "TRIE"};
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
    {
        // The number is written in base 16, lowest digit first, one syllable a digit. Adding 16
        // guarantees two digits: i = 0 gives 16, digits 0 and 1, "BERLIN"; i = 34 gives 50, digits
        // 2 and 3, "MAIN". A million names reach five digits. No syllable is the beginning of
        // another, so different numbers never give the same name.
        std::string name;
        for (std::uint32_t v = static_cast<std::uint32_t>(i) + 16; v != 0; v /= 16)
            name += syllables[v % 16];
        names.push_back(name);
    }
    // The reference's std::lower_bound depends on this order.
    std::sort(names.begin(), names.end());
    return names;
}

// The folder is declared first so that it is destroyed last, after the directory opened from the
// file in it.
struct BenchMdrSearchIndex_t
{
    tst::ScratchFolder_t folder;
    mpl::MapDirectory_t directory;
};

// The directory of n cities and n streets, made once per size.
const mpl::MapDirectory_t& BenchMdrSearchOpen(int n)
{
    // The entries live until the program ends, and each is held by pointer, so a returned
    // directory stays valid while other sizes are added. Building happens on the first request for
    // a size, which the callers make before their timed loop.
    static std::map<int, std::unique_ptr<BenchMdrSearchIndex_t>> made;
    auto& slot = made[n];
    if (slot)
        return slot->directory;
    slot = std::make_unique<BenchMdrSearchIndex_t>();
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 200;
    for (const std::string& name : BenchMdrSearchNames(n))
    {
        // Computed before the push, so the map numbers run from 1 to 200 and start over: the first
        // name gets 1, the 200th gets 200, the 201st gets 1 again. They must stay within
        // spec.maps.
        const std::uint32_t map = 1 + static_cast<std::uint32_t>(spec.cities.size() % 200);
        spec.cities.push_back({name, map});
        spec.streets.push_back({name, map});
    }
    const mdbw::Bytes_t bytes = mdbw::MdrSpellIndex(spec);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before Open reads it.
    std::ofstream(slot->folder.Path("FAMILY.MDR"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    slot->directory.Open(1, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(slot->folder.W())),
                         L"FAMILY");
    // A directory that did not open would make every later figure meaningless, so the program
    // stops here.
    if (!slot->directory.IsOpen())
        std::abort();
    return slot->directory;
}

// Shared body of the directory's benchmarks: Criteria selects how the search is described, and
// find runs it. Building the criteria is part of the measured time, as is the conversion of the
// key. With withText set, the name of every result taken is fetched as well; otherwise the results
// are just stepped over.
template <class Criteria, class Find>
void BenchMdrSearchOurs(benchmark::State& state, bool withText, Find find)
{
    const mpl::MapDirectory_t& directory = BenchMdrSearchOpen(static_cast<int>(state.range(0)));
    std::int64_t results = 0;
    for (auto _ : state)
        for (const char* key : gcBenchMdrSearchKeys)
        {
            // Widening char by char is enough because the keys are plain ASCII.
            const std::wstring text(key, key + std::char_traits<char>::length(key));
            // The lambda is called on the spot: it lets the criteria be const although the two
            // types take different arguments, and if constexpr keeps the call that does not fit
            // from being compiled.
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
                // Leaving right after the 20th result means the list is never advanced to a 21st,
                // which would add work the reference does not do.
                if (++taken == gcBenchMdrSearchResults)
                    break;
            }
            // Even the longest key has enough names: "MAIN" begins those whose number plus 16
            // leaves 50 when divided by 256, which is 391 of the first 100,000. Fewer than 20
            // results therefore means the search went wrong, and the return leaves both loops at
            // once.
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
    const std::vector<std::string> names = BenchMdrSearchNames(static_cast<int>(state.range(0)));
    std::int64_t results = 0;
    for (auto _ : state)
        for (const char* key : gcBenchMdrSearchKeys)
        {
            // Finds the first name not less than the key, which is where the names beginning with
            // it start. The walk does not compare the prefix again, as every key has more than 20
            // matching names.
            auto at = std::lower_bound(names.begin(), names.end(), std::string(key));
            for (int taken = 0; taken < gcBenchMdrSearchResults && at != names.end(); ++taken, ++at)
                benchmark::DoNotOptimize(std::string(*at));
            results += gcBenchMdrSearchResults;
        }
    state.SetItemsProcessed(results);
}

// The three vector benchmarks do the same work under different names, so that each directory
// benchmark has a partner whose name differs just in the ending that main passes to
// PrintTimeRatios.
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
} // namespace

BENCHMARK(BM_MdrSearchCities_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCities_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCitiesNamed_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchCitiesNamed_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchStreets_Ours)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);
BENCHMARK(BM_MdrSearchStreets_Vector)->Arg(gcBenchMdrSearchN)->Arg(10 * gcBenchMdrSearchN);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over a sorted vector:\n");
    reporter.PrintTimeRatios("_Ours", "_Vector");
    return 0;
}
