// A recording of four channels and 100,000 chunks with gaps: building its column index (a walk
// over every chunk header and column header), reading the index from its cache file, and
// importing the recording as a track. References in the same binary: fread of the whole
// recording, pread of the same chunk and column header bytes, fread of the cache file.
// Filling the gap markers of one channel of n columns, one in ten a marker, at n and 10n:
// the reference is the physical limit, appending the filled channel's entries to a new list.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "SNR/snr_FileIndex.h"
#include "SNR/snr_FileInfo.h"
#include "SNR/snr_IndexFile.h"
#include "SNR/snr_SonarTracks.h"
#include "SNR/tests/snr_TestRecording.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{
// Chunks go round the four channels in turn, so each channel has 25,000 pings, 50 of them gap
// markers.
constexpr std::uint32_t gcChunks = 100000;
constexpr std::uint32_t gcChannels = 4;
// Given both to the recording and to IndexFilePath; the two must agree for cacheFile to name this
// recording's cache.
constexpr std::uint32_t gcDate = 4242;
// Bytes the walk reads at each chunk: its header, then its column header.
constexpr std::size_t gcChunkHeaderRead = 64;
constexpr std::size_t gcColumnHeaderRead = 96;

struct Recording_t
{
    // XDG_CACHE_HOME is set before the first FileInfo_t is made, so that the index cache lands in
    // the scratch folder and not in the user's own.
    Recording_t()
    {
        setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
        snrtest::Recording_t recording{snrtest::Channels({1, 2, 3, 4}), {}, gcDate};
        for (std::uint32_t i = 0; i < gcChunks; ++i)
        {
            // Channels count from 1: chunk 5 is ping 1 of channel 2. Time jumps ahead after each
            // marker: ping 499 stands at 49,900 ms, ping 500 at 50,000 + 3,000 = 53,000 ms.
            const std::uint32_t channel = i % gcChannels + 1;
            const std::uint32_t ping = i / gcChannels;
            // Every 500th ping of a channel is a gap marker 3 s long.
            snrtest::Ping_t chunk = snrtest::Ping(
                channel, ping * 100 + (ping / 500) * 3000, ping % 500 == 499 ? 3u : 2u,
                static_cast<std::int32_t>(ping), static_cast<std::int32_t>(channel));
            chunk.drawnBottomDepth = 1000;
            chunk.dataSize = 200;
            recording.pings.push_back(chunk);
        }
        bytes = snrtest::RecordingBytes(recording);
        snrtest::WriteFile(work.Path("bench.RSD").string(), bytes);
        path = work.W("bench.RSD");
        const snr::FileInfo_t info(path);
        // Collected channel by channel, not in file order, so the preads of BM_Index_Pread start
        // over near the front of the file for each channel.
        for (std::uint32_t channel = 1; channel <= gcChannels; ++channel)
            for (std::uint32_t column = 0; column < info.ColumnCount(channel); ++column)
                if (info.IsDataColumn(channel, column))
                    columnOffsets.push_back(info.GetOffset(channel, column));
        const std::uint32_t longest = info.LongestChannel();
        const std::uint32_t n = info.ColumnCount(longest);
        // The step keeps the samples within gcSonarSampleLimit, and the + 1 keeps it from being 0
        // when n is below the limit. With a limit of 10,000, for example, n = 25,000 gives a step
        // of 3 and at most 8,334 samples.
        for (std::uint32_t column = 0; column < n; column += n / snr::gcSonarSampleLimit + 1)
            if (info.IsDataColumn(longest, column))
                sampleOffsets.push_back(info.GetOffset(longest, column));
        // The chunk headers stand in front of the column headers, a fixed size apart here.
        headerSize = columnOffsets.front() - snrtest::gcHeaderRegion;
        cacheFile = snr::IndexFilePath(path, gcDate);
    }

    tst::ScratchFolder_t cache;
    tst::ScratchFolder_t work;
    snrtest::Bytes_t bytes;
    std::wstring path;
    std::wstring cacheFile;
    std::vector<std::uint32_t> columnOffsets;
    std::vector<std::uint32_t> sampleOffsets;
    // Distance from a chunk's start to its column header, measured on chunk 0, the first column of
    // channel 1.
    std::size_t headerSize = 0;
};

// Built once, by the first benchmark that asks for it, and shared by the others. Each benchmark
// calls this ahead of its timing loop, so that writing and indexing the recording is not timed.
// The cache file on disk is shared too, and BM_Index_Ours deletes it again and again.
const Recording_t& TheRecording()
{
    static const Recording_t recording;
    return recording;
}

std::string Narrow(const std::wstring& path)
{
    return glo::Utf8(path);
}

// Reads in blocks of 64 KiB until fread returns 0. The total is returned so that the callers have
// a result to hand to DoNotOptimize.
std::size_t Fread(const std::wstring& path)
{
    std::FILE* file = std::fopen(Narrow(path).c_str(), "rb");
    std::vector<char> buffer(1 << 16);
    std::size_t total = 0;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
        total += n;
    std::fclose(file);
    return total;
}

void BM_Index_Ours(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    for (auto _ : state)
    {
        // Without the removal, the second and later iterations would read the cache file instead
        // of walking the chunks. The removal itself is timed; a file that is already gone is no
        // error to it.
        std::filesystem::remove(Narrow(recording.cacheFile));
        const snr::FileInfo_t info(recording.path);
        benchmark::DoNotOptimize(info.GetMaxDepth());
    }
}

