// Reading generated GPX 1.1 files with gpxex::ReadDocument (the file read once, validation
// against the eleven schemas, binding), beside a plain validating DOM parse of the same file
// with the parser library alone and the same schemas, loaded once and reused: 10^4 and 10^5
// waypoints, a track of 10^6 points, and folders of 100 and 1,000 small files of ten
// waypoints each (every file read in turn: there the cost of each read apart from the parse
// shows). After the runs each read is printed as a multiple of the plain parse (CPU time). A
// read that fails (the XML runtime's memory cap, say) is reported as an error of its run.
//
// The identity stylesheet is parsed once and kept (libs/XSLT): 1,000 small files went from
// 21.7 x to 16.9 x the plain parse (loaded 8-core VM).
//
// Each read used to run the identity stylesheet file to file, the output replacing a
// temporary copy with two fsyncs, then test the copy's root and parse it. Now the file is
// read once into memory, parsed at once and its root tested in the parsed document; the
// stylesheet runs only for roots other than GPX 1.1, in memory. Small files, CPU time (wall
// time before, with the fsyncs, in brackets):
//   100 files:   7.27 x (11.0 x) before, 1.26-1.70 x after;
//   1,000 files: 6.56 x (9.6 x) before, 1.49-1.60 x after;
// and after: 10^4 waypoints 1.42 x, 10^5 waypoints 1.66 x. The track of 10^6 points did not
// fit the XML runtime's cap as a tree ("The XML runtime ran out of memory"). Now the track
// points are read apart from the DOM as the file is parsed and put into the tree bound, and the
// file is read from its descriptor instead of whole into memory. Each run also prints its peak
// resident set. On a loaded 15-core VM, before | after:
//   track of 10^6 points: fails | 1.65-1.77 x, 571 MB resident (the plain parse 1.3 GB);
//   10^4 and 10^5 waypoints: 2.12 x and 1.57 x | 1.52-1.81 x and 1.35-1.67 x;
//   100 and 1,000 small files: 0.94-2.1 x and 1.49-1.74 x | 1.05-1.85 x and 1.78-2.08 x (the
//   machine's load moves these runs of a few milliseconds by that much).
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Namespaces.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_SmartTempFile.h"

#include "bench_GpxMemory.h"
#include "bench_Main.h"
#include "bench_PlainDomParser.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const gcHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
                             "creator=\"bench\" xmlns:gpxx=\"";

// The file of a case: "wpt" with that many waypoints (a v3 extension on each), or "trk" with
// one track of that many points. Made on first use, removed at exit.
const win::SmartTempFile_t& File(const std::string& kind, int count)
{
    static std::map<std::string, std::unique_ptr<win::SmartTempFile_t>> files;
    std::unique_ptr<win::SmartTempFile_t>& file = files[kind + std::to_string(count)];
    if (file)
        return *file;
    file = std::make_unique<win::SmartTempFile_t>(L"benchgpx", 0);
    std::ofstream out(glo::Utf8(file->Path()), std::ios::binary | std::ios::trunc);
    out << gcHeader << "http://www.orvelt.example/xmlschemas/RedAvuvirudoz/v3\">\n";
    char line[512];
    if (kind == "wpt")
    {
        for (int i = 0; i < count; ++i)
        {
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><name>P%d</name>"
                          "<sym>Flag</sym><extensions><gpxx:WaypointExtension><gpxx:Proximity>"
                          "%d</gpxx:Proximity></gpxx:WaypointExtension></extensions></wpt>\n",
                          47.0 + i * 1e-5, 8.0 - i * 1e-5, 400.0 + i % 500, i, i % 100);
            out << line;
        }
    }
    else
    {
        out << "<trk><name>Long ride</name><trkseg>\n";
        for (int i = 0; i < count; ++i)
        {
            std::snprintf(line, sizeof line,
                          "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.2f</ele></trkpt>\n",
                          47.0 + i * 1e-7, 8.0 - i * 1e-7, 400.0 + (i % 500) * 0.25);
            out << line;
        }
        out << "</trkseg></trk>\n";
    }
    out << "</gpx>\n";
    return *file;
}

