// Points of interest of the search index beside the same features in SQLite, and a Japanese
// address level beside std::lower_bound, in one program, for n = 10^5 and 10n = 10^6:
// - Categories: the nearest feature to "M" in 12 of 16 interleaved groups, then 20 steps to the
//   next; SQLite steps with `SELECT name FROM feats WHERE grp IN (...) AND name > ? ORDER BY name
//   LIMIT 1` over an index on (grp, name).
// - Keys: the nearest feature for each keystroke of "M", "MA", "MAI", "MAIN" (mode 0,
//   incremental); SQLite answers `... WHERE name >= ? ORDER BY name LIMIT 1` over an index on
//   name.
// - Japanese: the nearest record of a level of full-width numbers in natural order (binary
//   search through the member map's labels); std::lower_bound runs the same comparator over
//   the labels in memory.
// The index is served from memory by the tests' host in 4 KiB pages. The ratios printed at the
// end are our time over the reference's.
#include "UNT/MDB/index/mdb_MdrFeatFind.h"
#include "UNT/MDB/index/mdb_MdrJapan.h"
#include "bench_Main.h"
#include "bench_Ratio.h"
#include "bench_SyllableNames.h"

#include "UNT/MDB/tile/tests/mdb_LabelTile.h"
#include "mapwriter/mdbw_MdrJapan.h"
#include "mapwriter/mdbw_MdrSpell.h"
#include "mapwriter/mdbw_Srt.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Each builder caches one fixture per size in a static map, so building stays outside the timed
// loops and a fixture is reused when the library calls a benchmark again. The two sides of a
// comparison get the same names and groups by row number, or share the same labels, so that only
// the lookup differs. A timed loop gives up with an error as soon as a lookup finds nothing,
// because its time would mean nothing. The main at the end runs the registered pairs and relates
// their times by name.
constexpr int gcBenchFeatN = 100000;
constexpr const char* gcBenchFeatKeys[] = {"M", "MA", "MAI", "MAIN"};
constexpr int gcBenchFeatSteps = 20;
constexpr int gcBenchFeatGroups = 16;
constexpr int gcBenchFeatChosen = 12;

// Spreads the features over groups 1 to 16 by row number. As 7 and 16 have no common factor, 16
// rows in succession hit every group once: i = 0, 1, 2, 3 give 1, 8, 15, 6. Groups 1 to 12 thus
// hold three quarters of the features.
std::uint8_t BenchFeatGroup(int i)
{
    return static_cast<std::uint8_t>(1 + (i * 7) % gcBenchFeatGroups);
}

// Returns the index of n features, made on the first call for that n. The slot refers into a
// std::map, whose nodes do not move, so an index handed out earlier stays valid when another size
// is added.
mdbw::MdrOpened_t& BenchFeatOpen(int n)
{
    static std::map<int, std::unique_ptr<mdbw::MdrOpened_t>> made;
    auto& slot = made[n];
    if (slot)
        return *slot;
    mdbw::MdrSpellSpec_t spec;
    spec.maps = 200;
    const std::vector<std::string> names = bench::SyllableNames(n);
    for (int i = 0; i < n; ++i)
        spec.feats.features.push_back({names[static_cast<std::size_t>(i)],
                                       1 + static_cast<std::uint32_t>(i % 200), BenchFeatGroup(i),
                                       static_cast<std::uint8_t>(i % 3)});
    spec.feats.accelerator = true;
    slot = std::make_unique<mdbw::MdrOpened_t>(
        std::map<std::string, mdbw::Bytes_t>{{"FAMILY.MDR", mdbw::MdrSpellIndex(spec)}});
    // The slot is already filled here, so a failed open must end the program; otherwise the next
    // call would return the unopened index.
    if (slot->Open() != 0)
        std::abort();
    return *slot;
}

