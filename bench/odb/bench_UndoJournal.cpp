// Discarding erased waypoints and thinning waypoints by distance, each beside one linear
// pass over the same table (the floor):
// - a journal of 10,000 photo-waypoint erases cleared over a database of 100,000 waypoints:
//   every erase action asks whether its files are still in use, which must not walk the
//   table once per action;
// - FilterByMinDistance and GroupByMinDistance over 1,000,000 waypoints.

#include "GEO/geo_SpatialMap.h"
#include "JNL/jnl_Journal.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_Random.h"
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
using bench::At;

// Erasing 10,000 of 100,000 photos gives a stride of 10, so BM_ClearErases removes P0, P10, P20
// and so on up to P99990, spread over the whole table.
constexpr int scJournalWaypoints = 100000;
constexpr int scJournalErased = 10000;
constexpr int scThinned = 1000000;
// One degree in semicircles, 2^31 / 180 rounded to a whole number.
constexpr int scDegree = 11930465;

// Filling and erasing both build their keys here, which is what makes the erased keys match
// existing entries.
odb::WaypointId_t Photo(int i)
{
    return odb::WaypointId_t(odb::Name_t(L"P" + std::to_wstring(i)),
                             odb::WaypointType_t::GeotaggedPhoto);
}

// Photo waypoints naming photos that do not exist, so that no file is touched.
const odb::Database_t& Photos()
{
    static const auto db = []
    {
        // The fixed seed gives the same positions in every run.
        tst::Random_t random(3);
        auto made = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (int i = 0; i < scJournalWaypoints; ++i)
        {
            odb::Waypoint_t wpt(At(random(-scDegree, scDegree), random(-scDegree, scDegree)));
            wpt.PhotoPath(L"/nonexistent/kelvane/IMG_" + std::to_wstring(i) + L".jpg");
            made->wpt_insert(Photo(i), wpt);
        }
        made->transaction_complete();
        return made;
    }();
    return *db;
}

// Only journal.clear() is measured. Copying the database, recording the erases and tearing down
// all happen while the clock is stopped.
void BM_ClearErases(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto db = std::make_unique<odb::Database_t>(Photos());
        jnl::Journal_t journal;
        // Attached after the copy and before the first erase, so that the journal receives just
        // the erases.
        db->record_to(&journal);
        for (int i = 0; i < scJournalErased; ++i)
            db->wpt_erase(Photo(i * (scJournalWaypoints / scJournalErased)));
        db->transaction_complete();
        state.ResumeTiming();
        journal.clear();
        state.PauseTiming();
        // The journal is declared after the database and would be destroyed first, so the database
        // lets go of it here. The database is then destroyed while timing is still paused.
        db->record_to(nullptr);
        db.reset();
        state.ResumeTiming();
    }
}

// Reads the photo path of all 100,000 entries. Adding up the lengths gives the loop a result that
// the optimiser has to keep.
void BM_PassErases(benchmark::State& state)
{
    const odb::Database_t& db = Photos();
    for (auto _ : state)
    {
        std::size_t sum = 0;
        for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
            sum += entry->second.PhotoPath().size();
        benchmark::DoNotOptimize(sum);
    }
}

// Tells the spatial map which area an entry covers. A position is a box of no size, with both
// corners at the same place.
struct PositionBox_t
{
    geo::BoundingBox_t operator()(const geo::Position_t& position) const
    {
        return geo::BoundingBox_t(position.Lat().Value(), position.Lon().Value(),
                                  position.Lat().Value(), position.Lon().Value());
    }
};
using Positions_t = geo::SpatialMap_t<odb::WaypointId_t, geo::Position_t, PositionBox_t>;

// A million positions over 20 by 20 degrees, an average of 25 in each square of a tenth of a
// degree, so at scMinDist many points have close neighbours. The benchmarks call this before their
// loops, which keeps the building out of the timing.
const Positions_t& Many()
{
    static const auto map = []
    {
        tst::Random_t random(5);
        auto made = std::make_unique<Positions_t>();
        for (int i = 0; i < scThinned; ++i)
            made->insert(
                {odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                   odb::WaypointType_t::UserWaypoint),
                 At(random(-10 * scDegree, 10 * scDegree), random(-10 * scDegree, 10 * scDegree))});
        return made;
    }();
    return *map;
}

// A tenth of a degree: dense subtrees collapse, sparse ones stay.
constexpr std::int32_t scMinDist = scDegree / 10;

// The result of each call is a temporary, so destroying it is timed along with the thinning.
void BM_ThinMany(benchmark::State& state)
{
    const Positions_t& map = Many();
    for (auto _ : state)
        benchmark::DoNotOptimize(map.FilterByMinDistance(scMinDist)->size());
}

void BM_GroupMany(benchmark::State& state)
{
    const Positions_t& map = Many();
    for (auto _ : state)
        benchmark::DoNotOptimize(map.GroupByMinDistance(scMinDist)->size());
}

void BM_PassMany(benchmark::State& state)
{
    const Positions_t& map = Many();
    for (auto _ : state)
    {
        // A latitude can reach about 119 million, so the sum over a million entries could exceed
        // 32 bits.
        std::int64_t sum = 0;
        for (const auto& [key, position] : map)
            sum += position.Lat().Value();
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_ClearErases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassErases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThinMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupMany)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassMany)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(UndoJournal)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Times over one linear pass of the same table:\n");
    // Each call names a pair by the start of its names, and the rest is shared: BM_ClearErases
    // goes with BM_PassErases, BM_ThinMany with BM_PassMany.
    reporter.PrintTimeRatios("BM_Clear", "BM_Pass");
    reporter.PrintTimeRatios("BM_Thin", "BM_Pass");
    reporter.PrintTimeRatios("BM_Group", "BM_Pass");
    benchmark::Shutdown();
    return 0;
}
