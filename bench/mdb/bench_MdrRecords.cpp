// City records of the search index with their names beside the same rows in SQLite, in one
// program, for n = 10^5 and 10n = 10^6 cities:
// - Ours: MDB_mdr_get_city, then MDB_mdr_get_lbl of the city's huffman-coded name from the
//   string table (in the index's code page, as the searches ask), for every record in turn;
//   the index is served from memory by the tests' host in 4 KiB pages. The huffman table has
//   an 8-bit lookup table (NoLookup: none, so that every code is found by its length runs).
// - Sqlite: an in-memory table (rowid, map, index, label, name) read row by row by rowid
//   through one prepared statement, the name copied out.
// The ratio printed at the end is our time over SQLite's.
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Mdr.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int gcBenchMdrCities = 100000;

// A city name from its number: two to four syllables.
std::string BenchMdrName(std::uint32_t n)
{
    static const char* const syllables[] = {"ber",  "lin",  "ham",  "burg", "mun",  "ich",
                                            "col",  "ogne", "bre",  "men",  "dres", "den",
                                            "kiel", "ulm",  "bonn", "trier"};
    std::string name;
    for (std::uint32_t v = n + 16; v != 0; v /= 16)
        name += syllables[v % 16];
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// The index of that many cities (map, 3-byte index, label, string offset), made once; its
// huffman table with or without a lookup table.
mdbw::MdrOpened_t& BenchMdrOpen(int cities, bool lookup)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<mdbw::MdrOpened_t>> made;
    auto& slot = made[{cities, lookup}];
    if (slot)
        return *slot;
    std::vector<std::string> names;
    for (int i = 0; i < cities; ++i)
        names.push_back(BenchMdrName(static_cast<std::uint32_t>(i)));
    // Codes from the first names, with an 8-bit lookup table as map sets carry (or none).
    mdbw::HuffmanSpec_t spec = mdbw::LabelHuffmanSpec(
        std::vector<std::string>(names.begin(), names.begin() + std::min(cities, 4096)));
    spec.lookup_bits = lookup ? 8 : 0;
    const mdbw::HuffmanCode_t code(spec);
    std::vector<std::uint32_t> offsets;
    const mdbw::Bytes_t strings = mdbw::MdrHuffStrings(code, names, &offsets);
    const unsigned width = strings.size() >= 0x1000000 ? 4 : 3;
    mdbw::Bytes_t records;
    for (int i = 0; i < cities; ++i)
    {
        const mdbw::Bytes_t r = mdbw::Concat({mdbw::MdrLe(1 + i % 200, 1), mdbw::MdrLe(i, 3),
                                              mdbw::MdrLe(i, 3), mdbw::MdrLe(offsets[i], width)});
        records.insert(records.end(), r.begin(), r.end());
    }
    mdbw::MdrWriter_t w;
    w.PutTable(29, mdbw::Bytes_t(4 * 200, 0), 4);
    w.PutHuffman(code.Record());
    w.PutStrings(strings, 1);
    // Flags: 3-byte index (2), string offset (bit 3).
    w.PutTable(85, records, static_cast<std::uint16_t>(7 + width), 0x2 | 0x8);
    slot = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", w.Bytes()}});
    if (slot->Open() != 0 || slot->Wa()->str_offset_size != width)
        std::abort();
    return *slot;
}

