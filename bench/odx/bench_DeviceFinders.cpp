// One refresh of the device list (odx::AppendAvailableDevices over the default finders) with
// 1, 5 and 20 mounted volumes on tmpfs, plain cards (0) or described volumes (1), beside a
// bare std::filesystem::exists of the same description paths, the least any refresh must
// do. After the runs the refresh times are printed as multiples of that floor, and the time
// per plain volume against its aim: at most 1 ms, since the wizard's lists refresh at every
// mount and unmount.
#include "ODX/linux/iom_VolumeSource.h"
#include "ODX/odx_AllFinders.h"
#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "WIN/win_FsPath.h"

#include "TUI/tui_MessageBox.h"

#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_Volumes.h"

#include <benchmark/benchmark.h>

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

// Volume folders in tmpfs, made on first use per count and kind; removed at exit.
class FinderTree_t
{
public:
    FinderTree_t()
    {
        char pattern[] = "/dev/shm/kelvane-finders-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-finders";
        // The proxy device folder lies below the data folder: keep it out of the user's.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
    }
    ~FinderTree_t() { fs::remove_all(mRoot); }

    std::shared_ptr<Volumes_t> Source(int count, bool described)
    {
        auto& source = mSources[{count, described}];
        if (source)
            return source;
        source = std::make_shared<Volumes_t>();
        for (int n = 0; n < count; ++n)
        {
            const fs::path volume = mRoot / (std::to_string(count) + (described ? "d" : "c")) /
                                    ("v" + std::to_string(n));
            fs::create_directories(volume / "Orvelt");
            if (described)
                std::ofstream(volume / "Orvelt" / "OrveltDevice.xml")
                    << odx::test::Description(odx::test::gcCustomPoi);
            source->volumes.push_back(
                {win::WidePath(volume) + L"/", L"v" + std::to_wstring(n), true, ""});
        }
        return source;
    }

private:
    fs::path mRoot;
    std::map<std::pair<int, bool>, std::shared_ptr<Volumes_t>> mSources;
};

FinderTree_t& FinderTree()
{
    static FinderTree_t tree;
    return tree;
}

void BM_AppendAvailableDevices(benchmark::State& state)
{
    const auto source = FinderTree().Source(static_cast<int>(state.range(0)), state.range(1) != 0);
    const auto old = iom::SetVolumeSource(source);
    odx::Devices_t devices;
    for (auto _ : state)
    {
        odx::AppendAvailableDevices(devices, tui::DummyMessageBox());
        benchmark::DoNotOptimize(devices.size());
    }
    if (devices.size() != source->volumes.size())
        state.SkipWithError("not every volume was listed");
    devices.clear();
    odx::Drives().Clear();
    iom::SetVolumeSource(old);
}

void BM_Exists(benchmark::State& state)
{
    const auto source = FinderTree().Source(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<fs::path> descriptions;
    for (const iom::Volume_t& volume : source->volumes)
        descriptions.push_back(win::FsPath(volume.path) / "Orvelt" / "OrveltDevice.xml");
    for (auto _ : state)
        for (const fs::path& description : descriptions)
            benchmark::DoNotOptimize(fs::exists(description));
}

void Counts(benchmark::internal::Benchmark* benchmark)
{
    for (const int described : {0, 1})
        for (const int count : {1, 5, 20})
            benchmark->Args({count, described});
}

BENCHMARK(BM_Exists)->Apply(Counts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendAvailableDevices)->Apply(Counts)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(DeviceFinders)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    FinderTree();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRefresh over the description look-up (volumes/described):\n");
    reporter.PrintTimeRatios("BM_AppendAvailableDevices", "BM_Exists");
    std::printf("\nRefresh time per plain volume (aim: 1000 us or less):\n");
    for (const int count : {1, 5, 20})
    {
        const std::string name = "BM_AppendAvailableDevices/" + std::to_string(count) + "/0";
        std::printf("  %-48s %.1f us\n", name.c_str(), reporter.Time(name) / count);
    }
    benchmark::Shutdown();
    return 0;
}
