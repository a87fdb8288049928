// A 24-hour activity of one record a second through the FIT decoder's integrity check and
// through the broadcaster with a record listener, beside the physical baseline: the same bytes
// read one at a time from the same kind of stream, and the file CRC over them alone. Prints
// the time per byte of each over the baseline's.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "fit-decoder/fit_CRC.h"
#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_MesgBroadcaster.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

namespace
{
// 24 * 60 * 60 seconds.
constexpr std::uint32_t gcRecords = 86400;

// Appends the low `bytes` bytes of value, lowest first: 0x1234 with 2 gives 34 12. At most 4, or
// the shift would reach the width of the type.
void Put(std::string& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

std::uint16_t Crc(const std::string& bytes)
{
    std::uint16_t crc = 0;
    // The cast to an unsigned byte keeps characters from 0x80 up from being sign-extended where
    // char is signed.
    for (const char c : bytes)
        crc = fit::CRC::Get16(crc, static_cast<std::uint8_t>(c));
    return crc;
}

// One record a second with compressed timestamps and compressed speed and distance.
const std::string& Activity()
{
    // Built on the first call and shared afterwards, so the benchmarks all work on the same bytes.
    static const std::string file = []
    {
        std::string records;
        // local 0: timestamp only; local 1: the record fields, sent with compressed headers
        records += std::string("\x40\x00\x00\x14\x00\x01\xFD\x04\x86", 9);
        // The lengths are passed because the definitions contain zero bytes, at which a plain C
        // string would end.
        records += std::string("\x41\x00\x00\x14\x00\x0A"
                               "\x00\x04\x85\x01\x04\x85\x02\x02\x84\x03\x01\x02\x04\x01\x02"
                               "\x08\x03\x0D\x07\x02\x84\x0D\x01\x01\x09\x02\x83\x1C\x02\x84",
                               36);
        const std::uint32_t start = 1000000000;
        // A normal data message of local type 0 with the full timestamp. It must precede the
        // records, whose compressed headers carry just an offset from it.
        records.push_back(0);
        Put(records, start, 4);
        std::uint32_t distance = 0;
        for (std::uint32_t i = 1; i <= gcRecords; ++i)
        {
            const std::uint32_t timestamp = start + i;
            // Bit 7 marks a compressed header, the next two bits give local type 1, and the low
            // five hold the time. The start is a multiple of 32, so second 1 gives 0xA1, second 31
            // gives 0xBF and second 32 wraps to 0xA0; one record a second lets a decoder notice
            // each wrap.
            records.push_back(static_cast<char>(0xA0 | (timestamp & 0x1F)));
            // From here on, order and widths must follow the definition of local type 1: 22 bytes,
            // 23 with the header.
            Put(records, 500000000 + i * 10, 4);
            Put(records, 100000000 + i * 7, 4);
            Put(records, 2500 + i % 100, 2);
            records.push_back(static_cast<char>(120 + i % 40));
            records.push_back(static_cast<char>(85 + i % 10));
            // Kept to 12 bits: after 73 records it is 4088, after 74 it wraps to 48.
            distance = (distance + 56) & 0xFFF;
            // Speed fills the low 12 bits and distance the high 12. The first record gives
            // 0x03815E, stored as 5E 81 03.
            Put(records, 350 | (distance << 12), 3);
            Put(records, 200 + i % 50, 2);
            records.push_back(static_cast<char>(18));
            Put(records, i % 300, 2);
            Put(records, (i * 210) & 0xFFFF, 2);
        }
        std::string header("\x0E\x10\x4E\x08", 4);
        Put(header, static_cast<std::uint32_t>(records.size()), 4);
        header += ".FIT";
        // The argument is computed before Put appends, so this CRC covers the first 12 header
        // bytes. The size before it counts the records alone, without header or file CRC.
        Put(header, Crc(header), 2);
        std::string whole = header + records;
        // The file CRC runs over the complete 14-byte header and the records, so it has to come
        // last.
        Put(whole, Crc(whole), 2);
        return whole;
    }();
    return file;
}

void CountBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Activity().size()));
}

void BM_StreamBytes(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::istringstream in(Activity());
        unsigned sum = 0;
        // get() returns an int, which keeps a data byte 0xFF apart from the end of the stream.
        for (int byte = in.get(); byte != std::char_traits<char>::eof(); byte = in.get())
            sum += static_cast<unsigned>(byte);
        benchmark::DoNotOptimize(sum);
    }
    CountBytes(state);
}

void BM_Crc(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc(Activity()));
    CountBytes(state);
}

void BM_CheckIntegrity(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Stream and decoder are made anew for each pass, because a pass reads the stream to its
        // end.
        std::istringstream in(Activity());
        fit::Decode decode;
        if (!decode.CheckIntegrity(in))
            state.SkipWithError("the activity does not check");
    }
    CountBytes(state);
}

struct Records : fit::RecordMesgListener
{
    // Each record overwrites the value, so the last one remains after the run.
    void OnMesg(fit::RecordMesg& mesg) override { mDistance = mesg.GetFieldUINT32Value(5); }
    std::uint32_t mDistance = 0;
};

void BM_BroadcastRecords(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::istringstream in(Activity());
        // Declared before the broadcaster, so the listener outlives the object it is registered
        // with.
        Records records;
        fit::MesgBroadcaster broadcaster;
        broadcaster.AddListener(records);
        benchmark::DoNotOptimize(broadcaster.Run(in));
        benchmark::DoNotOptimize(records.mDistance);
    }
    CountBytes(state);
}
} // namespace

BENCHMARK(BM_StreamBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckIntegrity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroadcastRecords)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(FitDecode)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double base = reporter.SecondsPerByte("BM_StreamBytes");
    std::printf("\nTime per byte over reading the stream byte by byte:\n");
    for (const auto& [name, seconds] : reporter.Runs())
        if (name != "BM_StreamBytes" && base > 0)
            std::printf("  %-20s %8.2f\n", name.c_str() + 3, seconds / base);
    benchmark::Shutdown();
    return 0;
}
