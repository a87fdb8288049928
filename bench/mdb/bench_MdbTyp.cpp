// TYP lookups beside references in one program. Point type lookups (MDB_typ_get_cpnt_info) in
// an index of n and 10n types read through the plain-file host's page cache, beside
// std::lower_bound over the same keys in memory; and a brand substring search
// (MDB_typ_find_brand_ids) over n and 10n brand labels, beside std::wstring::find over the
// same labels already decoded.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "FIL/fil_Page.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/sidefiles/mdb_Typ.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_TileHost.h"
#include "mapwriter/mdbw_Typ.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// Base sizes for the index and the brand list; each benchmark also runs at ten times its own. At
// 10000 types the type number reaches 312, so the large index also holds types from 256 on.
constexpr std::uint32_t gcBenchTypTypes = 1000;
constexpr std::uint32_t gcBenchTypBrands = 500;

std::string BenchTypLabel(std::uint32_t i)
{
    char text[32];
    // 7919 shares no factor with 100000, so labels below index 100000 all carry different numbers,
    // in scattered order. Index 2 gives "Brand 15838 Shop" and index 3 "Brand 23757 Fuel".
    std::snprintf(text, sizeof text, "Brand %05u %s", i * 7919u % 100000u,
                  i % 3 == 0 ? "Fuel" : "Shop");
    return text;
}