void BM_FeatCategories_Ours(benchmark::State& state)
{
    MDB_mdr_work_area_type* wa = BenchFeatOpen(static_cast<int>(state.range(0))).Wa();
    char name[151];
    for (auto _ : state)
    {
        MDB_mdr_feat_grp_sws_type elements[gcBenchFeatChosen] = {};
        for (int g = 0; g < gcBenchFeatChosen; ++g)
            elements[g].group = static_cast<std::uint8_t>(g + 1);
        MDB_mdr_feat_sws_type s{};
        s.hdr = {name, 1, sizeof name, 0, 0, 0};
        s.elements = elements;
        s.element_count = gcBenchFeatChosen;
        if (MDB_mdr_splfnd_nrst_feat(wa, "M", &s, 0) != 0)
        {
            state.SkipWithError("no feature found");
            return;
        }
        // Each step goes on from what the search above left in s, so the same s has to be passed
        // along.
        for (int i = 0; i < gcBenchFeatSteps; ++i)
            if (MDB_mdr_splfnd_next_feat(wa, &s) != 0)
            {
                state.SkipWithError("no next feature");
                return;
            }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * (gcBenchFeatSteps + 1));
}

void BM_FeatKeys_Ours(benchmark::State& state)
{
    MDB_mdr_work_area_type* wa = BenchFeatOpen(static_cast<int>(state.range(0))).Wa();
    char name[151];
    for (auto _ : state)
    {
        for (const char* key : gcBenchFeatKeys)
        {
            const auto length = static_cast<std::uint8_t>(std::strlen(key));
            MDB_mdr_feat_sws_type s{};
            s.hdr = {name, length, sizeof name, 0, 0, 0};
            // The nearest name need not begin with the key, so a zero status is not enough: the
            // first length bytes must match too.
            if (MDB_mdr_splfnd_nrst_feat(wa, key, &s, MDB_MDR_SPL_INCREMENTAL) != 0 ||
                std::strncmp(name, key, length) != 0)
            {
                state.SkipWithError("no name found");
                return;
            }
        }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

struct BenchFeatSqlite_t
{
    sqlite3* db = nullptr;
    sqlite3_stmt* at = nullptr;
    sqlite3_stmt* in_groups = nullptr;
};

// Loads the same rows as BenchFeatOpen, once per n; a non-null db marks the entry as built. The
// inserts and both indexes share one transaction, and the lookups are prepared last, when the
// indexes exist for them to use.
BenchFeatSqlite_t& BenchFeatTable(int n)
{
    static std::map<int, BenchFeatSqlite_t> made;
    BenchFeatSqlite_t& s = made[n];
    if (s.db)
        return s;
    sqlite3_open(":memory:", &s.db);
    sqlite3_exec(s.db,
                 "BEGIN; CREATE TABLE feats (id INTEGER PRIMARY KEY, name TEXT, grp INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT INTO feats VALUES (?, ?, ?)", -1, &insert, nullptr);
    const std::vector<std::string> names = bench::SyllableNames(n);
    for (int i = 0; i < n; ++i)
    {
        const std::string& name = names[static_cast<std::size_t>(i)];
        sqlite3_bind_int(insert, 1, i + 1);
        // SQLITE_STATIC makes SQLite read these bytes without copying them, which holds because
        // names outlives the insert statement.
        sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 3, BenchFeatGroup(i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(s.db,
                 "CREATE INDEX feats_grp_name ON feats (grp, name); CREATE INDEX feats_name ON "
                 "feats (name); COMMIT;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(s.db, "SELECT name FROM feats WHERE name >= ? ORDER BY name LIMIT 1", -1,
                       &s.at, nullptr);
    // The list spells out groups 1 to 12 and must follow gcBenchFeatChosen, or the two sides would
    // search different groups.
    sqlite3_prepare_v2(s.db,
                       "SELECT name FROM feats WHERE grp IN (1,2,3,4,5,6,7,8,9,10,11,12) AND "
                       "name > ? ORDER BY name LIMIT 1",
                       -1, &s.in_groups, nullptr);
    return s;
}

bool BenchFeatRow(sqlite3_stmt* statement, const char* key, char* name, std::size_t size)
{
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
    const bool row = sqlite3_step(statement) == SQLITE_ROW;
    if (row)
    {
        // The text belongs to the statement and is invalid after the reset, so it is copied first.
        // strncpy adds no terminator when the text fills the space.
        std::strncpy(name, reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                     size - 1);
        name[size - 1] = '\0';
    }
    sqlite3_reset(statement);
    return row;
}

// Walks the groups with the strict "name > ?" alone. Binding "M" would skip a name that is exactly
// "M"; "L\xFF" sorts bytewise below "M" and above any "L" name whose second byte is under 0xFF.
void BM_FeatCategories_Sqlite(benchmark::State& state)
{
    BenchFeatSqlite_t& s = BenchFeatTable(static_cast<int>(state.range(0)));
    char name[151];
    for (auto _ : state)
    {
        // The first row at or after "M" in the groups: the row after the text before it.
        if (!BenchFeatRow(s.in_groups, "L\xFF", name, sizeof name))
        {
            state.SkipWithError("no row");
            return;
        }
        for (int i = 0; i < gcBenchFeatSteps; ++i)
        {
            char key[151];
            std::memcpy(key, name, sizeof key);
            if (!BenchFeatRow(s.in_groups, key, name, sizeof name))
            {
                state.SkipWithError("no next row");
                return;
            }
        }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * (gcBenchFeatSteps + 1));
}

void BM_FeatKeys_Sqlite(benchmark::State& state)
{
    BenchFeatSqlite_t& s = BenchFeatTable(static_cast<int>(state.range(0)));
    char name[151];
    for (auto _ : state)
    {
        for (const char* key : gcBenchFeatKeys)
            if (!BenchFeatRow(s.at, key, name, sizeof name))
            {
                state.SkipWithError("no row");
                return;
            }
        benchmark::DoNotOptimize(name[0]);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

// ---- Japanese addresses ----

// i in full-width digits (U+FF10 .. U+FF19).
std::string BenchFeatFullWidth(int i)
{
    std::string digits = std::to_string(i);
    std::string out;
    // Only the last of the three UTF-8 bytes varies: 27 becomes EF BC 92 EF BC 97.
    for (char d : digits)
        out += std::string("\xEF\xBC") + static_cast<char>(0x90 + (d - '0'));
    return out;
}

// A level with what a search in it needs. Both Japanese benchmarks share s: the index search takes
// its key and range from it, and the std::lower_bound comparator passes it as context.
struct BenchFeatJapan_t
{
    std::unique_ptr<mdbw::MdrOpened_t> mdr;
    std::unique_ptr<mdbw::MdrMembers_t> members;
    MDB_mdr_japan_addr_sws_type s{};
    std::vector<std::string> labels;
};

BenchFeatJapan_t& BenchFeatJapanOpen(int n)
{
    static std::map<int, BenchFeatJapan_t> made;
    BenchFeatJapan_t& j = made[n];
    if (j.mdr)
        return j;
    // Label ids count 4-byte steps, so that 10^6 labels fit the level's 24-bit label field.
    mdbw::LabelArea_t area(2);
    mdbw::MdrJapanSpec_t spec;
    spec.ordering = 1;
    mdbw::MdrJapanLevel_t level;
    // Records go in by rising number, the order that a binary search under the natural comparison
    // needs: 9 comes before 10, though bytewise it would come after.
    for (int i = 1; i <= n; ++i)
    {
        j.labels.push_back(BenchFeatFullWidth(i));
        mdbw::MdrJapanRecord_t r;
        r.label = area.Add(mdbw::EightBitLabel(j.labels.back()));
        level.records.push_back(r);
    }
    spec.levels = {level};
    mdbw::MdrWriter_t w;
    // 65001 is the UTF-8 code page; the index and the sort table both get it, as the labels are
    // UTF-8.
    w.SetLangInfo(65001, 1, 1);
    w.PutTable(29, mdbw::Le32(0x1234567), 4);
    mdbw::MdrJapanTables(w, spec);
    mdbw::SrtTable_t t;
    t.code_page = 65001;
    t.flags = 2 | 3 << 10 | 0x4000;
    j.mdr = std::make_unique<mdbw::MdrOpened_t>(std::map<std::string, mdbw::Bytes_t>{
        {"FAMILY.MDR", w.Bytes()}, {"SORT.SRT", mdbw::SrtFile({t})}});
    if (j.mdr->Open("FAMILY", "SORT") != 0)
        std::abort();
    j.members = std::make_unique<mdbw::MdrMembers_t>(
        std::map<std::uint32_t, mdbw::Tile_t>{{1, mdbt::LabelTile(area, 9)}});
    if (MDB_mdr_init_japan_addr_sws(j.mdr->Wa(), &j.s) != 0)
        std::abort();
    j.s.level = 1;
    j.s.range_first = 1;
    j.s.range_last = n;
    return j;
}

void BM_FeatJapan_Ours(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BenchFeatJapan_t& j = BenchFeatJapanOpen(n);
    int i = 0;
    for (auto _ : state)
    {
        // Every key exists in the level. 7919 has no common factor with a power of ten, so n
        // iterations ask for each number once, in scattered order: for n = 100000, i = 0, 1, 13
        // give 1, 7920, 2948. The product needs 64 bits, as it leaves the int range at i = 271182.
        const std::string key =
            BenchFeatFullWidth(1 + static_cast<int>(std::int64_t{i++} * 7919 % n));
        // s gets a bare pointer and key dies with the iteration, so it is set anew before each
        // search.
        j.s.key = key.c_str();
        if (MDB_mdr_find_nrst_japan_addr(&j.s) != 0)
        {
            state.SkipWithError("no address found");
            return;
        }
        benchmark::DoNotOptimize(j.s.current);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FeatJapan_LowerBound(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    BenchFeatJapan_t& j = BenchFeatJapanOpen(n);
    int i = 0;
    for (auto _ : state)
    {
        const std::string key =
            BenchFeatFullWidth(1 + static_cast<int>(std::int64_t{i++} * 7919 % n));
        // std::lower_bound asks whether a label lies before the key. The key is the first operand
        // here, so a result of 2 is taken as the key coming after the label.
        const auto at = std::lower_bound(
            j.labels.begin(), j.labels.end(), key,
            [&j](const std::string& label, const std::string& k)
            { return japan_addr_compare_natural(&j.s, k.c_str(), label.c_str()) == 2; });
        benchmark::DoNotOptimize(at);
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

#define BENCH_FEATURES(name)                                                                       \
    BENCHMARK(name)->Arg(gcBenchFeatN)->Arg(10 * gcBenchFeatN)->Unit(benchmark::kMicrosecond)
BENCH_FEATURES(BM_FeatCategories_Ours);
BENCH_FEATURES(BM_FeatCategories_Sqlite);
BENCH_FEATURES(BM_FeatKeys_Ours);
BENCH_FEATURES(BM_FeatKeys_Sqlite);
BENCH_FEATURES(BM_FeatJapan_Ours);
BENCH_FEATURES(BM_FeatJapan_LowerBound);
#undef BENCH_FEATURES

// Initialize comes first because it takes the library's flags from the command line. The ratios
// need the times of both runs of a pair, so they are printed after all runs, under the names
// without BM_.
KELVANE_BENCH_MAIN(MdrFeatures)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the reference (SQLite over an index; std::lower_bound in memory):\n");
    reporter.PrintTimeRatios("FeatCategories_Ours", "FeatCategories_Sqlite");
    reporter.PrintTimeRatios("FeatKeys_Ours", "FeatKeys_Sqlite");
    reporter.PrintTimeRatios("FeatJapan_Ours", "FeatJapan_LowerBound");
    benchmark::Shutdown();
    return 0;
}
