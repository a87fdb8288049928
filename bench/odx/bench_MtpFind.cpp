// The recursive search of an MTP storage through its mirror (odx::MtpXfer_t over the
// in-memory responder, on a worker thread where transactions run inline) beside the same
// tree of folders and files on a local folder through odx::DeviceXfer_t. Each search opens
// the storage afresh, so every folder is listed from the device once. Run with 40 folders of
// 100 files and with ten times the folders. Each search is timed by the processor time of
// the thread that runs it (user and system), so that the ratio holds on a loaded machine.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MTP/mtp_Codes.h"
#include "MTP/mtp_Controller.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_MtpXfer.h"
#include "WIN/win_FsPath.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr std::uint32_t gcFindStorage = 0x20001;
constexpr int gcFindFilesPerFolder = 100;
const std::wstring gcFindDrive = L"usb:1-1";

// The folders "Orvelt/f<n>", each with its files, on a fake device and on a local folder.
class MtpTree_t
{
public:
    explicit MtpTree_t(int folders)
    {
        auto bus = std::make_unique<mtp::test::FakeUsbBus_t>();
        mtp::test::FakeMtpResponder_t& device =
            bus->Add(gcFindDrive, 1, {L"MTP"}, L"Bench").responder;
        device.AddStorage(gcFindStorage, mtp::gcMtpStorageTypeRemovableRam, L"Card");
        mController = std::make_unique<mtp::Controller_t>(std::move(bus), [] { return 1; });
        mtp::InstallController(mController.get());

        char pattern[] = "/dev/shm/kelvane-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-bench";
        const std::uint32_t top = device.Add(gcFindStorage, 0, L"Orvelt", true);
        for (int f = 0; f < folders; ++f)
        {
            const std::string name = "f" + std::to_string(f);
            const std::uint32_t folder =
                device.Add(gcFindStorage, top, std::wstring(name.begin(), name.end()), true);
            fs::create_directories(mRoot / "Orvelt" / name);
            for (int n = 0; n < gcFindFilesPerFolder; ++n)
            {
                device.Add(gcFindStorage, folder, L"p" + std::to_wstring(n) + L".opf", false);
                std::ofstream(mRoot / "Orvelt" / name / ("p" + std::to_string(n) + ".opf")) << n;
            }
        }
        std::vector<mtp::Object_t> storages;
        mController->GetStorages(gcFindDrive, storages);
        mStorage = storages.at(0);
    }
    ~MtpTree_t()
    {
        mtp::InstallController(nullptr);
        fs::remove_all(mRoot);
    }

    const mtp::Object_t& Storage() const { return mStorage; }
    std::wstring Root() const { return win::WidePath(mRoot) + L"/"; }

private:
    std::unique_ptr<mtp::Controller_t> mController;
    mtp::Object_t mStorage;
    fs::path mRoot;
};

double ThreadSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Check(benchmark::State& state, const std::vector<std::wstring>& found, int folders)
{
    if (found.size() != static_cast<std::size_t>(folders * gcFindFilesPerFolder))
        state.SkipWithError("files missing");
}

// Processor seconds of one search on a thread of its own, where transactions run inline.
double MtpSearch(benchmark::State& state, const MtpTree_t& tree, int folders)
{
    double seconds = 0;
    std::thread(
        [&]
        {
            const double start = ThreadSeconds();
            const odx::MtpXfer_t xfer(gcFindDrive, L"Bench", tree.Storage());
            std::vector<std::wstring> found;
            xfer.RecursiveFindFiles(L"Orvelt/*.opf", found);
            seconds = ThreadSeconds() - start;
            Check(state, found, folders);
            xfer.RemoveFileSystem();
        })
        .join();
    return seconds;
}

double LocalSearch(benchmark::State& state, const MtpTree_t& tree, int folders)
{
    const double start = ThreadSeconds();
    const odx::DeviceXfer_t xfer(tree.Root(), L"Bench");
    std::vector<std::wstring> found;
    xfer.RecursiveFindFiles(L"Orvelt/*.opf", found);
    const double seconds = ThreadSeconds() - start;
    Check(state, found, folders);
    return seconds;
}

// One search before the timed one: the first use of the text libraries is not counted.
void BM_MtpRecursiveFind(benchmark::State& state)
{
    const int folders = static_cast<int>(state.range(0));
    const MtpTree_t tree(folders);
    MtpSearch(state, tree, folders);
    for (auto _ : state)
        state.SetIterationTime(MtpSearch(state, tree, folders));
}

void BM_LocalRecursiveFind(benchmark::State& state)
{
    const int folders = static_cast<int>(state.range(0));
    const MtpTree_t tree(folders);
    LocalSearch(state, tree, folders);
    for (auto _ : state)
        state.SetIterationTime(LocalSearch(state, tree, folders));
}
} // namespace

BENCHMARK(BM_MtpRecursiveFind)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_LocalRecursiveFind)
    ->Arg(40)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

KELVANE_BENCH_MAIN(MtpFind)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the local search of the same tree:\n");
    reporter.PrintTimeRatios("BM_MtpRecursiveFind", "BM_LocalRecursiveFind");
    benchmark::Shutdown();
    return 0;
}