std::int64_t Size(const win::SmartTempFile_t& file)
{
    return static_cast<std::int64_t>(std::filesystem::file_size(glo::Utf8(file.Path())));
}

// The files of a case: one file, or for "files" that many files of ten waypoints each.
std::vector<const win::SmartTempFile_t*> Files(const std::string& kind, int count)
{
    if (kind != "files")
        return {&File(kind, count)};
    static std::map<int, std::vector<std::unique_ptr<win::SmartTempFile_t>>> folders;
    std::vector<std::unique_ptr<win::SmartTempFile_t>>& folder = folders[count];
    if (folder.empty())
        for (int i = 0; i < count; ++i)
        {
            folder.push_back(std::make_unique<win::SmartTempFile_t>(L"benchgpx", 0));
            std::filesystem::copy_file(glo::Utf8(File("wpt", 10).Path()),
                                       glo::Utf8(folder.back()->Path()),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    std::vector<const win::SmartTempFile_t*> files;
    for (const auto& file : folder)
        files.push_back(file.get());
    return files;
}

std::int64_t Size(const std::vector<const win::SmartTempFile_t*>& files)
{
    std::int64_t size = 0;
    for (const win::SmartTempFile_t* file : files)
        size += Size(*file);
    return size;
}

void BM_ReadDocument(benchmark::State& state, const std::string& kind, int count)
{
    const std::vector<const win::SmartTempFile_t*> files = Files(kind, count);
    const bench::PeakRss_t rss;
    for (auto _ : state)
    {
        try
        {
            for (const win::SmartTempFile_t* file : files)
                benchmark::DoNotOptimize(gpxex::ReadDocument(file->Path()).get());
        }
        catch (const glo::Exception_t& error)
        {
            // The XML runtime's memory cap, say.
            state.SkipWithError(error.what());
            break;
        }
    }
    rss.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(files));
}

void BM_GpxPlainDomParse(benchmark::State& state, const std::string& kind, int count)
{
    const std::vector<const win::SmartTempFile_t*> files = Files(kind, count);
    const bench::PeakRss_t rss;
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::XercesDOMParser parser;
        std::vector<win::ResourceId_t> schemas;
        for (const xml::NamespaceResource_t& entry : gpxex::SupportedNamespaces())
            schemas.push_back(entry.second);
        bench::ConfigurePlainDomParser(parser, schemas);
        for (auto _ : state)
            for (const win::SmartTempFile_t* file : files)
            {
                const std::u16string path(file->Path().begin(), file->Path().end());
                xercesc::LocalFileInputSource input(path.c_str());
                parser.parse(input);
                benchmark::DoNotOptimize(parser.getDocument()->getDocumentElement());
                parser.resetDocumentPool();
            }
    }
    xercesc::XMLPlatformUtils::Terminate();
    rss.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(files));
}

struct Case_t
{
    const char* kind;
    int count;
};
constexpr Case_t gcCases[] = {
    {"wpt", 10'000}, {"wpt", 100'000}, {"trk", 1'000'000}, {"files", 100}, {"files", 1'000}};

std::string Name(const char* what, const Case_t& c)
{
    return std::string(what) + "/" + c.kind + "/" + std::to_string(c.count);
}
} // namespace

KELVANE_BENCH_MAIN(GpxRead)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    for (const Case_t& c : gcCases)
    {
        const std::string kind = c.kind;
        const int count = c.count;
        for (const auto& [what, function] : {std::pair{"PlainDomParse", &BM_GpxPlainDomParse},
                                             std::pair{"ReadDocument", &BM_ReadDocument}})
            benchmark::RegisterBenchmark(Name(what, c).c_str(),
                                         [function = function, kind, count](benchmark::State& s)
                                         { function(s, kind, count); })
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case_t& c : gcCases)
    {
        const double plain = reporter.SecondsPerByte(Name("PlainDomParse", c));
        const double read = reporter.SecondsPerByte(Name("ReadDocument", c));
        if (plain > 0 && read > 0)
            std::printf("%s/%d: ReadDocument %.2f x plain DOM parse\n", c.kind, c.count,
                        read / plain);
    }
    benchmark::Shutdown();
    return 0;
}
