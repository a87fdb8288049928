// The engine's named-trail queries beside the same queries through the SQLite C API in one
// program, on trail files of n = 1,000 trails / 100,000 segments and 10n = 10,000 trails /
// 1,000,000 segments (100 segments a trail, trails on a grid), with and without an index on
// trail_segs(trail_id):
// - FindIds: MDB_find_named_trail_ids over a box that holds about a thousandth of the trails;
//   the reference runs the same two queries, overlap test and sort.
// - IterateSegs: MDB_iterate_trail_segs over 20 trails in their own boxes.
// - Adjs: RTE_ptrail_adj_is_ptrail for 10^4 and 10^5 link questions along the trails (64 KB
//   cache, 10n file, indexed), half of them on the trail; the reference asks the file once
//   per question. The tile hit ratio is reported as a counter.
#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/mdb_NamedTrail.h"
#include "UNT/MDB/sql/mdb_SqlFileSystem.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"
#include "UNT/MDB/sql/mdb_TrailCache.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// The last origin lies 1000 + 99 * 600 = 60,400 units from the cell's corner and its segment ends
// at 61,000, inside the 65,536-unit cell. A change to the count or the step has to keep that end
// below the cell size, or a trail would leave the box stored for it.
constexpr int gcBenchSegsPerTrail = 100;
constexpr std::int32_t gcBenchCell = 1 << 16;
constexpr std::int32_t gcBenchStep = 600;
constexpr std::int32_t gcBenchBase = 0x10000000;

// Rounded up so that the square grid has room for every trail: 1,000 trails give 32 columns with
// the last row part filled, 10,000 give exactly 100.
int BenchSide(int trails)
{
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(trails))));
}

// South-west corner of the trail's cell.
scposn_type BenchCell(int trails, int trail)
{
    // Trails fill the grid row by row, eastwards first: with side 32, trail 70 is in row 2, column
    // 6.
    const int side = BenchSide(trails);
    return {gcBenchBase + (trail / side) * gcBenchCell, gcBenchBase + (trail % side) * gcBenchCell};
}

// Segments climb the cell's diagonal, adding the same amount to latitude and longitude, so segment
// s ends where segment s + 1 starts and the trail is one unbroken chain.
scposn_type BenchSegOrigin(int trails, int trail, int seg)
{
    const scposn_type cell = BenchCell(trails, trail);
    return {cell.lat + 1000 + seg * gcBenchStep, cell.lon + 1000 + seg * gcBenchStep};
}

// Unique over the whole file because seg stays below 100: trail 12, segment 5 gives 1205. The
// largest number for 10,000 trails is 999,999, and BenchQuestions relies on that to form links
// that do not exist.
std::uint32_t BenchLink(int trail, int seg)
{
    return static_cast<std::uint32_t>(trail * gcBenchSegsPerTrail + seg);
}

const tst::ScratchFolder_t& BenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