// The search's reduction of a label: ASCII characters other than letters and digits go.
int BenchTypAlphanum(MDB_srt_wa_tag_type*, char* text, std::uint16_t)
{
    // Reduces the text in place: the write position never passes the read position. "Brand 15838
    // Shop" becomes "Brand15838Shop".
    char* to = text;
    for (const char* from = text; *from; ++from)
    {
        const auto c = static_cast<unsigned char>(*from);
        // Setting bit 0x20 folds capitals onto small letters, so one range test covers both. Bytes
        // from 0x80 up are kept unchanged.
        if (c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'))
            *to++ = *from;
    }
    *to = 0;
    return 0;
}

// Writes a TYP file, opens it and keeps the same keys and labels in memory for the references. The
// destructor closes the file before the members go, so the host and the folder are still there for
// it.
struct BenchTyp_t
{
    tst::ScratchFolder_t folder;
    std::unique_ptr<mdbw::TileHost_t> host;
    mdbw::TypFileHook_t plainOpener;
    MDB_srt_wa_tag_type srt{};
    MDB_typ_wa_type wa{};
    std::vector<std::uint16_t> keys;
    std::vector<std::wstring> labels;
    bool open = false;

    BenchTyp_t(std::uint32_t types, std::uint32_t brands)
    {
        mdbw::TypFile_t writer;
        for (std::uint32_t i = 0; i < types; ++i)
        {
            // Type i / 32 (extended from 256), subtype i % 32.
            const std::uint16_t key = static_cast<std::uint16_t>(mdb_typ_type_key(
                4, static_cast<std::uint16_t>(i / 32), static_cast<std::uint8_t>(i % 32)));
            writer.AddPoint(key, mdbw::Bytes_t{0});
            keys.push_back(key);
        }
        // std::lower_bound needs sorted keys, and key order need not follow i.
        std::sort(keys.begin(), keys.end());
        for (std::uint32_t i = 0; i < brands; ++i)
        {
            const std::string label = BenchTypLabel(i);
            writer.AddBrandLabel({i, 0, true, label});
            labels.emplace_back(label.begin(), label.end());
        }
        const mdbw::Bytes_t bytes = writer.Bytes();
        folder.Write("B.TYP", std::string(bytes.begin(), bytes.end()));
        // Rounds up so that a partly filled last page counts too; the host is given enough pages
        // for the whole file.
        const std::uint64_t pages = bytes.size() / fil::Page_t::gcSize + 1;
        host = std::make_unique<mdbw::TileHost_t>(folder.W(), false, pages);
        // The hook is global and has to be in place before searches run. It stays set after this
        // object is gone.
        mdb_seams().substr_make_alphanum = BenchTypAlphanum;
        wa.srt = &srt;
        open = MDB_typ_open(&wa, "B.TYP", host->Handle()) == 0;
    }
    ~BenchTyp_t() { MDB_typ_close(&wa); }
};

std::vector<std::uint32_t> BenchTypOrder(std::uint32_t n)
{
    std::mt19937 random(5);
    // The table has 65536 entries because the loops wrap their position with & 0xFFFF. The fixed
    // seed gives both lookup runs the same sequence of types.
    std::vector<std::uint32_t> order(1 << 16);
    for (std::uint32_t& i : order)
        i = random() % n;
    return order;
}

void BM_Lookup_Ours(benchmark::State& state)
{
    BenchTyp_t data(static_cast<std::uint32_t>(state.range(0)), 0);
    if (!data.open)
    {
        state.SkipWithError("not opened");
        return;
    }
    const std::vector<std::uint32_t> order =
        BenchTypOrder(static_cast<std::uint32_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state)
    {
        const std::uint32_t i = order[next++ & 0xFFFF];
        MDB_typ_cpnt_info_type point{};
        if (MDB_typ_get_cpnt_info(&data.wa, static_cast<std::uint16_t>(i / 32),
                                  static_cast<std::uint8_t>(i % 32), &point) != 0)
            state.SkipWithError("lookup failed");
        benchmark::DoNotOptimize(point);
    }
}

void BM_Lookup_LowerBound(benchmark::State& state)
{
    BenchTyp_t data(static_cast<std::uint32_t>(state.range(0)), 0);
    const std::vector<std::uint32_t> order =
        BenchTypOrder(static_cast<std::uint32_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state)
    {
        const std::uint32_t i = order[next++ & 0xFFFF];
        // The key is computed inside the loop because the engine's lookup also starts from a type
        // and a subtype.
        const std::uint16_t key = mdb_typ_type_key(4, static_cast<std::uint16_t>(i / 32),
                                                   static_cast<std::uint8_t>(i % 32));
        benchmark::DoNotOptimize(std::lower_bound(data.keys.begin(), data.keys.end(), key));
    }
}

void BM_Search_Ours(benchmark::State& state)
{
    BenchTyp_t data(0, static_cast<std::uint32_t>(state.range(0)));
    if (!data.open)
    {
        state.SkipWithError("not opened");
        return;
    }
    // One slot per brand, so the result fits even if every label matches.
    std::vector<std::uint32_t> ids(state.range(0));
    for (auto _ : state)
    {
        std::uint32_t count = 0;
        if (MDB_typ_find_brand_ids(&data.wa, "123", false, static_cast<std::uint32_t>(ids.size()),
                                   ids.data(), &count) != 0)
            state.SkipWithError("search failed");
        benchmark::DoNotOptimize(count);
    }
}

void BM_Search_WstringFind(benchmark::State& state)
{
    BenchTyp_t data(0, static_cast<std::uint32_t>(state.range(0)));
    std::vector<std::uint32_t> ids;
    for (auto _ : state)
    {
        // clear keeps the memory, so later iterations collect their matches without allocating.
        ids.clear();
        // The digits of a label stand between letters once spaces are dropped, so the reduction
        // creates no new "123" and plain find on the full label selects the same brands.
        for (std::uint32_t i = 0; i < data.labels.size(); ++i)
            if (data.labels[i].find(L"123") != std::wstring::npos)
                ids.push_back(i);
        benchmark::DoNotOptimize(ids.data());
    }
}
} // namespace

BENCHMARK(BM_Lookup_Ours)->Arg(gcBenchTypTypes)->Arg(10 * gcBenchTypTypes);
BENCHMARK(BM_Lookup_LowerBound)->Arg(gcBenchTypTypes)->Arg(10 * gcBenchTypTypes);
BENCHMARK(BM_Search_Ours)->Arg(gcBenchTypBrands)->Arg(10 * gcBenchTypBrands);
BENCHMARK(BM_Search_WstringFind)->Arg(gcBenchTypBrands)->Arg(10 * gcBenchTypBrands);

KELVANE_BENCH_MAIN(MdbTyp)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The ratios below are taken from the runs that the reporter gathers here.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nType lookups over std::lower_bound:\n");
    reporter.PrintTimeRatios("Ours", "LowerBound");
    std::printf("\nBrand substring search over std::wstring::find:\n");
    reporter.PrintTimeRatios("Ours", "WstringFind");
    benchmark::Shutdown();
    return 0;
}
