// One population of the wizard's Destination list (AppController::populateDeviceList over the
// program's finders) with 1 and 10 mounted described volumes in tmpfs, beside what any
// population must do at least: a stat of each volume root and of its description, and a
// validating DOM parse of each description by the parser library alone. After the runs the
// population times are printed as multiples of that reference.
#include "app_AppController.h"
#include "app_Dialogs.h"
#include "app_PoiBuilder.h"
#include "app_PoiSender.h"

#include "ODX/linux/iom_VolumeSource.h"
#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_CustomResource.h"
#include "WIN/win_FsPath.h"

#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_Volumes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <sys/stat.h>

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
using bench::Volumes_t;

namespace fs = std::filesystem;

// Each dialog returns at once, with 0 for an alert and no path for a choice, so a timed population
// cannot stop to wait for a user.
class NoDialogs_t : public app::DialogsIntf_t
{
public:
    void Tell(const std::wstring&) override {}
    int Alert(const std::wstring&, const std::wstring&, const std::vector<std::wstring>&) override
    {
        return 0;
    }
    std::optional<std::wstring> ChooseFolder(const std::wstring&, const std::wstring&) override
    {
        return std::nullopt;
    }
    std::optional<std::wstring> ChooseSource(const std::wstring&, const std::wstring&) override
    {
        return std::nullopt;
    }
};

// Described volume folders in tmpfs, made on first use per count; removed at exit.
class PopulationTree_t
{
public:
    PopulationTree_t()
    {
        // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/dev/shm/kelvane-population-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        // The result points into the local array, so it is copied into a path here. If no folder
        // could be made, a fixed name in the temporary directory serves, which Source creates
        // along with the first volume.
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-population";
        // The proxy device folder lies below the data folder: keep it out of the user's.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
    }
    // Runs when the static tree is destroyed at normal exit, and takes the data folder below the
    // root with it.
    ~PopulationTree_t() { fs::remove_all(mRoot); }

    std::shared_ptr<Volumes_t> Source(int count)
    {
        // A reference to the map's own entry: null on the first call for a count, then filled in
        // below, so later calls get the same volumes without writing files again.
        auto& source = mSources[count];
        if (source)
            return source;
        source = std::make_shared<Volumes_t>();
        for (int n = 0; n < count; ++n)
        {
            // The count is part of the path, so the sets stay apart: 1/v0 for one volume, 10/v0 to
            // 10/v9 for ten.
            const fs::path volume = mRoot / std::to_string(count) / ("v" + std::to_string(n));
            fs::create_directories(volume / "Orvelt");
            // The temporary stream closes at the end of this statement, so the description is
            // complete on disk before the volume is listed.
            std::ofstream(volume / "Orvelt" / "OrveltDevice.xml")
                << odx::test::Description(odx::test::gcCustomPoi);
            // The trailing slash is needed: BM_StatAndParse appends the description's relative
            // path directly to this one.
            source->volumes.push_back(
                {win::WidePath(volume) + L"/", L"v" + std::to_wstring(n), true, ""});
        }
        return source;
    }

private:
    fs::path mRoot;
    std::map<int, std::shared_ptr<Volumes_t>> mSources;
};

PopulationTree_t& PopulationTree()
{
    static PopulationTree_t tree;
    return tree;
}

void BM_Population(benchmark::State& state)
{
    const auto source = PopulationTree().Source(static_cast<int>(state.range(0)));
    // The volume source is global to the program. The previous one is kept and put back at the
    // end, so that this count's volumes do not reach later runs.
    const auto old = iom::SetVolumeSource(source);
    NoDialogs_t dialogs;
    app::AppServices_t services;
    services.makeBuilder = app::PoiBuilderMaker();
    services.makeSender = app::PoiSenderMaker();
    services.dialogs = &dialogs;
    services.messageBox = &tui::DummyMessageBox();
    services.reportException = [](const glo::Exception_t&) {};
    services.exit = [](int) {};
    {
        // The inner block destroys the controller before the drives are cleared and the old source
        // returns, and while the dialogs it was given by address still exist.
        app::AppController controller(std::move(services));
        for (auto _ : state)
            controller.populateDeviceList();
        // The list holds one entry besides the volumes: 2 entries for 1 volume, 11 for 10. A
        // population that missed a volume would look too fast, so it is reported as an error.
        if (controller.Widgets().mDeviceSelection->count() != state.range(0) + 1)
            state.SkipWithError("not every volume was listed");
    }
    odx::Drives().Clear();
    iom::SetVolumeSource(old);
}

void BM_StatAndParse(benchmark::State& state)
{
    const auto source = PopulationTree().Source(static_cast<int>(state.range(0)));
    // Read once, before timing. The text must outlive the loop, because the input source below
    // only refers to it.
    const std::string schema = win::LoadCustomResource(win::ResourceId_t(L"OrveltDevicev2.xsd"));
    std::vector<std::string> roots;
    for (const iom::Volume_t& volume : source->volumes)
        roots.push_back(win::FsPath(volume.path).string());
    // Must come before any other use of the parser library. Terminate follows once the loop has
    // destroyed every parser made here.
    xercesc::XMLPlatformUtils::Initialize();
    for (auto _ : state)
        for (const std::string& root : roots)
        {
            struct stat info;
            benchmark::DoNotOptimize(::stat(root.c_str(), &info));
            const std::string description = root + "Orvelt/OrveltDevice.xml";
            benchmark::DoNotOptimize(::stat(description.c_str(), &info));
            // A new parser for each description starts without grammars, so the schema is loaded
            // again for each volume: ten volumes cost ten schema loads and ten parses.
            xercesc::XercesDOMParser parser;
            parser.setDoNamespaces(true);
            parser.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
            parser.setDoSchema(true);
            // Makes the parse validate against the grammar that loadGrammar caches below.
            parser.useCachedGrammarInParse(true);
            xercesc::MemBufInputSource schemaInput(reinterpret_cast<const XMLByte*>(schema.data()),
                                                   schema.size(), u"schema");
            parser.loadGrammar(schemaInput, xercesc::Grammar::SchemaGrammarType, true);
            XMLCh* path = xercesc::XMLString::transcode(description.c_str());
            parser.parse(xercesc::LocalFileInputSource(path));
            // transcode allocates the string, so it has to be released by the library in each
            // round.
            xercesc::XMLString::release(&path);
            // No error handler is installed, so validation errors show only in this count.
            if (parser.getErrorCount() != 0)
                state.SkipWithError("the parser rejected the description");
            benchmark::DoNotOptimize(parser.getDocument()->getDocumentElement());
        }
    xercesc::XMLPlatformUtils::Terminate();
}

void PopulationCounts(benchmark::internal::Benchmark* benchmark)
{
    // n and 10n; with no volume there is nothing to compare the population's fixed cost with.
    for (const int count : {1, 10})
        benchmark->Arg(count);
}

// Both benchmarks take their counts from the same function, so each population has a reference to
// be divided by.
BENCHMARK(BM_StatAndParse)->Apply(PopulationCounts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Population)->Apply(PopulationCounts)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(DevicePopulation)
{
    // The final 0 keeps a value already in the environment, so whoever starts the program can
    // choose other resources or another platform. The platform must be set before QApplication is
    // constructed, which reads it.
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Made before any benchmark runs, so that XDG_DATA_HOME already points into the tree when the
    // first controller is built.
    PopulationTree();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPopulation over stat and parse (volumes):\n");
    reporter.PrintTimeRatios("BM_Population", "BM_StatAndParse");
    benchmark::Shutdown();
    return 0;
}
