// Waypoints converted to D110 packet bodies and back: each record's coded fields are set from
// geographic values (symbol, class, colour and display: linear searches of the code tables),
// its frame produced and accepted into a second record. The reference copies the same number
// of bytes with memcpy, one body at a time. Two sizes show that the time per record stays
// flat: the tables are searched per field, not per waypoint.
//
// On a loaded 8-core VM: about 190,000 records a second (each written and read once), some
// 800 to 1,000 times the memcpy; 10,000 records take 0.97 times as long per record as 1,000.
// The profile is led by the text conversions: glo::string and glo::wstring open and close an
// iconv converter for every text (iconv_open's name parsing, strcmp, malloc and free), not by
// the records or the table searches.
#include "IOG/iog_D108Records.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// The body size of the records below: 62 fixed bytes, an identifier of 8 and five texts.
std::size_t gBodyBytes = 0;

void SetFields(iog::D110Wpt_t& record, int i)
{
    record.Latitude(i * 1000);
    record.Longitude(-i * 1000);
    record.Fields().mSymbol.Value(i % 249);
    record.Class().Value(i % 2 == 0 ? odb::WaypointType_t::UserWaypoint : odb::WaypointType_t::Poi);
    record.DisplayColor().Color(i % 18);
    record.DisplayColor().DisplayMode(i % 3);
    record.Fields().mAltitude = static_cast<float>(i);
    record.Fields().mIdent = "WPT" + std::to_string(10000 + i % 10000);
    record.Fields().mComment = L"Trailhead";
    record.Fields().mCity = L"Boulder";
}

void BM_D110_Records(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    iog::D110Wpt_t out(35);
    iog::D110Wpt_t in(35);
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        bytes = 0;
        for (int i = 0; i < count; ++i)
        {
            SetFields(out, i);
            const iol::Frame_t frame = out.ProduceFrame();
            in.AcceptFrame(frame);
            bytes += frame.Data().size();
        }
        benchmark::DoNotOptimize(in.Fields().mSymbol.Code());
    }
    gBodyBytes = bytes / count;
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_D110_Memcpy(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::size_t size = gBodyBytes == 0 ? 90 : gBodyBytes;
    std::vector<unsigned char> source(size, 0x5A);
    std::vector<unsigned char> target(size);
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            source[0] = static_cast<unsigned char>(i);
            std::memcpy(target.data(), source.data(), size);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * count * size));
}

BENCHMARK(BM_D110_Records)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D110_Memcpy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(WaypointRecords)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nD110 records over memcpy of the same bytes, time (1 is equal):\n");
    reporter.PrintTimeRatios("Records", "Memcpy");
    const double small = reporter.SecondsPerByte("BM_D110_Records/1000");
    const double large = reporter.SecondsPerByte("BM_D110_Records/10000");
    if (small > 0 && large > 0)
        std::printf("\nTime per record, 10,000 over 1,000 waypoints (1 is linear): %.2f\n",
                    large / small);
    return 0;
}
