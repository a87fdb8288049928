// A track of 10^5 and of 10^6 points, each with v1 and v3 track point extensions, pressures and
// power, written as a GPX 1.1 file in extension modes 0 (both) and 1 (v3 only) and read back
// into an empty database, beside the parser library parsing the same file as a validating DOM
// (the same schemas) and serializing that DOM into a file. Prints our reading and writing as
// multiples of the parse and of the serialization, and the peak heap of every run (all of the
// program's heap, the parser library's included: the program starts the library with its own
// memory manager, so the XML runtime's 1 GB cap does not apply here). A read that fails is
// reported as an error of its run.
//
// Reading and writing used to be DOM based: the extensions of every point had a DOM document
// of their own (reading peaked at 2.9 GB for 10^5 points, 3.4 x the DOM), then shared one
// (0.98 GB, 1.2 x); a 10^6-point file's DOM alone (8.4 GB in mode 0, 4.3 GB in mode 1) is far
// above the runtime's cap. Now a read into a database takes each trkpt apart from the DOM as it
// is parsed and maps it at once, and a write puts the points out as text where their trkseg
// stand. On a loaded 8-core VM (before: 10^5 only; after: 10^5 and 10^6, modes 0 and 1):
//   reading  1.66-1.83 x the parse, 0.98 GB | 0.59-0.76 x, 100 MB at 10^5 and 932 MB at 10^6
//            (0.12-0.23 x the DOM's heap)
//   writing  12.2-13.3 x the serialization, 1.6 GB | 0.21-0.41 x, 0.24 MB
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "ODB/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_SmartTempFile.h"

#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_PlainDomParser.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Case_t
{
    int points;
    gpxex::WriteExtensionMode_t mode;
};
constexpr Case_t gcCases[] = {{100'000, gpxex::WriteExtensionMode_t::Both},
                              {100'000, gpxex::WriteExtensionMode_t::V3Only},
                              {1'000'000, gpxex::WriteExtensionMode_t::Both},
                              {1'000'000, gpxex::WriteExtensionMode_t::V3Only}};

// Every run is one iteration, which its name carries.
const std::string gcRunSuffix = "/iterations:1";

std::string Name(const char* what, const Case_t& c)
{
    return std::string(what) + "/" + std::to_string(c.points) + "/mode" +
           std::to_string(static_cast<int>(c.mode));
}

// One track "Ride" of that many points, a second apart, made on first use.
const odb::Database_t& Database(int points)
{
    static std::map<int, std::unique_ptr<odb::Database_t>> databases;
    std::unique_ptr<odb::Database_t>& database = databases[points];
    if (database)
        return *database;
    database = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    odb::Track_t track;
    const long start = glo::Time_t(2026, 6, 1).Get();
    for (int i = 0; i < points; ++i)
    {
        geo::Position_t position;
        position.LatDegrees(47.0 + i * 1e-6);
        position.LonDegrees(8.0 - i * 1e-6);
        track.push_back(odb::Trackpoint_t(
            position, glo::Time_t(start + i), 400.0 + (i % 500) * 0.25, (i % 400) * 0.25,
            15.0 + (i % 100) * 0.1, 12.0 + (i % 50) * 0.1, 14.0 + (i % 80) * 0.1,
            static_cast<std::uint8_t>(60 + i % 140), static_cast<std::uint8_t>(i % 120),
            101000.0 + i % 300, 100500.0 + i % 300, {}, static_cast<std::uint16_t>(150 + i % 200)));
    }
    database->trk_insert(odb::TrackId_t(odb::Name_t(L"Ride"), odb::TrackType_t::UserTrack), track);
    return *database;
}

// The file our writer makes for a case, made on first use, removed at exit.
const win::SmartTempFile_t& File(const Case_t& c)
{
    static std::map<std::string, std::unique_ptr<win::SmartTempFile_t>> files;
    std::unique_ptr<win::SmartTempFile_t>& file = files[Name("", c)];
    if (file)
        return *file;
    file = std::make_unique<win::SmartTempFile_t>(L"benchtrk", 0);
    gpxex::WriteDocument(file->Path(), Database(c.points), thr::CancelRequestedFunctor_t(nullptr),
                         c.mode, false, false);
    return *file;
}

std::int64_t Size(const win::SmartTempFile_t& file)
{
    return static_cast<std::int64_t>(std::filesystem::file_size(glo::Utf8(file.Path())));
}

void BM_Write(benchmark::State& state, const Case_t& c)
{
    const odb::Database_t& database = Database(c.points);
    const win::SmartTempFile_t& file = File(c);
    const win::SmartTempFile_t output(L"benchtrk", 0);
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        gpxex::WriteDocument(output.Path(), database, thr::CancelRequestedFunctor_t(nullptr),
                             c.mode, false, false);
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(file));
}

void BM_Read(benchmark::State& state, const Case_t& c)
{
    const win::SmartTempFile_t& file = File(c);
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        try
        {
            gpxex::ReadDatabaseFromDocument11(file.Path(), thr::CancelRequestedFunctor_t(nullptr),
                                              database);
        }
        catch (const glo::Exception_t& error)
        {
            state.SkipWithError(error.what());
            break;
        }
        benchmark::DoNotOptimize(database.trk_size());
    }
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(file));
}

