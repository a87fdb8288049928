// Reading a product bundle whose version 2 description lists n family files (n = 2,000 and
// 20,000) through ProductBundle_t and Info, beside the validating read of the same text into
// an xml::Document_t alone (the parse floor: the bundle cannot be read faster). After the
// runs the bundle's times are printed as multiples of the floor's at each n.
#include "TDB/linux/tdb_ProductBundle.h"
#include "TDB/tdb_MapProductv2.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Lib.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::string BundleDescriptionText(int files)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapProduct xmlns=\"" +
                       glo::Utf8(xml::XercesToWide(mp2::gXmlNamespace)) +
                       "\">\n<Name>Bench</Name><DataFormat>NT</DataFormat><ID>7</ID><Files>\n"
                       "<File id=\"IDX\">bench.idx</File><File id=\"MDR\">mdr</File>\n";
    for (int file = 0; file < files; ++file)
        text += "<File id=\"SID\" unit_id=\"" + std::to_string(file) + "\">sid/part" +
                std::to_string(file) + ".sid</File>\n";
    text += "</Files><SubProduct><Name>P</Name><ID>1</ID><BaseMap>base</BaseMap>"
            "<Directory>P1</Directory><Files><File id=\"TDB\">p.tdb</File></Files>"
            "</SubProduct></MapProduct>\n";
    return text;
}

void BM_BundleInfo(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    const std::string text = BundleDescriptionText(static_cast<int>(state.range(0)));
    folder.Write("Bench.omap/Info_v2.xml", text);
    folder.Write("Bench.omap/P1/p.tdb", "");
    const std::wstring bundle = folder.W("Bench.omap");
    for (auto _ : state)
    {
        tdb::FamilyTable_t families;
        tdb::ProductTable_t products;
        tdb::ProductBundle_t(bundle).Info(families, products);
        benchmark::DoNotOptimize(families.size() + products.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DocumentRead(benchmark::State& state)
{
    const std::string text = BundleDescriptionText(static_cast<int>(state.range(0)));
    const xml::Namespaces_t namespaces =
        mp2::Namespaces(win::ResourceId_t(L"MapProductv2.xsd", L""));
    for (auto _ : state)
    {
        xml::IStringStream_t stream(text, namespaces);
        xml::Document_t document;
        document.Read(stream);
        benchmark::DoNotOptimize(document.Root().Get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_DocumentRead)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BundleInfo)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(ProductBundle)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    // Both runs find the parser library and its cached schemas up, as a program does.
    const xml::Lib_t xmlLibrary;
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("bundle read as a multiple of the document read (target 1.5 at most):\n");
    reporter.PrintTimeRatios("BM_BundleInfo", "BM_DocumentRead");
    benchmark::Shutdown();
    return 0;
}
