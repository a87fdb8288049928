// The waypoint table of the geographic database against a bare spatial map of the same
// entries: 100,000 inserts through wpt_insert, then box, ring and text queries, each beside
// the same work done directly on geo::SpatialMap_t. Then unique names: 1,000 and 10,000
// waypoints all named "WPT" through wpt_unique_key and wpt_insert, beside a std::set of the
// final names; numbering starts at 1 for every name, so its time grows with the square.

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Case.h"
#include "ODB/core/odb_SearchBox.h"
#include "ODB/database/odb_Database.h"
#include "TST/tst_Random.h"
#include "WIN/win_Encoding.h"
#include "bench_Main.h"
#include "bench_Positions.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace
{
using bench::At;
using Table_t = odb::Database_t::WaypointTable_t;

constexpr std::size_t scWaypoints = 100000;
// The query benchmarks step through this many centres and then start over. Each begins at the
// first one, so both sides of a pair see the same sequence.
constexpr std::size_t scQueries = 256;
constexpr int scDegree = 11930465;

// Waypoints spread over 20 by 20 degrees, every tenth with a description to find.
const std::vector<std::pair<odb::WaypointId_t, odb::Waypoint_t>>& Entries()
{
    static const auto entries = []
    {
        // A fixed seed, so the database and the bare map are filled with the same entries in every
        // run.
        tst::Random_t random(7);
        std::vector<std::pair<odb::WaypointId_t, odb::Waypoint_t>> made;
        made.reserve(scWaypoints);
        for (std::size_t i = 0; i < scWaypoints; ++i)
        {
            odb::Waypoint_t wpt(
                At(random(-10 * scDegree, 10 * scDegree), random(-10 * scDegree, 10 * scDegree)));
            // Gives 10,000 of the 100,000 waypoints a text that the search benchmarks can match.
            if (i % 10 == 0)
                wpt.Description(L"fuel station");
            made.push_back({odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                              odb::WaypointType_t::UserWaypoint),
                            wpt});
        }
        return made;
    }();
    return entries;
}

// Query centres; boxes and circles of half a degree.
const std::vector<geo::Position_t>& Centres()
{
    static const auto centres = []
    {
        tst::Random_t random(11);
        std::vector<geo::Position_t> made(scQueries);
        // Centres stay within 9 degrees of the origin while the waypoints reach 10, so a query of
        // half a degree never hangs over the empty edge.
        for (auto& centre : made)
            centre = At(random(-9 * scDegree, 9 * scDegree), random(-9 * scDegree, 9 * scDegree));
        return made;
    }();
    return centres;
}

// Integer division makes this 5,965,232 semicircles, about 55 km on the ground.
const geo::Semidiff_t scRadius(scDegree / 2);

// Starts as a box of no size at the centre and grows by the radius in latitude and longitude. Both
// box benchmarks use it, so they ask for the same area.
geo::Box_t QueryBox(const geo::Position_t& centre)
{
    geo::Box_t box(centre, centre);
    box.Expand(scRadius, scRadius);
    return box;
}

// Shared by the query benchmarks, which only read it. It is filled on the first call, before their
// timed loops begin.
const odb::Database_t& Filled()
{
    static const auto db = []
    {
        auto made = std::make_unique<odb::Database_t>(odb::Name_t(L"Bench"), 32);
        for (const auto& [key, wpt] : Entries())
            made->wpt_insert(key, wpt);
        return made;
    }();
    return *db;
}

// Takes the same entries in the same order as Filled, so the two differ only in the container.
const Table_t& FilledMap()
{
    static const auto map = []
    {
        auto made = std::make_unique<Table_t>();
        for (const auto& entry : Entries())
            made->insert(entry);
        return made;
    }();
    return *map;
}

void BM_Insert_Database(benchmark::State& state)
{
    // Makes the entries before the loop, so generating them doesn't count as insertion time.
    Entries();
    for (auto _ : state)
    {
        // The database is created and destroyed within the iteration, and both are measured, just
        // as they are for the bare map.
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        for (const auto& [key, wpt] : Entries())
            db.wpt_insert(key, wpt);
        db.transaction_complete();
    }
    // Each waypoint is counted as one byte. SecondsPerByte then returns the time per waypoint,
    // which is what the summary in main compares. The query benchmarks count one byte per query in
    // the same way.
    state.SetBytesProcessed(state.iterations() * scWaypoints);
}

