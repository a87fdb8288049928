// A version-1 search index of 1,500 maps trimmed to every other map (mdr::Trimmer_t::TrimMdr,
// written through the safe-replace helper into /dev/shm), beside memcpy and fwrite of as many
// bytes as the trimmed file holds: n = 10^4 and 10n = 10^5 feature-list records (one per
// feature, 6 bytes), half of whose keys the kept features use. The trim reads every map
// record, the kept maps' record-number blocks and every feature-list record, and writes the
// kept ones. A second case trims an index of 5,000 maps with n = 10^5 and 10n = 10^6 features
// (names in the string table, one group, a header record) to 10 % and to 90 % of its maps,
// beside fwrite of as many bytes as that trimmed file holds; it prints the time per kept
// feature. A third case trims a version-2 country-mode index of 1,500 maps with n = 10^4 and
// 10n = 10^5 cities of one country to every other map: the country location, city, alpha and
// spell tables with the 4 MiB city and the 64 KiB country Bloom filters, beside fwrite of as
// many bytes. A fourth case
// trims a version-2 index with n = 10^5 and 10n = 10^6 features listed by its group table in
// feature order and in reverse (half of them linking to the next), beside fwrite of as many
// bytes as the trimmed file holds; it prints the time per feature. Peak resident memory is
// printed at the end.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "WIN/win_FsPath.h"
#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_MdrSpell.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchMdrMaps = 1500;

// The feature-list keys of kept features: every even type.
class BenchMdrTrimmer_t : public mdr::Trimmer_t
{
public:
    explicit BenchMdrTrimmer_t(const MDB_mdr_work_area_type& wa) : mdr::Trimmer_t(wa)
    {
        for (unsigned type = 0; type < 256; type += 2)
            for (unsigned sub = 0; sub < 256; ++sub)
                mFlistSet.insert(
                    {2, static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(sub), 0});
    }
};

struct BenchMdrSource_t
{
    mdbw::Bytes_t bytes;
    std::unique_ptr<mdbw::MdrOpened_t> opened;
    std::vector<unsigned> kept;
    std::uint32_t output = 0;
};

BenchMdrSource_t& BenchMdrSource(std::uint32_t features)
{
    static std::map<std::uint32_t, BenchMdrSource_t> sources;
    BenchMdrSource_t& s = sources[features];
    if (s.opened)
        return s;
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(gcBenchMdrMaps);
    for (std::uint32_t m = 0; m < gcBenchMdrMaps; ++m)
    {
        maps[m].id = 5000 + m;
        maps[m].lists[0].assign(features / gcBenchMdrMaps, 0);
        maps[m].lists[1] = maps[m].lists[0];
        if (m % 2 == 0)
            s.kept.push_back(maps[m].id);
    }
    w.PutMapIds(maps, {});
    mdbw::Bytes_t lists;
    for (std::uint32_t f = 0; f < features; ++f)
    {
        const std::uint8_t record[6] = {static_cast<std::uint8_t>(f * 7), 0, 1, 2, 3,
                                        static_cast<std::uint8_t>(f >> 3)};
        lists.insert(lists.end(), record, record + 6);
    }
    w.PutTable(71, lists, 6);
    s.bytes = w.Bytes();
    s.opened = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", s.bytes}});
    if (s.opened->Open() != 0)
        std::abort();
    return s;
}

std::filesystem::path BenchMdrOut()
{
    return std::filesystem::path("/dev/shm") / ("bench_MdrTrim_" + std::to_string(::getpid()));
}

void BM_MdrTrim_Ours(benchmark::State& state)
{
    BenchMdrSource_t& s = BenchMdrSource(static_cast<std::uint32_t>(state.range(0)));
    const std::wstring out = win::WidePath(BenchMdrOut());
    // One trimmer for every run: each trim starts again from the source header.
    BenchMdrTrimmer_t trimmer(*s.opened->Wa());
    for (auto _ : state)
        trimmer.TrimMdr(out, s.kept, nullptr, nullptr);
    s.output = static_cast<std::uint32_t>(std::filesystem::file_size(BenchMdrOut()));
    std::filesystem::remove(BenchMdrOut());
    state.counters["output_bytes"] = s.output;
}

