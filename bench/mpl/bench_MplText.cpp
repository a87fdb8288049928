// Map label title case and the family map index beside references in one program.
// Title case: n and 10n typical upper-case labels (10,000 and 100,000) title-cased as wide
// texts and as UTF-8 bytes, beside ICU's title case with a word break iterator on the same
// labels (u_strToTitle on UTF-16, ucasemap_utf8ToTitle on UTF-8). Both sides copy each label
// before converting it. Map index: an index file of n and 10n records loaded, beside reading
// the same file into a vector and sorting it; then 10 searches per record by map id, beside
// std::lower_bound on a plain sorted vector of the same pairs.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MPL/factory/mpl_MapIndex.h"
#include "MPL/labels/mpl_TitleCase.h"

#include "GLO/glo_String.h"
#include "TDB/tdb_Family.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <unicode/ubrk.h>
#include <unicode/ucasemap.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Times title case against ICU and the map index against the standard library, on made-up data
// that both sides share. BenchTextLabelsOf() and BenchTextIndexOf() make their data at the first
// request for a size and keep it, so the making is never timed. The title case benchmarks copy and
// convert one label at a time. The index ones either load the whole file in each iteration, or
// load once and then search for every map id ten times.
constexpr std::int64_t gcBenchTextLabels = 10000;
constexpr std::int64_t gcBenchTextRecords = 10000;
constexpr int gcBenchTextSearchesPerRecord = 10;

// The same labels in three encodings and in the same order, so each benchmark reads the form its
// function takes and nothing is converted during timing.
struct BenchTextLabels_t
{
    std::vector<std::wstring> wide;
    std::vector<std::u16string> utf16;
    std::vector<std::string> utf8;
};

// Street and place names of two to four words, a few with accents, numbers and MC names.
const BenchTextLabels_t& BenchTextLabelsOf(std::size_t count)
{
    static std::map<std::size_t, BenchTextLabels_t> made;
    // The reference stays good when another size is added later, as a std::map does not move its
    // entries. An empty list means this size has not been made yet.
    BenchTextLabels_t& labels = made[count];
    if (!labels.wide.empty())
        return labels;
    static const std::array<const wchar_t*, 24> words = {
        L"MAIN",     L"ST",     L"LAKE",         L"OF",    L"THE",   L"WOODS",
        L"MCDONALD", L"RD",     L"1ST",          L"AVE",   L"NORTH", L"SPRINGFIELD",
        L"USA",      L"PARK",   L"\u00C9COLE",   L"DE",    L"LA",    L"GARE",
        L"O'NEIL",   L"BRIDGE", L"M\u00DCNCHEN", L"CREEK", L"AND",   L"HIGHWAY"};
    std::mt19937 random(42);
    // The upper bound is included, so it is the last index, 23.
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    std::uniform_int_distribution<int> length(2, 4);
    for (std::size_t i = 0; i < count; ++i)
    {
        std::wstring label;
        for (int w = length(random); w > 0; --w)
            label += (label.empty() ? L"" : L" ") + std::wstring(words[word(random)]);
        labels.wide.push_back(label);
        // Copying character by character is enough for UTF-16 because every letter in the word
        // list, the accented ones too, fits in one 16-bit unit.
        labels.utf16.emplace_back(label.begin(), label.end());
        labels.utf8.push_back(glo::Utf8(label));
    }
    return labels;
}