void BM_Insert_SpatialMap(benchmark::State& state)
{
    Entries();
    for (auto _ : state)
    {
        Table_t map;
        for (const auto& entry : Entries())
            map.insert(entry);
        benchmark::DoNotOptimize(&map);
    }
    state.SetBytesProcessed(state.iterations() * scWaypoints);
}

void BM_Box_Database(benchmark::State& state)
{
    const odb::Database_t& db = Filled();
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db.wpt_find(QueryBox(Centres()[next++ % scQueries]), odb::Filter_t()));
    state.SetBytesProcessed(state.iterations());
}

void BM_Box_SpatialMap(benchmark::State& state)
{
    const Table_t& map = FilledMap();
    std::size_t next = 0;
    for (auto _ : state)
    {
        const geo::Box_t box = QueryBox(Centres()[next++ % scQueries]);
        std::set<odb::WaypointId_t> found;
        // The index delivers candidates, so each one's position is tested against the box before
        // its key is added to the result.
        const auto candidates = map.Index().Find(box);
        for (const auto& entry : *candidates)
            if (box.Contains(entry->second.Position()))
                found.insert(entry->first);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations());
}

// The bare form of a circle query: the candidates of the box around it, tested by distance.
template <class Keep> std::set<odb::WaypointId_t> BareRing(const geo::Position_t& centre, Keep keep)
{
    // The index search below takes the radius in semicircles, the distance test takes it in
    // metres.
    const double metres = scRadius.Value() * geo::gcMetresPerSemicircle;
    std::set<odb::WaypointId_t> found;
    const auto candidates =
        FilledMap().Index().Find(odb::MetricSearchBox(centre, scRadius.Value()));
    // The distance test comes first, so keep runs only for entries inside the circle. The
    // comparison is strict: a point exactly at the radius is left out.
    for (const auto& entry : *candidates)
        if (geo::Vector_t(geo::Line_t(centre, entry->second.Position())).Distance() < metres &&
            keep(*entry))
            found.insert(entry->first);
    return found;
}

void BM_Ring_Database(benchmark::State& state)
{
    const odb::Database_t& db = Filled();
    std::size_t next = 0;
    for (auto _ : state)
    {
        const geo::Position_t& centre = Centres()[next++ % scQueries];
        // The second circle, of 1,000 semicircles or about 9 m, is the inner edge of the ring
        // around the same centre.
        benchmark::DoNotOptimize(db.wpt_find(geo::Circle_t(centre, scRadius),
                                             geo::Circle_t(centre, geo::Semidiff_t(1000u)),
                                             odb::Filter_t()));
    }
    state.SetBytesProcessed(state.iterations());
}

void BM_Ring_SpatialMap(benchmark::State& state)
{
    // Builds the map ahead of the loop, because BareRing would otherwise build it during the first
    // timed query.
    FilledMap();
    std::size_t next = 0;
    for (auto _ : state)
    {
        const geo::Position_t& centre = Centres()[next++ % scQueries];
        benchmark::DoNotOptimize(BareRing(
            centre,
            [&centre](const Table_t::value_type& entry)
            {
                // The negated comparison keeps a point lying exactly on the inner edge. With the
                // test in BareRing, the ring runs from the inner radius inclusive to the outer
                // radius exclusive.
                return !(geo::Vector_t(geo::Line_t(centre, entry.second.Position())).Distance() <
                         1000 * geo::gcMetresPerSemicircle);
            }));
    }
    state.SetBytesProcessed(state.iterations());
}

// The text is in capitals while the stored descriptions are in lower case, so a match depends on
// the search ignoring case.
void BM_Search_Database(benchmark::State& state)
{
    const odb::Database_t& db = Filled();
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db.wpt_search_for(L"FUEL", geo::Circle_t(Centres()[next++ % scQueries], scRadius), {}));
    state.SetBytesProcessed(state.iterations());
}