// Reads the sample data as well, which the walk passes over, so the ratio to this reference may
// fall below 1.
void BM_Index_Fread(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    for (auto _ : state)
        benchmark::DoNotOptimize(Fread(recording.path));
}

void BM_Index_Pread(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    std::vector<char> buffer(gcColumnHeaderRead);
    for (auto _ : state)
    {
        // Opened and closed in each iteration, since BM_Index_Ours too starts from a path each
        // time.
        const int fd = open(Narrow(recording.path).c_str(), O_RDONLY);
        for (const std::uint32_t offset : recording.columnOffsets)
        {
            // The stored offset is that of the column header; the chunk header starts headerSize
            // bytes before it.
            benchmark::DoNotOptimize(pread(fd, buffer.data(), gcChunkHeaderRead,
                                           static_cast<off_t>(offset - recording.headerSize)));
            benchmark::DoNotOptimize(pread(fd, buffer.data(), gcColumnHeaderRead, offset));
        }
        close(fd);
    }
}

void BM_CacheRead_Ours(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    {
        // Leaves a cache file behind whatever ran before, even if this benchmark is run alone, so
        // that the loop times reading the cache and not the walk.
        const snr::FileInfo_t warm(recording.path);
    }
    for (auto _ : state)
    {
        const snr::FileInfo_t info(recording.path);
        benchmark::DoNotOptimize(info.LongestChannel());
    }
}

void BM_CacheRead_Fread(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    for (auto _ : state)
        benchmark::DoNotOptimize(Fread(recording.cacheFile));
}

void BM_Import_Ours(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    {
        // With the index cached beforehand, the import is timed without the walk over the chunks.
        const snr::FileInfo_t warm(recording.path);
    }
    for (auto _ : state)
    {
        // A new database each time, so that tracks do not pile up from one iteration to the next;
        // making and destroying it is timed.
        odb::Database_t database(odb::Name_t(L"Bench"), 32);
        benchmark::DoNotOptimize(snr::AddTrackFromSonar(database, recording.path));
    }
}

// Covers just the sampled column headers of the longest channel; reading the cached index and
// filling the database have no counterpart here.
void BM_Import_Pread(benchmark::State& state)
{
    const Recording_t& recording = TheRecording();
    std::vector<char> buffer(gcColumnHeaderRead);
    for (auto _ : state)
    {
        const int fd = open(Narrow(recording.path).c_str(), O_RDONLY);
        for (const std::uint32_t offset : recording.sampleOffsets)
            benchmark::DoNotOptimize(pread(fd, buffer.data(), gcColumnHeaderRead, offset));
        close(fd);
    }
}

// One channel of n columns 100 ms apart, every tenth a gap marker 1 s after its predecessor.
snr::FileIndex_t GappedIndex(std::uint32_t n)
{
    snr::FileIndex_t index;
    std::uint32_t time = 0;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // The first marker is column 9: columns 0 to 8 stand at 100 to 900 ms, the marker at 1,900
        // ms and column 10 at 2,000 ms.
        const bool marker = i % 10 == 9;
        time += marker ? 1000 : 100;
        index.Append(
            1, snr::FileIndexEntry_t(i + 1, time, 200, marker ? snr::GapColumn : snr::DataColumn));
    }
    return index;
}

void BM_GapFill_Ours(benchmark::State& state)
{
    const snr::FileIndex_t gapped = GappedIndex(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        // InsertGapFillerColumns changes the index in place, so each iteration needs an unfilled
        // copy; making that copy is kept out of the time. A second fill of the same index would
        // not measure the same work.
        state.PauseTiming();
        snr::FileIndex_t index = gapped;
        state.ResumeTiming();
        index.InsertGapFillerColumns();
        benchmark::DoNotOptimize(index.ColumnCount(1));
    }
}

void BM_GapFill_Copy(benchmark::State& state)
{
    // Filled once before the loop, so that the reference appends as many entries as the fill ends
    // up with, not just the n it starts from. The entries are a reference into this index, which
    // must outlive the loop.
    snr::FileIndex_t filled = GappedIndex(static_cast<std::uint32_t>(state.range(0)));
    filled.InsertGapFillerColumns();
    const snr::ChannelEntries_t& entries = filled.Channels().at(1);
    for (auto _ : state)
    {
        snr::ChannelEntries_t copy;
        for (const snr::FileIndexEntry_t& entry : entries)
            copy.push_back(entry);
        benchmark::DoNotOptimize(copy.size());
    }
}

BENCHMARK(BM_GapFill_Ours)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GapFill_Copy)->Arg(40000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index_Fread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Index_Pread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheRead_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheRead_Fread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Pread)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(SonarRecording)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time relative to the reference (fread of the file, pread of the same bytes, "
                "a copy of the filled channel):\n");
    // The pairs share a stem and differ in the suffix, as BM_Index_Ours and BM_Index_Fread do;
    // only the index benchmark has both an Fread and a Pread reference.
    reporter.PrintTimeRatios("Ours", "Fread");
    reporter.PrintTimeRatios("Ours", "Pread");
    reporter.PrintTimeRatios("Ours", "Copy");
    return 0;
}
