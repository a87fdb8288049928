// Parsing and validating a large generated track document through xml::Reader_t, beside a
// plain DOM parse of the same bytes with the parser library alone (default memory manager,
// same schema, same validation settings) and beside libxml2 reading and validating the same
// bytes against the same schema. After the runs the reader's time is printed as a multiple of
// both.
//
// Profile (perf record with DWARF call graphs): before the change more than half of the read
// went to the memory manager, because the library was started with a DOM sub-allocation size
// of 0: every node, attribute and text of the document was a separate locked allocation, and
// the pools spent their time laying out free lists over fresh blocks (page faults included).
// The document now carves nodes up to 1 KiB from its own heap blocks (up to 512 KiB each,
// taken from the memory manager), as the parser library does by default, and the reader
// takes about the plain parse's time. What is left is the parser library's own DOM
// building: its node constructors, a dynamic_cast with type-name compares per node, UTF-16
// texts and, on this VM, page faults for the fresh memory of a DOM several times the size of
// the document. The plain parse is itself about 1.5 x libxml2, the reader 1.4-2.1 x libxml2
// (runs on a loaded machine vary by a third). The safety settings stay as they were: schemas
// only from the resources, no external entities, network access off.
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include "bench_Main.h"
#include "bench_PlainDomParser.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr int gcPoints = 250'000;

const std::string& Document()
{
    static const std::string text = []
    {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<track xmlns=\"http://orvelt.example/xml/test/track\" creator=\"bench\">\n"
                        "<name>Long ride</name>\n<segment>\n";
        char point[256];
        for (int i = 0; i < gcPoints; ++i)
        {
            std::snprintf(point, sizeof point,
                          "<point lat=\"%.7f\" "
                          "lon=\"%.7f\"><ele>%.2f</ele><time>2012-06-01T%02d:%02d:%02dZ</time>"
                          "<name>P%d</name></point>\n",
                          47.0 + i * 1e-6, 8.0 - i * 1e-6, 400.0 + (i % 500) * 0.25,
                          (i / 3600) % 24, (i / 60) % 60, i % 60, i);
            t += point;
        }
        return t + "</segment>\n</track>\n";
    }();
    return text;
}

xml::Namespaces_t Namespaces()
{
    xml::Namespaces_t namespaces;
    namespaces[u"http://orvelt.example/xml/test/track"].schema =
        win::ResourceId_t(L"TestTrack.xsd");
    return namespaces;
}

void BM_Reader(benchmark::State& state)
{
    const std::string& text = Document();
    const xml::Namespaces_t namespaces = Namespaces();
    for (auto _ : state)
    {
        xml::IStringStream_t stream(text, namespaces);
        xml::Reader_t reader(stream.InputSource(), namespaces);
        benchmark::DoNotOptimize(reader.Node().Get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_PlainDomParse(benchmark::State& state)
{
    const std::string& text = Document();
    xercesc::XMLPlatformUtils::Initialize();
    {
        xercesc::XercesDOMParser parser;
        bench::ConfigurePlainDomParser(parser, {win::ResourceId_t(L"TestTrack.xsd")});
        for (auto _ : state)
        {
            xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()),
                                             text.size(), u"text");
            parser.parse(input);
            benchmark::DoNotOptimize(parser.getDocument()->getDocumentElement());
            parser.resetDocumentPool();
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// libxml2 reading and validating the same bytes against the same schema, network access off.
void BM_Libxml2(benchmark::State& state)
{
    const std::string& text = Document();
    const std::string schema = win::LoadCustomResource(win::ResourceId_t(L"TestTrack.xsd"));
    for (auto _ : state)
    {
        xmlSchemaParserCtxtPtr schemaParser =
            xmlSchemaNewMemParserCtxt(schema.data(), static_cast<int>(schema.size()));
        xmlSchemaPtr grammar = xmlSchemaParse(schemaParser);
        xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(grammar);
        xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "text",
                                           nullptr, XML_PARSE_NONET);
        if (document == nullptr || xmlSchemaValidateDoc(validator, document) != 0)
            state.SkipWithError("libxml2 rejected the document");
        xmlFreeDoc(document);
        xmlSchemaFreeValidCtxt(validator);
        xmlSchemaFree(grammar);
        xmlSchemaFreeParserCtxt(schemaParser);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_PlainDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2)->Unit(benchmark::kMillisecond);

} // namespace

KELVANE_BENCH_MAIN(XmlReader)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    std::printf("document: %.1f MB\n", Document().size() / 1e6);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.SecondsPerByte("BM_PlainDomParse");
    const double reader = reporter.SecondsPerByte("BM_Reader");
    const double libxml2 = reporter.SecondsPerByte("BM_Libxml2");
    if (plain > 0 && reader > 0)
        std::printf("xml::Reader_t: %.2f x plain DOM parse\n", reader / plain);
    if (libxml2 > 0 && reader > 0)
        std::printf("xml::Reader_t: %.2f x libxml2\n", reader / libxml2);
    benchmark::Shutdown();
    return 0;
}
