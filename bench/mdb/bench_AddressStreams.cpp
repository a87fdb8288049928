// House-number range streams beside a plain field extractor in one program: n ranges of
// writer-made streams (1,000 ranges a stream, both sides numbered, a length field each)
// decoded with mdb_get_nxt_anum_rng through a buffered byte reader on a file of the program's
// host, and the same bytes taken apart by a shift-and-mask extractor of the same field widths
// (3, 2, 4 and 1 bits a range, no codes). The ratio is ours over the extractor, at n and 10n.
#include "bench_Main.h"
#include "bench_ProgramHost.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AdrStream.h"

#include "mapwriter/mdbw_AdrStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace
{
constexpr std::uint32_t gcBenchAdrPerStream = 1000;
constexpr std::uint32_t gcBenchAdrRanges = 100000;

struct BenchAdrData_t
{
    mdbw::Bytes_t bytes;
    // Where each stream starts, and its length and header bits.
    std::vector<std::uint32_t> starts;
    std::uint32_t length = 0;
    std::uint32_t header_bits = 0;
};

BenchAdrData_t BenchAdrStreams(std::uint32_t ranges)
{
    mdbw::AdrStream_t w({.length = {4}, .start = 1});
    for (std::uint32_t i = 0; i < gcBenchAdrPerStream; ++i)
        w.RangeBoth(std::nullopt, static_cast<std::int32_t>(2 + i % 13), std::nullopt,
                    mdbw::AdrLengthB_t::SameAsA);
    BenchAdrData_t d;
    d.length = static_cast<std::uint32_t>(w.Bytes().size());
    d.header_bits = 17 + 5;
    for (std::uint32_t n = 0; n < ranges; n += gcBenchAdrPerStream)
    {
        d.starts.push_back(static_cast<std::uint32_t>(d.bytes.size()));
        d.bytes.insert(d.bytes.end(), w.Bytes().begin(), w.Bytes().end());
    }
    return d;
}

void BM_Ranges_Ours(benchmark::State& state)
{
    const auto ranges = static_cast<std::uint32_t>(state.range(0));
    const BenchAdrData_t d = BenchAdrStreams(ranges);
    bench::ProgramHost_t host({{"S.ADR", d.bytes}});
    MDB_file_hndl_type file = host.Open("S.ADR");
    auto* wa = static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)));
    MDB_create_work_area(wa);
    std::int64_t sum = 0;
    for (auto _ : state)
    {
        for (std::uint32_t start : d.starts)
        {
            std::uint8_t buffer[16];
            mdb_fbuf_type reader{};
            if (mdb_fbuf_init(&reader, file, static_cast<std::int32_t>(start), buffer, 16) != 0)
                state.SkipWithError("reader");
            mdb_strm_state_type s{};
            s.bytes_left = static_cast<std::uint16_t>(d.length);
            s.default_parity_a = 2;
            s.default_parity_b = 1;
            for (std::uint32_t i = 0; i < gcBenchAdrPerStream; ++i)
            {
                if (mdb_get_nxt_anum_rng(wa, &s, &reader, 0) != 0)
                    state.SkipWithError("decode");
                sum += s.end_a + s.end_b;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ranges);
    MDB_destroy_work_area(wa);
    ::operator delete(wa);
    mdb_fclose(&file);
}

// The next n bits, least significant first, from a 64-bit window over the bytes.
struct BenchAdrPlain_t
{
    const std::uint8_t* at;
    std::uint64_t window = 0;
    std::uint32_t held = 0;

    std::uint32_t Take(std::uint32_t n)
    {
        while (held < n)
        {
            window |= std::uint64_t{*at++} << held;
            held += 8;
        }
        const auto v = static_cast<std::uint32_t>(window & ((std::uint64_t{1} << n) - 1));
        window >>= n;
        held -= n;
        return v;
    }
};

void BM_Ranges_Plain(benchmark::State& state)
{
    const auto ranges = static_cast<std::uint32_t>(state.range(0));
    const BenchAdrData_t d = BenchAdrStreams(ranges);
    std::int64_t sum = 0;
    for (auto _ : state)
    {
        for (std::uint32_t start : d.starts)
        {
            BenchAdrPlain_t p{d.bytes.data() + start};
            p.Take(17);
            std::int32_t cursor = static_cast<std::int32_t>(p.Take(5));
            for (std::uint32_t i = 0; i < gcBenchAdrPerStream; ++i)
            {
                p.Take(3);
                p.Take(2);
                cursor += static_cast<std::int32_t>(p.Take(4));
                p.Take(1);
                sum += cursor;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ranges);
}
} // namespace

BENCHMARK(BM_Ranges_Ours)->Arg(gcBenchAdrRanges)->Arg(10 * gcBenchAdrRanges);
BENCHMARK(BM_Ranges_Plain)->Arg(gcBenchAdrRanges)->Arg(10 * gcBenchAdrRanges);

KELVANE_BENCH_MAIN(AddressStreams)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the plain field extractor:\n");
    reporter.PrintTimeRatios("Ours", "Plain");
    benchmark::Shutdown();
    return 0;
}
