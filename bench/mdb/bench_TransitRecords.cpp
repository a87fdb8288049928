// The transit data readers beside plain pread of the same record bytes, in one program.
// Files of n and 10n stops (strands of ten stops, a line per ten strands) are read by stop id,
// strand offset and line reference at random through a host file in memory; the reference
// preads the record's bytes from the same file on disk (page cache). Map look-up by id walks
// files of 5 and 255 maps (the last one asked for) beside a pread of the map table and a scan
// of it.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"

#include "mapwriter/mdbw_Mmr.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr std::uint32_t gcBenchTransitStops = 10000;
// Look-ups in one iteration, so the times reported for stops, strands and lines are for 256
// records, not one.
constexpr std::uint32_t gcBenchTransitQueries = 256;

struct BenchTransitFile_t
{
    mdbw::Bytes_t bytes;
    // References as the builder gave them out, in the order of adding; the pread side adds them to
    // the table's offset in the file.
    std::vector<std::uint32_t> strands;
    std::vector<std::uint32_t> lines;
    std::uint32_t stop_rec_size = 0;
};

BenchTransitFile_t BenchTransitMake(std::uint32_t stops, std::uint32_t maps)
{
    BenchTransitFile_t f;
    mdbw::MmrBuilder_t b;
    b.strand_codes = 0x05;
    b.stop_codes = 0x05;
    const std::uint32_t label = b.AddLabel("Line");
    for (std::uint32_t i = 0; i < stops; ++i)
        b.AddStop({static_cast<std::int32_t>(i << 8), 0, 0, i, 0});
    f.stop_rec_size = b.StopRecSize();
    // The last map owns all the stops and the ones before it get an empty range at the end: with 5
    // maps, maps 1 to 4 hold nothing and map 5 everything. A single map is also the last one.
    for (std::uint32_t i = 0; i < maps; ++i)
        b.AddMap({i + 1, i == maps - 1 ? 0 : stops * f.stop_rec_size,
                  i == maps - 1 ? stops * f.stop_rec_size : 0, 0, 0});
    // One line more than stops / 100, so that a strand past the last full hundred still finds its
    // line: with 150 stops the strand from s = 140 uses lines[1].
    for (std::uint32_t i = 0; i < stops / 100 + 1; ++i)
    {
        mdbw::MmrLine_t line;
        line.names = {{1, label}};
        f.lines.push_back(b.AddLine(line));
    }
    for (std::uint32_t s = 0; s + 10 <= stops; s += 10)
    {
        std::vector<std::uint32_t> ids(10);
        for (std::uint32_t k = 0; k < 10; ++k)
            ids[k] = s + k + 1;
        f.strands.push_back(b.AddStrand(f.lines[s / 100], ids));
    }
    f.bytes = b.Build();
    return f;
}

// The file open through the engine, and the same bytes in a temporary file for pread.
class BenchTransitOpen_t
{
public:
    // The file passed in must outlive this object, which keeps a reference to it and hands the
    // address of its bytes to the memory file.
    explicit BenchTransitOpen_t(const BenchTransitFile_t& file) : mFile(file)
    {
        mWa.file = mdbw::OpenMemoryFile(mFile.bytes.data(),
                                        static_cast<std::uint32_t>(mFile.bytes.size()), 4096);
        if (MDB_open_multimodal_wa(&mWa) != 0)
            std::abort();
        // An array and not a pointer to a literal, since mkstemp writes the real name over the
        // last six characters.
        char name[] = "/tmp/kelvane-bench-mmr-XXXXXX";
        mFd = mkstemp(name);
        if (mFd < 0 || write(mFd, mFile.bytes.data(), mFile.bytes.size()) !=
                           static_cast<ssize_t>(mFile.bytes.size()))
            std::abort();
        // With the name gone the data lives on until mFd is closed, so nothing stays behind in
        // /tmp even if a benchmark aborts later.
        unlink(name);
    }
    ~BenchTransitOpen_t()
    {
        MDB_close_multimodal_wa(&mWa);
        close(mFd);
    }
    BenchTransitOpen_t(const BenchTransitOpen_t&) = delete;
    BenchTransitOpen_t& operator=(const BenchTransitOpen_t&) = delete;

    _MDB_multi_nod_wa_type* Wa() { return &mWa; }
    int Fd() const { return mFd; }
    // offset counts from the start of the file, and size may be at most the 1024 bytes of the
    // buffer. A short read aborts, since its time would not stand for a whole record.
    void Pread(std::uint32_t offset, std::uint32_t size)
    {
        std::uint8_t buffer[1024];
        if (pread(mFd, buffer, size, offset) != static_cast<ssize_t>(size))
            std::abort();
        benchmark::DoNotOptimize(buffer);
    }

private:
    const BenchTransitFile_t& mFile;
    _MDB_multi_nod_wa_type mWa{};
    int mFd = -1;
};