// The trail file of that many trails (ids from 1), made once.
std::string BenchTrailFile(int trails, bool indexed)
{
    const std::string path =
        BenchFolder().Path("trails" + std::to_string(trails) + (indexed ? "i" : "") + ".db");
    // The benchmark library calls a function several times while it settles the iteration count;
    // the map keeps up to a million inserts from being repeated each time. Looking up a new path
    // inserts it as false.
    static std::map<std::string, bool> made;
    if (made[path])
        return path;
    made[path] = true;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = off; BEGIN;"
                 "CREATE TABLE orvelt_metadata (database_class INTEGER, part_number TEXT);"
                 "INSERT INTO orvelt_metadata VALUES (13, 'bench');"
                 "CREATE TABLE trails (id INTEGER PRIMARY KEY, name TEXT, description TEXT,"
                 " difficult INTEGER, color INTEGER, icon BLOB, min_lat INTEGER, max_lat INTEGER,"
                 " min_lon INTEGER, max_lon INTEGER);"
                 "CREATE TABLE trail_segs (trail_id INTEGER, map_id INTEGER, link_id INTEGER,"
                 " org_node_id INTEGER, dst_node_id INTEGER, org_pnt_lat INTEGER,"
                 " org_pnt_lon INTEGER, dst_pnt_lat INTEGER, dst_pnt_lon INTEGER);",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* trail = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO trails VALUES (?, ?, '', 1, 1, NULL, ?, ?, ?, ?)", -1,
                       &trail, nullptr);
    sqlite3_stmt* seg = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO trail_segs VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?)", -1, &seg,
                       nullptr);
    for (int t = 0; t < trails; ++t)
    {
        const scposn_type cell = BenchCell(trails, t);
        const std::string name = "Trail " + std::to_string(t + 1);
        sqlite3_bind_int(trail, 1, t + 1);
        // SQLITE_TRANSIENT makes SQLite copy the text: `name` is gone at the end of the pass,
        // while the binding outlives the reset.
        sqlite3_bind_text(trail, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(trail, 3, cell.lat);
        // Stored bounds are inclusive, so the box stops one unit short of the next cell and the
        // boxes of neighbouring trails do not overlap.
        sqlite3_bind_int(trail, 4, cell.lat + gcBenchCell - 1);
        sqlite3_bind_int(trail, 5, cell.lon);
        sqlite3_bind_int(trail, 6, cell.lon + gcBenchCell - 1);
        sqlite3_step(trail);
        sqlite3_reset(trail);
        for (int s = 0; s < gcBenchSegsPerTrail; ++s)
        {
            const scposn_type org = BenchSegOrigin(trails, t, s);
            sqlite3_bind_int(seg, 1, t + 1);
            sqlite3_bind_int64(seg, 2, BenchLink(t, s));
            // Node numbers are spaced 1000 a trail and a trail uses 101 of them, so trails share
            // no node: trail index 3 has 3000 to 3100.
            sqlite3_bind_int64(seg, 3, t * 1000 + s);
            sqlite3_bind_int64(seg, 4, t * 1000 + s + 1);
            sqlite3_bind_int(seg, 5, org.lat);
            sqlite3_bind_int(seg, 6, org.lon);
            sqlite3_bind_int(seg, 7, org.lat + gcBenchStep);
            sqlite3_bind_int(seg, 8, org.lon + gcBenchStep);
            sqlite3_step(seg);
            sqlite3_reset(seg);
        }
    }
    // Both statements have to be finalized before the close, as sqlite3_close refuses with
    // SQLITE_BUSY while a statement is left.
    sqlite3_finalize(trail);
    sqlite3_finalize(seg);
    if (indexed)
        sqlite3_exec(db, "CREATE INDEX trail_segs_trail ON trail_segs (trail_id);", nullptr,
                     nullptr, nullptr);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Makes the file the only trail file of this thread's registry, open in a trail work area.
class BenchTrails_t
{
public:
    BenchTrails_t(int trails, bool indexed)
        : mFile(boost::make_shared<mdb::SqlFile_t>(BenchTrailFile(trails, indexed).c_str()))
    {
        // The registry outlives this object, so the collection is registered only when absent and
        // the files of an earlier benchmark are removed. MDB_init_named_trail is handed no file,
        // which is why the file is opened and added before it runs.
        mdb::SqlFileSystem_t& registry = mdb::ThreadSqlFileSystem();
        if (!registry.GetFileCollection(SQL_DB_CLASS_NAMED_TRAILS))
            registry.RegisterFileCollection(
                boost::make_shared<mdb::SqlFileCollection_t>(SQL_DB_CLASS_NAMED_TRAILS));
        registry.RemoveAllFiles();
        mFile->Open(SQL_OPEN_READ);
        registry.AddFile(mFile);
        (void)MDB_init_named_trail(&mWa);
    }
    ~BenchTrails_t()
    {
        MDB_close_named_trail(&mWa);
        mdb::ThreadSqlFileSystem().RemoveAllFiles();
    }

    // The handle stays with mFile, so callers must not close it. The reference queries run on the
    // same connection that was registered for the engine.
    sqlite3* Db() const { return reinterpret_cast<sqlite3*>(mFile->DatabaseHandle()); }
    const MDB_named_trail_wa_type* Wa() const { return &mWa; }
    const std::string& Path() const { return mFile->FilePath(); }

private:
    boost::shared_ptr<mdb::SqlFile_t> mFile;
    MDB_named_trail_wa_type mWa{};
};

// About a thousandth of the trails: k x k cells from the grid's corner, edges inside cells.
MDB_bbox_type BenchSearchBox(int trails)
{
    // 1,000 trails give k = 1 and so one trail; 10,000 give sqrt(10) = 3.16, rounded to 3, and so
    // nine. The lower limit of 1 keeps the box from collapsing for small files.
    const int k = std::max(1, static_cast<int>(std::lround(std::sqrt(trails / 1000.0))));
    // The order is north, east, south, west. Edges sit a quarter cell inside the outer cells: for
    // k = 1 the offsets run from 16,384 to 49,151, so the box reaches no further trail.
    return {gcBenchBase + k * gcBenchCell - gcBenchCell / 4 - 1,
            gcBenchBase + k * gcBenchCell - gcBenchCell / 4 - 1, gcBenchBase + gcBenchCell / 4,
            gcBenchBase + gcBenchCell / 4};
}

// SQLite numbers a repeated named parameter once, so the longitude is 1 and the latitude 2 though
// each occurs twice, and the plain marks follow as 3 to 7. The squared distance sorts like the
// distance itself and needs no root.
const char* const gcBenchDistanceQuery =
    "SELECT MIN( ( org_pnt_lon - @ORI_LON_TRAIL_DIST )*( org_pnt_lon - @ORI_LON_TRAIL_DIST ) + "
    "( org_pnt_lat - @ORI_LAT_TRAIL_DIST )*( org_pnt_lat - @ORI_LAT_TRAIL_DIST ) ) FROM "
    "trail_segs WHERE trail_id = ? AND org_pnt_lon BETWEEN ? AND ? AND org_pnt_lat BETWEEN ? AND ?";

void BM_FindIds(benchmark::State& state, bool ours, bool indexed)
{
    const int trails = static_cast<int>(state.range(0));
    const BenchTrails_t file(trails, indexed);
    const MDB_bbox_type box = BenchSearchBox(trails);
    const scposn_type centre{box.south + (box.north - box.south) / 2,
                             box.west + (box.east - box.west) / 2};
    std::vector<std::uint32_t> ids(1000);
    std::uint32_t count = 0;
    for (auto _ : state)
    {
        if (ours)
        {
            if (MDB_find_named_trail_ids(file.Wa(), &box, &centre, ids.data(), 1000, &count) != 0)
                state.SkipWithError("search failed");
        }
        else
        {
            std::vector<std::pair<std::int64_t, std::uint32_t>> kept;
            std::vector<std::uint32_t> candidates;
            sqlite3_stmt* all = nullptr;
            // Both statements are prepared afresh in each pass, so compiling the SQL is part of
            // the reference time.
            sqlite3_prepare_v2(file.Db(),
                               "SELECT DISTINCT id, min_lat, max_lat, min_lon, max_lon FROM trails",
                               -1, &all, nullptr);
            while (sqlite3_step(all) == SQLITE_ROW)
                if (sqlite3_column_int(all, 2) >= box.south &&
                    sqlite3_column_int(all, 1) <= box.north &&
                    sqlite3_column_int(all, 4) >= box.west &&
                    sqlite3_column_int(all, 3) <= box.east)
                    candidates.push_back(static_cast<std::uint32_t>(sqlite3_column_int(all, 0)));
            sqlite3_finalize(all);
            sqlite3_stmt* nearest = nullptr;
            sqlite3_prepare_v2(file.Db(), gcBenchDistanceQuery, -1, &nearest, nullptr);
            for (const std::uint32_t id : candidates)
            {
                sqlite3_bind_int(nearest, 1, centre.lon);
                sqlite3_bind_int(nearest, 2, centre.lat);
                sqlite3_bind_int(nearest, 3, static_cast<int>(id));
                sqlite3_bind_int(nearest, 4, box.west);
                sqlite3_bind_int(nearest, 5, box.east);
                sqlite3_bind_int(nearest, 6, box.south);
                sqlite3_bind_int(nearest, 7, box.north);
                // MIN over no rows still yields one row, holding NULL: the trail's box overlaps,
                // but none of its origins lies inside, and the trail is dropped. The value needs
                // 64 bits, since for a corner trail of the 3 x 3 box it is about 2 * 65,536 *
                // 65,536 = 8.6 * 10^9.
                if (sqlite3_step(nearest) == SQLITE_ROW &&
                    sqlite3_column_type(nearest, 0) != SQLITE_NULL)
                    kept.emplace_back(sqlite3_column_int64(nearest, 0), id);
                sqlite3_reset(nearest);
                sqlite3_clear_bindings(nearest);
            }
            sqlite3_finalize(nearest);
            std::stable_sort(kept.begin(), kept.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            count = static_cast<std::uint32_t>(kept.size());
        }
        benchmark::DoNotOptimize(count);
    }
    state.counters["found"] = count;
}

constexpr int gcBenchIteratedTrails = 20;

// Adds up link ids rather than counting. The reference calls it directly and ignores the return
// value.
int BenchCountSeg(const MDB_trail_seg_type* segment, void* user)
{
    *static_cast<std::uint64_t*>(user) += segment->link_id;
    return 1;
}

void BM_IterateSegs(benchmark::State& state, bool ours, bool indexed)
{
    const int trails = static_cast<int>(state.range(0));
    const BenchTrails_t file(trails, indexed);
    std::uint64_t sum = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < gcBenchIteratedTrails; ++i)
        {
            // Spreads the walks over the file: 1,000 trails give a step of 50 and indexes 0, 50,
            // up to 950. With fewer than 20 trails the step would be zero and the first trail
            // would be walked each time.
            const int t = i * (trails / gcBenchIteratedTrails);
            const scposn_type cell = BenchCell(trails, t);
            const MDB_bbox_type box{cell.lat + gcBenchCell - 1, cell.lon + gcBenchCell - 1,
                                    cell.lat, cell.lon};
            if (ours)
            {
                if (MDB_iterate_trail_segs(file.Wa(), static_cast<std::uint32_t>(t + 1),
                                           &BenchCountSeg, &sum, &box) != 0)
                    state.SkipWithError("walk failed");
                continue;
            }
            sqlite3_stmt* segs = nullptr;
            sqlite3_prepare_v2(file.Db(),
                               "SELECT map_id, link_id, trail_id, org_node_id, dst_node_id,"
                               " org_pnt_lat, org_pnt_lon, dst_pnt_lat, dst_pnt_lon FROM trail_segs"
                               " WHERE trail_id = ? AND org_pnt_lon BETWEEN ? AND ?"
                               " AND org_pnt_lat BETWEEN ? AND ?",
                               -1, &segs, nullptr);
            sqlite3_bind_int(segs, 1, t + 1);
            // Longitude bounds come first, as in the WHERE clause. Widening them adds no rows
            // here, because every origin of a trail lies in its own cell: each query returns 100
            // segments.
            sqlite3_bind_int64(segs, 2, box.west - 107173);
            sqlite3_bind_int64(segs, 3, box.east + 107173);
            sqlite3_bind_int64(segs, 4, box.south - 107173);
            sqlite3_bind_int64(segs, 5, box.north + 107173);
            while (sqlite3_step(segs) == SQLITE_ROW)
            {
                // Filled by position, so the SELECT list has to keep the member order of
                // MDB_trail_seg_type, with map and link ahead of the trail.
                const MDB_trail_seg_type segment{
                    static_cast<std::uint32_t>(sqlite3_column_int(segs, 0)),
                    static_cast<std::uint32_t>(sqlite3_column_int(segs, 1)),
                    static_cast<std::uint32_t>(sqlite3_column_int(segs, 2)),
                    static_cast<std::uint32_t>(sqlite3_column_int(segs, 3)),
                    static_cast<std::uint32_t>(sqlite3_column_int(segs, 4)),
                    sqlite3_column_int(segs, 5),
                    sqlite3_column_int(segs, 6),
                    sqlite3_column_int(segs, 7),
                    sqlite3_column_int(segs, 8)};
                BenchCountSeg(&segment, &sum);
            }
            sqlite3_finalize(segs);
        }
    }
    benchmark::DoNotOptimize(sum);
}

