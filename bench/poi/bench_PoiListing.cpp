// The listing a removal makes of a device's custom POI files (poi::CustomPoiFiles: each file
// spelled as the disk stores it, with its folder held), and its count of what went
// (poi::FilesSeenGone, over as many listed files gone while the folder holds the others), of
// 10^3 and 10^4 files in the POI folder of a described volume on tmpfs, beside the physical
// limit: the folder read with std::filesystem::directory_iterator, each entry's type asked.
// The time over the reference stays the same from n to 10n where both are linear.
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "POI/poi_OpfSend.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr char gcDescription[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Device xmlns=\"http://www.orvelt.example/xmlschemas/OrveltDevice/v2\">\n"
    "  <Model><PartNumber>123-X4567-89</PartNumber><SoftwareVersion>350</SoftwareVersion>"
    "<Description>Trail 500</Description></Model>\n"
    "  <Id>3812345678</Id>\n"
    "  <DisplayName>Bench Trail</DisplayName>\n"
    "  <MassStorageMode><DataType><Name>CustomPOI</Name><File>\n"
    "    <Specification><Identifier>OPF0.0</Identifier></Specification>\n"
    "    <Location><Path>Orvelt/POI</Path><FileExtension>opf</FileExtension></Location>\n"
    "    <TransferDirection>InputToUnit</TransferDirection>\n"
    "  </File></DataType></MassStorageMode>\n"
    "</Device>\n";

// A described volume on tmpfs whose POI folder holds the files, removed at exit.
class Volume_t
{
public:
    explicit Volume_t(std::int64_t files)
    {
        // On tmpfs where there is one, else in the temporary folder; a folder of its own each.
        try
        {
            mFolder.emplace("/dev/shm");
        }
        catch (const std::exception&)
        {
            mFolder.emplace();
        }
        mFolder->Write("Orvelt/OrveltDevice.xml", gcDescription);
        fs::create_directories(Root() / "Orvelt/POI");
        for (std::int64_t n = 0; n < files; ++n)
            std::ofstream(Root() / "Orvelt/POI" / ("Cameras" + std::to_string(n) + ".opf")) << n;
    }

    fs::path Root() const { return mFolder->Path(); }

private:
    std::optional<tst::ScratchFolder_t> mFolder;
};

const Volume_t& VolumeOf(std::int64_t files)
{
    static std::map<std::int64_t, std::unique_ptr<Volume_t>> volumes;
    std::unique_ptr<Volume_t>& volume = volumes[files];
    if (!volume)
        volume = std::make_unique<Volume_t>(files);
    return *volume;
}

void BM_DirectoryIterator(benchmark::State& state)
{
    const fs::path folder = VolumeOf(state.range(0)).Root() / "Orvelt/POI";
    for (auto _ : state)
    {
        std::int64_t found = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            found += entry.is_regular_file() && entry.path().extension() == ".opf";
        if (found != state.range(0))
            state.SkipWithError("wrong count");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The volume as a described device, its folder playing the volume's mount point while the
// device is held.
class Device_t
{
public:
    explicit Device_t(const fs::path& root)
        : mOld(odx::SetMountPointCheck([](const std::wstring&) { return true; })),
          mDevice(win::WidePath(root) + L"/", win::WidePath(root / "Orvelt/OrveltDevice.xml"),
                  odx::OrveltDeviceFileFactory_t())
    {
    }
    ~Device_t() { odx::SetMountPointCheck(mOld); }
    Device_t(const Device_t&) = delete;
    Device_t& operator=(const Device_t&) = delete;

    odx::OrveltMassStorage_t& Get() { return mDevice; }

private:
    odx::MountPointCheck_t mOld;
    odx::OrveltMassStorage_t mDevice;
};

void BM_CustomPoiFiles(benchmark::State& state)
{
    Device_t device(VolumeOf(state.range(0)).Root());
    for (auto _ : state)
        if (poi::CustomPoiFiles(device.Get()).files.size() !=
            static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FilesSeenGone(benchmark::State& state)
{
    const fs::path root = VolumeOf(state.range(0)).Root();
    Device_t device(root);
    // Listed beside the others, then removed.
    std::vector<fs::path> removed;
    for (std::int64_t n = 0; n < state.range(0); ++n)
    {
        removed.push_back(root / "Orvelt/POI" / ("Removed" + std::to_string(n) + ".opf"));
        std::ofstream(removed.back()) << n;
    }
    const poi::PoiListing_t listing = poi::CustomPoiFiles(device.Get());
    for (const fs::path& file : removed)
        fs::remove(file);
    for (auto _ : state)
        if (poi::FilesSeenGone(device.Get(), listing).size() != removed.size())
            state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

BENCHMARK(BM_DirectoryIterator)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomPoiFiles)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilesSeenGone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(PoiListing)
{
    // The device description's schemas.
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the reference (tmpfs), at n and 10n files:\n");
    reporter.PrintTimeRatios("BM_CustomPoiFiles", "BM_DirectoryIterator");
    reporter.PrintTimeRatios("BM_FilesSeenGone", "BM_DirectoryIterator");
    benchmark::Shutdown();
    return 0;
}