void BenchMdrOurs(benchmark::State& state, bool lookup)
{
    const int cities = static_cast<int>(state.range(0));
    MDB_mdr_work_area_type* wa = BenchMdrOpen(cities, lookup).Wa();
    char text[gcMdrLabelBuffer];
    // The names must come back whole before anything is timed.
    for (int n = 1; n <= cities; n += 997)
    {
        MDB_mdr_ucity_type city;
        if (MDB_mdr_get_city(wa, &city, static_cast<std::uint32_t>(n)) != 0 ||
            MDB_mdr_get_lbl(wa, &city, MDB_MDR_LBL_CITY, text, sizeof text,
                            MDB_MDR_LBL_INDEX_CODE_PAGE) != 0 ||
            BenchMdrName(static_cast<std::uint32_t>(n - 1)) != text)
        {
            state.SkipWithError("a name did not come back");
            return;
        }
    }
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (int n = 1; n <= cities; ++n)
        {
            MDB_mdr_ucity_type city;
            if (MDB_mdr_get_city(wa, &city, static_cast<std::uint32_t>(n)) != 0 ||
                MDB_mdr_get_lbl(wa, &city, MDB_MDR_LBL_CITY, text, sizeof text,
                                MDB_MDR_LBL_INDEX_CODE_PAGE) != 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            bytes += std::strlen(text) + city.city_ndx;
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * cities);
}

void BM_MdrCities_Ours(benchmark::State& state)
{
    BenchMdrOurs(state, true);
}

void BM_MdrCitiesNoLookup_Ours(benchmark::State& state)
{
    BenchMdrOurs(state, false);
}

struct BenchMdrSqlite_t
{
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
};

BenchMdrSqlite_t& BenchMdrTable(int cities)
{
    static std::map<int, BenchMdrSqlite_t> made;
    BenchMdrSqlite_t& s = made[cities];
    if (s.db)
        return s;
    sqlite3_open(":memory:", &s.db);
    sqlite3_exec(s.db,
                 "BEGIN; CREATE TABLE cities (id INTEGER PRIMARY KEY, map INTEGER, idx INTEGER,"
                 " label INTEGER, name TEXT);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT INTO cities VALUES (?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < cities; ++i)
    {
        const std::string name = BenchMdrName(static_cast<std::uint32_t>(i));
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_int(insert, 2, 1 + i % 200);
        sqlite3_bind_int(insert, 3, i);
        sqlite3_bind_int(insert, 4, i);
        sqlite3_bind_text(insert, 5, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(s.db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(s.db, "SELECT map, idx, label, name FROM cities WHERE id = ?", -1, &s.select,
                       nullptr);
    return s;
}

void BM_MdrCities_Sqlite(benchmark::State& state)
{
    const int cities = static_cast<int>(state.range(0));
    BenchMdrSqlite_t& s = BenchMdrTable(cities);
    char text[gcMdrLabelBuffer];
    for (auto _ : state)
    {
        std::size_t bytes = 0;
        for (int n = 1; n <= cities; ++n)
        {
            sqlite3_bind_int(s.select, 1, n);
            if (sqlite3_step(s.select) != SQLITE_ROW)
            {
                state.SkipWithError("read failed");
                return;
            }
            const auto idx = static_cast<std::size_t>(sqlite3_column_int(s.select, 1));
            benchmark::DoNotOptimize(sqlite3_column_int(s.select, 0));
            benchmark::DoNotOptimize(sqlite3_column_int(s.select, 2));
            const unsigned char* name = sqlite3_column_text(s.select, 3);
            std::strncpy(text, reinterpret_cast<const char*>(name), sizeof text - 1);
            text[sizeof text - 1] = '\0';
            bytes += std::strlen(text) + idx;
            sqlite3_reset(s.select);
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * cities);
}
void BM_MdrCitiesNoLookup_Sqlite(benchmark::State& state)
{
    BM_MdrCities_Sqlite(state);
}
} // namespace

BENCHMARK(BM_MdrCitiesNoLookup_Ours)
    ->Arg(gcBenchMdrCities)
    ->Arg(10 * gcBenchMdrCities)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrCitiesNoLookup_Sqlite)
    ->Arg(gcBenchMdrCities)
    ->Arg(10 * gcBenchMdrCities)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrCities_Ours)
    ->Arg(gcBenchMdrCities)
    ->Arg(10 * gcBenchMdrCities)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MdrCities_Sqlite)
    ->Arg(gcBenchMdrCities)
    ->Arg(10 * gcBenchMdrCities)
    ->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MdrRecords)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over SQLite reading the same rows by rowid (in memory):\n");
    reporter.PrintTimeRatios("MdrCities_Ours", "MdrCities_Sqlite");
    std::printf("\nThe same with a huffman table without a lookup table:\n");
    reporter.PrintTimeRatios("MdrCitiesNoLookup_Ours", "MdrCitiesNoLookup_Sqlite");
    benchmark::Shutdown();
    return 0;
}
