// A POI file built from 10 CSV sources, from one CSV source and from one GPX source, of 10^5
// and 10^6 points in all (poi::BuildOpfFile, the worker's operation: read, write category by
// category, read back), beside the physical limit: fread of the same sources and fwrite of as
// many bytes as the POI file has. Each run reports its peak heap of operator new (peak_MB) and
// the peak resident size of the process during the run (peak_rss_MB, which counts what the XML
// parser allocates with malloc too, and the process's own size); after the runs the build time
// is printed as a multiple of the reference's. The sources are left alone for
// poi::gcQuietSeconds before the first run, as a user's sources are written well before they
// are built from: the check that they did not change while read then needs no second read.
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Constants.h"
#include "POI/poi_OpfBuild.h"
#include "POI/poi_RegularFile.h"
#include "WIN/win_FsPath.h"
#include "XML/xml_XercesString.h"

#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// CSV sources of a build of many; a build of one source, CSV or GPX, holds its whole category
// at once.
constexpr int gcCsvSources = 10;

enum class PoiBenchSource_t
{
    eCsv,
    eOneCsv,
    eGpx
};

// The sources of one kind and size and the output file, in a folder kept while the process
// runs.
class PoiBenchFiles_t
{
public:
    PoiBenchFiles_t(PoiBenchSource_t kind, std::int64_t points)
        : mFolder(std::filesystem::temp_directory_path() /
                  ("kelvane-bench-poi-" + std::to_string(::getpid()) + "-" + KindName(kind) + "-" +
                   std::to_string(points)))
    {
        std::filesystem::create_directories(mFolder);
        const std::string gpxx = glo::Utf8(xml::XercesToWide(gpxex::gcGpxx3Namespace));
        const bool csv = kind != PoiBenchSource_t::eGpx;
        const int sources = kind == PoiBenchSource_t::eCsv ? gcCsvSources : 1;
        for (int s = 0; s < sources; ++s)
        {
            const std::filesystem::path source =
                mFolder / ("Cameras" + std::to_string(s) + (csv ? "_50kmh.csv" : "_50kmh.gpx"));
            std::ofstream file(source);
            if (csv)
                file << "longitude,latitude,name,comment\n";
            else
                file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"http://"
                        "www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"bench\" "
                        "xmlns:gpxx=\""
                     << gpxx << "\">\n";
            for (std::int64_t i = 0; i < points / sources; ++i)
            {
                const double lon = -122.0 + i * 1e-6;
                const double lat = 37.0 + s * 0.1 + i * 1e-6;
                if (csv)
                    file << lon << ',' << lat << ",Camera " << i << ",\"Fixed camera, 50 km/h\"\n";
                else
                    file << "<wpt lat=\"" << lat << "\" lon=\"" << lon << "\"><name>Camera " << i
                         << "</name><cmt>Fixed camera, 50 km/h</cmt><extensions>"
                            "<gpxx:WaypointExtension><gpxx:Proximity>50</gpxx:Proximity>"
                            "</gpxx:WaypointExtension></extensions></wpt>\n";
            }
            if (!csv)
                file << "</gpx>\n";
            file.close();
            mSources.push_back(poi::FileInfoFromName(win::WidePath(source)));
            mSourceBytes += static_cast<std::int64_t>(std::filesystem::file_size(source));
        }
        std::this_thread::sleep_for(std::chrono::seconds(poi::gcQuietSeconds) +
                                    std::chrono::milliseconds(100));
    }
    ~PoiBenchFiles_t() { std::filesystem::remove_all(mFolder); }

    const std::vector<poi::FileInfo_t>& Sources() const { return mSources; }
    std::filesystem::path Output() const { return mFolder / "out.opf"; }
    std::int64_t SourceBytes() const { return mSourceBytes; }

private:
    static std::string KindName(PoiBenchSource_t kind)
    {
        return kind == PoiBenchSource_t::eCsv      ? "csv"
               : kind == PoiBenchSource_t::eOneCsv ? "csv1"
                                                   : "gpx";
    }

    std::filesystem::path mFolder;
    std::vector<poi::FileInfo_t> mSources;
    std::int64_t mSourceBytes = 0;
};

const PoiBenchFiles_t& PoiBenchFiles(PoiBenchSource_t kind, std::int64_t points)
{
    static std::map<std::pair<PoiBenchSource_t, std::int64_t>, std::unique_ptr<PoiBenchFiles_t>>
        files;
    auto& made = files[{kind, points}];
    if (!made)
        made = std::make_unique<PoiBenchFiles_t>(kind, points);
    return *made;
}

void PoiBenchBuild(const PoiBenchFiles_t& files)
{
    thr::PhasedProgress_t<poi::BuildPhase_t> progress;
    const thr::CancelRequestedFunctor_t cancel(nullptr);
    poi::BuildOpfFile(files.Sources(), win::WidePath(files.Output()), progress, cancel,
                      [](const std::wstring&) {});
}

// The peak resident size of the process from its start on: the heap the runs before let go is
// given back and the kernel's high-water mark reset at the start.
class PoiBenchPeakResident_t
{
public:
    PoiBenchPeakResident_t()
    {
        ::malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
    }
    void Report(benchmark::State& state) const
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                state.counters["peak_rss_MB"] = std::stod(line.substr(6)) / 1024.0;
    }
};

void PoiBenchFreadFwrite(benchmark::State& state, PoiBenchSource_t kind)
{
    const PoiBenchFiles_t& files = PoiBenchFiles(kind, state.range(0));
    PoiBenchBuild(files);
    const auto outputBytes = std::filesystem::file_size(files.Output());
    std::vector<char> buffer(64 * 1024);
    const bench::PeakHeap_t peak;
    const PoiBenchPeakResident_t resident;
    for (auto _ : state)
    {
        for (const poi::FileInfo_t& source : files.Sources())
        {
            std::FILE* in = std::fopen(win::FsPath(source.mPath).c_str(), "rb");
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
    resident.Report(state);
    state.SetBytesProcessed(state.iterations() * files.SourceBytes());
}

void PoiBenchRun(benchmark::State& state, PoiBenchSource_t kind)
{
    const PoiBenchFiles_t& files = PoiBenchFiles(kind, state.range(0));
    const bench::PeakHeap_t peak;
    const PoiBenchPeakResident_t resident;
    for (auto _ : state)
        PoiBenchBuild(files);
    peak.Report(state);
    resident.Report(state);
    state.SetBytesProcessed(state.iterations() * files.SourceBytes());
}

void BM_FreadFwrite(benchmark::State& state)
{
    PoiBenchFreadFwrite(state, PoiBenchSource_t::eCsv);
}

void BM_PoiBuild(benchmark::State& state)
{
    PoiBenchRun(state, PoiBenchSource_t::eCsv);
}

void BM_FreadFwriteOneCsv(benchmark::State& state)
{
    PoiBenchFreadFwrite(state, PoiBenchSource_t::eOneCsv);
}

void BM_PoiBuildOneCsv(benchmark::State& state)
{
    PoiBenchRun(state, PoiBenchSource_t::eOneCsv);
}

void BM_FreadFwriteGpx(benchmark::State& state)
{
    PoiBenchFreadFwrite(state, PoiBenchSource_t::eGpx);
}

void BM_PoiBuildGpx(benchmark::State& state)
{
    PoiBenchRun(state, PoiBenchSource_t::eGpx);
}

BENCHMARK(BM_FreadFwrite)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiBuild)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadFwriteOneCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiBuildOneCsv)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadFwriteGpx)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoiBuildGpx)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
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
