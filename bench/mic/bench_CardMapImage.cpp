// Map images on memory cards. A card's own road (odx::RemovableMedia_t::BuildMapImage through
// the installed builder services, then SendMapImage onto the card) for 20 and 200 writer-made
// tiles (each map a tile and 64 KiB of further file), beside mic::CreateMapImage alone into a
// temporary file plus one odx::CopyFile of the result onto the same card. And the read of a
// 6.4 and a 64 MiB object from the in-memory MTP device in 1 MiB reads through the disk-image
// medium (mtp::CardMedia_t) beside the cached file (mtp::CachedReadFile_t), both on a worker
// thread, where transactions run inline.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "MIC/mic_CreateMapImage.h"
#include "MIC/mic_MapSetEdits.h"
#include "MIC/tests/mic_TestCatalogue.h"

#include "MTP/mtp_CachedReadFile.h"
#include "MTP/mtp_CardMedia.h"
#include "MTP/tests/mtp_FakeUsbBus.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_RemovableMedia.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_SmartTempFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Times the building of a map image and its copying to a card folder, then the reading of one
// object from a fake device, each by two routes. CardBenchSet makes the catalogue on first use and
// returns a set of its maps; both build benchmarks take their input from it before their timed
// loops start. The two read benchmarks each set up a CardBenchObject_t of their own and read it to
// the end on a worker thread. The ratios are printed last, from the results the reporter has
// gathered.
constexpr std::uint16_t gcCardBenchFamily = 0x72;
constexpr std::uint32_t gcCardBenchMaps = 200;
constexpr std::size_t gcCardBenchPadding = 64 * 1024;
constexpr std::uint32_t gcCardBenchStorage = 0x10001;
constexpr std::size_t gcCardBenchRead = 1024 * 1024;
const std::wstring gcCardBenchDrive = L"usb:1-7";

class CardBenchBox_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring&, std::uint32_t) override { return 6; }
};

class CardBenchPhases_t : public mic::MapImagePhaseChangeIntf_t
{
public:
    void BuildingMdr() override {}
    void BuildingTrf() override {}
    void BuildingImg() override {}
};

// The catalogue is made once, in the initialiser of a static local, and shared by both benchmarks
// that build images. The folder object lives until the statics are destroyed at exit, so the
// reference stays valid for the whole run.
const tst::ScratchFolder_t& CardBenchCatalogue()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        mict::CatalogueProduct_t product;
        product.family = gcCardBenchFamily;
        std::string padding(gcCardBenchPadding, '\0');
        // 131 is odd, so i * 131 passes through all 256 byte values before it repeats, and i / 509
        // shifts the pattern by one every 509 bytes: byte 509 is 120, not 119. The file is thus
        // neither constant nor one repeated block of 256 bytes.
        for (std::size_t i = 0; i < padding.size(); ++i)
            padding[i] = static_cast<char>(i * 131 + i / 509);
        for (std::uint32_t m = 1; m <= gcCardBenchMaps; ++m)
        {
            char name[16];
            std::snprintf(name, sizeof name, "P%07u.DAT", m);
            product.maps.push_back({m, {2000 + m}, {{name, padding}}});
        }
        mict::InstallCatalogueProduct(*made, product);
        // Needed before BuildMapImage, which works through the services installed here; they stay
        // in place until main replaces them with an empty set at the end.
        mic::InstallMapImageServices();
        return made;
    }();
    return *folder;
}

// Maps are numbered from 1 and carry the number 0x00720001, with the catalogue's family in the
// upper 16 bits and 1 in the lower. A count above gcCardBenchMaps would name maps the catalogue
// does not hold.
odb::Database_t CardBenchSet(std::uint32_t maps)
{
    CardBenchCatalogue();
    odb::Database_t set(odb::Name_t(L"Bench"), 32);
    set.vol_update(odb::Volume_t(L"BENCH"));
    for (std::uint32_t m = 1; m <= maps; ++m)
        set.map_insert(
            odb::Map_t(m, L"Map", std::uint32_t{gcCardBenchFamily} << 16 | 1, L"Bench", L""));
    return set;
}

void BM_CardMapImage(benchmark::State& state)
{
    const odb::Database_t set = CardBenchSet(static_cast<std::uint32_t>(state.range(0)));
    const tst::ScratchFolder_t folder;
    std::filesystem::create_directories(folder.Path("card"));
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    thr::CancelRequestedFunctor_t never(nullptr);
    CardBenchBox_t box;
    for (auto _ : state)
    {
        odx::XferProgress_t progress;
        win::SmartTempFile_t image(L"img", 0);
        card.BuildMapImage(set, never, progress, box, image);
        card.SendMapImage(image, set, L"Bench", never, progress, box);
    }
}

