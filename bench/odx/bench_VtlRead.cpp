// Map-set files. odx::ReadVtlFile of 10,000 and 100,000 "L" records, all of one product or
// of two alternating products (each change looks the product's code page up again), beside a
// plain scan of the same bytes that walks the record headers and adds the payload bytes.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ODX/odx_VtlFile.h"

#include "BIN/bin_stringstream.h"
#include "TST/tst_LeBytes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Times odx::ReadVtlFile against a bare byte loop over the same input, so the ratio shows what
// parsing and storing the records cost beyond touching the bytes. BenchVtl builds the whole file
// in memory before either timed loop, from the record count and the flag for alternating products.
// The reader runs with a fixed encoding hook, installed before its loop and put back after it. The
// ratios can only be printed once the reporter has seen all runs.
win::StringEncoding_t BenchLatin1(std::uint32_t)
{
    return win::gcEncodingWindowsLatin1;
}

std::vector<unsigned char> BenchVtl(std::size_t maps, bool alternating)
{
    tst::LeBytes_t bytes;
    const std::string volume("BENCH\0\0", 7);
    bytes.Text("V").U16(static_cast<std::uint16_t>(volume.size())).Text(volume);
    for (std::size_t m = 0; m < maps; ++m)
    {
        // The condition is the whole && expression: when alternating, records 0, 2, 4 get the
        // first product and 1, 3, 5 the second, so each record after the first changes product.
        const std::uint32_t product = alternating && m % 2 == 1 ? 0x00050002 : 0x00050001;
        tst::LeBytes_t body;
        body.U32(product).U32(static_cast<std::uint32_t>(m + 1));
        // The explicit 24 keeps the embedded zeros: 12 + 6 + 5 bytes and the literal's own closing
        // zero.
        body.Text(std::string("Topo Europe\0Tile \0Alps\0", 24));
        body.U32(static_cast<std::uint32_t>(m + 100)).U32(0);
        bytes.Text("L").U16(static_cast<std::uint16_t>(body.Str().size())).Text(body.Str());
    }
    const std::string all = bytes.Str();
    return std::vector<unsigned char>(all.begin(), all.end());
}

void BM_ReadVtl(benchmark::State& state)
{
    const std::vector<unsigned char> bytes =
        BenchVtl(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const odx::ProductEncodingHook_t previous = odx::SetProductEncodingHook(&BenchLatin1);
    for (auto _ : state)
    {
        // A new database per pass, so no pass meets the maps of an earlier one; making and
        // destroying it is timed too.
        odb::Database_t database(odb::Name_t(L"Maps"), 32);
        bin::stringstream in(bytes);
        odx::ReadVtlFile(in, database);
        benchmark::DoNotOptimize(database.maps().size());
    }
    odx::SetProductEncodingHook(previous);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ScanVtl(benchmark::State& state)
{
    const std::vector<unsigned char> bytes =
        BenchVtl(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t at = 0; at + 3 <= bytes.size();)
        {
            // Low byte first. An "L" payload has 8 + 24 + 8 = 40 bytes, so the next header lies 43
            // bytes on.
            const std::size_t length = bytes[at + 1] | std::size_t{bytes[at + 2]} << 8;
            for (std::size_t i = at + 3; i < at + 3 + length && i < bytes.size(); ++i)
                sum += bytes[i];
            at += 3 + length;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
} // namespace

BENCHMARK(BM_ReadVtl)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanVtl)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(VtlRead)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("ReadVtlFile time / plain scan time (records/alternating products):\n");
    reporter.PrintTimeRatios("BM_ReadVtl", "BM_ScanVtl");
    return 0;
}
