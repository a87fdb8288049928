// A traffic location table trimmed to 5 of its 50 maps (trf::Trimmer_t::TrimTrf, written
// through the safe-replace helper into /dev/shm), beside zlib's compress2 at level 1 of the
// same file's bytes: n = 20,000 points with 10,000 labels and 10n = 200,000 points with
// 100,000 labels, in 40 countries. Every point has a label, one map info record, its
// neighbour in the same map as negative location and an area; every tenth point a road, the
// roads of one map a chain.
// The peak resident memory of a trim is measured in a child process of its own (this
// program run again with --trim-rss), against the size of the source.
// Then EstimateSize on a table of 5,000 and 50,000 maps.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/TRF/trf_Trimmer.h"
#include "UNT/MDB/sidefiles/mdb_Trf.h"
#include "WIN/win_FsPath.h"

#include "mapwriter/mdbw_TileHost.h"
#include "trfwriter/trfw_Encoder.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{
constexpr std::uint32_t gcBenchTrimPoints = 20000;
constexpr std::uint32_t gcBenchTrimCountries = 40;
constexpr std::uint32_t gcBenchTrimMaps = 50;
const std::vector<std::uint32_t> gcBenchTrimKept = {1000, 1010, 1020, 1030, 1040};

trfw::File_t BenchTrimShape(std::uint32_t points, std::uint32_t maps)
{
    trfw::File_t f;
    for (std::uint32_t m = 0; m < maps; ++m)
        f.mapIds.push_back(1000 + m);
    for (std::uint32_t i = 0; i < points / 2; ++i)
        f.labels.push_back("Location " + std::to_string(i));
    const std::uint32_t perCountry = points / gcBenchTrimCountries;
    for (std::uint32_t k = 0; k < gcBenchTrimCountries; ++k)
    {
        trfw::Country_t c;
        // Country codes take 4 bits and table numbers 6.
        c.code = static_cast<std::uint8_t>(k % 16);
        c.table = static_cast<std::uint8_t>(k / 16);
        c.coordBits = 24;
        for (std::uint32_t a = 0; a < 10; ++a)
        {
            trfw::Area_t area;
            area.id = static_cast<std::uint16_t>(a);
            area.labels = trfw::Labels_t{0, {{0, a}}};
            if (a > 0)
                area.parent = a - 1;
            c.areas.push_back(area);
        }
        for (std::uint32_t i = 0; i < perCountry; ++i)
        {
            trfw::Point_t p;
            p.id = static_cast<std::uint16_t>(i);
            p.position1 = i * 37 & 0xFFFFFF;
            p.position2 = i * 91 & 0xFFFFFF;
            p.labels = trfw::Labels_t{1, {{1, (k * perCountry + i) % (points / 2)}}};
            p.group = static_cast<std::uint32_t>(std::uint64_t{i} * maps / perCountry);
            p.maps = {{p.group, 1, i & 0xFF, 3, 9, {i & 0xF, 2, 3, 4}}};
            p.asegBits = 8;
            p.boundsBits = 8;
            p.area = i % 10;
            // References stay within a map, as locations along one road do: a reference
            // keeps its target, and a chain through the country would keep every point.
            const auto mapOf = [perCountry, maps](std::uint32_t at)
            { return static_cast<std::uint32_t>(std::uint64_t{at} * maps / perCountry); };
            if (i > 0 && mapOf(i - 1) == p.group)
                p.negLoc = i - 1;
            if (i % 10 == 0)
            {
                p.road = i / 10;
                trfw::Road_t r;
                r.id = static_cast<std::uint16_t>(i / 10);
                r.main = trfw::Labels_t{0, {{0, (k + i) % (points / 2)}}};
                r.location = i;
                if (i + 10 < perCountry && mapOf(i + 10) == p.group)
                    r.posRoad = i / 10 + 1;
                c.roads.push_back(r);
            }
            c.points.push_back(p);
        }
        f.countries.push_back(c);
    }
    return f;
}

const trfw::Bytes_t& BenchTrimFile(std::uint32_t points)
{
    static std::map<std::uint32_t, trfw::Bytes_t> made;
    trfw::Bytes_t& bytes = made[points];
    if (bytes.empty())
        bytes = trfw::Encode(BenchTrimShape(points, gcBenchTrimMaps));
    return bytes;
}

const trfw::Bytes_t* gBenchTrimServed = nullptr;

int BenchTrimOpen(MDB_user_hndl_type_struct*, MDB_file_hndl_type* file, const char*)
{
    if (!file || *file)
        return 1;
    *file = mdbw::OpenMemoryFile(gBenchTrimServed->data(),
                                 static_cast<std::uint32_t>(gBenchTrimServed->size()), 4096);
    return 0;
}

// Opens the bytes as the engine's TRF file; false when the engine refuses them.
bool BenchTrimOpenFile(const trfw::Bytes_t& bytes, TRF_wa_type& wa)
{
    gBenchTrimServed = &bytes;
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.standard_fopen = BenchTrimOpen;
    MDB_set_host_hooks(&hooks);
    TRF_init_work_area(&wa);
    return TRF_open(&wa, "B.TRF", nullptr) == 0;
}

std::wstring BenchTrimOutput()
{
    return std::filesystem::exists("/dev/shm") ? L"/dev/shm/bench_TrfTrim.TRF"
                                               : L"/tmp/bench_TrfTrim.TRF";
}

