// A track of 10^5 and of 10^6 points, each with v1 and v3 track point extensions, pressures and
// power, written as a GPX 1.1 file in extension modes 0 (both) and 1 (v3 only) and read back
// into an empty database, beside the parser library parsing the same file as a validating DOM
// (the same schemas) and serializing that DOM into a file; and the same track as GPX 1.0
// (position, elevation, time, course, speed) read into a database with the reader of every
// version, beside a validating DOM parse of it (GPXv10.xsd). Prints our reading and writing as
// multiples of the parse and of the serialization, and of every run the peak heap (all of the
// program's heap, the parser library's included: the program starts the library with its own
// memory manager, so the XML runtime's 1 GB cap does not apply here), the peak resident set
// (bench_GpxMemory.h: also what does not come through operator new, libxslt's trees), and of a
// read the records' own size (the database's heap once read) with the peak heap over it. A
// read that fails is reported as an error of its run.
//
// Reading and writing used to be DOM based: the extensions of every point had a DOM document
// of their own (reading peaked at 2.9 GB for 10^5 points, 3.4 x the DOM), then shared one
// (0.98 GB, 1.2 x); a 10^6-point file's DOM alone (8.4 GB in mode 0, 4.3 GB in mode 1) is far
// above the runtime's cap. Then a read into a database took each trkpt apart from the DOM as it
// was parsed and mapped it at once, and a write put the points out as text where their trkseg
// stand. On a loaded 8-core VM (before: 10^5 only; after: 10^5 and 10^6, modes 0 and 1):
//   reading  1.66-1.83 x the parse, 0.98 GB | 0.59-0.76 x, 100 MB at 10^5 and 932 MB at 10^6
//            (0.12-0.23 x the DOM's heap)
//   writing  12.2-13.3 x the serialization, 1.6 GB | 0.21-0.41 x, 0.24 MB
// The reading figures were of a lighter reference; with this one the reads took 1.56-1.95 x.
// The records were still held four times: the points' vector grew by doubling, and the track
// was copied on its way into the database three times (932 MB at 10^6, 4.1 x the records'
// 227 MB); a GPX 1.0 file went through "GPX10toGPX11.xsl" whole (4.4 GB resident at 10^6).
// Now the points are freed as they are stored, the track is moved into the database, and GPX
// 1.0 is brought up to 1.1 as it streams. On a loaded 15-core VM, before | after:
//   reading  1.72-1.95 x the parse at 10^6, 1.77-1.86 x at 10^5, 4.1 x the records' size |
//            1.48-1.79 x, 1.04-1.73 x, 1.27-1.31 x (288 MB at 10^6; 106 s in mode 0)
//   GPX 1.0  3.30 x the parse at 10^6, 2.68 x at 10^5, 4.4 GB resident at 10^6 |
//            1.45 x, 1.99 x, 305 MB (21 s at 10^6)
//   writing  0.32-0.38 x the serialization | 0.43-0.45 x, 0.24 MB (5 s at 10^6)
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_SmartTempFile.h"
#include "XML/xml_XercesString.h"

