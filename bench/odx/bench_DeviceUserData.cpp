// Receiving the photos that waypoints link to from a card folder in tmpfs into a database
// (odx::ReceiveLinkedPhotos), 100 and 1,000 photos, beside odx::CopyFile of the same files.
// Prints the time of the receive over that of the copies.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ODB/core/odb_Links.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_DevicePhotos.h"
#include "ODX/odx_DeviceXfer.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FsPath.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A card in tmpfs with photos DCIM/p<i>.jpg of 64 KiB each, removed at exit.
class PhotoCard_t
{
public:
    // Writes all 1,000 photos at once, whatever count a benchmark asks for; a run with 100 uses
    // the first 100.
    PhotoCard_t()
    {
        char pattern[] = "/dev/shm/kelvane-photos-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-photos";
        fs::create_directories(mRoot / "card/DCIM");
        // The replacement swaps four bytes for four, so each photo stays at 65,536 bytes. The
        // literal is read up to its terminating zero, so bytes put there must not contain a zero
        // themselves.
        std::string bytes(64 * 1024, '\0');
        bytes.replace(0, 4, "\xFF\xD8\xFF\xE0");
        for (int i = 0; i < 1000; ++i)
            std::ofstream(mRoot / "card/DCIM" / Name(i), std::ios::binary) << bytes;
    }
    ~PhotoCard_t() { fs::remove_all(mRoot); }

    // The card's files, the waypoints' links and the plain copies all take their names from here,
    // so they agree: 7 gives "p7.jpg".
    static std::string Name(int i) { return "p" + std::to_string(i) + ".jpg"; }
    // Ends in a slash because BM_CopyFiles appends "DCIM/" to it directly.
    std::wstring Root() const { return win::WidePath(mRoot / "card") + L"/"; }
    // Only named here; BM_CopyFiles creates the folder before it copies.
    fs::path Local() const { return mRoot / "local"; }
    std::wstring Workspace() const { return win::WidePath(mRoot / "workspace") + L"/"; }

private:
    fs::path mRoot;
};

const PhotoCard_t& PhotoCard()
{
    static const PhotoCard_t card;
    return card;
}

// Gives waypoint W<i> the link "DCIM/p<i>.jpg", relative to the card's root, so that each waypoint
// leads to a different photo. The count must not exceed the 1,000 photos on the card, or the links
// beyond that name files that do not exist.
std::unique_ptr<odb::Database_t> LinkedWaypoints(int count)
{
    auto database = std::make_unique<odb::Database_t>(odb::Name_t(L"Photos"), 32);
    for (int i = 0; i < count; ++i)
    {
        odb::Waypoint_t waypoint;
        const std::string link = "DCIM/" + PhotoCard_t::Name(i);
        // Widening character by character is enough because the link is plain ASCII.
        waypoint.Links(odb::Links_t({std::wstring(link.begin(), link.end())}));
        database->wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                               odb::WaypointType_t::UserWaypoint),
                             waypoint);
    }
    return database;
}

void BM_ReceiveLinkedPhotos(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // The workspace is a setting of the whole process. It points into the card's scratch folder
    // for the runs and goes back to the default at the end, since the scratch folder is deleted at
    // exit.
    win::SetAppWorkspace(PhotoCard().Workspace());
    const odx::DeviceXfer_t xfer(PhotoCard().Root(), L"CARD");
    thr::PhasedProgress_t<thr::TransferPhase_t> progress;
    thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        // Each iteration receives into a freshly built database, so no run meets the results of
        // the one before it there. Building it is preparation and is kept out of the time.
        state.PauseTiming();
        const std::unique_ptr<odb::Database_t> database = LinkedWaypoints(count);
        state.ResumeTiming();
        odx::ReceiveLinkedPhotos(xfer, *database, never, progress, tui::DummyMessageBox());
    }
    win::UseDefaultAppWorkspace();
}

void BM_CopyFiles(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Succeeds when the folder is already there, as it is from the second call of this function
    // on.
    fs::create_directories(PhotoCard().Local());
    thr::PhasedProgress_t<thr::TransferPhase_t> progress;
    const thr::CancelRequestedFunctor_t never(nullptr);
    // One iteration copies the whole set, as one receive does, so times of equal counts can be
    // compared: 100 photos are 6,553,600 bytes in either case.
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            odx::CopyFile(
                PhotoCard().Root() + L"DCIM/" + win::WidePath(fs::path(PhotoCard_t::Name(i))),
                win::WidePath(PhotoCard().Local() / PhotoCard_t::Name(i)), progress, never);
}

void PhotoCounts(benchmark::internal::Benchmark* benchmark)
{
    // The larger count uses every photo on the card; raising it means writing more photos in
    // PhotoCard_t as well.
    benchmark->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
}
} // namespace

BENCHMARK(BM_ReceiveLinkedPhotos)->Apply(PhotoCounts);
BENCHMARK(BM_CopyFiles)->Apply(PhotoCounts);

KELVANE_BENCH_MAIN(DeviceUserData)
{
    benchmark::Initialize(&argc, argv);
    // Writes the photos, 62.5 MiB in all, before the first benchmark starts.
    PhotoCard();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nodx::ReceiveLinkedPhotos over odx::CopyFile of the same photos (tmpfs):\n");
    reporter.PrintTimeRatios("ReceiveLinkedPhotos", "CopyFiles");
    benchmark::Shutdown();
    return 0;
}
