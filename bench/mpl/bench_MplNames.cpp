// Directory names sorted by the sort table's primary collation (mpl::WNameLessThan_t over a
// writer-made 1252 table, read from its in-memory image as an open directory reads it) beside
// std::sort with ICU's root collator at primary strength on the same names, over n and 10n
// names. Prints our time over ICU's. Then MapDirectory_t::GetLabel over a writer-made index,
// n and 10n calls with and without title case, and the time of the title-cased calls over the
// plain ones.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/labels/mpl_NameCompare.h"
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "WIN/win_Encoding.h"

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Srt.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>
#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Measures name sorting and label reading on generated place names. The three sort benchmarks take
// the same list from BenchNamesList(), two through a sort table that BenchNamesSort_t opens from
// memory and one through ICU, and each sorts a new copy in every iteration. The two label
// benchmarks share one body, BenchNamesLabels(), which reads from an index written to a scratch
// folder and differs only in the options it is given. main prints the ratios after the run.
constexpr int gcBenchNames = 10000;

mdbw::SrtTable_t BenchNamesTable()
{
    mdbw::SrtTable_t t;
    t.sort_id = 1;
    const char* letters = "abcdefghijklmnopqrstuvwxyz";
    // Primary weights go up in steps of two, from 10 for a to 60 for z. Both cases of a letter get
    // the same primary weight and differ only in the third value, so a primary comparison takes
    // them as equal.
    for (std::uint16_t i = 0; letters[i]; ++i)
    {
        const std::uint16_t primary = static_cast<std::uint16_t>(10 + 2 * i);
        t.chars[static_cast<std::uint8_t>(letters[i])] = {{{primary, 1, 1, 0, 0}}};
        t.chars[static_cast<std::uint8_t>(letters[i] - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    // Below the weight of every letter, so a shorter first word sorts first: AB C comes before
    // ABA.
    t.chars[' '] = {{{5, 1, 1, 0, 0}}};
    return t;
}

struct BenchNamesSort_t
{
    // The hooks are saved by the first initializer, before the body opens the memory file, so the
    // destructor can put back what was there before.
    BenchNamesSort_t()
        : saved(MDB_get_host_hooks()), file(mdbw::SrtFile({BenchNamesTable()})), srt{}
    {
        srt.srt_file =
            mdbw::OpenMemoryFile(file.data(), static_cast<std::uint32_t>(file.size()), 4096);
        if (MDB_open_srt_work_area(&srt, 1, 0) != 0)
            throw std::runtime_error("sort table");
        // Points into the file member and does not own it, so those bytes must not be resized or
        // moved while the work area is in use.
        srt.image = file.data();
        srt.image_size = static_cast<std::uint32_t>(file.size());
    }
    ~BenchNamesSort_t()
    {
        // The file is closed first and the saved hooks come back after that, the reverse of the
        // order in the constructor.
        mdb_fclose(&srt.srt_file);
        MDB_set_host_hooks(&saved);
    }
    MDB_host_hooks_type saved;
    mdbw::Bytes_t file;
    MDB_srt_wa_tag_type srt;
};

// Upper-case place names of two or three words, as a directory's tables hold them.
std::vector<std::wstring> BenchNamesList(int n)
{
    // A new generator with a fixed seed for each call, so the sort benchmarks get equal lists for
    // equal n, and a short list is the beginning of a longer one. Names have 7 to 29 characters:
    // two words of three letters and a space, up to three words of nine and two spaces.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 9);
    std::uniform_int_distribution<int> words(2, 3);
    std::vector<std::wstring> names;
    for (int i = 0; i < n; ++i)
    {
        std::wstring name;
        for (int w = words(random); w > 0; --w)
        {
            if (!name.empty())
                name += L' ';
            for (int c = length(random); c > 0; --c)
                name += static_cast<wchar_t>(L'A' + letter(random));
        }
        names.push_back(name);
    }
    return names;
}

void BM_Sort_Ours(benchmark::State& state)
{
    const BenchNamesSort_t sort;
    const std::vector<std::wstring> names = BenchNamesList(static_cast<int>(state.range(0)));
    // Built once from the open work area, which is declared earlier and so outlives it.
    const mpl::WNameLessThan_t less(sort.srt, win::gcEncodingWindowsLatin1);
    for (auto _ : state)
    {
        // Sorting the same vector again would measure input already in order. The copy is timed
        // here and in the other two sorts alike.
        std::vector<std::wstring> sorted = names;
        std::sort(sorted.begin(), sorted.end(), less);
        benchmark::DoNotOptimize(sorted.data());
    }
}

void BM_SortNarrow_Ours(benchmark::State& state)
{
    const BenchNamesSort_t sort;
    std::vector<std::string> names;
    // Each character is simply cut to one byte, which loses nothing, as the names hold just A to Z
    // and spaces.
    for (const std::wstring& name : BenchNamesList(static_cast<int>(state.range(0))))
        names.emplace_back(name.begin(), name.end());
    const mpl::NameLessThan_t less(sort.srt);
    for (auto _ : state)
    {
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end(), less);
        benchmark::DoNotOptimize(sorted.data());
    }
}

void BM_Sort_Icu(benchmark::State& state)
{
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale::getRoot(), error));
    if (U_FAILURE(error))
        throw std::runtime_error("collator");
    // At primary strength ICU ignores case and accents, the level that matches the sort table's
    // primary weights.
    collator->setStrength(icu::Collator::PRIMARY);
    std::vector<icu::UnicodeString> names;
    for (const std::wstring& name : BenchNamesList(static_cast<int>(state.range(0))))
    {
        icu::UnicodeString text;
        for (const wchar_t c : name)
            text.append(static_cast<UChar32>(c));
        names.push_back(text);
    }
    for (auto _ : state)
    {
        std::vector<icu::UnicodeString> sorted = names;
        std::sort(sorted.begin(), sorted.end(),
                  [&](const icu::UnicodeString& a, const icu::UnicodeString& b)
                  {
                      // A new status for each comparison, because ICU calls do nothing when they
                      // are handed one that already holds a failure.
                      UErrorCode status = U_ZERO_ERROR;
                      return collator->compare(a, b, status) == UCOL_LESS;
                  });
        benchmark::DoNotOptimize(sorted.data());
    }
}
// An index of place names in a scratch folder, opened as a directory.
struct BenchNamesDirectory_t
{
    BenchNamesDirectory_t()
    {
        mdbw::MdrStrings_t strings;
        // Always 1,000 names, whatever the benchmark's argument. Add() returns the offset under
        // which GetLabel() is asked for the name later.
        for (const std::wstring& name : BenchNamesList(1000))
            offsets.push_back(strings.Add(std::string(name.begin(), name.end())));
        mdbw::MdrWriter_t w;
        w.PutStrings(strings.Bytes());
        const mdbw::Bytes_t bytes = w.Bytes();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before Open() below reads it.
        std::ofstream(folder.Path("FAMILY.MDR"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        directory.Open(1, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(folder.W())),
                       L"FAMILY");
    }

    // First member, so it is destroyed after the directory that has its file open.
    tst::ScratchFolder_t folder;
    std::vector<std::uint32_t> offsets;
    mpl::MapDirectory_t directory;
};

void BenchNamesLabels(benchmark::State& state, std::uint32_t options)
{
    const BenchNamesDirectory_t index;
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
        for (std::size_t i = 0; i < n; ++i)
            benchmark::DoNotOptimize(
                index.directory.GetLabel(index.offsets[i % index.offsets.size()], options));
}

void BM_Label_Plain(benchmark::State& state)
{
    BenchNamesLabels(state, 0);
}

void BM_Label_Titled(benchmark::State& state)
{
    BenchNamesLabels(state, mpl::MapDirectory_t::gcLabelTitleCase);
}
} // namespace

// The argument is the number of calls here and the number of names in the sorts below. Both are
// done once per iteration, so the times are for whole batches.
BENCHMARK(BM_Label_Plain)->Arg(gcBenchNames)->Arg(10 * gcBenchNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Label_Titled)
    ->Arg(gcBenchNames)
    ->Arg(10 * gcBenchNames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Ours)->Arg(gcBenchNames)->Arg(10 * gcBenchNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortNarrow_Ours)
    ->Arg(gcBenchNames)
    ->Arg(10 * gcBenchNames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_Icu)->Arg(gcBenchNames)->Arg(10 * gcBenchNames)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MplNames)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over ICU:\n");
    // Sort_Ours is not part of the name BM_SortNarrow_Ours, so the narrow sort needs the call of
    // its own below. Both are divided by the same ICU time, which is for UTF-16 texts.
    reporter.PrintTimeRatios("Sort_Ours", "Sort_Icu");
    reporter.PrintTimeRatios("SortNarrow_Ours", "Sort_Icu");
    std::printf("Title-cased labels over plain labels:\n");
    reporter.PrintTimeRatios("Titled", "Plain");
    return 0;
}