#include "bench_GpxMemory.h"
#include "bench_Main.h"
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
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A file our writer makes in an extension mode, or a GPX 1.0 file of the same track.
struct Case_t
{
    int points;
    gpxex::WriteExtensionMode_t mode;
    bool gpx10 = false;
};
constexpr Case_t gcCases[] = {{100'000, gpxex::WriteExtensionMode_t::Both},
                              {100'000, gpxex::WriteExtensionMode_t::V3Only},
                              {100'000, gpxex::WriteExtensionMode_t::Both, true},
                              {1'000'000, gpxex::WriteExtensionMode_t::Both},
                              {1'000'000, gpxex::WriteExtensionMode_t::V3Only},
                              {1'000'000, gpxex::WriteExtensionMode_t::Both, true}};

// Every run is one iteration, which its name carries.
const std::string gcRunSuffix = "/iterations:1";

std::string Name(const char* what, const Case_t& c)
{
    return std::string(what) + "/" + std::to_string(c.points) +
           (c.gpx10 ? std::string("/gpx10") : "/mode" + std::to_string(static_cast<int>(c.mode)));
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

// The track as GPX 1.0: position, elevation, time, course and speed, as a logger writes them.
void WriteGpx10(const std::wstring& path, int points)
{
    std::ofstream out(glo::Utf8(path), std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\""
        << glo::Utf8(xml::XercesToWide(gpxex::gcGpx10Namespace))
        << "\" version=\"1.0\" creator=\"bench\"><time>2026-06-01T00:00:00Z</time>"
           "<trk><name>Ride</name><trkseg>\n";
    const std::time_t start = glo::Time_t(2026, 6, 1).Get();
    char line[256];
    char time[32];
    for (int i = 0; i < points; ++i)
    {
        const std::time_t at = start + i;
        std::tm fields{};
        std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", gmtime_r(&at, &fields));
        std::snprintf(line, sizeof line,
                      "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.2f</ele><time>%s</time>"
                      "<course>%.1f</course><speed>%.2f</speed></trkpt>\n",
                      47.0 + i * 1e-6, 8.0 - i * 1e-6, 400.0 + (i % 500) * 0.25, time,
                      (i % 360) * 1.0, (i % 40) * 0.25);
        out << line;
    }
    out << "</trkseg></trk></gpx>\n";
}

// The file of a case, made on first use, removed at exit.
const win::SmartTempFile_t& File(const Case_t& c)
{
    static std::map<std::string, std::unique_ptr<win::SmartTempFile_t>> files;
    std::unique_ptr<win::SmartTempFile_t>& file = files[Name("", c)];
    if (file)
        return *file;
    file = std::make_unique<win::SmartTempFile_t>(L"benchtrk", 0);
    if (c.gpx10)
        WriteGpx10(file->Path(), c.points);
    else
        gpxex::WriteDocument(file->Path(), Database(c.points),
                             thr::CancelRequestedFunctor_t(nullptr), c.mode, false, false);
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

// Into an empty database: a GPX 1.1 file with the reader of GPX 1.1 files, a GPX 1.0 one with
// the reader of every version. Beside the peaks, the records' own size (the database's heap
// once read) and the peak heap over it.
void BM_Read(benchmark::State& state, const Case_t& c)
{
    const win::SmartTempFile_t& file = File(c);
    const bench::PeakHeap_t peak;
    const bench::PeakRss_t rss;
    double records = 0;
    for (auto _ : state)
    {
        const bench::HeldHeap_t held;
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        const thr::CancelRequestedFunctor_t never(nullptr);
        try
        {
            if (c.gpx10)
                gpxex::ReadDatabaseFromDocument(file.Path(), never, database);
            else
                gpxex::ReadDatabaseFromDocument11(file.Path(), never, database);
        }
        catch (const glo::Exception_t& error)
        {
            state.SkipWithError(error.what());
            break;
        }
        benchmark::DoNotOptimize(database.trk_size());
        records = held.Megabytes();
    }
    bench::ReportReadMemory(state, peak, rss, records);
    state.SetBytesProcessed(state.iterations() * Size(file));
}

// The parser library alone: a validating DOM parse of the file, and the DOM written back.
class PlainDom_t
{
public:
    // With the schemas of the table, or the GPX 1.0 schema.
    explicit PlainDom_t(bool gpx10 = false)
    {
        std::vector<win::ResourceId_t> schemas;
        for (const xml::NamespaceResource_t& entry : gpxex::SupportedNamespaces())
            schemas.push_back(entry.second);
        if (gpx10)
            schemas = {win::ResourceId_t(L"GPXv10.xsd")};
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
    const bench::PeakRss_t rss;
    {
        PlainDom_t dom(c.gpx10);
        for (auto _ : state)
            benchmark::DoNotOptimize(dom.Parse(file).getDocumentElement());
    }
    peak.Report(state);
    rss.Report(state);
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
        {
            // A GPX 1.0 file is read, never written.
            if (c.gpx10 && (function == &BM_DomSerialize || function == &BM_Write))
                continue;
            benchmark::RegisterBenchmark(Name(what, c).c_str(),
                                         [function = function, c](benchmark::State& s)
                                         { function(s, c); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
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