constexpr std::uint32_t gcBenchFeatMaps = 5000;

// Features f = 0 .. n - 1 named "F" and f in 7 digits (name order is feature order), owned by
// map f mod 5,000; one group of type 2 whose sub-type is f mod 4.
BenchMdrSource_t& BenchFeatSource(std::uint32_t features, std::uint32_t percent)
{
    static std::map<std::pair<std::uint32_t, std::uint32_t>, BenchMdrSource_t> sources;
    BenchMdrSource_t& s = sources[{features, percent}];
    if (s.opened)
        return s;
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    std::vector<mdbw::MdrMapRnums_t> maps(gcBenchFeatMaps);
    for (std::uint32_t m = 0; m < gcBenchFeatMaps; ++m)
    {
        maps[m].id = 5000 + m;
        if ((m % 10 == 0) == (percent == 10))
            s.kept.push_back(maps[m].id);
    }
    mdbw::Bytes_t records, groups;
    for (std::uint32_t f = 0; f < features; ++f)
    {
        char name[16];
        std::snprintf(name, sizeof name, "F%07u", f);
        const std::uint32_t label = strings.Add(name);
        const mdbw::Bytes_t r =
            mdbw::Concat({mdbw::MdrLe(f % gcBenchFeatMaps + 1, 2), mdbw::MdrLe(0x020000 | f % 4, 3),
                          mdbw::MdrLe(f, 3), mdbw::MdrLe(label, 3)});
        records.insert(records.end(), r.begin(), r.end());
        const mdbw::Bytes_t g =
            mdbw::Concat({{static_cast<std::uint8_t>(f % 4)}, mdbw::MdrLe((f + 1) | 0x800000, 3)});
        groups.insert(groups.end(), g.begin(), g.end());
        maps[f % gcBenchFeatMaps].lists[0].push_back(f + 1);
        maps[f % gcBenchFeatMaps].lists[1].push_back(f + 1);
    }
    w.PutMapIds(maps, {3, 3, 0, 0, 0, 0, 0, 0, 0});
    w.PutTable(167, records, 11, 2);
    w.PutTable(141, {2, 1, 0, 0}, 4);
    w.PutTable(155, groups, 0);
    w.PutStrings(strings.Bytes());
    w.Put32(310, 0x800);
    w.Put32(324, 0x800);
    s.bytes = w.Bytes();
    s.opened = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", s.bytes}});
    if (s.opened->Open() != 0)
        std::abort();
    return s;
}

