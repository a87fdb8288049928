// Type-ahead over the cities and streets of the search index beside the same names in SQLite,
// in one program, for n = 10^5 and 10n = 10^6 records:
// - Keys: the nearest city (street) for each keystroke of "M", "MA", "MAI", "MAIN" (mode 0,
//   incremental), with and without the one-character accelerator; SQLite answers each keystroke
//   with `SELECT name FROM names WHERE name >= ? ORDER BY name LIMIT 1` over an index.
// - Next: 20 steps to the next city under a language filter that rejects 99 % of the records;
//   SQLite steps with `... WHERE name > ? AND ok = 1 ORDER BY name LIMIT 1`.
// The index is served from memory by the tests' host in 4 KiB pages. The ratios printed at the
// end are our time over SQLite's; the file reads per call (a record and its name are one read
// each) follow.
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrStreetFind.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_SyllableNames.h"

#include "mapwriter/mdbw_MdrSpell.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The index and the SQLite table are both filled from the same generated names, once per size, and
// kept in static maps for later calls. The keystroke runs share one body that is steered by two
// flags, while the stepping run has its own. Besides the time, the index runs take the host's read
// counter before and after the timed loop and leave the average per call in a global map. The main
// prints the time ratios first and then that map, which is filled only by runs that have finished.
constexpr int gcBenchTypeAheadN = 100000;
constexpr const char* gcBenchTypeAheadKeys[] = {"M", "MA", "MAI", "MAIN"};
constexpr int gcBenchTypeAheadSteps = 20;
// One record in this many passes the language filter of the next benchmark.
constexpr int gcBenchTypeAheadKept = 100;

struct BenchTypeAheadIndex_t
{
    std::unique_ptr<mdbw::MdrOpened_t> mdr;
};

// The index of n cities and n streets, made once per size and accelerator choice.
mdbw::MdrOpened_t& BenchTypeAheadOpen(int n, bool accelerators)
{
    // The accelerator choice is part of the key, so the two kinds of index for one size exist side
    // by side and neither run can pick up the other's.
    static std::map<std::pair<int, bool>, BenchTypeAheadIndex_t> made;
    auto& slot = made[{n, accelerators}].mdr;
    if (slot)
        return *slot;
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 200;
    spec.accelerators = accelerators;
    const std::vector<std::string> names = bench::SyllableNames(n);
    for (int i = 0; i < n; ++i)
    {
        const std::uint32_t map = 1 + static_cast<std::uint32_t>(i % 200);
        // Own-name records pass; the others are in language 7, which the user does not read.
        const std::uint8_t info = i % gcBenchTypeAheadKept == 0 ? 0x80 : 0x07;
        // Only the cities carry the info byte. With one in 100 kept, 100000 cities include 1000
        // that pass, at i = 0, 100, 200 and so on; their maps are 1 and 101 in turn, since the map
        // number repeats every 200.
        spec.cities.push_back({names[static_cast<std::size_t>(i)], map, info});
        spec.streets.push_back({names[static_cast<std::size_t>(i)], map});
    }
    slot = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    // The slot is set before the open, so going on after a failure would leave an unopened index
    // for the next call.
    if (slot->Open() != 0)
        std::abort();
    return *slot;
}

// Average file reads per call, by label and size, such as "Cities/100000". A benchmark that is run
// again for the same size overwrites its entry, so the last complete run counts.
std::map<std::string, double> gBenchTypeAheadReads;

// Times the four keystrokes against cities or streets. The label must differ between callers, as
// it keys the read figures, and accelerators selects which cached index is searched.
void BenchTypeAheadKeys(benchmark::State& state, const char* label, bool accelerators, bool streets)
{
    const int n = static_cast<int>(state.range(0));
    mdbw::MdrOpened_t& mdr = BenchTypeAheadOpen(n, accelerators);
    MDB_mdr_work_area_type* wa = mdr.Wa();
    char name[151];
    std::uint64_t calls = 0;
    // The host counts on across all benchmarks that use this index, so only the difference to this
    // value belongs to the run. It is taken after the index is open, which keeps the reads of
    // opening out.
    const std::uint64_t reads = mdr.Host().Reads();
    for (auto _ : state)
    {
        for (const char* key : gcBenchTypeAheadKeys)
        {
            const auto length = static_cast<std::uint8_t>(std::strlen(key));
            int status = 0;
            if (streets)
            {
                MDB_mdr_street_sws_type s{};
                s.hdr = {name, length, sizeof name, 0, 0, 0};
                s.owner = -1;
                s.street_lbl = -1;
                status = MDB_mdr_splfnd_nrst_street(wa, key, &s, MDB_MDR_SPL_INCREMENTAL);
            }
            else
            {
                MDB_mdr_city_sws_type s{};
                s.hdr = {name, length, sizeof name, 0, 0, 0};
                s.range_owner = -1;
                status = MDB_mdr_splfnd_nrst_city(wa, key, &s, MDB_MDR_SPL_INCREMENTAL);
            }
            // A zero status only means that some nearest name was found; it must also begin with
            // the typed key to count as a hit.
            if (status != 0 || std::strncmp(name, key, length) != 0)
            {
                state.SkipWithError("no name found");
                return;
            }
            ++calls;
        }
        benchmark::DoNotOptimize(name[0]);
    }
    // Reached only when every search succeeded. The loop has then made at least four calls, so the
    // divisor is not zero; 60 reads over 4 calls would be stored as 15.0.
    gBenchTypeAheadReads[std::string(label) + "/" + std::to_string(n)] =
        static_cast<double>(mdr.Host().Reads() - reads) / static_cast<double>(calls);
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}

