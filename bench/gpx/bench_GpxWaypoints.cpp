// Reading waypoints from a GPX 1.1 document into an empty database: 10,000 with distinct
// names and 10,000 all named "Dock" (each one numbered past those before it), beside
// inserting the same records straight into the database under their final names. Then the
// GPX name lookup of a "sym" text that matches no symbol, beside a lookup of its lower-case
// form in a hash map of the lower-case names.
//
// Then files of 10^5 and 10^6 waypoints, GPX 1.1 (a v3 extension each) and GPX 1.0, read into
// an empty database (gpxex::ReadDatabaseFromDocument), beside a validating DOM parse of the
// same bytes with the parser library alone (the table's schemas, GPXv10.xsd for 1.0). Each run
// prints its peak heap (the parser library's included: the program starts the library with its
// own memory manager, so the XML runtime's 1 GB cap does not apply), its peak resident set, the
// records' own size (the database's heap once read) and the peak over it.
//
// The waypoints used to be bound from the DOM of the whole file (under the runtime's cap some
// 300,000 fitted, 350,000 failed), and a GPX 1.0 file went through "GPX10toGPX11.xsl" whole.
// Now each wpt is read apart as the file is parsed and mapped into its record at once, the
// records freed as they are stored, and GPX 1.0 is brought up to 1.1 as it streams; the symbol
// lookup keeps its answers (it collated every text with the whole table: 170 x the hash map
// here). On a loaded 15-core VM, reads as multiples of the parse and their peak heap over the
// records' size, before | after:
//   GPX 1.1: 2.11 x at 10^5, 2.58 x at 10^6, 5.0 x the records (4.7 GB for 941 MB) |
//            2.17 x, 2.03 x, 1.02 x (962 MB)
//   GPX 1.0: 4.55 x, 3.16 x, 3.6 x the records (4.8 GB resident) | 1.81 x, 1.74 x, 1.02 x
#include "GLO/glo_Case.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_Document11.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "GPXEX/gpxex_Symbols.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_SmartTempFile.h"
#include "XML/xml_XercesString.h"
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
#include <unordered_map>
#include <vector>

namespace
{
constexpr int scGpxWaypoints = 10000;
constexpr int scLookups = 100000;

// The database a document is written from, and the records as the reader stores them.
struct Source_t
{
    std::unique_ptr<odb::Database_t> database;
    std::vector<gpxex::WaypointRecord_t> stored;
};

Source_t MakeSource(bool oneName)
{
    Source_t source{std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32), {}};
    for (int i = 0; i < scGpxWaypoints; ++i)
    {
        const std::wstring final = L"Dock" + std::to_wstring(i);
        odb::Waypoint_t wpt(geo::Position_t(geo::Semicircle_t(i * 1000), geo::Semicircle_t(i)));
        source.database->wpt_insert(
            odb::WaypointId_t(odb::Name_t(final), odb::WaypointType_t::UserWaypoint), wpt);
        source.stored.push_back({odb::WaypointId_t(odb::Name_t(oneName && i == 0 ? L"Dock" : final),
                                                   odb::WaypointType_t::UserWaypoint),
                                 wpt});
    }
    return source;
}

// A document whose wpt elements all carry the name "Dock" when oneName is set.
std::unique_ptr<gpxex::Document11_t> MakeDocument(const Source_t& source, bool oneName)
{
    auto document = std::make_unique<gpxex::Document11_t>(gpxex::WriteExtensionMode_t::Both);
    document->GetFromDatabase(*source.database, thr::CancelRequestedFunctor_t(nullptr));
    if (oneName)
        for (gpx11::wptType& wpt : document->Gpx().wpt())
            wpt.name(L"Dock");
    return document;
}

void Read(benchmark::State& state, bool oneName)
{
    const Source_t source = MakeSource(oneName);
    const auto document = MakeDocument(source, oneName);
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        document->SendToDatabase(database, never);
        benchmark::DoNotOptimize(database.wpt_size());
    }
}

void Insert(benchmark::State& state, bool oneName)
{
    const Source_t source = MakeSource(oneName);
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        for (const auto& [key, wpt] : source.stored)
            database.wpt_insert(key, wpt);
        benchmark::DoNotOptimize(database.wpt_size());
    }
}

void BM_Read_Ours_Distinct(benchmark::State& state)
{
    Read(state, false);
}
void BM_Read_Reference_Distinct(benchmark::State& state)
{
    Insert(state, false);
}
void BM_Read_Ours_OneName(benchmark::State& state)
{
    Read(state, true);
}
void BM_Read_Reference_OneName(benchmark::State& state)
{
    Insert(state, true);
}

void BM_Symbol_Ours(benchmark::State& state)
{
    const gpxex::Document11_t document(gpxex::WriteExtensionMode_t::Both);
    const std::wstring name = L"No Such Symbol";
    for (auto _ : state)
        for (int i = 0; i < scLookups; ++i)
            benchmark::DoNotOptimize(document.SymbolFromName(name));
}

void BM_Symbol_Reference(benchmark::State& state)
{
    std::unordered_map<std::wstring, odb::Symbol_t> lower;
    for (const auto& [symbol, name] : gpxex::Symbols())
        lower.emplace(glo::tolowerstr(name, win::AsciiEncoding()), symbol);
    const std::wstring name = L"No Such Symbol";
    for (auto _ : state)
        for (int i = 0; i < scLookups; ++i)
        {
            const auto found = lower.find(glo::tolowerstr(name, win::AsciiEncoding()));
            benchmark::DoNotOptimize(found == lower.end() ? 18 : found->second);
        }
}

