// The symbol choice of 100,000 navaids (buoys of 50 looks on a writer-made chart): their
// LookupSymbolImage and ImageItem beside drawing the same 100,000 images of 24 × 24 onto a
// 1024 × 1024 image with QPainter, the work the choice serves. The choice should cost at most a
// quarter of the drawing, and compose each look once.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MAP/linux/map_ImageBroadcaster.h"
#include "MAP/map_SymbolChoice.h"
#include "MAP/tests/map_TestSymbols.h"

#include "PRO/pro_ProfileManager.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// Each look serves 100,000 / 50 = 2,000 navaids, since navaid i takes field i % 50.
constexpr std::size_t gcSymbolBenchNavaids = 100000;
constexpr std::size_t gcSymbolBenchLooks = 50;

struct SymbolBench_t
{
    SymbolBench_t()
    {
        win::test::TestTree();
        // This runs before the profile manager and the chart are made. The profile manager is
        // installed as a raw pointer, so the profiles member keeps ownership and has to live as
        // long as symbol choices are made.
        tdb::ProductDir_t::AllowNoMap(true);
        // The display settings (the navaid convention) read the route profiles.
        profiles = std::make_unique<pro::ProfileManager_t>(win::SettingsKey(), win::DataKey());
        pro::InstallProfileManager(profiles.get());
        std::vector<map::test::SymbolBytes_t> fields;
        // The pair of arguments keeps all 50 looks different: looks 0 to 47 give (0, 1) to (47,
        // 1), and looks 48 and 49 give (0, 2) and (1, 2).
        for (std::size_t look = 0; look < gcSymbolBenchLooks; ++look)
            fields.push_back(map::test::SymbolNavaidField(
                static_cast<std::uint8_t>(look % 48), static_cast<std::uint8_t>(look / 48 + 1)));
        tile = std::make_unique<map::test::SymbolMap_t>(fields);
        chart = tile->Open(0x0BB00001);
        for (std::size_t i = 0; i < gcSymbolBenchNavaids; ++i)
            navaids.push_back(
                map::test::SymbolPoint(0x102, 0, tile->Field(i % gcSymbolBenchLooks)));
    }

    std::unique_ptr<pro::ProfileManager_t> profiles;
    // Declared before chart, so the chart opened from it is destroyed first.
    std::unique_ptr<map::test::SymbolMap_t> tile;
    mpl::Map_t chart;
    std::vector<mpl::Point_t> navaids;
};

SymbolBench_t& SymbolBench()
{
    // Built on the first call and shared by both benchmarks. Each calls it ahead of its timed
    // loop, so the setup is not in the measured time.
    static SymbolBench_t bench;
    return bench;
}

void BM_Navaids_Lookup(benchmark::State& state)
{
    SymbolBench_t& bench = SymbolBench();
    map::ImageList_t& list = map::ImageBroadcaster()->GetMapImageList();
    for (auto _ : state)
        for (const mpl::Point_t& navaid : bench.navaids)
            benchmark::DoNotOptimize(list.ImageItem(
                static_cast<unsigned long>(map::LookupSymbolImage(bench.chart, navaid, list))));
    // The composed images follow the 292 built-in ones.
    unsigned long composed = 0;
    // Probes upward until the list has no image at an index, so the count is the run of images
    // right after the built-in ones. With 50 composed images it reads 292 to 341 and stops at 342;
    // a look composed twice would push the count above 50.
    while (list.ImageItem(map::gcBuiltInSymbolImages + composed).Get() != nullptr)
        ++composed;
    state.counters["composed"] = benchmark::Counter(static_cast<double>(composed));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * gcSymbolBenchNavaids));
}

void BM_Navaids_Draw(benchmark::State& state)
{
    SymbolBench_t& bench = SymbolBench();
    map::ImageList_t& list = map::ImageBroadcaster()->GetMapImageList();
    // The images are fetched before the timed loop, so the drawing time holds no symbol choice.
    // The first 50 navaids carry looks 0 to 49 in order, which makes images[i % 50] the image of
    // navaid i.
    std::vector<QImage> images;
    for (std::size_t look = 0; look < gcSymbolBenchLooks; ++look)
        images.push_back(list.ImageItem(static_cast<unsigned long>(map::LookupSymbolImage(
                                            bench.chart, bench.navaids[look], list)))
                             ->Image()
                             .Image());
    QImage canvas(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
    {
        canvas.fill(0);
        QPainter painter(&canvas);
        // Positions stay within 0 to 999 on both axes, so a 24 × 24 image ends at 1023 at most and
        // is never clipped by the canvas. Navaid 28, for example, lands at x = 1036 % 1000 = 36
        // and y = 1484 % 1000 = 484.
        for (std::size_t i = 0; i < gcSymbolBenchNavaids; ++i)
            painter.drawImage(static_cast<int>(i * 37 % 1000), static_cast<int>(i * 53 % 1000),
                              images[i % gcSymbolBenchLooks]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * gcSymbolBenchNavaids));
}
} // namespace

BENCHMARK(BM_Navaids_Lookup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Navaids_Draw)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(SymbolImages)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("The symbol choice of 100,000 navaids over drawing their images (goal 0.25):\n");
    // The names are those of the benchmark functions without BM_, so renaming a function means
    // changing them here too.
    reporter.PrintTimeRatios("Navaids_Lookup", "Navaids_Draw");
    return 0;
}