void BM_TrfTrim_Ours(benchmark::State& state)
{
    const trfw::Bytes_t& bytes = BenchTrimFile(static_cast<std::uint32_t>(state.range(0)));
    TRF_wa_type wa;
    if (!BenchTrimOpenFile(bytes, wa))
    {
        state.SkipWithError("the file did not open");
        return;
    }
    for (auto _ : state)
    {
        trf::Trimmer_t trimmer(wa);
        trimmer.TrimTrf(BenchTrimOutput(), gcBenchTrimKept, nullptr, nullptr);
        if (trimmer.NothingWritten())
            state.SkipWithError("nothing was written");
    }
    TRF_close(&wa);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_TrfTrim_Zlib(benchmark::State& state)
{
    const trfw::Bytes_t& bytes = BenchTrimFile(static_cast<std::uint32_t>(state.range(0)));
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(bytes.size())));
    for (auto _ : state)
    {
        uLongf size = static_cast<uLongf>(packed.size());
        compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 1);
        benchmark::DoNotOptimize(packed.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// A table of range(0) maps with one point each, so that the estimate's own work shows.
void BM_TrfEstimate(benchmark::State& state)
{
    const auto maps = static_cast<std::uint32_t>(state.range(0));
    static std::map<std::uint32_t, trfw::Bytes_t> made;
    trfw::Bytes_t& bytes = made[maps];
    if (bytes.empty())
    {
        trfw::File_t f;
        f.labels = {"x"};
        trfw::Country_t c;
        for (std::uint32_t m = 0; m < maps; ++m)
        {
            f.mapIds.push_back(1000 + m);
            trfw::Point_t p;
            p.id = static_cast<std::uint16_t>(m);
            p.group = m;
            p.maps = {{m, 0, 0, 0, 0, {}}};
            c.points.push_back(p);
        }
        f.countries.push_back(c);
        bytes = trfw::Encode(f);
    }
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t m = 0; m < maps; m += 2)
        chosen.push_back(1000 + m);
    TRF_wa_type wa;
    if (!BenchTrimOpenFile(bytes, wa))
    {
        state.SkipWithError("the file did not open");
        return;
    }
    trf::Trimmer_t trimmer(wa);
    for (auto _ : state)
        benchmark::DoNotOptimize(trimmer.EstimateSize(chosen));
    TRF_close(&wa);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * maps));
}

// The peak resident memory of this process image (VmHWM, which a new program starts
// afresh, unlike getrusage's maximum).
long BenchTrimPeakKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The child: reads the source file, notes its resident memory, trims once and prints the
// peak: "<before KiB> <peak KiB>".
int BenchTrimRssChild(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const trfw::Bytes_t bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    TRF_wa_type wa;
    if (!BenchTrimOpenFile(bytes, wa))
        return 1;
    const long before = BenchTrimPeakKiB();
    trf::Trimmer_t trimmer(wa);
    trimmer.TrimTrf(BenchTrimOutput(), gcBenchTrimKept, nullptr, nullptr);
    TRF_close(&wa);
    std::printf("%ld %ld\n", before, BenchTrimPeakKiB());
    return 0;
}

void BenchTrimPrintRss(const char* self, std::uint32_t points)
{
    const trfw::Bytes_t& bytes = BenchTrimFile(points);
    const std::string path = "/tmp/bench_TrfTrim_source_" + std::to_string(::getpid());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Run again from its own file, without a shell, its output read through a pipe.
    long before = 0, peak = 0;
    int pipeEnds[2];
    if (::pipe(pipeEnds) == 0)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::close(pipeEnds[0]);
            ::execl("/proc/self/exe", self, "--trim-rss", path.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        if (FILE* answer = ::fdopen(pipeEnds[0], "r"))
        {
            if (std::fscanf(answer, "%ld %ld", &before, &peak) != 2)
                before = peak = 0;
            std::fclose(answer);
        }
        if (child > 0)
            ::waitpid(child, nullptr, 0);
    }
    std::filesystem::remove(path);
    const double source = static_cast<double>(bytes.size()) / 1024.0;
    std::printf("%u points: source %.0f KiB; peak resident %ld KiB, of which the trim added %ld "
                "KiB = %.2f x the source\n",
                points, source, peak, peak - before, static_cast<double>(peak - before) / source);
}
} // namespace

// Two seconds each, so that the first pass's page faults weigh little at 10n.
BENCHMARK(BM_TrfTrim_Ours)
    ->Arg(gcBenchTrimPoints)
    ->Arg(10 * gcBenchTrimPoints)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TrfTrim_Zlib)
    ->Arg(gcBenchTrimPoints)
    ->Arg(10 * gcBenchTrimPoints)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TrfEstimate)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

KELVANE_BENCH_MAIN(TrfTrim)
{
    if (argc == 3 && std::strcmp(argv[1], "--trim-rss") == 0)
        return BenchTrimRssChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over zlib's compress2 (level 1) of the same bytes:\n");
    reporter.PrintTimeRatios("Ours", "Zlib");
    std::printf("\nPeak resident memory of one trim in a process of its own:\n");
    BenchTrimPrintRss(argv[0], gcBenchTrimPoints);
    BenchTrimPrintRss(argv[0], 10 * gcBenchTrimPoints);
    std::filesystem::remove(win::FsPath(BenchTrimOutput()));
    benchmark::Shutdown();
    return 0;
}
