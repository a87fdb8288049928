// The GPX extension bindings beside the bare DOM work under them. Reading: a GPX document of
// 10^5 track points, each with a TrackPointExtension v1 and a RedAvuvirudoz v3 track point
// extension, parsed with namespaces and every extension built into its binding, beside the
// bare DOM parse of the same bytes (the floor). Writing: 10^5 TrackPointExtension v1 objects
// serialized each into a new DOM document, beside building as many documents with the same
// elements and texts by hand. Prints the bindings' times as multiples of the floors and the
// peak heap of every run.
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_SchemaHost.h"
#include "GPXEX/gpxex_TrackPointExtensionv1.h"

#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Both the points in the document and the objects each writing pass makes, so the two writing runs
// count their elements alike.
constexpr int gcExtensionPoints = 100'000;
const std::wstring gcV3 = std::wstring(gpxex::gcSchemaHost) + L"/xmlschemas/RedAvuvirudoz/v3";
const std::wstring gcTrk1 =
    std::wstring(gpxex::gcSchemaHost) + L"/xmlschemas/TrackPointExtension/v1";

// Casts each wide character to one char, which is right for ASCII text such as the namespace names
// and would mangle anything beyond it.
std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

// Built on the first call and kept, so both reading runs parse the very same bytes and their times
// per byte can be divided.
const std::string& ExtensionsDocument()
{
    static const std::string text = []
    {
        std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx "
                        "xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" "
                        "creator=\"bench\" xmlns:gpxx=\"" +
                        Narrow(gcV3) + "\" xmlns:gpxtpx=\"" + Narrow(gcTrk1) +
                        "\">\n<trk><trkseg>\n";
        // A filled point takes a little over 400 characters. snprintf would cut a longer one
        // silently and leave broken XML, so enlarge this when adding elements.
        char point[512];
        for (int i = 0; i < gcExtensionPoints; ++i)
        {
            // The values cycle with i. Point 250 gets latitude 47.0002500, atemp 20.0, wtemp 12.0,
            // depth 62.50, hr 170 and cad 10. Every element is always written, which the reading
            // run relies on when it dereferences the optionals.
            std::snprintf(point, sizeof point,
                          "<trkpt lat=\"%.7f\" lon=\"%.7f\"><extensions>"
                          "<gpxtpx:TrackPointExtension><gpxtpx:atemp>%.1f</gpxtpx:atemp>"
                          "<gpxtpx:wtemp>%.1f</gpxtpx:wtemp><gpxtpx:depth>%.2f</gpxtpx:depth>"
                          "<gpxtpx:hr>%d</gpxtpx:hr><gpxtpx:cad>%d</gpxtpx:cad>"
                          "</gpxtpx:TrackPointExtension><gpxx:TrackPointExtension>"
                          "<gpxx:Temperature>%.1f</gpxx:Temperature><gpxx:Depth>%.2f</gpxx:Depth>"
                          "</gpxx:TrackPointExtension></extensions></trkpt>\n",
                          47.0 + i * 1e-6, 8.0 - i * 1e-6, 15.0 + (i % 100) * 0.1,
                          12.0 + (i % 50) * 0.1, (i % 400) * 0.25, 60 + i % 140, i % 120,
                          15.0 + (i % 100) * 0.1, (i % 400) * 0.25);
            t += point;
        }
        return t + "</trkseg></trk>\n</gpx>\n";
    }();
    return text;
}

// One parser reused for all passes of a run. It owns the DOM it returns, and it has to be
// destroyed before XMLPlatformUtils::Terminate, hence the inner blocks in the runs.
class Parser_t
{
public:
    Parser_t()
    {
        // Without namespaces getNamespaceURI would return null and no extension would be
        // recognized.
        mParser.setDoNamespaces(true);
        mParser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        mParser.setLoadExternalDTD(false);
        mParser.setDisableDefaultEntityResolution(true);
        mParser.setIncludeIgnorableWhitespace(false);
    }
    const xercesc::DOMDocument& Parse(const std::string& text)
    {
        // Frees the DOM of the previous call, which the parser would otherwise keep, so the heap
        // would grow with each pass. A reference from an earlier Parse is dead from here on.
        mParser.resetDocumentPool();
        // The source reads the caller's bytes in place, so the text must live until parse returns;
        // "bench" only serves as its system id.
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                         u"bench");
        mParser.parse(input);
        return *mParser.getDocument();
    }

private:
    xercesc::XercesDOMParser mParser;
};

