// Time zones and named trails: 10,000 and 100,000 offsets of instants spread over two years
// from the computer's zone (the fallback every request takes without the time-zone map), from
// a packed zone record with a daylight-saving rule, and from a writer-made time-zone map at
// positions alternating between 2 zones (the recent zones answer) and between 6 (every request
// searches the map), beside glibc's localtime_r of the same instants under a fixed TZ; and the
// trails near a box among 1,000 and 10,000 trails, beside the same box query run straight on
// SQLite.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "GLO/glo_String.h"
#include "MPL/core/mpl_NamedTrail.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/timezone/mpl_TimeZone.h"
#include "MPL/timezone/mpl_TimeZoneMap.h"
#include "MPL/timezone/mpl_TimeZoneRecord.h"
#include "TDB/tdb_ProductDir.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include "mapwriter/mdbw_TimeZone.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The last of the 100,000 instants is 1704067200 + 99999 * 631 = 1767166569, a little over 730
// days after the first. A run over 10,000 takes the front of the list, which reaches about 73
// days.
std::vector<long> ZoneBenchInstants()
{
    std::vector<long> instants(100000);
    for (std::size_t i = 0; i < instants.size(); ++i)
        instants[i] = 1704067200L + static_cast<long>(i) * 631L;
    return instants;
}

// Built on the first call and then shared, so that the zone benchmarks sum offsets of the same
// instants. Callers index it directly, so a count above 100,000 would read past its end.
const std::vector<long>& ZoneBenchTimes()
{
    static const std::vector<long> times = ZoneBenchInstants();
    return times;
}

// The environment belongs to the whole process, so the zone stays set for whatever runs later.
void ZoneBenchFixTz()
{
    setenv("TZ", "America/New_York", 1);
    // localtime_r is not required to read TZ by itself, so tzset has to follow the setenv.
    tzset();
}

// Offset -5 h with the second Sunday of March to the first Sunday of November.
std::vector<std::uint8_t> ZoneBenchRecord()
{
    // Both words are stored low byte first: flags is 0x010208A0 and gives A0 08 02 01, start is
    // 0x2082 and gives 82 20. With the closing 10 the body has 7 bytes.
    const std::uint32_t flags = 2u << 4 | 1u << 7 | 2u << 10 | 2u << 16 | 1u << 24;
    const std::uint32_t start = 2u | 1u << 7 | 8u << 10;
    std::vector<std::uint8_t> body;
    for (int i = 0; i < 4; ++i)
        body.push_back(static_cast<std::uint8_t>(flags >> (8 * i)));
    body.push_back(static_cast<std::uint8_t>(start));
    body.push_back(static_cast<std::uint8_t>(start >> 8));
    body.push_back(10);
    // Three bytes go before the body, the third made from its length: 7 << 1 | 1 = 0x0F. The body
    // must therefore be complete by here; the whole record has 10 bytes.
    std::vector<std::uint8_t> record{static_cast<std::uint8_t>(1u << 4 | 8u),
                                     static_cast<std::uint8_t>(5u << 2),
                                     static_cast<std::uint8_t>(body.size() << 1 | 1)};
    record.insert(record.end(), body.begin(), body.end());
    return record;
}