void BM_TypeAheadCities_Ours(benchmark::State& state)
{
    BenchTypeAheadKeys(state, "Cities", false, false);
}
void BM_TypeAheadCitiesAccel_Ours(benchmark::State& state)
{
    BenchTypeAheadKeys(state, "CitiesAccel", true, false);
}
void BM_TypeAheadStreets_Ours(benchmark::State& state)
{
    BenchTypeAheadKeys(state, "Streets", false, true);
}
void BM_TypeAheadStreetsAccel_Ours(benchmark::State& state)
{
    BenchTypeAheadKeys(state, "StreetsAccel", true, true);
}

// Finds the first city for "M" and steps on 20 times with the same s, which carries the position
// from call to call. An iteration therefore counts as 21 calls, and the reads are averaged over
// all of them, the first search included.
void BM_TypeAheadNext_Ours(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    mdbw::MdrOpened_t& mdr = BenchTypeAheadOpen(n, false);
    MDB_mdr_work_area_type* wa = mdr.Wa();
    char name[151];
    std::uint64_t calls = 0;
    const std::uint64_t reads = mdr.Host().Reads();
    for (auto _ : state)
    {
        MDB_mdr_city_sws_type s{};
        s.hdr = {name, 1, sizeof name, 0, 0, 0};
        s.range_owner = -1;
        if (MDB_mdr_splfnd_nrst_city(wa, "M", &s, 0) != 0)
        {
            state.SkipWithError("no city found");
            return;
        }
        for (int i = 0; i < gcBenchTypeAheadSteps; ++i)
            if (MDB_mdr_splfnd_nxt_city(wa, &s) != 0)
            {
                state.SkipWithError("no next city");
                return;
            }
        calls += gcBenchTypeAheadSteps + 1;
        benchmark::DoNotOptimize(name[0]);
    }
    gBenchTypeAheadReads["Next/" + std::to_string(n)] =
        static_cast<double>(mdr.Host().Reads() - reads) / static_cast<double>(calls);
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}

struct BenchTypeAheadSqlite_t
{
    sqlite3* db = nullptr;
    sqlite3_stmt* at = nullptr;
    sqlite3_stmt* next = nullptr;
};

