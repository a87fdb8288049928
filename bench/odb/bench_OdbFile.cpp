// Saving and loading a database file of 10,000 and 100,000 waypoints, with one route of three
// vias and one track of 100 points (their segment files beside it) per hundred waypoints, and
// 10 JNX overlays listing one tile per hundred waypoints each, beside fwrite and fread of the
// same byte count in one call each; and the first walk over the points of the tracks just read
// (their segment files opened on the way), beside a second walk over the same tracks.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"
#include "bench_WaypointKey.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using bench::At;
using bench::Key;

// Measures database saving, loading and track walking on one generated database per size. Filled
// builds it in memory, Fixture_t writes it to a scratch folder, and Shared hands the same fixture
// to successive runs of that size. The save runs rewrite the file that the load and walk runs
// read, while the stdio runs take their byte count from it. The main function pairs the save and
// load runs by name itself and leaves the walks to the reporter.
constexpr int scWaypointsPerRecord = 100;
constexpr int scTrackPoints = 100;
constexpr int scJnxOverlays = 10;

std::unique_ptr<odb::Database_t> Filled(int waypoints)
{
    // 10,000 waypoints give 100 routes, 100 tracks and 100 tiles in each overlay; 100,000 give
    // 1,000 of each. Fewer than 100 waypoints would give no tracks to walk.
    const int records = waypoints / scWaypointsPerRecord;
    auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
    for (int i = 0; i < waypoints; ++i)
        db->wpt_insert(Key(i), odb::Waypoint_t(At(i * 97, i * 13)));
    for (int r = 0; r < records; ++r)
    {
        odb::Route_t route;
        // Route r passes through waypoints 3r to 3r + 2, so no two routes share one. With 100
        // routes the highest key is 299, well inside the 10,000 waypoints inserted above.
        for (int v = 0; v < 3; ++v)
            route.push_back(odb::RouteWaypoint_t(Key(r * 3 + v), odb::Path_t()), odb::Path_t());
        db->rte_insert_noAutoname(odb::RouteId_t(odb::Name_t(L"R" + std::to_wstring(r)), false),
                                  route);
    }
    for (int t = 0; t < records; ++t)
    {
        odb::Track_t track;
        for (int p = 0; p < scTrackPoints; ++p)
            track.push_back(odb::Trackpoint_t(At(t * 1000 + p, p * 31)));
        db->trk_insert(
            odb::TrackId_t(odb::Name_t(L"T" + std::to_wstring(t)), odb::TrackType_t::UserTrack),
            track);
    }
    for (int j = 0; j < scJnxOverlays; ++j)
    {
        odb::JnxOverlayData_t data;
        odb::JnxOverlayData_t::TileIds_t tiles;
        for (int t = 0; t < records; ++t)
            tiles.emplace_back("tile-" + std::to_string(j) + "-" + std::to_string(t));
        data.TileIds(tiles);
        db->jovl_insert(odb::JnxOverlayDataId_t(odb::Name_t(L"J" + std::to_wstring(j))), data);
    }
    return db;
}

// Touches the first point of every track.
std::int64_t WalkTracks(const odb::Database_t& db)
{
    std::int64_t sum = 0;
    // Reading through begin() needs at least one point in each track; Filled gives each 100. The
    // sum gives callers a result to pass to DoNotOptimize, so that the reads are not removed.
    for (auto entry = db.trk_begin(); entry != db.trk_end(); ++entry)
        sum += (*entry->second.begin()).Position().Lat().Value();
    return sum;
}

struct Fixture_t
{
    explicit Fixture_t(int waypoints) : db(Filled(waypoints)), path(folder.Path("bench.odb"))
    {
        // The output object ends with the constructor, before any benchmark asks for the file's
        // size or opens it.
        doc::Output_t out(odb::DatabaseInfo(), win::WidePath(path));
        out << *db;
    }
    // Counts the database file alone, without the segment files beside it. All byte rates and the
    // stdio buffers use this number.
    std::uintmax_t Bytes() const { return std::filesystem::file_size(path); }

    std::unique_ptr<odb::Database_t> db;
    // Members are initialized in the order of declaration, and the path is made from the folder:
    // the folder has to stay above it.
    tst::ScratchFolder_t folder;
    std::filesystem::path path;
};