struct BenchQuestion_t
{
    std::uint32_t trail;
    std::uint32_t link;
    std::uint32_t a;
    std::uint32_t b;
    scposn_type at;
};

// Questions along one trail after the other, as a route expands: every other one about a link
// that is not on the trail.
std::vector<BenchQuestion_t> BenchQuestions(int trails, int count)
{
    std::vector<BenchQuestion_t> questions;
    for (int q = 0; q < count; ++q)
    {
        // A trail gets 200 questions, two a segment: q = 405 gives trail index 2 and segment 2
        // and, being odd, asks about link 202 + 7,777,777. That is above every stored link, so odd
        // questions have to be answered no. 10,000 questions visit 50 trails, 100,000 visit 500.
        const int t = (q / (2 * gcBenchSegsPerTrail)) % trails;
        const int s = (q / 2) % gcBenchSegsPerTrail;
        const std::uint32_t link = BenchLink(t, s) + (q % 2 == 0 ? 0 : 7777777);
        // The nodes go in as destination, then origin, against the stored direction, so a yes
        // depends on both directions being accepted.
        questions.push_back(
            {static_cast<std::uint32_t>(t + 1), link, static_cast<std::uint32_t>(t * 1000 + s + 1),
             static_cast<std::uint32_t>(t * 1000 + s), BenchSegOrigin(trails, t, s)});
    }
    return questions;
}