void BM_DomParse(benchmark::State& state)
{
    const std::string& text = ExtensionsDocument();
    // Made after the text exists, so that generating the document does not fall within the
    // measured span.
    const bench::PeakHeap_t peak;
    {
        Parser_t parser;
        for (auto _ : state)
            benchmark::DoNotOptimize(parser.Parse(text).getDocumentElement());
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_BindingsRead(benchmark::State& state)
{
    const std::string& text = ExtensionsDocument();
    // Converted once outside the loop, so that the comparisons below work on ready XMLCh strings.
    const xsd::cxx::xml::string trk1(gcTrk1);
    const xsd::cxx::xml::string v3(gcV3);
    const bench::PeakHeap_t peak;
    {
        Parser_t parser;
        for (auto _ : state)
        {
            const xercesc::DOMDocument& gpx = parser.Parse(text);
            // From gpx to trk to trkseg. This holds only while trk is the first element in gpx: a
            // metadata element before it would lead the walk astray.
            const xercesc::DOMElement* segment =
                gpx.getDocumentElement()->getFirstElementChild()->getFirstElementChild();
            double sum = 0;
            // Steps over elements only, since the newlines between the points may stand in the DOM
            // as text nodes.
            for (const xercesc::DOMElement* point = segment->getFirstElementChild(); point;
                 point = point->getNextElementSibling())
            {
                for (const xercesc::DOMElement* e =
                         point->getFirstElementChild()->getFirstElementChild();
                     e; e = e->getNextElementSibling())
                {
                    // Both extensions have the local name TrackPointExtension; only the namespace
                    // tells them apart.
                    if (xercesc::XMLString::equals(e->getNamespaceURI(), trk1.c_str()))
                    {
                        const trkx1::TrackPointExtension_t x(*e);
                        // Reading every value into the sum keeps the bindings' work from being
                        // optimized away. Point 0 adds 15 + 12 + 0 + 60 + 0 here and 15 + 0 from
                        // its v3 extension, 102 in all.
                        sum += *x.atemp() + *x.wtemp() + *x.depth() + *x.hr() + *x.cad();
                    }
                    else if (xercesc::XMLString::equals(e->getNamespaceURI(), v3.c_str()))
                    {
                        const gpxx3::TrackPointExtension_t x(*e);
                        sum += *x.Temperature() + *x.Depth();
                    }
                }
            }
            benchmark::DoNotOptimize(sum);
        }
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The writing runs count one "byte" per written element, so that their ratio is per element.
void BM_DomWrite(benchmark::State& state)
{
    xercesc::DOMImplementation* dom =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    const xsd::cxx::xml::string ns(gcTrk1);
    const xsd::cxx::xml::string root(L"gpxtpx:TrackPointExtension");
    // In the same order as the values below, since both are indexed by k.
    const xsd::cxx::xml::string names[] = {
        xsd::cxx::xml::string(L"gpxtpx:atemp"), xsd::cxx::xml::string(L"gpxtpx:wtemp"),
        xsd::cxx::xml::string(L"gpxtpx:depth"), xsd::cxx::xml::string(L"gpxtpx:hr"),
        xsd::cxx::xml::string(L"gpxtpx:cad")};
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        for (int i = 0; i < gcExtensionPoints; ++i)
        {
            xercesc::DOMDocument* document = dom->createDocument(ns.c_str(), root.c_str(), nullptr);
            xercesc::DOMElement* element = document->getDocumentElement();
            // All five are doubles so that one loop can format them. For i = 5 the texts are 15.5,
            // 12.5, 1.25, 65 and 5.
            const double values[] = {15.0 + (i % 100) * 0.1, 12.0 + (i % 50) * 0.1,
                                     (i % 400) * 0.25, 60.0 + i % 140, i % 120 * 1.0};
            for (int k = 0; k < 5; ++k)
            {
                char digits[32];
                // The shortest form of a double takes at most 24 characters, so it fits and leaves
                // room in text for the terminator, which to_chars does not write.
                const auto end = std::to_chars(digits, digits + sizeof digits, values[k]).ptr;
                XMLCh text[32];
                std::copy(digits, end, text);
                text[end - digits] = 0;
                xercesc::DOMElement* child =
                    document->createElementNS(ns.c_str(), names[k].c_str());
                child->setTextContent(text);
                element->appendChild(child);
            }
            benchmark::DoNotOptimize(element);
            // Frees the document with all its nodes, so element must not be used after this.
            // Without it every pass would leave 100,000 documents behind.
            document->release();
        }
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcExtensionPoints));
}

void BM_BindingsWrite(benchmark::State& state)
{
    xml_schema::namespace_infomap map;
    // Gives the serialized elements the same prefix and namespace as those BM_DomWrite builds by
    // hand.
    map[L"gpxtpx"].name = gcTrk1;
    const bench::PeakHeap_t peak;
    for (auto _ : state)
    {
        for (int i = 0; i < gcExtensionPoints; ++i)
        {
            trkx1::TrackPointExtension_t x;
            x.atemp(trkx1::DegreesCelsius_t(15.0 + (i % 100) * 0.1));
            x.wtemp(trkx1::DegreesCelsius_t(12.0 + (i % 50) * 0.1));
            x.depth(trkx1::Meters_t((i % 400) * 0.25));
            // hr runs from 60 to 199 and cad from 0 to 119, so neither cast to unsigned char loses
            // anything.
            x.hr(trkx1::BeatsPerMinute_t(static_cast<unsigned char>(60 + i % 140)));
            x.cad(trkx1::RevolutionsPerMinute_t(static_cast<unsigned char>(i % 120)));
            // The returned document is a temporary, freed at the end of this statement, which
            // matches the release in BM_DomWrite.
            benchmark::DoNotOptimize(trkx1::TrackPointExtension(x, map, 0).get());
        }
    }
    peak.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gcExtensionPoints));
}

// The function names become the run names that the ratios in the main function look up, so rename
// them together.
BENCHMARK(BM_DomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindingsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DomWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindingsWrite)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(GpxExtensions)
{
    // Must come before any run, as the parsers, the DOM registry and the string conversions need
    // the library started.
    xercesc::XMLPlatformUtils::Initialize();
    // Asking for the size also builds the document here, before the first run.
    std::printf("document: %.1f MB, %d track points\n", ExtensionsDocument().size() / 1e6,
                gcExtensionPoints);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char* ours, const char* floor, const char* what)
    {
        const double a = reporter.SecondsPerByte(ours);
        const double b = reporter.SecondsPerByte(floor);
        // Prints nothing unless both times are positive, which also avoids a division by zero.
        if (a > 0 && b > 0)
            std::printf("%s: %.2f x %s\n", what, a / b, floor);
    };
    ratio("BM_BindingsRead", "BM_DomParse", "reading through the bindings");
    ratio("BM_BindingsWrite", "BM_DomWrite", "writing through the bindings");
    benchmark::Shutdown();
    xercesc::XMLPlatformUtils::Terminate();
    return 0;
}
