// The MD2 index of a trimmed search index (md2::builder_t::build, written through the
// safe-replace helper into /dev/shm) beside zlib's compress2 at level 1 of the same index's
// bytes: n = 100,000 city street-location records with 10,000 features and 10n = 1,000,000
// records with 100,000 features. Cities hold 5,000 records each (so each has a street
// accelerator), every street name stands in two records, every feature has a name of its
// own. The progress calls of one build are counted.
// Then the city bloom filter: n = 100,000 and 10n = 1,000,000 city names through
// process_string, beside a bare loop of the same hash over the same bytes.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/MDR/md2_Builder.h"
#include "MIC/MDR/mdr_Bloom.h"
#include "WIN/win_FsPath.h"

#include "md2_TestIndex.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchMd2Records = 100000;
constexpr std::uint32_t gcBenchMd2PerCity = 5000;
constexpr std::uint32_t gcBenchBloomNames = 100000;

const mdbw::Bytes_t& BenchMd2Index(std::uint32_t records)
{
    static std::map<std::uint32_t, mdbw::Bytes_t> made;
    mdbw::Bytes_t& bytes = made[records];
    if (!bytes.empty())
        return bytes;
    md2test::Spec_t spec;
    for (std::uint32_t c = 0; c < records / gcBenchMd2PerCity; ++c)
        spec.cities.emplace_back("City " + std::to_string(c), c * gcBenchMd2PerCity + 1);
    for (std::uint32_t r = 0; r < records; ++r)
        spec.city_llocs.emplace_back("Street " + std::to_string(r / 2));
    for (std::uint32_t f = 0; f < records / 10; ++f)
    {
        spec.feature_labels.push_back("Feature " + std::to_string(f));
        spec.features.push_back(f);
    }
    bytes = md2test::IndexFile(spec);
    return bytes;
}

std::wstring BenchMd2Output()
{
    return std::filesystem::exists("/dev/shm") ? L"/dev/shm/bench_Md2Build.MD2"
                                               : L"/tmp/bench_Md2Build.MD2";
}

std::map<std::uint32_t, unsigned> gBenchMd2Calls;

bool BenchMd2Count(std::uint8_t, void* calls)
{
    ++*static_cast<unsigned*>(calls);
    return true;
}

void BM_Md2Build_Ours(benchmark::State& state)
{
    const auto records = static_cast<std::uint32_t>(state.range(0));
    const mdbw::Bytes_t& bytes = BenchMd2Index(records);
    mdbw::MdrOpened_t mdr(std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", bytes}});
    if (mdr.Open() != 0)
    {
        state.SkipWithError("the index did not open");
        return;
    }
    for (auto _ : state)
    {
        unsigned calls = 0;
        md2::builder_t builder(*mdr.Wa());
        builder.build(BenchMd2Output(), BenchMd2Count, &calls);
        gBenchMd2Calls[records] = calls;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Md2Build_Zlib(benchmark::State& state)
{
    const mdbw::Bytes_t& bytes = BenchMd2Index(static_cast<std::uint32_t>(state.range(0)));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(bytes.size())));
    for (auto _ : state)
    {
        uLongf size = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

const std::vector<std::string>& BenchBloomNames(std::uint32_t count)
{
    static std::map<std::uint32_t, std::vector<std::string>> made;
    std::vector<std::string>& names = made[count];
    if (names.empty())
        for (std::uint32_t i = 0; i < count; ++i)
            names.push_back(i % 10 == 0 ? "SAINT-" + std::to_string(i) + " SUR MER"
                                        : "CITY " + std::to_string(i));
    return names;
}

void BM_BloomNames_Ours(benchmark::State& state)
{
    const std::vector<std::string>& names =
        BenchBloomNames(static_cast<std::uint32_t>(state.range(0)));
    mdr::bloom_filter_t filter(0);
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(filter.process_string(name, "UNITED STATES"));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}

// The hash alone, once over each name's bytes.
void BM_BloomNames_Hash(benchmark::State& state)
{
    const std::vector<std::string>& names =
        BenchBloomNames(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        for (const std::string& name : names)
        {
            std::uint32_t h = 5381;
            for (const char c : name)
                h = h * 33 + static_cast<std::uint8_t>(c);
            benchmark::DoNotOptimize(h);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}
} // namespace

BENCHMARK(BM_Md2Build_Ours)
    ->Arg(gcBenchMd2Records)
    ->Arg(10 * gcBenchMd2Records)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Md2Build_Zlib)
    ->Arg(gcBenchMd2Records)
    ->Arg(10 * gcBenchMd2Records)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BloomNames_Ours)
    ->Arg(gcBenchBloomNames)
    ->Arg(10 * gcBenchBloomNames)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BloomNames_Hash)
    ->Arg(gcBenchBloomNames)
    ->Arg(10 * gcBenchBloomNames)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(Md2Build)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nMD2 build time over zlib's compress2 (level 1) of the index's bytes:\n");
    reporter.PrintTimeRatios("Md2Build_Ours", "Md2Build_Zlib");
    std::printf("\nBloom filter time over the bare hash of the same names:\n");
    reporter.PrintTimeRatios("BloomNames_Ours", "BloomNames_Hash");
    std::printf("\nProgress calls of one build:\n");
    for (const auto& [records, calls] : gBenchMd2Calls)
        std::printf("  %u records: %u\n", records, calls);
    std::filesystem::remove(win::FsPath(BenchMd2Output()));
    benchmark::Shutdown();
    return 0;
}