void BM_MdrTrimFeat_Ours(benchmark::State& state)
{
    BenchMdrSource_t& s = BenchFeatSource(static_cast<std::uint32_t>(state.range(0)),
                                          static_cast<std::uint32_t>(state.range(1)));
    const std::wstring out = win::WidePath(BenchMdrOut());
    mdr::Trimmer_t trimmer(*s.opened->Wa());
    for (auto _ : state)
        trimmer.TrimMdr(out, s.kept, nullptr, nullptr);
    s.output = static_cast<std::uint32_t>(std::filesystem::file_size(BenchMdrOut()));
    std::filesystem::remove(BenchMdrOut());
    state.counters["output_bytes"] = s.output;
    const double kept = static_cast<double>(state.range(0)) * state.range(1) / 100.0;
    state.counters["per_kept_feature"] =
        benchmark::Counter(kept * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MdrTrimFeat_Fwrite(benchmark::State& state)
{
    BenchMdrSource_t& s = BenchFeatSource(static_cast<std::uint32_t>(state.range(0)),
                                          static_cast<std::uint32_t>(state.range(1)));
    const std::size_t n =
        std::min<std::size_t>(s.output != 0 ? s.output : s.bytes.size(), s.bytes.size());
    const std::string out = BenchMdrOut().string();
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(s.bytes.data(), 1, n, f);
        std::fclose(f);
    }
    std::filesystem::remove(out);
}

void BM_MdrTrim_Memcpy(benchmark::State& state)
{
    BenchMdrSource_t& s = BenchMdrSource(static_cast<std::uint32_t>(state.range(0)));
    const std::size_t n = s.output != 0 ? s.output : s.bytes.size();
    std::vector<std::uint8_t> to(n);
    for (auto _ : state)
    {
        std::memcpy(to.data(), s.bytes.data(), std::min(n, s.bytes.size()));
        benchmark::DoNotOptimize(to.data());
    }
}

void BM_MdrTrim_Fwrite(benchmark::State& state)
{
    BenchMdrSource_t& s = BenchMdrSource(static_cast<std::uint32_t>(state.range(0)));
    const std::size_t n =
        std::min<std::size_t>(s.output != 0 ? s.output : s.bytes.size(), s.bytes.size());
    const std::string out = BenchMdrOut().string();
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(s.bytes.data(), 1, n, f);
        std::fclose(f);
    }
    std::filesystem::remove(out);
}
// A version-2 country-mode index of 1,500 maps, each with its country, a street and its
// country location, and n cities of the one country, neighbours sharing a name in pairs (half
// of them join a group), trimmed to every other map.
struct BenchMdrV2Source_t
{
    std::unique_ptr<mdbw::MdrOpened_t> opened;
    std::vector<unsigned> kept;
    std::uint32_t output = 0;
};

BenchMdrV2Source_t& BenchMdrV2Source(std::uint32_t count)
{
    static std::map<std::uint32_t, BenchMdrV2Source_t> sources;
    BenchMdrV2Source_t& s = sources[count];
    if (s.opened)
        return s;
    mdbw::MdrSpellSpec_t spec;
    spec.maps = gcBenchMdrMaps;
    spec.map_id_flags = 3;
    spec.no_state_tables = true;
    spec.street_flags = 0x40;
    for (std::uint32_t m = 1; m <= gcBenchMdrMaps; ++m)
    {
        spec.countries.push_back({m, 1, 0, "Land"});
        spec.country_alphas.push_back({m, 1, 0, ""});
        spec.streets.push_back({.name = "Weg", .map = m});
        spec.country_llocs.push_back(m);
        if (m % 2 == 1)
            s.kept.push_back(100 + m);
    }
    spec.country_spells = {{.name = "Land", .lloc = 1, .alpha = 1}};
    for (std::uint32_t c = 0; c < count; ++c)
    {
        char name[16];
        std::snprintf(name, sizeof name, "C%07u", c / 2);
        spec.cities.push_back({.name = name,
                               .map = c / 2 % gcBenchMdrMaps + 1,
                               .region = static_cast<std::uint16_t>(0x4000 | 1)});
    }
    s.opened = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    if (s.opened->Open() != 0)
        std::abort();
    return s;
}

void BM_MdrTrimV2City_Ours(benchmark::State& state)
{
    BenchMdrV2Source_t& s = BenchMdrV2Source(static_cast<std::uint32_t>(state.range(0)));
    const std::wstring out = win::WidePath(BenchMdrOut());
    mdr::Trimmer_t trimmer(*s.opened->Wa());
    for (auto _ : state)
        trimmer.TrimMdr(out, s.kept, nullptr, nullptr);
    s.output = static_cast<std::uint32_t>(std::filesystem::file_size(BenchMdrOut()));
    std::filesystem::remove(BenchMdrOut());
    state.counters["output_bytes"] = s.output;
}