void BM_CreateAndCopy(benchmark::State& state)
{
    const odb::Database_t set = CardBenchSet(static_cast<std::uint32_t>(state.range(0)));
    const tst::ScratchFolder_t folder;
    std::filesystem::create_directories(folder.Path("card/Orvelt"));
    // One path for all passes: from the second on, the copy lands where the pass before left its
    // image. The folder is made above, outside the timing.
    const std::wstring destination = folder.W("card/Orvelt/omapsupp.img");
    thr::CancelRequestedFunctor_t never(nullptr);
    CardBenchBox_t box;
    CardBenchPhases_t phases;
    for (auto _ : state)
    {
        odx::XferProgress_t progress;
        win::SmartTempFile_t image(L"img", 0);
        mic::CreateMapImage(box, progress, never, phases, image.Path(), set, L"CARD",
                            win::GetFreeDiskSpace(folder.W("card/")), {}, true, false, false);
        odx::CopyFile(image.Path(), destination, progress, never);
    }
}

// An object of the size on the in-memory device, behind its own controller.
struct CardBenchObject_t
{
    explicit CardBenchObject_t(std::size_t size)
    {
        auto owned = std::make_unique<mtp::test::FakeUsbBus_t>();
        responder = &owned->Add(gcCardBenchDrive, 1).responder;
        responder->AddStorage(gcCardBenchStorage, mtp::gcMtpStorageTypeRemovableRam, L"Card");
        mtp::test::Bytes_t content(size);
        for (std::size_t i = 0; i < size; ++i)
            content[i] = static_cast<std::uint8_t>(i * 7 + i / 4093);
        id = {gcCardBenchDrive,
              mtp::HandleText(responder->Add(gcCardBenchStorage, 0, L"map.img", false, content))};
        // The controller takes over the bus, so the responder pointer and the object's handle have
        // to be fetched first. Moving the unique_ptr leaves the bus at its address, so responder
        // stays valid as long as the controller keeps the bus.
        controller = std::make_unique<mtp::Controller_t>(std::move(owned), [] { return 1; });
    }
    mtp::test::FakeMtpResponder_t* responder = nullptr;
    std::unique_ptr<mtp::Controller_t> controller;
    mtp::ObjectId_t id;
};

// The argument counts tenths of a MiB. Multiplying before dividing keeps the fraction: 64 gives
// 67108864 / 10 = 6710886 bytes, where 64 / 10 first would give 6 MiB.
std::size_t CardBenchSize(const benchmark::State& state)
{
    return static_cast<std::size_t>(state.range(0)) * 1024 * 1024 / 10;
}

void BM_CardMediaRead(benchmark::State& state)
{
    const CardBenchObject_t object(CardBenchSize(state));
    std::vector<std::uint8_t> buffer(gcCardBenchRead);
    for (auto _ : state)
        std::thread(
            [&]
            {
                // Each pass opens a medium of its own and so reads from the start of the object.
                // With full buffers, 6710886 bytes take six reads of 1 MiB and one of 419430
                // bytes, and the next read, returning 0, ends the loop.
                mtp::CardMedia_t medium(*object.controller, object.id, L"/mirror/map.img");
                while (medium.Read(buffer.data(), buffer.size()) != 0)
                    benchmark::DoNotOptimize(buffer.data());
            })
            .join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CardBenchSize(state)));
}

void BM_CachedFileRead(benchmark::State& state)
{
    const CardBenchObject_t object(CardBenchSize(state));
    std::vector<std::uint8_t> buffer(gcCardBenchRead);
    for (auto _ : state)
        std::thread(
            [&]
            {
                mtp::CachedReadFile_t file(*object.controller, object.id, L"/mirror/map.img");
                while (file.Read(buffer.data(), buffer.size()) != 0)
                    benchmark::DoNotOptimize(buffer.data());
            })
            .join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CardBenchSize(state)));
}
} // namespace

BENCHMARK(BM_CardMapImage)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CreateAndCopy)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5);
// Tenths of a MiB: 6.4 and 64 MiB.
BENCHMARK(BM_CardMediaRead)->Arg(64)->Arg(640)->Unit(benchmark::kMillisecond)->Iterations(10);
// With the count left open, Google Benchmark would choose it by the main thread's CPU time, and
// here that thread mostly waits in join while the worker reads.
BENCHMARK(BM_CachedFileRead)->Arg(64)->Arg(640)->Unit(benchmark::kMillisecond)->Iterations(10);

KELVANE_BENCH_MAIN(CardMapImage)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("card build and copy / CreateMapImage and CopyFile (maps; goal <= 1.2):\n");
    reporter.PrintTimeRatios("BM_CardMapImage", "BM_CreateAndCopy");
    std::printf("disk-image medium / cached file (tenths of a MiB read):\n");
    reporter.PrintTimeRatios("BM_CardMediaRead", "BM_CachedFileRead");
    odx::InstallMapImageServices({});
    return 0;
}
