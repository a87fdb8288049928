// Tracks: appending points, whole and range statistics, ascent and descent with smoothing,
// and writing and reading a 100k-point track inline and with a segment file, beside
// fwrite/fread of the same number of bytes.
#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/tracks/odb_Track.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
// BM_Append multiplies its iteration count by this number, so the rate it reports is points per
// second and not tracks per second.
constexpr int gcAppendPoints = 1000000;
constexpr int gcTrackPoints = 100000;

// Everything in a point follows from its index, so each run works on the same data. The positions
// lie on one straight line, the altitude is a sawtooth from 100 to 299 that drops back every 200
// points, and the heart rate stays within 100 to 159, which fits in a byte. Point 250, for
// example, has altitude 150 and heart rate 110.
odb::Trackpoint_t Point(int i)
{
    odb::Trackpoint_t p(geo::Position_t(geo::Semicircle_t(i * 50), geo::Semicircle_t(i * 30)));
    p.mTime = glo::Time_t(1000 + i);
    p.mAltitude = 100.0 + (i % 200);
    p.mHeartRate = std::uint8_t(100 + i % 60);
    return p;
}

// Built on the first call and then shared by the benchmarks as a const object. One that has to
// change the track takes a copy.
const odb::Track_t& Track()
{
    static const odb::Track_t track = []
    {
        odb::Track_t built;
        for (int i = 0; i < gcTrackPoints; ++i)
            built.push_back(Point(i));
        // The first request for statistics happens here, while the track is being built, and so
        // outside the timed part of the statistics benchmarks.
        built.Stats();
        return built;
    }();
    return track;
}

std::vector<unsigned char> Inline()
{
    bin::stringstream stream;
    {
        // The inner scope ends the output object before the buffer is read, so whatever it may
        // still write when destroyed is included.
        doc::Output_t out(odb::DatabaseInfo(), stream);
        Track().Write(out);
    }
    return stream.Buffer();
}

// Each iteration starts from an empty track, so the time covers growth, the making of the points
// and the destruction of the track.
void BM_Append(benchmark::State& state)
{
    for (auto _ : state)
    {
        odb::Track_t track;
        for (int i = 0; i < gcAppendPoints; ++i)
            track.push_back(Point(i));
        benchmark::DoNotOptimize(track.size());
    }
    state.SetItemsProcessed(state.iterations() * gcAppendPoints);
}

void BM_StatsWhole(benchmark::State& state)
{
    const odb::Track_t track = Track();
    for (auto _ : state)
    {
        track.RecalcStats();
        benchmark::DoNotOptimize(track.Stats().mCount);
    }
}

void BM_StatsRange(benchmark::State& state)
{
    const odb::Track_t& track = Track();
    // Leaves out 50 points at either end, so the range is never the whole track.
    const auto first = track.begin() + 50;
    const auto last = track.begin() + (gcTrackPoints - 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(track.Stats(first, last).mCount);
}

void BM_AscentDescent(benchmark::State& state)
{
    const odb::Track_t& track = Track();
    const auto first = track.begin() + 1;
    for (auto _ : state)
    {
        double ascent = 0;
        double descent = 0;
        benchmark::DoNotOptimize(track.AscentDescent(first, track.end(), ascent, descent));
    }
}

void BM_InlineWriteRead(benchmark::State& state)
{
    // Counts the bytes of one copy of the data, although each iteration both writes and reads
    // them. BM_FwriteFread counts the same way, which keeps the ratios comparable.
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        bin::stringstream stream;
        {
            doc::Output_t out(odb::DatabaseInfo(), stream);
            Track().Write(out);
        }
        bytes = stream.Buffer().size();
        bin::stringstream input(stream.Buffer());
        doc::Input_t in(input);
        odb::Track_t read;
        read.Read(in);
        benchmark::DoNotOptimize(read.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_SegmentFileWriteRead(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    // Appending an empty path component makes the folder name end in a separator.
    const std::wstring base = win::WidePath(folder.Path("") / "");
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        // Duplicate and Cleanup are called on this copy because the shared track is const. Making
        // the copy is part of the measured time.
        odb::Track_t track = Track();
        track.Duplicate();
        bin::stringstream stream;
        {
            doc::Output_t out(stream, odb::DatabaseInfo(), base);
            track.Write(out);
        }
        // The data is split between the stream and the segment file, so both sizes count. The file
        // is measured after the output's scope has ended.
        bytes = stream.Buffer().size() +
                std::filesystem::file_size(win::FsPath(track.SegmentFilePath()));
        bin::stringstream input(stream.Buffer());
        doc::Input_t in(input, odb::DatabaseInfo(), base);
        odb::Track_t read;
        read.Read(in);
        read.ValidateSegments();
        benchmark::DoNotOptimize(read.size());
        // Comes last, after the segment file has been measured and the track read back and
        // validated.
        track.Cleanup();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_FwriteFread(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    const std::string path = folder.Path("raw").string();
    // Serialised once before the loop, so only the file calls are timed.
    const std::vector<unsigned char> data = Inline();
    std::vector<unsigned char> back(data.size());
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), file);
        std::fclose(file);
        file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(back.data(), 1, back.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsWhole)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StatsRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AscentDescent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlineWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentFileWriteRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteFread)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(Track)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both ratios divide by this figure. The checks for values above zero skip a line whose
    // figures are missing, as when a filter leaves a benchmark out, and prevent a division by
    // zero.
    const double raw = reporter.SecondsPerByte("BM_FwriteFread");
    for (const char* name : {"BM_InlineWriteRead", "BM_SegmentFileWriteRead"})
        if (raw > 0 && reporter.SecondsPerByte(name) > 0)
            std::printf("%s: %.2f x fwrite/fread of the same bytes\n", name,
                        reporter.SecondsPerByte(name) / raw);
    benchmark::Shutdown();
    return 0;
}