// Builds the table once per n; a non-null db marks it as done. The index on name is created after
// the rows, within the same transaction, and the lookups are prepared once it exists.
BenchTypeAheadSqlite_t& BenchTypeAheadTable(int n)
{
    static std::map<int, BenchTypeAheadSqlite_t> made;
    BenchTypeAheadSqlite_t& s = made[n];
    if (s.db)
        return s;
    sqlite3_open(":memory:", &s.db);
    sqlite3_exec(s.db, "BEGIN; CREATE TABLE names (id INTEGER PRIMARY KEY, name TEXT, ok INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT INTO names VALUES (?, ?, ?)", -1, &insert, nullptr);
    const std::vector<std::string> names = bench::SyllableNames(n);
    for (int i = 0; i < n; ++i)
    {
        const std::string& name = names[static_cast<std::size_t>(i)];
        sqlite3_bind_int(insert, 1, i + 1);
        // The bytes are not copied, so names has to stay unchanged until the insert statement is
        // finalized.
        sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        // Marks the same rows that get 0x80 in the index, so both sides step through equally
        // thinned names.
        sqlite3_bind_int(insert, 3, i % gcBenchTypeAheadKept == 0 ? 1 : 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(s.db, "CREATE INDEX names_name ON names (name); COMMIT;", nullptr, nullptr,
                 nullptr);
    sqlite3_prepare_v2(s.db, "SELECT name FROM names WHERE name >= ? ORDER BY name LIMIT 1", -1,
                       &s.at, nullptr);
    // names_name does not hold ok, so SQLite has to look into the table row for each candidate and
    // pass over the rejected ones, 99 of 100.
    sqlite3_prepare_v2(s.db,
                       "SELECT name FROM names WHERE name > ? AND ok = 1 ORDER BY name LIMIT 1", -1,
                       &s.next, nullptr);
    return s;
}

// One row of a prepared statement with one text argument, its name copied out.
bool BenchTypeAheadRow(sqlite3_stmt* statement, const char* key, char* name, std::size_t size)
{
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    if (row)
    {
        // The column text is valid only until the statement is reset, so it is copied before that.
        // The terminator is set by hand because strncpy leaves it out when the text fills the
        // space.
        std::strncpy(name, reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                     size - 1);
        name[size - 1] = '\0';
    }
    sqlite3_reset(statement);
    return row;
}

void BM_TypeAheadKeys_Sqlite(benchmark::State& state)
{
    BenchTypeAheadSqlite_t& s = BenchTypeAheadTable(static_cast<int>(state.range(0)));
    char name[151];
    for (auto _ : state)
    {
        for (const char* key : gcBenchTypeAheadKeys)
            if (!BenchTypeAheadRow(s.at, key, name, sizeof name))
            {
                state.SkipWithError("no row");
                return;
            }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}
// This and the three wrappers below run the same lookups on the same table. They exist because the
// ratios are looked up as a name plus "_Ours" and the same name plus "_Sqlite", so each index run
// needs a partner of its own name.
void BM_TypeAheadCities_Sqlite(benchmark::State& state)
{
    BM_TypeAheadKeys_Sqlite(state);
}
void BM_TypeAheadCitiesAccel_Sqlite(benchmark::State& state)
{
    BM_TypeAheadKeys_Sqlite(state);
}
void BM_TypeAheadStreets_Sqlite(benchmark::State& state)
{
    BM_TypeAheadKeys_Sqlite(state);
}
void BM_TypeAheadStreetsAccel_Sqlite(benchmark::State& state)
{
    BM_TypeAheadKeys_Sqlite(state);
}

void BM_TypeAheadNext_Sqlite(benchmark::State& state)
{
    BenchTypeAheadSqlite_t& s = BenchTypeAheadTable(static_cast<int>(state.range(0)));
    char name[151];
    for (auto _ : state)
    {
        if (!BenchTypeAheadRow(s.at, "M", name, sizeof name))
        {
            state.SkipWithError("no row");
            return;
        }
        for (int i = 0; i < gcBenchTypeAheadSteps; ++i)
        {
            // The name just found becomes the next lower bound. The comparison is strict, so equal
            // names are passed in one step.
            char key[151];
            std::memcpy(key, name, sizeof key);
            if (!BenchTypeAheadRow(s.next, key, name, sizeof name))
            {
                state.SkipWithError("no next row");
                return;
            }
        }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * (gcBenchTypeAheadSteps + 1));
}
} // namespace

#define BENCH_TYPE_AHEAD(name)                                                                     \
    BENCHMARK(name)                                                                                \
        ->Arg(gcBenchTypeAheadN)                                                                   \
        ->Arg(10 * gcBenchTypeAheadN)                                                              \
        ->Unit(benchmark::kMicrosecond)
BENCH_TYPE_AHEAD(BM_TypeAheadCities_Ours);
BENCH_TYPE_AHEAD(BM_TypeAheadCities_Sqlite);
BENCH_TYPE_AHEAD(BM_TypeAheadCitiesAccel_Ours);
BENCH_TYPE_AHEAD(BM_TypeAheadCitiesAccel_Sqlite);
BENCH_TYPE_AHEAD(BM_TypeAheadStreets_Ours);
BENCH_TYPE_AHEAD(BM_TypeAheadStreets_Sqlite);
BENCH_TYPE_AHEAD(BM_TypeAheadStreetsAccel_Ours);
BENCH_TYPE_AHEAD(BM_TypeAheadStreetsAccel_Sqlite);
BENCH_TYPE_AHEAD(BM_TypeAheadNext_Ours);
BENCH_TYPE_AHEAD(BM_TypeAheadNext_Sqlite);
#undef BENCH_TYPE_AHEAD

KELVANE_BENCH_MAIN(MdrTypeAhead)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over SQLite (an indexed in-memory table of the same names):\n");
    // Each entry has to match a registered pair: "TypeAheadNext" stands for BM_TypeAheadNext_Ours
    // and BM_TypeAheadNext_Sqlite.
    for (const char* run : {"TypeAheadCities", "TypeAheadCitiesAccel", "TypeAheadStreets",
                            "TypeAheadStreetsAccel", "TypeAheadNext"})
        reporter.PrintTimeRatios(std::string(run) + "_Ours", std::string(run) + "_Sqlite");
    std::printf("\nFile reads per call (a record and its name are one read each):\n");
    // The map is sorted by its text keys, so the lines come in that order and not in the order of
    // the runs.
    for (const auto& [name, reads] : gBenchTypeAheadReads)
        std::printf("  %-48s %.1f\n", name.c_str(), reads);
    benchmark::Shutdown();
    return 0;
}
