// Opening a device description of 200 data types with 10 files each through the factory,
// once when the first reading passes and once when an extension element breaks its schema so
// that the file is read a second time, beside a plain DOM parse with validation of the same
// bytes by the parser library alone (the version 2 schema loaded in each run, as a
// description is opened once). After the runs the factory's times are printed as multiples of
// the plain parse's.
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/win_CustomResource.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// The description; with the flag its last location carries an extension element its schema
// refuses.
std::string Text(bool secondPass)
{
    std::string children = "<MassStorageMode>\n";
    for (int type = 0; type < 200; ++type)
    {
        children += "<DataType><Name>Type" + std::to_string(type) + "</Name>\n";
        for (int file = 0; file < 10; ++file)
        {
            const std::string extension =
                secondPass && type == 199 && file == 9
                    ? "<Extensions><d:DataTypeLocationExtension xmlns:d=\"" +
                          odx::test::Ns(odx::test::gcDtl1) +
                          "\"><d:Bogus/></d:DataTypeLocationExtension></Extensions>"
                    : "";
            children += "<File><Specification><Identifier>ID" + std::to_string(file) +
                        "</Identifier></Specification><Location><Path>Orvelt/Type" +
                        std::to_string(type) + "</Path><BaseName>file" + std::to_string(file) +
                        "</BaseName><FileExtension>dat</FileExtension>" + extension +
                        "</Location><TransferDirection>InputOutput</TransferDirection></File>\n";
        }
        children += "</DataType>\n";
    }
    return odx::test::Description(children + "</MassStorageMode>\n");
}

void Factory(benchmark::State& state, bool secondPass)
{
    const tst::ScratchFolder_t folder;
    const std::string text = Text(secondPass);
    const std::wstring path = folder.Write("OrveltDevice.xml", text);
    const odx::OrveltDeviceFileFactory_t factory;
    for (auto _ : state)
        benchmark::DoNotOptimize(factory.GetDeviceFile(path).get());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_FactoryOnePass(benchmark::State& state)
{
    Factory(state, false);
}

void BM_FactoryTwoPasses(benchmark::State& state)
{
    Factory(state, true);
}

void BM_DescriptionPlainDomParse(benchmark::State& state)
{
    const std::string text = Text(false);
    const std::string schema = win::LoadCustomResource(win::ResourceId_t(L"OrveltDevicev2.xsd"));
    xercesc::XMLPlatformUtils::Initialize();
    for (auto _ : state)
    {
        xercesc::XercesDOMParser parser;
        parser.setDoNamespaces(true);
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
        parser.setDoSchema(true);
        parser.setValidationSchemaFullChecking(true);
        parser.setIncludeIgnorableWhitespace(false);
        parser.useCachedGrammarInParse(true);
        xercesc::MemBufInputSource schemaInput(reinterpret_cast<const XMLByte*>(schema.data()),
                                               schema.size(), u"schema");
        parser.loadGrammar(schemaInput, xercesc::Grammar::SchemaGrammarType, true);
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                         u"text");
        parser.parse(input);
        if (parser.getErrorCount() != 0)
            state.SkipWithError("the parser rejected the description");
        benchmark::DoNotOptimize(parser.getDocument()->getDocumentElement());
    }
    xercesc::XMLPlatformUtils::Terminate();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_DescriptionPlainDomParse)->Name("BM_PlainDomParse")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryOnePass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FactoryTwoPasses)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(DeviceDescription)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    std::printf("description: %.1f kB\n", Text(false).size() / 1e3);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double plain = reporter.SecondsPerByte("BM_PlainDomParse");
    for (const char* name : {"BM_FactoryOnePass", "BM_FactoryTwoPasses"})
        if (plain > 0 && reporter.SecondsPerByte(name) > 0)
            std::printf("%s: %.2f x plain DOM parse\n", name,
                        reporter.SecondsPerByte(name) / plain);
    benchmark::Shutdown();
    return 0;
}
