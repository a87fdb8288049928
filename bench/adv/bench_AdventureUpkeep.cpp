// What an adventure adds to edits of its own database: an adventure with a main track of
// 100,000 points and 1,000 waypoints beside it, each change in a transaction of its own,
// beside the same changes on a bare odb::Database_t of the same records that records into a
// journal of its own but has no adventure attached.
// - One trk_update of the main track: the adventure computes the track's values and places
//   every waypoint again. Printed as well: the difference per waypoint.
// - 100 and 1,000 transactions that each move one waypoint: the adventure places that one
//   waypoint and computes the box and score of the database.

#include "ADV/adv_Adventure.h"
#include "JNL/jnl_Journal.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_ScratchFolder.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int scUpkeepTrackPoints = 100000;
constexpr int scUpkeepWaypoints = 1000;

geo::Position_t UpkeepPosition(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// A winding track, 700 semicircles (about 7 m) between points, moved north by `shift`.
odb::Track_t UpkeepTrack(int shift)
{
    odb::Track_t made;
    for (int i = 0; i < scUpkeepTrackPoints; ++i)
        made.push_back(odb::Trackpoint_t(UpkeepPosition(i % 2000 * 300 + shift, i * 700)));
    return made;
}

// The main track as stored and a copy of it moved a little, so that an update changes it.
const std::vector<odb::Track_t>& UpkeepTracks()
{
    static const std::vector<odb::Track_t> tracks = {UpkeepTrack(0), UpkeepTrack(50)};
    return tracks;
}

const odb::TrackId_t& MainKey()
{
    static const odb::TrackId_t key(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack);
    return key;
}

odb::WaypointId_t UpkeepKey(int i)
{
    return odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                             odb::WaypointType_t::UserWaypoint);
}

// Waypoint i near its point of the track, a little further off on odd rounds; made once.
const odb::Waypoint_t& UpkeepWaypoint(int i, int round)
{
    static const std::vector<std::vector<odb::Waypoint_t>> waypoints = []
    {
        std::vector<std::vector<odb::Waypoint_t>> made(2);
        const odb::Track_t& track = UpkeepTracks().front();
        const int step = scUpkeepTrackPoints / scUpkeepWaypoints;
        int index = 0;
        for (auto point = track.begin(); point != track.end(); ++point, ++index)
            if (index % step == 0)
                for (const int off : {40, 90})
                    made[off == 40 ? 0 : 1].push_back(
                        odb::Waypoint_t(UpkeepPosition(point->Position().Lat().Value() + off,
                                                       point->Position().Lon().Value() - off)));
        return made;
    }();
    return waypoints[static_cast<std::size_t>(round % 2)][static_cast<std::size_t>(i)];
}

void FillDatabase(odb::Database_t& database)
{
    database.trk_insert(MainKey(), UpkeepTracks().front());
    for (int i = 0; i < scUpkeepWaypoints; ++i)
        database.wpt_insert(UpkeepKey(i), UpkeepWaypoint(i, 0));
    database.transaction_complete();
}

const tst::ScratchFolder_t& UpkeepFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

// The adventure, journaling into its undo journal.
adv::Adventure_t& UpkeepAdventure()
{
    static const std::unique_ptr<adv::Adventure_t> adventure = []
    {
        auto made = std::make_unique<adv::Adventure_t>("upkeep", UpkeepFolder().W("upkeep.adb"));
        made->JournalingEnabled(true);
        FillDatabase(made->Database());
        made->ClearUndoJournal();
        return made;
    }();
    return *adventure;
}

// The bare database and the journal it records into.
struct BareDatabase_t
{
    odb::Database_t database{odb::Name_t(L"Bare"), 32};
    jnl::Journal_t journal;
};

BareDatabase_t& Bare()
{
    static const std::unique_ptr<BareDatabase_t> bare = []
    {
        auto made = std::make_unique<BareDatabase_t>();
        made->database.record_to(&made->journal);
        FillDatabase(made->database);
        made->journal.clear();
        return made;
    }();
    return *bare;
}

// The edits, each in a transaction of its own; the journal emptied between runs, untimed.
void UpdateMainTrack(benchmark::State& state, odb::Database_t& database, jnl::Journal_t& journal)
{
    int round = 0;
    for (auto _ : state)
    {
        database.StartTransaction();
        database.trk_update(MainKey(), UpkeepTracks()[static_cast<std::size_t>(++round % 2)]);
        database.transaction_complete();
        state.PauseTiming();
        journal.clear();
        state.ResumeTiming();
    }
}

void MoveWaypoints(benchmark::State& state, odb::Database_t& database, jnl::Journal_t& journal)
{
    const int count = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state)
    {
        ++round;
        for (int i = 0; i < count; ++i)
        {
            database.StartTransaction();
            database.wpt_update(UpkeepKey(i), UpkeepWaypoint(i, round), true);
            database.transaction_complete();
        }
        state.PauseTiming();
        journal.clear();
        state.ResumeTiming();
    }
}

// Also keeps the time per iteration of each run, in the run's unit, by name.
class UpkeepReporter_t : public bench::RatioReporter_t
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        RatioReporter_t::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    double Time(const std::string& name) const
    {
        const auto run = mTimes.find(name);
        return run == mTimes.end() ? 0.0 : run->second;
    }

private:
    std::map<std::string, double> mTimes;
};

void BM_TrackUpdate_Adventure(benchmark::State& state)
{
    UpdateMainTrack(state, UpkeepAdventure().Database(), UpkeepAdventure().UndoJournal());
}

void BM_TrackUpdate_Database(benchmark::State& state)
{
    UpdateMainTrack(state, Bare().database, Bare().journal);
}

void BM_WaypointMoves_Adventure(benchmark::State& state)
{
    MoveWaypoints(state, UpkeepAdventure().Database(), UpkeepAdventure().UndoJournal());
}

void BM_WaypointMoves_Database(benchmark::State& state)
{
    MoveWaypoints(state, Bare().database, Bare().journal);
}
} // namespace

BENCHMARK(BM_TrackUpdate_Adventure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackUpdate_Database)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaypointMoves_Adventure)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaypointMoves_Database)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AdventureUpkeep)
{
    benchmark::Initialize(&argc, argv);
    UpkeepReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThe adventure's edits over the same edits of a bare database:\n");
    reporter.PrintTimeRatios("TrackUpdate_Adventure", "TrackUpdate_Database");
    reporter.PrintTimeRatios("WaypointMoves_Adventure", "WaypointMoves_Database");
    const double adventure = reporter.Time("BM_TrackUpdate_Adventure");
    const double bare = reporter.Time("BM_TrackUpdate_Database");
    if (adventure > 0 && bare > 0)
        std::printf("  upkeep of one main track update per waypoint: %.2f us\n",
                    (adventure - bare) * 1000.0 / scUpkeepWaypoints);
    return 0;
}