// The parser library alone: a validating DOM parse of the file, and the DOM written back.
class PlainDom_t
{
public:
    PlainDom_t()
    {
        std::vector<win::ResourceId_t> schemas;
        for (const xml::NamespaceResource_t& entry : gpxex::SupportedNamespaces())
            schemas.push_back(entry.second);
        bench::ConfigurePlainDomParser(mParser, schemas);
    }
    const xercesc::DOMDocument& Parse(const win::SmartTempFile_t& file)
    {
        mParser.resetDocumentPool();
        const std::u16string path(file.Path().begin(), file.Path().end());
        xercesc::LocalFileInputSource input(path.c_str());
        mParser.parse(input);
        return *mParser.getDocument();
    }

private:
    xercesc::XercesDOMParser mParser;
};

void BM_DomParse(benchmark::State& state, const Case_t& c)
{
    const win::SmartTempFile_t& file = File(c);
    const bench::PeakHeap_t peak;
    {
        PlainDom_t dom;
        for (auto _ : state)
            benchmark::DoNotOptimize(dom.Parse(file).getDocumentElement());
    }
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(file));
}

void BM_DomSerialize(benchmark::State& state, const Case_t& c)
{
    const win::SmartTempFile_t& file = File(c);
    const win::SmartTempFile_t output(L"benchtrk", 0);
    const std::u16string path(output.Path().begin(), output.Path().end());
    xercesc::DOMImplementation* implementation =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    const bench::PeakHeap_t peak;
    {
        PlainDom_t dom;
        const xercesc::DOMDocument& document = dom.Parse(file);
        for (auto _ : state)
        {
            xercesc::DOMLSSerializer* serializer = implementation->createLSSerializer();
            xercesc::DOMLSOutput* out = implementation->createLSOutput();
            xercesc::LocalFileFormatTarget target(path.c_str());
            out->setByteStream(&target);
            serializer->write(&document, out);
            out->release();
            serializer->release();
        }
    }
    peak.Report(state);
    state.SetBytesProcessed(state.iterations() * Size(file));
}
} // namespace

KELVANE_BENCH_MAIN(GpxTracks)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    xercesc::XMLPlatformUtils::Initialize();
    for (const Case_t& c : gcCases)
        for (const auto& [what, function] :
             {std::pair{"DomParse", &BM_DomParse}, std::pair{"Read", &BM_Read},
              std::pair{"DomSerialize", &BM_DomSerialize}, std::pair{"Write", &BM_Write}})
            benchmark::RegisterBenchmark(Name(what, c).c_str(),
                                         [function = function, c](benchmark::State& s)
                                         { function(s, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Case_t& c : gcCases)
        for (const auto& [ours, reference] :
             {std::pair{"Read", "DomParse"}, std::pair{"Write", "DomSerialize"}})
        {
            const double a = reporter.SecondsPerByte(Name(ours, c) + gcRunSuffix);
            const double b = reporter.SecondsPerByte(Name(reference, c) + gcRunSuffix);
            if (a > 0 && b > 0)
                std::printf("%s: %.2f x %s\n", Name(ours, c).c_str(), a / b, reference);
        }
    benchmark::Shutdown();
    xercesc::XMLPlatformUtils::Terminate();
    return 0;
}