// Indexes from 0 to count - 1. The fixed seed gives the reader and its pread reference the same
// sequence for the same count, so both visit the same records. count must not be 0, as count - 1
// would wrap round.
std::vector<std::uint32_t> BenchTransitPicks(std::uint32_t count)
{
    std::mt19937 random(29);
    std::uniform_int_distribution<std::uint32_t> pick(0, count - 1);
    std::vector<std::uint32_t> picks(gcBenchTransitQueries);
    for (std::uint32_t& p : picks)
        p = pick(random);
    return picks;
}

void BM_Stop_Ours(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        for (std::uint32_t p : picks)
        {
            _MDB_multi_stop_node_type stop;
            // p is an index from 0 and stop ids count from 1, hence the 1 added in the call.
            if (RTE_get_stop_info(open.Wa(), p + 1, 0, &stop) != 0)
                std::abort();
            benchmark::DoNotOptimize(stop);
        }
}

void BM_Stop_Pread(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(state.range(0)));
    // The record of id p + 1 lies p records into the stop table, so this reads the same stop as
    // BM_Stop_Ours.
    for (auto _ : state)
        for (std::uint32_t p : picks)
            open.Pread(open.Wa()->stop_off + p * f.stop_rec_size, f.stop_rec_size);
}

void BM_Strand_Ours(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(f.strands.size()));
    for (auto _ : state)
        for (std::uint32_t p : picks)
        {
            MDB_multi_strand_type strand;
            if (RTE_get_strand_info(f.strands[p], open.Wa(), &strand, nullptr) != 0)
                std::abort();
            benchmark::DoNotOptimize(strand);
        }
}

void BM_Strand_Pread(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(f.strands.size()));
    // The distance between the first two references is the record size; it serves for all strands,
    // as each has ten stops.
    const std::uint32_t size = f.strands.size() > 1 ? f.strands[1] - f.strands[0] : 0;
    for (auto _ : state)
        for (std::uint32_t p : picks)
            open.Pread(open.Wa()->strand_off + f.strands[p], size);
}

void BM_Line_Ours(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(f.lines.size()));
    for (auto _ : state)
        for (std::uint32_t p : picks)
        {
            MDB_multi_line_info_type line;
            if (MDB_get_multi_line_info(f.lines[p], open.Wa(), &line) != 0)
                std::abort();
            benchmark::DoNotOptimize(line);
        }
}

void BM_Line_Pread(benchmark::State& state)
{
    const BenchTransitFile_t f = BenchTransitMake(static_cast<std::uint32_t>(state.range(0)), 1);
    BenchTransitOpen_t open(f);
    const auto picks = BenchTransitPicks(static_cast<std::uint32_t>(f.lines.size()));
    // Again the distance between two neighbours, used for all because each line has one name.
    // 10000 stops give 101 lines, so the 256 picks repeat some.
    const std::uint32_t size = f.lines.size() > 1 ? f.lines[1] - f.lines[0] : 0;
    for (auto _ : state)
        for (std::uint32_t p : picks)
            open.Pread(open.Wa()->line_off + f.lines[p], size);
}

void BM_Map_Ours(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    const BenchTransitFile_t f = BenchTransitMake(100, maps);
    BenchTransitOpen_t open(f);
    for (auto _ : state)
    {
        std::uint8_t flag = 0;
        if (MDB_is_multi_rte_map(open.Wa(), maps, &flag) != 0 || flag != 1)
            std::abort();
        benchmark::DoNotOptimize(flag);
    }
}

void BM_Map_Pread(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    const BenchTransitFile_t f = BenchTransitMake(100, maps);
    BenchTransitOpen_t open(f);
    std::vector<std::uint8_t> table(maps * 20);
    for (auto _ : state)
    {
        // One read of the whole table, then a scan for the id.
        if (pread(open.Fd(), table.data(), table.size(), open.Wa()->map_tbl_off) !=
            static_cast<ssize_t>(table.size()))
            std::abort();
        std::uint32_t found = 0;
        // found is the index plus one, so that 0 can mean not yet found. The id looked for is in
        // the last entry, so the scan goes through all: for 255 maps it ends at i = 254 with found
        // = 255.
        for (std::uint32_t i = 0; i < maps && found == 0; ++i)
        {
            std::uint32_t id = 0;
            std::memcpy(&id, table.data() + i * 20, 4);
            found = id == maps ? i + 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_Stop_Ours)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Stop_Pread)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Strand_Ours)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Strand_Pread)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Line_Ours)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Line_Pread)->Arg(gcBenchTransitStops)->Arg(10 * gcBenchTransitStops);
BENCHMARK(BM_Map_Ours)->Arg(5)->Arg(255);
BENCHMARK(BM_Map_Pread)->Arg(5)->Arg(255);
} // namespace

KELVANE_BENCH_MAIN(TransitRecords)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    // The names of each pair differ only in these two parts, as in BM_Stop_Ours and BM_Stop_Pread;
    // a new pair has to follow the same pattern.
    reporter.PrintTimeRatios("Ours", "Pread");
    benchmark::Shutdown();
    return 0;
}