void BM_MdrTrimV2City_Fwrite(benchmark::State& state)
{
    BenchMdrV2Source_t& s = BenchMdrV2Source(static_cast<std::uint32_t>(state.range(0)));
    const std::vector<std::uint8_t> bytes(s.output, 0x5A);
    const std::string out = BenchMdrOut().string();
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::remove(out);
}

// A version-2 country-mode index of two maps whose first map holds n features of group type 1,
// listed by the group table in feature order or in reverse, trimmed to that map.
struct BenchMdrV2Feat_t
{
    std::unique_ptr<mdbw::MdrOpened_t> opened;
    std::uint32_t output = 0;
};

BenchMdrV2Feat_t& BenchMdrV2FeatSource(std::uint32_t count, bool reverse)
{
    static std::map<std::pair<std::uint32_t, bool>, BenchMdrV2Feat_t> sources;
    BenchMdrV2Feat_t& s = sources[{count, reverse}];
    if (s.opened)
        return s;
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 2;
    spec.map_id_flags = 3;
    spec.no_state_tables = true;
    spec.countries = {{1, 1, 0, "Land"}, {2, 1, 0, "Meer"}};
    spec.country_alphas = {{1, 1, 0, ""}, {2, 1, 0, ""}};
    spec.country_spells = {{.name = "Land", .lloc = 1, .alpha = 1},
                           {.name = "Meer", .lloc = 2, .alpha = 2}};
    spec.streets = {{.name = "Hafen"}, {.name = "Weg", .map = 2}};
    spec.street_flags = 0x40;
    spec.country_llocs = {1, 2};
    spec.cities = {{.name = "Berg", .region = 0x4001}};
    spec.feats.link_width = 3;
    spec.feats.reverse_groups = reverse;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        char name[16];
        std::snprintf(name, sizeof name, "F%07u", k);
        // Every other feature links to the next one.
        spec.feats.features.push_back({.name = name, .group = 1, .link = k % 2 == 0 ? k + 2 : 0});
    }
    s.opened = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    if (s.opened->Open() != 0)
        std::abort();
    return s;
}

void BM_MdrTrimV2Feat_Ours(benchmark::State& state)
{
    BenchMdrV2Feat_t& s =
        BenchMdrV2FeatSource(static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
    const std::wstring out = win::WidePath(BenchMdrOut());
    mdr::Trimmer_t trimmer(*s.opened->Wa());
    for (auto _ : state)
        trimmer.TrimMdr(out, {101}, nullptr, nullptr);
    s.output = static_cast<std::uint32_t>(std::filesystem::file_size(BenchMdrOut()));
    std::filesystem::remove(BenchMdrOut());
    state.counters["output_bytes"] = s.output;
    state.counters["per_feature"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MdrTrimV2Feat_Fwrite(benchmark::State& state)
{
    BenchMdrV2Feat_t& s =
        BenchMdrV2FeatSource(static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
    const std::vector<std::uint8_t> bytes(s.output, 0x5A);
    const std::string out = BenchMdrOut().string();
    for (auto _ : state)
    {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::remove(out);
}
} // namespace

BENCHMARK(BM_MdrTrimV2Feat_Ours)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrTrimV2Feat_Fwrite)
    ->ArgsProduct({{100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrTrimV2City_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrTrimV2City_Fwrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrTrim_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdrTrim_Memcpy)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdrTrim_Fwrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MdrTrimFeat_Ours)
    ->ArgsProduct({{100000, 1000000}, {10, 90}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrTrimFeat_Fwrite)
    ->ArgsProduct({{100000, 1000000}, {10, 90}})
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdrTrim)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Trim time over memcpy of the output bytes:\n");
    reporter.PrintTimeRatios("Ours", "Memcpy");
    std::printf("Trim time over fwrite of the output bytes:\n");
    reporter.PrintTimeRatios("Ours", "Fwrite");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("Peak resident memory: %ld KiB\n", usage.ru_maxrss);
    benchmark::Shutdown();
    return 0;
}
