// The application data store: saving and loading its two files with 10,000 and 100,000
// waypoints (1,000 and 10,000 tracks of ten points, ten lists holding every waypoint: 100,000
// and 1,000,000 membership pairs), beside fwrite and fread of the same byte counts, and beside
// fwrite of each file followed by its fsync, as the store's safe replace must; and the
// removal of 5,000 and 50,000 unused side files beside a plain readdir and unlink loop.

#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "OFI/ofi_AppDatabase.h"
#include "OFI/ofi_List.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"
#include "bench_WaypointKey.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Measures the store's save, load and side-file removal, each beside a plain stdio or POSIX loop
// doing comparable work. One fixture, shared by the save and load benchmarks, holds a filled and
// saved store; the stdio loops ask it for the size of the saved files and move that many bytes.
// The clean-up pair does not use the fixture and makes its own files in a scratch folder. The main
// function runs everything, prints the ratios and then releases the store by hand.
constexpr int scStoreLists = 10;
constexpr int scPointsPerTrack = 10;

// The process's store filled for `waypoints` waypoints and saved; refilled when the size
// changes.
class StoreFixture_t
{
public:
    // The returned reference holds until a call with another size, which destroys the store.
    // Google Benchmark may call a benchmark function several times to settle its iteration count;
    // those calls have the same size and reuse the store. The null test matters after Release,
    // which leaves mWaypoints as it was.
    ofi::AppDatabase_t& Store(int waypoints)
    {
        if (!mStore || mWaypoints != waypoints)
        {
            // The old store goes before its files are deleted, and the files before the new store
            // is made, so the new one starts without the data of the previous size.
            mStore.reset();
            std::filesystem::remove_all(win::FsPath(ofi::CurrentVersionPath()));
            mStore = std::make_unique<ofi::AppDatabase_t>();
            Fill(*mStore, waypoints);
            // Saved here because Bytes and FileBytes read the sizes from disk, and BM_Store_Load
            // needs files to load.
            mStore->AutoSaveData();
            mWaypoints = waypoints;
        }
        return *mStore;
    }
    // Before the process's undo coordinator goes, which the store leaves on destruction.
    void Release() { mStore.reset(); }
    // Needs a saved store: file_size throws when a file does not exist. Callers therefore go
    // through Store first.
    std::uintmax_t Bytes() const
    {
        return std::filesystem::file_size(win::FsPath(ofi::OdbFilePath())) +
               std::filesystem::file_size(win::FsPath(ofi::OfiFilePath()));
    }
    std::vector<std::uintmax_t> FileBytes() const
    {
        return {std::filesystem::file_size(win::FsPath(ofi::OdbFilePath())),
                std::filesystem::file_size(win::FsPath(ofi::OfiFilePath()))};
    }

private:
    // Builds the same content for the same count, so the file sizes are comparable between runs.
    // The keys are gathered once, while the waypoints are inserted, and the whole set is then
    // added to each list.
    static void Fill(ofi::AppDatabase_t& store, int waypoints)
    {
        odb::Database_t& data = store.AllData();
        ofi::WaypointIds_t keys;
        for (int i = 0; i < waypoints; ++i)
        {
            data.wpt_insert(bench::Key(i), odb::Waypoint_t(bench::At(i * 97, i * 13)));
            keys.insert(bench::Key(i));
        }
        for (int t = 0; t < waypoints / 10; ++t)
        {
            odb::Track_t track;
            // Tracks start 1,000 steps apart and use ten, so no two share a first argument: track
            // 2 takes 2000 to 2009.
            for (int p = 0; p < scPointsPerTrack; ++p)
                track.push_back(odb::Trackpoint_t(bench::At(t * 1000 + p, p * 31)));
            data.trk_insert(
                odb::TrackId_t(odb::Name_t(L"T" + std::to_wstring(t)), odb::TrackType_t::UserTrack),
                track);
        }
        for (int l = 0; l < scStoreLists; ++l)
        {
            const std::int32_t list = store.AddList(
                ofi::List_t(odb::Name_t(L"List " + std::to_wstring(l)), ofi::List_t::ePlain));
            store.AddWptsToList(keys, list);
        }
        store.TransactionComplete();
    }

    std::unique_ptr<ofi::AppDatabase_t> mStore;
    int mWaypoints = 0;
};

// A function-local static lives until the process exits, later than the store inside it may; that
// is why the main function calls Release.
StoreFixture_t& Stores()
{
    static StoreFixture_t fixture;
    return fixture;
}

void BM_Store_Save(benchmark::State& state)
{
    ofi::AppDatabase_t& store = Stores().Store(static_cast<int>(state.range(0)));
    for (auto _ : state)
        store.AutoSaveData();
    // The size is read after the loop, from the files the last save left.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Stores().Bytes()));
}

