// A POI file built from one CSV source of 200,000 lines (poi::BuildOpfFile, the worker's
// operation), beside the physical limit: fread of the same source and fwrite of as many
// bytes as the POI file has. After the runs the build time is printed as a multiple of it.
#include "POI/poi_OpfBuild.h"

#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int gcLines = 200000;

// The source and the output file, in a folder kept for the process.
class Files_t
{
public:
    Files_t()
        : mFolder(std::filesystem::temp_directory_path() /
                  ("kelvane-bench-poi-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder);
        std::ofstream csv(Source());
        csv << "longitude,latitude,name,comment\n";
        for (int i = 0; i < gcLines; ++i)
            csv << -122.0 + i * 1e-5 << ',' << 37.0 + i * 1e-5 << ",Camera " << i
                << ",\"Fixed camera, 50 km/h\"\n";
        csv.close();
        std::ofstream(Output()).close();
    }
    ~Files_t() { std::filesystem::remove_all(mFolder); }

    std::filesystem::path Source() const { return mFolder / "Cameras_50kmh.csv"; }
    std::filesystem::path Output() const { return mFolder / "out.opf"; }
    std::int64_t SourceBytes() const
    {
        return static_cast<std::int64_t>(std::filesystem::file_size(Source()));
    }

private:
    std::filesystem::path mFolder;
};

const Files_t& Files()
{
    static const Files_t files;
    return files;
}

void Build()
{
    thr::PhasedProgress_t<poi::BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    poi::BuildOpfFile({poi::FileInfoFromName(Files().Source().wstring())},
                      Files().Output().wstring(), progress, cancel, [](const std::wstring&) {});
}

void BM_FreadFwrite(benchmark::State& state)
{
    Build();
    const auto outputBytes = std::filesystem::file_size(Files().Output());
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state)
    {
        std::FILE* in = std::fopen(Files().Source().c_str(), "rb");
        while (std::fread(buffer.data(), 1, buffer.size(), in) > 0)
            benchmark::DoNotOptimize(buffer.data());
        std::fclose(in);
        std::FILE* out = std::fopen(Files().Output().c_str(), "wb");
        for (std::uintmax_t left = outputBytes; left > 0;)
        {
            const std::size_t n = std::min<std::uintmax_t>(left, buffer.size());
            std::fwrite(buffer.data(), 1, n, out);
            left -= n;
        }
        std::fclose(out);
    }
    state.SetBytesProcessed(state.iterations() * Files().SourceBytes());
}

void BM_PoiBuild(benchmark::State& state)
{
    for (auto _ : state)
        Build();
    state.SetBytesProcessed(state.iterations() * Files().SourceBytes());
}

BENCHMARK(BM_FreadFwrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiBuild)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    std::printf("%d CSV lines, %.1f MB\n", gcLines, Files().SourceBytes() / 1e6);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double reference = reporter.SecondsPerByte("BM_FreadFwrite");
    const double build = reporter.SecondsPerByte("BM_PoiBuild");
    if (reference > 0 && build > 0)
        std::printf("poi::BuildOpfFile: %.1f x fread/fwrite\n", build / reference);
    benchmark::Shutdown();
    return 0;
}