constexpr int gcBenchAdjsTrails = 10000;

// For SQLITE_TRACE_STMT the third argument is the prepared statement. A tile query is known by its
// text alone: if the engine's SQL no longer held this fragment, the count would stay 0 and
// hit_ratio would read 1.
int BenchCountTileQueries(unsigned, void* context, void* statement, void*)
{
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql != nullptr && std::string(sql).find("ORDER BY map_id") != std::string::npos)
        ++*static_cast<long*>(context);
    return 0;
}

void BM_Adjs(benchmark::State& state, bool ours)
{
    const int count = static_cast<int>(state.range(0));
    // The engine branch needs this object too, although it passes nothing from it to the RTE
    // calls: the constructor is what registers the file.
    const BenchTrails_t file(gcBenchAdjsTrails, true);
    const std::vector<BenchQuestion_t> questions = BenchQuestions(gcBenchAdjsTrails, count);
    // 16,384 words of 4 bytes are the 65,536 bytes given to RTE_ptrail_open_wa below; the numbers
    // have to change together.
    std::vector<std::uint32_t> buffer(16384);
    long yes = 0;
    long tileQueries = 0;
    for (auto _ : state)
    {
        yes = 0;
        if (ours)
        {
            // One route follows one trail; a question about another trail opens its cache.
            std::uint32_t open = 0;
            RTE_ptrail_wa_type wa{};
            for (const BenchQuestion_t& q : questions)
            {
                // Zero can stand for none open because trail ids start at 1. The questions are
                // grouped by trail, so the cache is opened once a trail; in mixed order each
                // change of trail would start a new one.
                if (q.trail != open)
                {
                    if (open != 0)
                        RTE_ptrail_close_wa(&wa);
                    (void)RTE_ptrail_open_wa(&wa, buffer.data(), 65536, q.trail);
                    open = q.trail;
                }
                std::uint8_t answer = 0;
                if (RTE_ptrail_adj_is_ptrail(&wa, 1, q.a, q.b, q.link, q.at.lat, q.at.lon,
                                             &answer) != 0)
                    state.SkipWithError("question failed");
                yes += answer;
            }
            RTE_ptrail_close_wa(&wa);
        }
        else
        {
            sqlite3_stmt* ask = nullptr;
            sqlite3_prepare_v2(file.Db(),
                               "SELECT 1 FROM trail_segs WHERE trail_id = ? AND map_id = ?"
                               " AND link_id = ? AND ((org_node_id = ? AND dst_node_id = ?)"
                               " OR (org_node_id = ? AND dst_node_id = ?)) LIMIT 1",
                               -1, &ask, nullptr);
            for (const BenchQuestion_t& q : questions)
            {
                sqlite3_bind_int64(ask, 1, q.trail);
                sqlite3_bind_int64(ask, 2, 1);
                sqlite3_bind_int64(ask, 3, q.link);
                sqlite3_bind_int64(ask, 4, q.a);
                sqlite3_bind_int64(ask, 5, q.b);
                sqlite3_bind_int64(ask, 6, q.b);
                sqlite3_bind_int64(ask, 7, q.a);
                yes += sqlite3_step(ask) == SQLITE_ROW ? 1 : 0;
                sqlite3_reset(ask);
            }
            sqlite3_finalize(ask);
        }
    }
    if (ours)
    {
        // Counted once more outside the timing: the queries that filled tiles.
        sqlite3_trace_v2(file.Db(), SQLITE_TRACE_STMT, &BenchCountTileQueries, &tileQueries);
        std::uint32_t open = 0;
        RTE_ptrail_wa_type wa{};
        for (const BenchQuestion_t& q : questions)
        {
            if (q.trail != open)
            {
                if (open != 0)
                    RTE_ptrail_close_wa(&wa);
                (void)RTE_ptrail_open_wa(&wa, buffer.data(), 65536, q.trail);
                open = q.trail;
            }
            std::uint8_t answer = 0;
            (void)RTE_ptrail_adj_is_ptrail(&wa, 1, q.a, q.b, q.link, q.at.lat, q.at.lon, &answer);
        }
        RTE_ptrail_close_wa(&wa);
        // The callback holds the address of tileQueries, which goes out of scope before `file` and
        // its connection do, so tracing is switched off here.
        sqlite3_trace_v2(file.Db(), 0, nullptr, nullptr);
        // 500 tile queries for 10,000 questions, for example, would give 0.95.
        state.counters["hit_ratio"] = 1.0 - static_cast<double>(tileQueries) / count;
    }
    // Half the questions are on the trail, so the reference reports 0.5; another value from the
    // engine means that the answers differ.
    state.counters["on_trail"] = static_cast<double>(yes) / count;
}
} // namespace

// The flags are `ours`, then `indexed`; the argument is the number of trails. The labels of a pair
// differ only in Ours and Raw, the strings that main hands to PrintTimeRatios.
BENCHMARK_CAPTURE(BM_FindIds, Ours_Indexed, true, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindIds, Raw_Indexed, false, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindIds, Ours_Plain, true, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindIds, Raw_Plain, false, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IterateSegs, Ours_Indexed, true, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IterateSegs, Raw_Indexed, false, true)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IterateSegs, Ours_Plain, true, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IterateSegs, Raw_Plain, false, false)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
// Here the argument is the number of questions; the file stays at 10,000 trails.
BENCHMARK_CAPTURE(BM_Adjs, Ours, true)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Adjs, Raw, false)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(NamedTrails)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over the same queries through the SQLite C API:\n");
    reporter.PrintTimeRatios("Ours", "Raw");
    benchmark::Shutdown();
    return 0;
}
