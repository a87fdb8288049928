// The street table and the city table of a trimmed search index
// (mdr::Trimmer_t::pack_addr_lloc_tbl of kind 2 and pack_addr_city_tbl, written into /dev/shm)
// beside zlib's compress2 at level 1 of the same source table bytes: n = 5 x 10^4 and
// 10n = 5 x 10^5 kept streets (three of four maps kept), three records per street body (two
// prefix variants and a suffix variant), a city per twenty streets, names in the index's
// string table under a sort table. The share of the street table spent sizing its body flags
// (GetBodyFlagsFieldSize) is printed at the end.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/MDR/mdr_Trimmer.h"

#include "mdr_AddrSource.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace
{
class BenchAddrTrimmer_t : public mdr::Trimmer_t
{
public:
    BenchAddrTrimmer_t(const MDB_mdr_work_area_type& wa, int fd) : mdr::Trimmer_t(wa)
    {
        InitHeaders();
        pack_map_id_tbl({101, 102, 103}, mdr::gcMdrHdrSize, true);
        mOutFd = fd;
    }
    std::uint32_t BodyFlags(std::uint32_t kept)
    {
        if (mKeptStreetRnums.size() != kept)
            fetch_rnums(mKeptStreetRnums, 2, 0);
        std::uint32_t bytes = 0, bits = 0, progress = 0;
        if (GetBodyFlagsFieldSize(bytes, bits, progress) != 0)
            std::abort();
        return bytes;
    }
    void Reset() { mAccelTbls.clear(); }
};

struct BenchAddrSource_t
{
    mdbw::Bytes_t bytes;
    std::unique_ptr<mdbw::MdrOpened_t> opened;
    // The source street and city tables, compressed by the reference.
    mdbw::Bytes_t tables;
};

// A name body of k: letters of k in base 26, so that bodies sort as k does.
std::string BenchAddrBody(std::uint32_t k)
{
    std::string body = "Aaaaa";
    for (std::size_t i = body.size(); i-- > 1 && k != 0; k /= 26)
        body[i] = static_cast<char>('a' + k % 26);
    return body;
}

BenchAddrSource_t& BenchAddrSource(std::uint32_t kept)
{
    static std::map<std::uint32_t, BenchAddrSource_t> sources;
    BenchAddrSource_t& s = sources[kept];
    if (s.opened)
        return s;
    mdrtest::AddrSource_t a;
    a.maps = 4;
    a.street_flags = 0x1;
    const std::uint32_t total = kept / 3 * 4;
    for (std::uint32_t i = 0; i < total; ++i)
    {
        const std::string body = BenchAddrBody(i / 3);
        const char* const parts[3] = {"N\x1E", "S\x1E", ""};
        a.streets.push_back({i % 4 + 1,
                             parts[i % 3] + body +
                                 (i % 3 == 2 ? "\x1C"
                                               "Ave"
                                             : "\x1C"
                                               "St"),
                             0, i + 1});
        if (i % 20 == 0)
            a.cities.push_back({i % 4 + 1, "City" + BenchAddrBody(i / 20), 1, 0});
    }
    s.bytes = mdrtest::AddrSource(a);
    s.opened = std::make_unique<mdbw::MdrOpened_t>(std::map<std::string, mdbw::Bytes_t>{
        {"FAMILY.MDR", s.bytes}, {"SORT.SRT", mdbw::SrtFile({mdrtest::AddrSortTable()})}});
    if (s.opened->Open("FAMILY", "SORT") != 0)
        std::abort();
    const MDB_mdr_work_area_type& wa = *s.opened->Wa();
    for (const MDB_mdr_tbl_type* t : {&wa.street_tbl, &wa.city_tbl})
        s.tables.insert(s.tables.end(), s.bytes.begin() + t->offset,
                        s.bytes.begin() + t->offset + t->size);
    return s;
}

struct BenchAddrOut_t
{
    BenchAddrOut_t()
        : path(std::filesystem::path("/dev/shm") /
               ("bench_MdrAddressTables_" + std::to_string(::getpid()))),
          fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600))
    {
        if (fd < 0)
            std::abort();
    }
    ~BenchAddrOut_t()
    {
        ::close(fd);
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
    int fd;
};

void BM_MdrAddr_Ours(benchmark::State& state)
{
    BenchAddrSource_t& s = BenchAddrSource(static_cast<std::uint32_t>(state.range(0)));
    BenchAddrOut_t out;
    BenchAddrTrimmer_t trimmer(*s.opened->Wa(), out.fd);
    std::uint32_t bytes = 0;
    for (auto _ : state)
    {
        trimmer.Reset();
        bytes = trimmer.pack_addr_lloc_tbl(mdr::gcMdrHdrSize, 2);
        bytes += trimmer.pack_addr_city_tbl(mdr::gcMdrHdrSize + bytes);
    }
    state.counters["output_bytes"] = bytes;
}

void BM_MdrAddr_BodyFlags(benchmark::State& state)
{
    const auto kept = static_cast<std::uint32_t>(state.range(0));
    BenchAddrSource_t& s = BenchAddrSource(kept);
    BenchAddrOut_t out;
    BenchAddrTrimmer_t trimmer(*s.opened->Wa(), out.fd);
    for (auto _ : state)
        benchmark::DoNotOptimize(trimmer.BodyFlags(kept));
}

void BM_MdrAddr_Compress2(benchmark::State& state)
{
    BenchAddrSource_t& s = BenchAddrSource(static_cast<std::uint32_t>(state.range(0)));
    std::vector<Bytef> to(compressBound(static_cast<uLong>(s.tables.size())));
    for (auto _ : state)
    {
        uLongf n = static_cast<uLongf>(to.size());
        if (compress2(to.data(), &n, s.tables.data(), static_cast<uLong>(s.tables.size()), 1) !=
            Z_OK)
            std::abort();
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["source_bytes"] = static_cast<double>(s.tables.size());
}
} // namespace

BENCHMARK(BM_MdrAddr_Ours)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrAddr_BodyFlags)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrAddr_Compress2)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdrAddressTables)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Street and city tables over compress2 (level 1) of the source tables:\n");
    reporter.PrintTimeRatios("Ours", "Compress2");
    std::printf("Share of the two tables spent sizing the body flags:\n");
    reporter.PrintTimeRatios("BodyFlags", "Ours");
    benchmark::Shutdown();
    return 0;
}