void BM_Search_SpatialMap(benchmark::State& state)
{
    FilledMap();
    // Converts the text to capitals before looking for the word, so "fuel station" becomes "FUEL
    // STATION" and matches.
    const auto contains = [](const std::wstring& text)
    { return glo::toupperstr(text, win::SystemEncoding()).find(L"FUEL") != std::wstring::npos; };
    std::size_t next = 0;
    // No name contains the word, so the description is converted too for every waypoint in the
    // circle. At 250 waypoints per square degree that is about 196 waypoints, of which some 20
    // match.
    for (auto _ : state)
        benchmark::DoNotOptimize(BareRing(
            Centres()[next++ % scQueries], [&contains](const Table_t::value_type& entry)
            { return contains(entry.first.Name()) || contains(entry.second.Description()); }));
    state.SetBytesProcessed(state.iterations());
}

void BM_UniqueNames_Database(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        odb::Database_t db(odb::Name_t(L"Bench"), 32);
        for (int i = 0; i < count; ++i)
        {
            // Every round starts again from the plain name, and wpt_unique_key changes the key in
            // place. The insert has to follow before the next round, since a name is only taken
            // once it is in the table.
            odb::WaypointId_t key(odb::Name_t(L"WPT"), odb::WaypointType_t::UserWaypoint);
            db.wpt_unique_key(key);
            db.wpt_insert(key, odb::Waypoint_t());
        }
    }
    // Counts one byte per name, so main has to multiply by the count to get back to the total
    // time.
    state.SetBytesProcessed(state.iterations() * count);
}

void BM_UniqueNames_Set(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        std::set<std::wstring> names;
        names.insert(L"WPT");
        // Starts at 1 because the plain name is already in the set. For a count of 1,000 the names
        // are WPT and WPT1 to WPT999.
        for (int i = 1; i < count; ++i)
            names.insert(L"WPT" + std::to_wstring(i));
        benchmark::DoNotOptimize(names);
    }
    state.SetBytesProcessed(state.iterations() * count);
}

// A fixed iteration count becomes part of the reported name, as "/iterations:3". If it changes
// here, the suffix in main has to change with it.
BENCHMARK(BM_Insert_Database)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert_SpatialMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Box_Database);
BENCHMARK(BM_Box_SpatialMap);
BENCHMARK(BM_Ring_Database);
BENCHMARK(BM_Ring_SpatialMap);
BENCHMARK(BM_Search_Database);
BENCHMARK(BM_Search_SpatialMap);
// The arguments also end up in the names, as "/1000" and "/10000", and main looks the results up
// by them.
BENCHMARK(BM_UniqueNames_Database)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UniqueNames_Set)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(WaypointTable)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nDatabase over bare spatial map, time per item (1 is equal):\n");
    for (const char* name : {"Insert", "Box", "Ring", "Search"})
    {
        // Only the insert pair has a fixed iteration count, so only its names carry the suffix.
        // The others are looked up without one.
        const std::string runs = std::string(name) == "Insert" ? "/iterations:3" : "";
        const double ours = reporter.SecondsPerByte(std::string("BM_") + name + "_Database" + runs);
        const double bare =
            reporter.SecondsPerByte(std::string("BM_") + name + "_SpatialMap" + runs);
        // Skips the line when either figure is missing, for instance after a filtered run, and so
        // never divides by zero.
        if (ours > 0 && bare > 0)
            std::printf("  %-8s %.2f\n", name, ours / bare);
    }
    std::printf("\nUnique names, total time growth from 1,000 to 10,000 (10 is linear):\n");
    for (const char* name : {"Database", "Set"})
    {
        const std::string prefix = std::string("BM_UniqueNames_") + name;
        // Turns time per name into time for the whole run. If a name took 2 microseconds at 1,000
        // names and 20 at 10,000, the totals would be 2 ms and 200 ms and the printed growth 100,
        // the mark of quadratic cost.
        const double small = reporter.SecondsPerByte(prefix + "/1000") * 1000;
        const double large = reporter.SecondsPerByte(prefix + "/10000") * 10000;
        if (small > 0 && large > 0)
            std::printf("  %-8s %.1f\n", name, large / small);
    }
    benchmark::Shutdown();
    return 0;
}
