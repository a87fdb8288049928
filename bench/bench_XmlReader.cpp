// Parsing and validating a large generated track document through xml::Reader_t, beside a
// plain DOM parse of the same bytes with the parser library alone (default memory manager,
// same schema, same validation settings). After the runs the reader's time is printed as a
// multiple of the plain parse.
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include "bench_PlainDomParser.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// At 1e-6 degrees a point, the last index 249,999 gives latitude 47.2499990 and longitude
// 7.7500010, so seven decimals keep all positions distinct.
constexpr int gcPoints = 250'000;

const std::string& Document()
{
    // Built on the first call and kept, so both benchmarks parse the same bytes.
    static const std::string text = []
    {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<track xmlns=\"http://orvelt.example/xml/test/track\" creator=\"bench\">\n"
                        "<name>Long ride</name>\n<segment>\n";
        // A point takes about 120 characters at most; snprintf would cut a line longer than the
        // buffer and leave the XML malformed.
        char point[256];
        for (int i = 0; i < gcPoints; ++i)
        {
            // Point 3661 gets 01:01:01. From point 86,400 the clock starts again at 00:00:00 on
            // the same date, so times repeat.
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

// The key must equal the xmlns of the generated track, since that ties its elements to the schema.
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
        // Stream and reader are built and destroyed in every iteration, so their set-up counts in
        // the time, while the plain parser below is configured once before its loop.
        xml::IStringStream_t stream(text, namespaces);
        xml::Reader_t reader(stream.InputSource(), namespaces);
        benchmark::DoNotOptimize(reader.Node().Get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_PlainDomParse(benchmark::State& state)
{
    const std::string& text = Document();
    // Xerces must be initialised before the parser exists, and the inner block destroys the parser
    // before Terminate.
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
            // The parser owns each parsed document until the pool is reset; without this, memory
            // would grow with every iteration.
            parser.resetDocumentPool();
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_PlainDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a value already set in the environment.
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    // This first call generates the text, which keeps that work out of the timed loops.
    std::printf("document: %.1f MB\n", Document().size() / 1e6);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.SecondsPerByte("BM_PlainDomParse");
    const double reader = reporter.SecondsPerByte("BM_Reader");
    // Both times must be positive, which also rules out a division by zero; 3 ns against 2 ns a
    // byte prints 1.50.
    if (plain > 0 && reader > 0)
        std::printf("xml::Reader_t: %.2f x plain DOM parse\n", reader / plain);
    benchmark::Shutdown();
    return 0;
}