void BM_TitleWide_Ours(benchmark::State& state)
{
    const BenchTextLabels_t& labels = BenchTextLabelsOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const std::wstring& label : labels.wide)
        {
            // TitleCase() changes the text in place. Without the copy, the second pass would get
            // labels that are already converted.
            std::wstring text = label;
            mpl::TitleCase(text, 0);
            benchmark::DoNotOptimize(text.data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TitleWide_Icu(benchmark::State& state)
{
    const BenchTextLabels_t& labels = BenchTextLabelsOf(static_cast<std::size_t>(state.range(0)));
    UErrorCode status = U_ZERO_ERROR;
    // Opened once and without a text, since u_strToTitle() sets each label on it. Its opening is
    // left out of the timing.
    UBreakIterator* words = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    // Large enough for any label here: the longest possible, four times SPRINGFIELD with three
    // spaces, has 47 characters.
    std::u16string out(256, u'\0');
    for (auto _ : state)
        for (const std::u16string& label : labels.utf16)
        {
            // ICU functions return at once when the status they get is a failure, so one bad label
            // would otherwise turn the rest of the run into empty calls.
            status = U_ZERO_ERROR;
            // ICU writes to a separate buffer and does not need this copy; it is there so that
            // both sides pay for one.
            const std::u16string text = label;
            u_strToTitle(out.data(), static_cast<int32_t>(out.size()), text.data(),
                         static_cast<int32_t>(text.size()), words, "", &status);
            benchmark::DoNotOptimize(out.data());
        }
    ubrk_close(words);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TitleUtf8_Ours(benchmark::State& state)
{
    const BenchTextLabels_t& labels = BenchTextLabelsOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        for (const std::string& label : labels.utf8)
        {
            std::string text = label;
            // Gets a pointer and no length, so the text has to end in a zero, as the data of a
            // std::string does.
            mpl::TitleCase(text.data(), win::Utf8Encoding());
            benchmark::DoNotOptimize(text.data());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TitleUtf8_Icu(benchmark::State& state)
{
    const BenchTextLabels_t& labels = BenchTextLabelsOf(static_cast<std::size_t>(state.range(0)));
    UErrorCode status = U_ZERO_ERROR;
    // Kept for the whole run, so the word break iterator that ICU stores in it is opened once and
    // used again for the later labels.
    UCaseMap* map = ucasemap_open("", 0, &status);
    std::string out(256, '\0');
    for (auto _ : state)
        for (const std::string& label : labels.utf8)
        {
            status = U_ZERO_ERROR;
            const std::string text = label;
            ucasemap_utf8ToTitle(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                 static_cast<int32_t>(text.size()), &status);
            benchmark::DoNotOptimize(out.data());
        }
    ucasemap_close(map);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

struct BenchTextIndex_t
{
    tst::ScratchFolder_t folder;
    std::wstring path;
    // In the order drawn, not sorted, so the searches jump about in the index instead of walking
    // through it.
    std::vector<std::uint32_t> mapIds;
};

// An index file of `count` records: map ids spread over 32 bits, one product per 1,000.
const BenchTextIndex_t& BenchTextIndexOf(std::size_t count)
{
    static std::map<std::size_t, std::unique_ptr<BenchTextIndex_t>> made;
    std::unique_ptr<BenchTextIndex_t>& index = made[count];
    if (index)
        return *index;
    index = std::make_unique<BenchTextIndex_t>();
    std::mt19937 random(7);
    // Written as WriteMdxFile writes: sorted by map id.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> records;
    for (std::size_t i = 0; i < count; ++i)
    {
        // Ids are not checked for repeats. If one is drawn twice, sorting the pairs puts the lower
        // map number first.
        index->mapIds.push_back(random());
        records.emplace_back(index->mapIds.back(), static_cast<std::uint32_t>(i));
    }
    std::sort(records.begin(), records.end());
    tst::LeBytes_t bytes;
    // The header has 4 + 2 + 4 + 4 = 14 bytes, the offset that BM_IndexLoad_Std skips to. The 12
    // is the length of a record, three 32-bit numbers.
    bytes.Text("Midx").U16(100).U32(12).U32(static_cast<std::uint32_t>(count));
    for (const auto& [mapId, mapNumber] : records)
        bytes.U32(mapId).U32(0x10001 + mapNumber / 1000).U32(mapNumber);
    index->path = index->folder.Write("family.idx", bytes.Str());
    return *index;
}

tdb::Family_t BenchTextFamily(const std::wstring& path)
{
    tdb::Family_t family;
    family.mId = 1;
    family.mIdxPath = path;
    return family;
}

void BM_IndexLoad_Ours(benchmark::State& state)
{
    const BenchTextIndex_t& file = BenchTextIndexOf(static_cast<std::size_t>(state.range(0)));
    const tdb::Family_t family = BenchTextFamily(file.path);
    for (auto _ : state)
    {
        // A new object in each iteration, so every pass reads the file again.
        mpl::MapIndex_t index;
        index.Open(family);
        benchmark::DoNotOptimize(index.begin());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Filled straight from the file's bytes, so the three fields must keep the order and size in which
// BenchTextIndexOf() writes them: 12 bytes without padding.
struct BenchTextRecord_t
{
    std::uint32_t mapId, productId, mapNumber;
};

void BM_IndexLoad_Std(benchmark::State& state)
{
    const BenchTextIndex_t& file = BenchTextIndexOf(static_cast<std::size_t>(state.range(0)));
    const std::string path = glo::Utf8(file.path);
    for (auto _ : state)
    {
        std::ifstream in(path, std::ios::binary);
        in.seekg(14);
        // The count is taken from the benchmark's argument, not from the header, and matches
        // because the file was made for the same argument.
        std::vector<BenchTextRecord_t> records(static_cast<std::size_t>(state.range(0)));
        in.read(reinterpret_cast<char*>(records.data()),
                static_cast<std::streamsize>(records.size() * sizeof(BenchTextRecord_t)));
        // The records are already in this order in the file, so the sort runs on sorted input. Map
        // number decides between equal map ids.
        std::sort(records.begin(), records.end(),
                  [](const BenchTextRecord_t& a, const BenchTextRecord_t& b)
                  { return a.mapId != b.mapId ? a.mapId < b.mapId : a.mapNumber < b.mapNumber; });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IndexFind_Ours(benchmark::State& state)
{
    const BenchTextIndex_t& file = BenchTextIndexOf(static_cast<std::size_t>(state.range(0)));
    mpl::MapIndex_t index;
    index.Open(BenchTextFamily(file.path));
    for (auto _ : state)
        for (int round = 0; round < gcBenchTextSearchesPerRecord; ++round)
            for (const std::uint32_t mapId : file.mapIds)
                benchmark::DoNotOptimize(index.find(mapId));
    state.SetItemsProcessed(state.iterations() * state.range(0) * gcBenchTextSearchesPerRecord);
}

void BM_IndexFind_Std(benchmark::State& state)
{
    const BenchTextIndex_t& file = BenchTextIndexOf(static_cast<std::size_t>(state.range(0)));
    std::vector<std::pair<std::uint32_t, mpl::ProductMap_t>> sorted;
    for (std::size_t i = 0; i < file.mapIds.size(); ++i)
        sorted.push_back({file.mapIds[i], {1, static_cast<std::uint32_t>(i)}});
    // Ordered by map id, the same key the search below compares, as std::lower_bound requires.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto _ : state)
        for (int round = 0; round < gcBenchTextSearchesPerRecord; ++round)
            for (const std::uint32_t mapId : file.mapIds)
                benchmark::DoNotOptimize(std::lower_bound(sorted.begin(), sorted.end(), mapId,
                                                          [](const auto& pair, std::uint32_t id)
                                                          { return pair.first < id; }));
    state.SetItemsProcessed(state.iterations() * state.range(0) * gcBenchTextSearchesPerRecord);
}
} // namespace

BENCHMARK(BM_TitleWide_Ours)->Arg(gcBenchTextLabels)->Arg(10 * gcBenchTextLabels);
BENCHMARK(BM_TitleWide_Icu)->Arg(gcBenchTextLabels)->Arg(10 * gcBenchTextLabels);
BENCHMARK(BM_TitleUtf8_Ours)->Arg(gcBenchTextLabels)->Arg(10 * gcBenchTextLabels);
BENCHMARK(BM_TitleUtf8_Icu)->Arg(gcBenchTextLabels)->Arg(10 * gcBenchTextLabels);
// The argument is the number of records and selects the file, so loading and searching work on the
// same two files.
BENCHMARK(BM_IndexLoad_Ours)->Arg(gcBenchTextRecords)->Arg(10 * gcBenchTextRecords);
BENCHMARK(BM_IndexLoad_Std)->Arg(gcBenchTextRecords)->Arg(10 * gcBenchTextRecords);
BENCHMARK(BM_IndexFind_Ours)->Arg(gcBenchTextRecords)->Arg(10 * gcBenchTextRecords);
BENCHMARK(BM_IndexFind_Std)->Arg(gcBenchTextRecords)->Arg(10 * gcBenchTextRecords);

KELVANE_BENCH_MAIN(MplText)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference (ICU, or the standard library):\n");
    // Ours occurs in the names of both groups, while Icu is found only in the title case ones and
    // Std only in the index ones. Two calls are needed to cover both references.
    reporter.PrintTimeRatios("Ours", "Icu");
    reporter.PrintTimeRatios("Ours", "Std");
    return 0;
}