// The database of the run's size, made again when the size changes.
Fixture_t& Shared(const benchmark::State& state)
{
    static std::unique_ptr<Fixture_t> fixture;
    static int waypoints = 0;
    if (!fixture || waypoints != state.range(0))
    {
        // The old database and its folder go before the new ones are made, so two sizes never
        // exist at once. A reference returned earlier is invalid from here on.
        fixture.reset();
        waypoints = static_cast<int>(state.range(0));
        fixture = std::make_unique<Fixture_t>(waypoints);
    }
    return *fixture;
}

void BM_Save_Database(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    for (auto _ : state)
    {
        // Opening and closing the output are timed with the writing, matching the fopen and fclose
        // of the fwrite run.
        doc::Output_t out(odb::DatabaseInfo(), win::WidePath(f.path));
        out << *f.db;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Bytes()));
}

void BM_Load_Database(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    for (auto _ : state)
    {
        doc::Input_t in(win::WidePath(f.path));
        // The database is local to the iteration, so its destruction counts in the load time.
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        db.read(in);
        benchmark::DoNotOptimize(db.wpt_size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.Bytes()));
}

void BM_Walk_UnloadedTracks(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    for (auto _ : state)
    {
        // A walk leaves the segment files opened, so a database serves for one first walk only.
        // Each iteration reads a new one with the timer stopped.
        state.PauseTiming();
        auto db = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        {
            doc::Input_t in(win::WidePath(f.path));
            db->read(in);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(WalkTracks(*db));
        state.PauseTiming();
        db.reset();
        // The timer has to run again when the body ends, since the next iteration, or the end of
        // the loop, stops it.
        state.ResumeTiming();
    }
}

void BM_Walk_LoadedTracks(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    odb::Database_t db(odb::Name_t(L"Bench"), 32);
    doc::Input_t in(win::WidePath(f.path));
    db.read(in);
    // This untimed walk opens the segment files, so that the loop measures only points already in
    // memory.
    WalkTracks(db);
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkTracks(db));
}

void BM_Save_Fwrite(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    const std::vector<char> bytes(f.Bytes(), 'x');
    // A file of its own: writing over the database file would leave the load and walk runs of this
    // size without a database to read.
    const std::string path = f.folder.Path("plain.bin").string();
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Load_Fread(benchmark::State& state)
{
    Fixture_t& f = Shared(state);
    std::vector<char> bytes(f.Bytes());
    for (auto _ : state)
    {
        std::FILE* file = std::fopen(f.path.string().c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
} // namespace

// The database runs take several iterations: the first load also grows the heap, which
// later loads reuse.
// Each size's runs follow one another, so that its database is made once.
BENCHMARK(BM_Save_Database)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Save_Fwrite)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Database)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Load_Fread)->Arg(10000)->Unit(benchmark::kMillisecond);
// The library picks the iteration count from the timed part only, so the untimed loading can make
// this run last much longer than its reported time suggests.
BENCHMARK(BM_Walk_UnloadedTracks)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_LoadedTracks)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save_Database)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Save_Fwrite)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Database)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Load_Fread)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_UnloadedTracks)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_LoadedTracks)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(OdbFile)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDatabase file over plain stdio, time per byte (1 is equal):\n");
    // Both runs of a pair handle the same number of bytes, so the ratio of their times is also the
    // ratio per byte.
    for (const auto& [ours, reference] :
         {std::pair<std::string, std::string>{"BM_Save_Database", "BM_Save_Fwrite"},
          {"BM_Load_Database", "BM_Load_Fread"}})
        for (const char* size : {"/10000", "/100000"})
        {
            // Run names carry their options ("/min_time:3.000") after the size.
            const auto named = [&](const std::string& name, const std::string& run)
            {
                const std::string whole = run + size;
                // The character after the size tells the sizes apart. For
                // "BM_Save_Database/10000", the name "BM_Save_Database/10000/min_time:3.000" has
                // '/' there and matches; "BM_Save_Database/100000/min_time:3.000" has '0' and does
                // not.
                return name.rfind(whole, 0) == 0 &&
                       (name.size() == whole.size() || name[whole.size()] == '/');
            };
            double a = 0;
            double b = 0;
            for (const auto& [name, seconds] : reporter.Runs())
            {
                if (named(name, ours))
                    a = seconds;
                if (named(name, reference))
                    b = seconds;
            }
            // Zero means that no run of that name was reported, for instance because a filter left
            // it out; the pair is then skipped, which also avoids dividing by zero.
            if (a > 0 && b > 0)
                std::printf("  %-40s %.2f\n", (ours + size).c_str(), a / b);
        }
    std::printf("\nFirst walk over the tracks just read over a second walk (1 is equal):\n");
    reporter.PrintTimeRatios("Unloaded", "Loaded");
    return 0;
}