void BM_ZoneSystem(benchmark::State& state)
{
    ZoneBenchFixTz();
    mpl::RegisterStandardStrategies();
    const geo::Position_t position;
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        long sum = 0;
        // TimeZone() is called anew for each instant, so its cost is part of the measured time.
        for (std::size_t i = 0; i < n; ++i)
            sum += mpl::TimeZone().OffsetFromUtcInSeconds(position, ZoneBenchTimes()[i]);
        // Using the sum keeps the compiler from dropping the loop that computes it.
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ZoneRecord(benchmark::State& state)
{
    const std::vector<std::uint8_t> record = ZoneBenchRecord();
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        long sum = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            // The record is decoded in full for each instant; the loop carries nothing over from
            // the previous answer.
            const mpl::ZoneAnswer_t a = mpl::DecodeZoneRecord(
                record.data(), record.size(), 0, 0, mpl::EngineTimeOf(ZoneBenchTimes()[i]));
            const std::int64_t t = mpl::EngineTimeOf(ZoneBenchTimes()[i]);
            // The daylight-saving span is half-open: an instant equal to dstStart gets the extra
            // offset, one equal to dstEnd does not. The bounds are compared with t in engine time,
            // not with the Unix time of the list.
            sum += a.utcOffset + (a.dstStart <= t && t < a.dstEnd ? a.dstOffset : 0);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Six zones side by side, each -5 h to +0 h with the rule of ZoneBenchRecord, in a folder.
struct ZoneBenchMap_t
{
    // Declared before the map so that it is destroyed after it: the map reads files from this
    // folder.
    tst::ScratchFolder_t folder;
    std::unique_ptr<mpl::Map_t> map;
    std::vector<geo::Position_t> positions;
};

ZoneBenchMap_t& ZoneBenchMap()
{
    static ZoneBenchMap_t data;
    // The library may call a benchmark function several times while it settles the iteration
    // count. The map is set last, so a non-null map means that the folder and the positions are
    // complete; building again would append the six positions a second time.
    if (data.map)
        return data;
    mdbw::TimeZoneMap_t zones;
    // The same rule as in ZoneBenchRecord: 0x82, 0x20 are the low and high byte of 0x2082, and
    // 0x0A is the 10 that ends the body.
    const mdbw::Bytes_t rule =
        mdbw::TimeZoneRule(2u << 4 | 1u << 7 | 2u << 10 | 2u << 16 | 1u << 24, {0x82, 0x20, 0x0A});
    for (int i = 0; i < 6; ++i)
    {
        const auto lon = static_cast<std::int16_t>(-0x600 + 0x200 * i);
        // The area refers to its record by its offset in the section, so the size has to be read
        // before the record is appended in the next statement.
        zones.areas.push_back({0, lon, 0x100, static_cast<std::uint32_t>(zones.section.size())});
        zones.section = mdbw::Concat({zones.section, mdbw::TimeZoneRecord(-60 * i, {rule})});
        // Area coordinates count units of 256 semicircles. The position lies 0x80 units beyond the
        // area's origin on both axes: for i = 0, lon is -1536 and the longitude is (-1536 + 128) *
        // 256 = -360448.
        data.positions.emplace_back(geo::Semicircle_t(0x80 * 256),
                                    geo::Semicircle_t((lon + 0x80) * 256));
    }
    // The files must be in the folder before the map is opened below, and under the same name,
    // 00000001.
    for (const auto& [name, bytes] : mdbw::TimeZoneTile(zones).SeparateFiles("00000001"))
        data.folder.Write(
            name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    data.map = std::make_unique<mpl::Map_t>(
        1, mpl::MapsDatabase_t(new mpl::FolderMapsDatabase_t(data.folder.W())), L"00000001", L"");
    return data;
}

// Requests at positions alternating over the first `zones` zones of the map.
void ZoneBenchMapRequests(benchmark::State& state, std::size_t zones)
{
    ZoneBenchMap_t& data = ZoneBenchMap();
    const auto n = static_cast<std::size_t>(state.range(0));
    std::size_t searches = 0;
    for (auto _ : state)
    {
        // A new object for each iteration, so its construction is timed too and no iteration takes
        // over the object of the one before.
        mpl::TimeZoneMap_t map(*data.map);
        long sum = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::int64_t t = mpl::EngineTimeOf(ZoneBenchTimes()[i]);
            mpl::ZoneAnswer_t a;
            // A position without an answer adds nothing to the sum. The index needs zones between
            // 1 and 6, as there are six positions.
            if (map.Find(data.positions[i % zones], t, a))
                sum += a.utcOffset + (a.dstStart <= t && t < a.dstEnd ? a.dstOffset : 0);
        }
        benchmark::DoNotOptimize(sum);
        // Overwritten, not added up, so the counter shows the value of the last iteration.
        searches = map.Searches();
    }
    state.counters["searches"] = static_cast<double>(searches);
}

void BM_ZoneMapHits(benchmark::State& state)
{
    ZoneBenchMapRequests(state, 2);
}

void BM_ZoneMapMisses(benchmark::State& state)
{
    // Each zone comes back only after the five others have been asked for.
    ZoneBenchMapRequests(state, 6);
}

void BM_ZoneLocaltime(benchmark::State& state)
{
    ZoneBenchFixTz();
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        long sum = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const std::time_t t = ZoneBenchTimes()[i];
            std::tm local{};
            localtime_r(&t, &local);
            // tm_gmtoff already includes daylight saving, so nothing is added: it is -18000 in a
            // New York winter and -14400 in summer.
            sum += local.tm_gmtoff;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Trails on a 100 x 100 grid of boxes, repeated up to the count, in one database per count.
struct TrailBenchData_t
{
    tst::ScratchFolder_t folder;

    // Creates the file for this count and returns its path. When the tables already exist, the
    // first CREATE TABLE fails, sqlite3_exec stops there and closing rolls the transaction back,
    // so the earlier content stays.
    std::string Database(int trails)
    {
        const std::string path = folder.Path(std::to_string(trails) + ".db").string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        std::string sql = "BEGIN;CREATE TABLE orvelt_metadata (database_class INTEGER, version "
                          "INTEGER, schema_version INTEGER, part_number TEXT, description TEXT, "
                          "copyright TEXT, create_timestamp TEXT);"
                          "INSERT INTO orvelt_metadata VALUES (13, 1, 1, 'P', 'D', 'C', 'T');"
                          "CREATE TABLE trails (id INTEGER PRIMARY KEY, name TEXT, description "
                          "TEXT, difficult INTEGER, color INTEGER, icon BLOB, min_lat INTEGER, "
                          "max_lat INTEGER, min_lon INTEGER, max_lon INTEGER);"
                          "CREATE TABLE trail_segs (trail_id INTEGER, map_id INTEGER, link_id "
                          "INTEGER, org_node_id INTEGER, dst_node_id INTEGER, org_pnt_lat INTEGER,"
                          " org_pnt_lon INTEGER, dst_pnt_lat INTEGER, dst_pnt_lon INTEGER);";
        for (int id = 1; id <= trails; ++id)
        {
            // Trail 203 gets lat 30000 and lon 20000, so its box runs to 35000 and 25000. Ids 1 to
            // 10,000 fill each cell once, 10,000 itself landing in cell 0, 0.
            const int lat = (id % 100) * 10000;
            const int lon = (id / 100 % 100) * 10000;
            sql += "INSERT INTO trails VALUES (" + std::to_string(id) + ", 'Trail " +
                   std::to_string(id) + "', '', 1, 1, NULL, " + std::to_string(lat) + ", " +
                   std::to_string(lat + 5000) + ", " + std::to_string(lon) + ", " +
                   std::to_string(lon + 5000) + ");INSERT INTO trail_segs VALUES (" +
                   std::to_string(id) + ", 1, " + std::to_string(id) + ", 1, 2, " +
                   std::to_string(lat + 10) + ", " + std::to_string(lon + 10) + ", " +
                   std::to_string(lat + 20) + ", " + std::to_string(lon + 20) + ");";
        }
        // One transaction around all inserts spares a commit for each row.
        sqlite3_exec(db, (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return path;
    }
};

// One shared folder, so that BM_TrailSqlite finds the files which BM_TrailSearch wrote.
TrailBenchData_t& TrailBench()
{
    static TrailBenchData_t data;
    return data;
}

const geo::Box_t& TrailBenchBox()
{
    // The same limits are bound by hand in BM_TrailSqlite; change both together, or the two
    // searches no longer answer the same question.
    static const geo::Box_t box(
        geo::Position_t(geo::Semicircle_t(205000), geo::Semicircle_t(205000)),
        geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0)));
    return box;
}

void BM_TrailSearch(benchmark::State& state)
{
    const auto trails = static_cast<int>(state.range(0));
    const std::string path = TrailBench().Database(trails);
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    // The remainder keeps the id within 16 bits and differs for the two counts: 1,000 gives
    // 0xF3E8, and 10,000 leaves 1810 and gives 0xF712.
    const auto familyId = static_cast<std::uint16_t>(0xF000 + trails % 0xFFF);
    tdb::Family_t family;
    family.mId = familyId;
    family.mExtraFiles = tdb::Family_t::ExtraFiles_t{{tdb::gcTrailsKey, glo::FromUtf8(path)}};
    tdb::Product_t product(L"Trails", L"", L"", L"", {}, {}, {}, false, 0, tdb::eBundle, {}, false);
    // The family id fills the upper 16 bits, as in 0xF3E80001. It is widened to unsigned first,
    // since shifting it as a promoted int would overflow.
    product.mId = static_cast<std::uint32_t>(familyId) << 16 | 1;
    tdb::ProductDir().AddProduct(family, product);
    std::size_t found = 0;
    for (auto _ : state)
        found = mpl::NamedTrailSearch().FindTrails(product.mId, TrailBenchBox(), 1000).size();
    state.counters["found"] = static_cast<double>(found);
}

void BM_TrailSqlite(benchmark::State& state)
{
    const auto trails = static_cast<int>(state.range(0));
    // Opens the file that BM_TrailSearch made for the same count, so that benchmark has to run
    // first; the order of registration below sees to it.
    const std::string path = TrailBench().folder.Path(std::to_string(trails) + ".db").string();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Prepared once outside the loop, so parsing and planning are not timed. DISTINCT counts a
    // trail once however many of its segments start in the box.
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT t.id FROM trails t JOIN trail_segs s ON s.trail_id = t.id"
                       " WHERE t.max_lat >= ?1 AND t.min_lat <= ?2 AND t.max_lon >= ?3 AND"
                       " t.min_lon <= ?4 AND s.org_pnt_lat BETWEEN ?1 AND ?2 AND"
                       " s.org_pnt_lon BETWEEN ?3 AND ?4",
                       -1, &statement, nullptr);
    std::size_t found = 0;
    for (auto _ : state)
    {
        // A statement that has been stepped must be reset before values can be bound to it again.
        sqlite3_reset(statement);
        sqlite3_bind_int(statement, 1, 0);
        sqlite3_bind_int(statement, 2, 205000);
        sqlite3_bind_int(statement, 3, 0);
        sqlite3_bind_int(statement, 4, 205000);
        found = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            ++found;
    }
    // The grid gives 210 trails for 1,000 and 441 for 10,000 (21 x 21 cells), figures to hold
    // against the counter of BM_TrailSearch.
    state.counters["found"] = static_cast<double>(found);
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}
} // namespace

BENCHMARK(BM_ZoneSystem)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneRecord)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneMapHits)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoneMapMisses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// The reference for the four zone benchmarks above, hence the same two counts.
BENCHMARK(BM_ZoneLocaltime)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrailSqlite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The ratios are printed after the whole run, from the results the reporter has gathered.
// Benchmarks are looked up by name as text, so renaming a function means changing its string here
// as well.
KELVANE_BENCH_MAIN(TimeZone)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("computer's zone time / localtime_r time (offsets):\n");
    reporter.PrintTimeRatios("BM_ZoneSystem", "BM_ZoneLocaltime");
    std::printf("zone record time / localtime_r time (offsets):\n");
    reporter.PrintTimeRatios("BM_ZoneRecord", "BM_ZoneLocaltime");
    std::printf("time-zone map, 2 zones (recent zones answer) / localtime_r time:\n");
    reporter.PrintTimeRatios("BM_ZoneMapHits", "BM_ZoneLocaltime");
    std::printf("time-zone map, 6 zones (every request searches) / localtime_r time:\n");
    reporter.PrintTimeRatios("BM_ZoneMapMisses", "BM_ZoneLocaltime");
    std::printf("FindTrails time / SQLite box query time:\n");
    reporter.PrintTimeRatios("BM_TrailSearch", "BM_TrailSqlite");
    return 0;
}