// A waypoint file of that many points, GPX 1.1 or 1.0, made on first use, removed at exit.
const win::SmartTempFile_t& WaypointFile(int count, bool gpx10)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<win::SmartTempFile_t>> files;
    std::unique_ptr<win::SmartTempFile_t>& file = files[{count, gpx10}];
    if (file)
        return *file;
    file = std::make_unique<win::SmartTempFile_t>(L"benchwpt", 0);
    std::ofstream out(glo::Utf8(file->Path()), std::ios::binary | std::ios::trunc);
    const std::string root =
        glo::Utf8(xml::XercesToWide(gpx10 ? gpxex::gcGpx10Namespace : gpxex::gcGpx11Namespace));
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx xmlns=\"" << root << "\" version=\""
        << (gpx10 ? "1.0" : "1.1") << "\" creator=\"bench\" xmlns:gpxx=\""
        << glo::Utf8(xml::XercesToWide(gpxex::gcGpxx3Namespace)) << "\">\n";
    char line[512];
    for (int i = 0; i < count; ++i)
    {
        if (gpx10)
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><name>P%d</name>"
                          "<desc>Camera %d</desc><sym>Flag</sym></wpt>\n",
                          47.0 + i * 1e-6, 8.0 - i * 1e-6, 400.0 + i % 500, i, i % 100);
        else
            std::snprintf(line, sizeof line,
                          "<wpt lat=\"%.7f\" lon=\"%.7f\"><ele>%.1f</ele><name>P%d</name>"
                          "<sym>Flag</sym><extensions><gpxx:WaypointExtension><gpxx:Proximity>"
                          "%d</gpxx:Proximity></gpxx:WaypointExtension></extensions></wpt>\n",
                          47.0 + i * 1e-6, 8.0 - i * 1e-6, 400.0 + i % 500, i, i % 100);
        out << line;
    }
    out << "</gpx>\n";
    return *file;
}

std::int64_t FileSize(const win::SmartTempFile_t& file)
{
    return static_cast<std::int64_t>(std::filesystem::file_size(glo::Utf8(file.Path())));
}

void FileRead(benchmark::State& state, int count, bool gpx10)
{
    const win::SmartTempFile_t& file = WaypointFile(count, gpx10);
    const bench::PeakHeap_t peak;
    const bench::PeakRss_t rss;
    double records = 0;
    for (auto _ : state)
    {
        const bench::HeldHeap_t held;
        odb::Database_t database(odb::Name_t(L"Read"), 32);
        try
        {
            gpxex::ReadDatabaseFromDocument(file.Path(), thr::CancelRequestedFunctor_t(nullptr),
                                            database);
        }
        catch (const glo::Exception_t& error)
        {
            state.SkipWithError(error.what());
            break;
        }
        benchmark::DoNotOptimize(database.wpt_size());
        records = held.Megabytes();
    }
    bench::ReportReadMemory(state, peak, rss, records);
    state.SetBytesProcessed(state.iterations() * FileSize(file));
}

// The parser library alone: a validating DOM parse of the same file.
void FileDomParse(benchmark::State& state, int count, bool gpx10)
{
    const win::SmartTempFile_t& file = WaypointFile(count, gpx10);
    const bench::PeakHeap_t peak;
    const bench::PeakRss_t rss;
    {
        xercesc::XercesDOMParser parser;
        std::vector<win::ResourceId_t> schemas;
        for (const xml::NamespaceResource_t& entry : gpxex::SupportedNamespaces())
            schemas.push_back(entry.second);
        if (gpx10)
            schemas = {win::ResourceId_t(L"GPXv10.xsd")};
        bench::ConfigurePlainDomParser(parser, schemas);
        const std::u16string path(file.Path().begin(), file.Path().end());
        for (auto _ : state)
        {
            xercesc::LocalFileInputSource input(path.c_str());
            parser.parse(input);
            benchmark::DoNotOptimize(parser.getDocument()->getDocumentElement());
            parser.resetDocumentPool();
        }
    }
    peak.Report(state);
    rss.Report(state);
    state.SetBytesProcessed(state.iterations() * FileSize(file));
}

std::string FileName(const char* what, int count, bool gpx10)
{
    return std::string("File/") + what + (gpx10 ? "/gpx10/" : "/gpx11/") + std::to_string(count);
}

// Every file run is one iteration, which its name carries.
const std::string gcFileRunSuffix = "/iterations:1";

BENCHMARK(BM_Read_Ours_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Reference_Distinct)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Ours_OneName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Reference_OneName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbol_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Symbol_Reference)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(GpxWaypoints)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    xercesc::XMLPlatformUtils::Initialize();
    for (const int count : {100'000, 1'000'000})
        for (const bool gpx10 : {false, true})
            for (const auto& [what, function] :
                 {std::pair{"DomParse", &FileDomParse}, std::pair{"Read", &FileRead}})
                benchmark::RegisterBenchmark(
                    FileName(what, count, gpx10).c_str(),
                    [function = function, count, gpx10](benchmark::State& s)
                    { function(s, count, gpx10); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Ours over reference:\n");
    reporter.PrintTimeRatios("Ours", "Reference");
    for (const int count : {100'000, 1'000'000})
        for (const bool gpx10 : {false, true})
        {
            const double read =
                reporter.SecondsPerByte(FileName("Read", count, gpx10) + gcFileRunSuffix);
            const double parse =
                reporter.SecondsPerByte(FileName("DomParse", count, gpx10) + gcFileRunSuffix);
            if (read > 0 && parse > 0)
                std::printf("  %-48s %.2f x DomParse\n", FileName("Read", count, gpx10).c_str(),
                            read / parse);
        }
    benchmark::Shutdown();
    xercesc::XMLPlatformUtils::Terminate();
    return 0;
}