void BM_Store_Load(benchmark::State& state)
{
    ofi::AppDatabase_t& store = Stores().Store(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        store.LoadData();
        benchmark::DoNotOptimize(store.ListCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Stores().Bytes()));
}

void BM_Stdio_Save(benchmark::State& state)
{
    // Called for its effect only: it makes sure files of this size are on disk before Bytes
    // measures them.
    Stores().Store(static_cast<int>(state.range(0)));
    const std::vector<char> bytes(Stores().Bytes(), 'x');
    const tst::ScratchFolder_t folder;
    const std::string path = folder.Path("plain.bin").string();
    for (auto _ : state)
    {
        // Mode "wb" cuts the file to nothing, so each pass writes the full length again rather
        // than appending.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Each of the store's two files written and synced on its own.
void BM_StdioSync_Save(benchmark::State& state)
{
    Stores().Store(static_cast<int>(state.range(0)));
    const std::vector<std::uintmax_t> sizes = Stores().FileBytes();
    // One buffer as long as both files together; each file is written from its start, so sizes[i]
    // never reads past the end.
    const std::vector<char> bytes(Stores().Bytes(), 'x');
    const tst::ScratchFolder_t folder;
    for (auto _ : state)
        for (std::size_t i = 0; i < sizes.size(); ++i)
        {
            const std::string path = folder.Path("plain" + std::to_string(i) + ".bin").string();
            std::FILE* file = std::fopen(path.c_str(), "wb");
            std::fwrite(bytes.data(), 1, sizes[i], file);
            // fsync covers only what the kernel has been given, so the stdio buffer must be
            // flushed first.
            std::fflush(file);
            ::fsync(::fileno(file));
            std::fclose(file);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Stdio_Load(benchmark::State& state)
{
    Stores().Store(static_cast<int>(state.range(0)));
    std::vector<char> bytes(Stores().Bytes());
    const tst::ScratchFolder_t folder;
    const std::string path = folder.Path("plain.bin").string();
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the loop opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// Makes the files, one byte each, out of the timing.
void MakeSideFiles(benchmark::State& state, const tst::ScratchFolder_t& folder, int count)
{
    // Must be called with the timer running, inside the loop. The names f0.log, f1.log and so on
    // repeat in each pass, as the pass before has removed them.
    state.PauseTiming();
    for (int i = 0; i < count; ++i)
        std::ofstream(folder.Path("f" + std::to_string(i) + ".log")) << 'x';
    state.ResumeTiming();
}

void BM_Cleanup_Store(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    // No file of this name is made, so each file that MakeSideFiles creates counts as unused.
    const std::set<std::wstring> kept{L"kept.log"};
    for (auto _ : state)
    {
        MakeSideFiles(state, folder, static_cast<int>(state.range(0)));
        ofi::AppDatabase_t::CleanUpUnusedDataFiles(kept, folder.W());
    }
}

void BM_Cleanup_Readdir(benchmark::State& state)
{
    const tst::ScratchFolder_t folder;
    const std::string path = folder.Path().string();
    for (auto _ : state)
    {
        MakeSideFiles(state, folder, static_cast<int>(state.range(0)));
        DIR* dir = ::opendir(path.c_str());
        // Names are gathered first and unlinked after the directory is closed, because POSIX
        // leaves open whether readdir still returns entries removed during the walk.
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_type == DT_REG && std::string(entry->d_name) != "kept.log")
                names.emplace_back(entry->d_name);
        ::closedir(dir);
        for (const std::string& name : names)
            ::unlink((path + "/" + name).c_str());
    }
}
} // namespace

// A benchmark and its baseline take the same arguments, so each timing has a partner of the same
// size for the ratio.
BENCHMARK(BM_Store_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stdio_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdioSync_Save)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stdio_Load)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cleanup_Store)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cleanup_Readdir)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(DataStore)
{
    // The store lives in the default workspace below the data folder, and the databases read
    // the waypoint settings: both lie in the program's private folder (bench_Main.h), where
    // the settings written at exit land too.
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThe store over stdio of as many bytes (1 is equal):\n");
    reporter.PrintTimeRatios("Store_Save", "Stdio_Save");
    reporter.PrintTimeRatios("Store_Load", "Stdio_Load");
    std::printf("The store's save over fwrite and fsync of each file (1 is equal):\n");
    // The synced baseline has its own name: "StdioSync_Save" does not contain "Stdio_Save", so the
    // two baselines stay apart.
    reporter.PrintTimeRatios("Store_Save", "StdioSync_Save");
    std::printf("Removing unused side files over readdir and unlink (1 is equal):\n");
    reporter.PrintTimeRatios("Cleanup_Store", "Cleanup_Readdir");
    Stores().Release();
    return 0;
}
