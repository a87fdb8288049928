// A KMZ of 500 ground overlays, each with its own small PNG image: imported into a database
// by kml::ImportImagery beside the reference, the same archive unzipped by our archive class
// and its KML run through the KML 2.2 extract by libxslt alone (no validation, no binding, no
// records, no pruning).
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "KML/kml_Utilities.h"
#include "TST/tst_ScratchFolder.h"
#include "ZIP/zip_UnzipFile.h"
#include "ZIP/zip_ZipFile.h"

#include "ODB/database/odb_Database.h"

#include <benchmark/benchmark.h>
#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr int gcOverlays = 500;
constexpr int gcKmzIterations = 3;

const char gcPng[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00"
                     "\x01\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c"
                     "\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00\xc9\xfe"
                     "\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

struct KmzData_t
{
    tst::ScratchFolder_t mFolder;

    KmzData_t()
    {
        std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml "
                          "xmlns=\"http://www.opengis.net/kml/2.2\"><Document><name>Bench</name>";
        zip::ZipFile_t archive(mFolder.W("map.kmz"));
        for (int i = 0; i < gcOverlays; ++i)
        {
            const std::string image = "files/i" + std::to_string(i) + ".png";
            mFolder.Write("staging/" + image, std::string(gcPng, sizeof gcPng - 1));
            archive.AddFile(mFolder.W("staging/" + image), L"files");
            const double south = -80.0 + 0.3 * i;
            kml += "<GroundOverlay><name>Overlay " + std::to_string(i) +
                   "</name><drawOrder>3</drawOrder><Icon><href>" + image +
                   "</href></Icon><LatLonBox><north>" + std::to_string(south + 0.25) +
                   "</north><south>" + std::to_string(south) +
                   "</south><east>10.5</east><west>10</west><rotation>12</rotation>"
                   "</LatLonBox></GroundOverlay>\n";
        }
        kml += "</Document></kml>\n";
        archive.AddFile(mFolder.Write("staging/doc.kml", kml), L"");
        archive.Zip();
    }
};

const KmzData_t& KmzData()
{
    static const KmzData_t data;
    return data;
}

void BM_KmzImport_Ours(benchmark::State& state)
{
    const KmzData_t& data = KmzData();
    for (auto _ : state)
    {
        odb::Database_t database(odb::Name_t(L"bench"), 30);
        std::filesystem::remove_all(data.mFolder.Path("unzip"));
        benchmark::DoNotOptimize(kml::ImportImagery(data.mFolder.W("map.kmz"), L"KmlOverlays",
                                                    database, data.mFolder.W("unzip/"), {}));
    }
}

void BM_KmzImport_Reference(benchmark::State& state)
{
    const KmzData_t& data = KmzData();
    const std::string stylesheetPath =
        std::string(std::getenv("KELVANE_RESOURCES")) + "/KML22Extract.xsl";
    xsltStylesheetPtr stylesheet =
        xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(stylesheetPath.c_str()));
    for (auto _ : state)
    {
        std::filesystem::remove_all(data.mFolder.Path("plain"));
        std::filesystem::create_directory(data.mFolder.Path("plain"));
        zip::UnzipFile_t(data.mFolder.W("map.kmz")).Unzip(data.mFolder.W("plain/"));
        xmlDocPtr document =
            xmlReadFile(data.mFolder.Path("plain/doc.kml").c_str(), nullptr, XML_PARSE_NONET);
        xmlDocPtr result = xsltApplyStylesheet(stylesheet, document, nullptr);
        benchmark::DoNotOptimize(result);
        xmlFreeDoc(result);
        xmlFreeDoc(document);
    }
    xsltFreeStylesheet(stylesheet);
}

BENCHMARK(BM_KmzImport_Ours)->Iterations(gcKmzIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KmzImport_Reference)->Iterations(gcKmzIterations)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(KmzImport)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over unzip and the extract stylesheet alone:\n");
    reporter.PrintTimeRatios("Ours", "Reference");
    benchmark::Shutdown();
    return 0;
}
