// A folder of 200 files, 100 MB of words in all: zipped and unzipped by our archive classes
// beside zlib's compress2 and uncompress of the same bytes in memory. Unzipping reads every
// entry twice (once to count for the free-space check), so expect about twice the reference.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "TST/tst_ScratchFolder.h"
#include "ZIP/zip_UnzipFile.h"
#include "ZIP/zip_ZipFile.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
// Data_t writes exactly this many files of exactly this size, and the zip benchmarks work out
// their rates from the product, 200 * 500,000 bytes an iteration, without measuring the files.
constexpr int gcFiles = 200;
constexpr std::size_t gcFileSize = 500 * 1000;
constexpr int gcIterations = 2;

// Text of words drawn from a small vocabulary: compressible like real documents.
std::string Words(std::mt19937& random, std::size_t size)
{
    static const char* const words[] = {"track ", "route ",   "waypoint ", "summit ",
                                        "lake ",  "47.1234 ", "8.5678 ",   "<ele>512</ele>\n",
                                        "north ", "bridge ",  "trail ",    "camp "};
    std::string text;
    // The last word may overshoot the size, so the text is cut back afterwards, possibly in
    // mid-word; zlib's output buffer for unzipping counts on the exact length.
    while (text.size() < size)
        text += words[random() % (sizeof words / sizeof *words)];
    text.resize(size);
    return text;
}

struct Data_t
{
    tst::ScratchFolder_t mFolder;
    // The same texts as on disk, kept so that the zlib benchmarks touch no file.
    std::vector<std::string> mContents;

    Data_t()
    {
        // A fixed seed gives the same texts on every run, so results can be compared; the one
        // generator runs on through the files, so their texts differ.
        std::mt19937 random(42);
        for (int file = 0; file < gcFiles; ++file)
        {
            mContents.push_back(Words(random, gcFileSize));
            // Ten directories of 20 files each: file 37 becomes tree/d7/f37.
            mFolder.Write("tree/d" + std::to_string(file % 10) + "/f" + std::to_string(file),
                          mContents.back());
        }
    }
};

const Data_t& Data()
{
    // Built on the first call. Each benchmark calls Data() before its timed loop, so making the
    // files is never timed.
    static const Data_t data;
    return data;
}

void WriteArchive(const Data_t& data)
{
    // The archive lies beside "tree", not in it, so AddDirectory does not meet the archive being
    // written.
    zip::ZipFile_t zip(data.mFolder.W("ours.zip"));
    zip.OverwriteIfFound(true);
    zip.AddDirectory(data.mFolder.W("tree"), L"", L"*");
    zip.Zip();
}

void BM_Zip_Ours(benchmark::State& state)
{
    const Data_t& data = Data();
    for (auto _ : state)
        WriteArchive(data);
    state.SetBytesProcessed(state.iterations() * gcFiles * std::int64_t(gcFileSize));
}

void BM_Zip_Zlib(benchmark::State& state)
{
    const Data_t& data = Data();
    std::vector<Bytef> packed;
    for (auto _ : state)
        for (const std::string& content : data.mContents)
        {
            // compress2 takes the capacity in size and leaves the packed length there, so it is
            // set anew for each text.
            uLongf size = compressBound(content.size());
            packed.resize(size);
            compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(content.data()),
                      content.size(), Z_DEFAULT_COMPRESSION);
            benchmark::DoNotOptimize(packed.data());
        }
    state.SetBytesProcessed(state.iterations() * gcFiles * std::int64_t(gcFileSize));
}

void BM_Unzip_Ours(benchmark::State& state)
{
    const Data_t& data = Data();
    // Written here, outside the timing, so this benchmark also works when a filter leaves out
    // BM_Zip_Ours.
    WriteArchive(data);
    for (auto _ : state)
    {
        // The first pass finds no "out" folder, which remove_all accepts. Later passes delete the
        // previous output, and that time is counted too.
        std::filesystem::remove_all(data.mFolder.Path("out"));
        std::filesystem::create_directory(data.mFolder.Path("out"));
        zip::UnzipFile_t(data.mFolder.W("ours.zip")).Unzip(data.mFolder.W("out"));
    }
}

void BM_Unzip_Zlib(benchmark::State& state)
{
    const Data_t& data = Data();
    std::vector<std::vector<Bytef>> packed;
    for (const std::string& content : data.mContents)
    {
        uLongf size = compressBound(content.size());
        packed.emplace_back(size);
        compress2(packed.back().data(), &size, reinterpret_cast<const Bytef*>(content.data()),
                  content.size(), Z_DEFAULT_COMPRESSION);
        // Cut to the packed length, because uncompress below is given bytes.size() as the length
        // of its input.
        packed.back().resize(size);
    }
    std::vector<Bytef> plain(gcFileSize);
    for (auto _ : state)
        for (const std::vector<Bytef>& bytes : packed)
        {
            uLongf size = plain.size();
            uncompress(plain.data(), &size, bytes.data(), bytes.size());
            benchmark::DoNotOptimize(plain.data());
        }
}

BENCHMARK(BM_Zip_Ours)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip_Zlib)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unzip_Ours)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unzip_Zlib)->Iterations(gcIterations)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(Zip)
{
    benchmark::Initialize(&argc, argv);
    // Collects the results during the run, so the ratios can only be printed after it. "Ours" and
    // "Zlib" are the endings of the benchmark names; renaming a benchmark means changing them too.
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over zlib in memory:\n");
    reporter.PrintTimeRatios("Ours", "Zlib");
    benchmark::Shutdown();
    return 0;
}
