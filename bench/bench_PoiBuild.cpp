// A POI file built from 10 CSV sources of 10^5 and 10^6 points in all (poi::BuildOpfFile, the
// worker's operation: read, write category by category, read back), beside the physical
// limit: fread of the same sources and fwrite of as many bytes as the POI file has. Each run
// reports its peak heap (peak_MB); after the runs the build time is printed as a multiple of
// the reference's, and the process's peak resident size.
#include "POI/poi_OpfBuild.h"

#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int gcSources = 10;

// The sources of one size and the output file, in a folder kept while the process runs.
class Files_t
{
public:
    explicit Files_t(std::int64_t points)
        : mFolder(
              std::filesystem::temp_directory_path() /
              ("kelvane-bench-poi-" + std::to_string(::getpid()) + "-" + std::to_string(points)))
    {
        std::filesystem::create_directories(mFolder);
        for (int s = 0; s < gcSources; ++s)
        {
            const std::filesystem::path source =
                mFolder / ("Cameras" + std::to_string(s) + "_50kmh.csv");
            std::ofstream csv(source);
            csv << "longitude,latitude,name,comment\n";
            for (std::int64_t i = 0; i < points / gcSources; ++i)
                csv << -122.0 + i * 1e-6 << ',' << 37.0 + s * 0.1 + i * 1e-6 << ",Camera " << i
                    << ",\"Fixed camera, 50 km/h\"\n";
            csv.close();
            mSources.push_back(poi::FileInfoFromName(source.wstring()));
            mSourceBytes += static_cast<std::int64_t>(std::filesystem::file_size(source));
        }
    }
    ~Files_t() { std::filesystem::remove_all(mFolder); }

    const std::vector<poi::FileInfo_t>& Sources() const { return mSources; }
    std::filesystem::path Output() const { return mFolder / "out.opf"; }
    std::int64_t SourceBytes() const { return mSourceBytes; }

private:
    std::filesystem::path mFolder;
    std::vector<poi::FileInfo_t> mSources;
    std::int64_t mSourceBytes = 0;
};

const Files_t& Files(std::int64_t points)
{
    static std::map<std::int64_t, std::unique_ptr<Files_t>> files;
    auto& made = files[points];
    if (!made)
        made = std::make_unique<Files_t>(points);
    return *made;
}

void Build(const Files_t& files)
{
    thr::PhasedProgress_t<poi::BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    poi::BuildOpfFile(files.Sources(), files.Output().wstring(), progress, cancel,
                      [](const std::wstring&) {});
}

void BM_FreadFwrite(benchmark::State& state)
{
    const Files_t& files = Files(state.range(0));
    Build(files);
    const auto outputBytes = std::filesystem::file_size(files.Output());
    std::vector<char> buffer(64 * 1024);
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        for (const poi::FileInfo_t& source : files.Sources())
        {
            std::FILE* in = std::fopen(std::filesystem::path(source.mPath).c_str(), "rb");
            while (std::fread(buffer.data(), 1, buffer.size(), in) > 0)
                benchmark::DoNotOptimize(buffer.data());
            std::fclose(in);
        }
        std::FILE* out = std::fopen(files.Output().c_str(), "wb");
        for (std::uintmax_t left = outputBytes; left > 0;)
        {
            const std::size_t n = std::min<std::uintmax_t>(left, buffer.size());
            std::fwrite(buffer.data(), 1, n, out);
            left -= n;
        }
        std::fclose(out);
    }
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * files.SourceBytes());
}

void BM_PoiBuild(benchmark::State& state)
{
    const Files_t& files = Files(state.range(0));
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        Build(files);
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * files.SourceBytes());
}

BENCHMARK(BM_FreadFwrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(PoiBuild)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("poi::BuildOpfFile as a multiple of fread/fwrite of the same bytes:\n");
    reporter.PrintTimeRatios("BM_PoiBuild", "BM_FreadFwrite");
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size of the process: %.0f MB\n", usage.ru_maxrss / 1024.0);
    benchmark::Shutdown();
    return 0;
}
