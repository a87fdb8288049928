// Route ends and learned links beside plain references in one program.
// - Route ends: MDB_get_nrst_nodes on writer-made tiles of west-east roads (sparse: 100 m
//   apart, dense: 10 m apart) for radii of 50 m, 400 m and 2 km, against the nearest segment
//   query of a boost::geometry::index::rtree over the same segments.
// - Fill: a learned-links cache of capacity 1000 filled from n qualifying links (the nearest
//   1000 kept), against stepping the same filtered query through sqlite3 directly, alone and
//   after the count of its rows that the fill steps first.
// - Look-ups: n look-ups of MDB_get_preferred_ssid_link in a sorted cache of 1000 links,
//   against std::lower_bound on the same array.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteConfig.h"
#include "UNT/MDB/search/mdb_NrstNodes.h"
#include "UNT/MDB/sql/mdb_PreferredLinks.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include "TST/tst_ScratchFolder.h"
#include "UNT/MDB/sql/tests/mdb_LearnedRoutesTestDb.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace bg = boost::geometry;
using BenchEndsPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BenchEndsSegment = bg::model::segment<BenchEndsPoint>;

// 64 roads, so a gap of 0x10 spreads them over 0x13F0 - 0x1000 = 1008 units north to south and a
// gap of 2 over 126. An even count puts a road right at the middle index 32, where both query
// points are set.
constexpr int gcBenchEndsRoads = 64;
constexpr std::int32_t gcBenchEndsLength = 0x400;

// The same roads in two forms, so that both sides search equal geometry: the tile for our search,
// and plain segments with x as longitude and y as latitude, scaled by 256 from 24-bit units to the
// scale of the start position.
struct BenchEndsMap
{
    mdbw::Tile_t tile;
    std::vector<BenchEndsSegment> segments;
};

// Roads of one line each with nodes at both ends, `gap` 24-bit units apart north to south.
const BenchEndsMap& BenchEndsData(std::int32_t gap)
{
    // Each gap is built once and kept until the program ends, so repeated runs share the tile and
    // the building falls outside the timed loops. The map holds pointers, so a returned reference
    // stays good when another gap is added. There is no lock: call it from one thread at a time.
    static std::map<std::int32_t, std::unique_ptr<BenchEndsMap>> maps;
    auto& map = maps[gap];
    if (map)
        return *map;
    map = std::make_unique<BenchEndsMap>();
    // The one leading byte makes the first road's pointer 1, so no road record starts at offset 0.
    mdbw::Bytes_t data = {0};
    mdbw::NetRoads_t roads(0);
    mdbw::NrstCell_t c;
    c.lon = 0x1200;
    // The cell is centred on the roads and reaches 0x10 units past them. With a gap of 0x10 the
    // centre is 0x1200 and the half height 0x210, giving 0xFF0 to 0x1410 around roads at 0x1000 to
    // 0x13F0. The minimum keeps a large gap within the 16-bit field.
    c.lat = 0x1000 + gap * gcBenchEndsRoads / 2;
    c.half_width = 0x400;
    c.half_height = static_cast<std::uint16_t>(std::min(0x7FFF, gap * gcBenchEndsRoads / 2 + 0x10));
    std::vector<std::pair<std::uint32_t, std::uint8_t>> table;
    for (int k = 0; k < gcBenchEndsRoads; ++k)
    {
        mdbw::NodRoad_t r;
        // Road k owns nodes 2k + 100 and 2k + 101, so the first node is even and its partner is
        // the next odd number. BenchEndsAdjacency relies on this pairing; an odd base would join
        // nodes of different roads.
        r.first_node = static_cast<std::uint32_t>(2 * k + 100);
        r.nodes = {true, true};
        // Taken before the record is appended, so it is the offset at which this road's record
        // begins.
        const auto pointer = static_cast<std::uint32_t>(data.size());
        const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
        data.insert(data.end(), bytes.begin(), bytes.end());
        mdbw::NetRoad_t road;
        road.labels = {{0x21}};
        road.length = 4;
        road.lines = {{0x20001 + static_cast<std::uint32_t>(k)}};
        road.rte_size_code = 1;
        road.rte_pointer = pointer;
        // The link returned here ties the three parts together: it goes into the road table and
        // into the line's own number, while the road itself carries the pointer to its NOD record.
        const std::uint32_t link = roads.Add(road);
        table.emplace_back(link, 0);
        const std::int32_t lat = 0x1000 + gap * k;
        c.lines.push_back({6, 0x800000 | link, {{0x1000, lat}, {0x1000 + gcBenchEndsLength, lat}}});
        map->segments.emplace_back(
            BenchEndsPoint(0x1000 * 256.0, lat * 256.0),
            BenchEndsPoint((0x1000 + gcBenchEndsLength) * 256.0, lat * 256.0));
    }
    mdbw::TileValues_t v = mdbw::NrstTileValues({c});
    v.net = true;
    v.nod = true;
    map->tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(map->tile.Get("NET"), roads);
    mdbw::PutNetRoadTable(map->tile.Get("NET"), table);
    mdbw::PutNodRoadData(map->tile.Get("NOD"), data);
    return *map;
}

// Stands in for the reading of adjacencies from the map: each node has exactly one neighbour, the
// other end of its road. Node 100 gives 101 and node 101 gives 100; the flags differ by direction,
// 4 from the even node and 0 from the odd one.
int BenchEndsAdjacency(MDB_rte_nod_wa_type*, std::uint32_t node, MDB_adj_node_info_type* adj,
                       std::uint8_t, std::uint16_t* count, void*, std::uint32_t, std::uint8_t)
{
    adj[0] = {};
    adj[0].node_id = node % 2 == 0 ? node + 1 : node - 1;
    adj[0].adj_flags = node % 2 == 0 ? 4 : 0;
    *count = 1;
    return 0;
}

// (gap in 24-bit units: 0x10 about 38 m, 0x2 about 5 m) x radius in metres.
void BM_Ends_Ours(benchmark::State& state)
{
    const auto gap = static_cast<std::int32_t>(state.range(0));
    const auto metres = static_cast<std::uint32_t>(state.range(1));
    bench::MdbTileOpen_t tile(BenchEndsData(gap).tile);
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    const MDB_seams_type saved = mdb_seams();
    mdb_seams().open_rte_nod_work_area = [](MDB_work_area_tag_type*, MDB_rte_nod_wa_type*)
    { return 0; };
    mdb_seams().get_node_adj_list = BenchEndsAdjacency;
    mdb_seams().check_goal_restrictions = [](MDB_rte_nod_wa_type*, MDB_rte_goal_type*,
                                             const MDB_rte_start_info_type*) { return 0; };
    MDB_rte_cfg_type cfg{};
    MDB_init_route_config(&cfg);
    MDB_rte_start_info_type start{};
    start.radius = metres;
    start.guidance = 0xFFFFFFFF;
    start.cfg = &cfg;
    // Latitude first, then longitude. The point lies 7 units north of road 32 (a 24-bit unit is
    // 256 of these) and halfway along it, since 0x200 is half of the length 0x400.
    start.posn = {(0x1000 + gap * gcBenchEndsRoads / 2) * 256 + 7, (0x1000 + 0x200) * 256};
    // One line buffer serves all iterations and is freed after the loop, whereas the link info and
    // the goal start zeroed each time so that no result carries over.
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    for (auto _ : state)
    {
        MDB_nrst_linfo_type linfo{};
        MDB_rte_goal_type goal{};
        benchmark::DoNotOptimize(MDB_get_nrst_nodes(tile.Wa(), &start, &line, 100, &linfo, &goal));
        benchmark::DoNotOptimize(goal.node1);
    }
    mdb_free_ual(&line.ual);
    mdb_seams() = saved;
}

// Asks for the 4 nearest segments whatever the radius is; the radius argument is there so that the
// runs have the same arguments as ours. The tree is built before the loop and is not timed, but
// the result vector's allocation is.
void BM_Ends_Rtree(benchmark::State& state)
{
    const auto gap = static_cast<std::int32_t>(state.range(0));
    const BenchEndsMap& map = BenchEndsData(gap);
    bg::index::rtree<BenchEndsSegment, bg::index::rstar<16>> tree(map.segments.begin(),
                                                                  map.segments.end());
    // The same point as the start position in BM_Ends_Ours, with the axes swapped because x is the
    // longitude here.
    const BenchEndsPoint at((0x1000 + 0x200) * 256.0,
                            (0x1000 + gap * gcBenchEndsRoads / 2) * 256.0 + 7);
    for (auto _ : state)
    {
        std::vector<BenchEndsSegment> found;
        tree.query(bg::index::nearest(at, 4), std::back_inserter(found));
        benchmark::DoNotOptimize(found.data());
    }
}

// A learned-routes file of n qualifying links around (0, 0), registered for the thread.
struct BenchEndsLinks
{
    // Builds one SQL script with a single route and n segments, runs it into a new file, then
    // registers the file. The file has to be filled before it is added to the registry scope.
    explicit BenchEndsLinks(int n)
    {
        std::string s = mdbt::LearnedTestSchema(false) +
                        "INSERT INTO route VALUES (1, 28800, 30000, 0, 0, 0, 0, 6, 0, 1);";
        for (int i = 0; i < n; ++i)
        {
            const std::string id = std::to_string(i + 1);
            // Multiplying by a prime and wrapping at 200000 scatters the positions over -100000 to
            // 99999: i = 0 gives -100000, i = 1 gives a latitude of -92081. Both primes share no
            // factor with 200000, so no latitude or longitude repeats within 100000 links. The
            // 64-bit product matters for the longitude, where 99999 x 104729 is past 10^10.
            const std::string lat = std::to_string((std::int64_t{i} * 7919) % 200000 - 100000);
            const std::string lon = std::to_string((std::int64_t{i} * 104729) % 200000 - 100000);
            s += "INSERT INTO route_segment VALUES (" + id + ", 1, 28800, 100, 1, " + lat + ", " +
                 lon + ", " + id + ", 0);INSERT INTO route_segment_rtree VALUES (" + id + ", " +
                 lat + ", " + lat + ", " + lon + ", " + lon + ");";
        }
        static int made = 0;
        path = folder.Path("learned" + std::to_string(++made) + ".db");
        mdbt::SqlTestExec(path, s);
        scope.Registry().RegisterFileCollection(boost::make_shared<mdb::SqlFileCollection_t>(6));
        scope.Add(path);
        // The box is twice as wide as the spread of the positions, so it excludes no link. These
        // values are repeated as literals in BenchEndsFiltered; change both together.
        filter.box = {200000, 200000, -200000, -200000};
        // Points into this same object, so a copied or moved BenchEndsLinks would still refer to
        // the old one's position.
        filter.ref_posn = &ref;
        filter.min_travel_count = 1;
        filter.start_tod = filter.end_tod = 28800;
        filter.day_of_week = 6;
    }
    // Members are destroyed in reverse order, so the registry scope goes before the folder that
    // holds its file.
    tst::ScratchFolder_t folder;
    std::string path;
    mdbt::SqlTestRegistryScope_t scope;
    scposn_type ref{0, 0};
    MDB_preferred_link_filter_type filter{};
};

void BM_Fill_Ours(benchmark::State& state)
{
    BenchEndsLinks links(static_cast<int>(state.range(0)));
    MDB_pref_link_wa_type wa{};
    if (MDB_init_preferred_link_wa(&wa, nullptr, 0, 1) != 0)
    {
        state.SkipWithError("init failed");
        return;
    }
    std::vector<MDB_preferred_ssid_link_type> entries(1000);
    for (auto _ : state)
    {
        // A zeroed cache each time makes every fill start from a count of 0, while the 1000
        // entries are allocated once and overwritten.
        MDB_preferred_link_cache_type cache{};
        cache.capacity = 1000;
        cache.entries = entries.data();
        benchmark::DoNotOptimize(MDB_find_preferred_ssid_links(&wa.db, &links.filter, &cache, &wa));
    }
    (void)MDB_close_preferred_link_wa(&wa);
}

// The filtered query of the fill selecting the columns given.
std::string BenchEndsFiltered(const std::string& columns)
{
    // The literals mirror the filter of BenchEndsLinks: 27000 to 30600 is 28800 seconds (8:00)
    // plus and minus half an hour, with day 6, the box of 200000 and a travel count of at least 1.
    // The grouping merges the rows of one link and direction before HAVING tests their sum.
    return "SELECT " + columns +
           " FROM route r, route_segment s, route_segment_rtree t WHERE r._id = "
           "s.route_id AND s._id = t._id AND s.traveled_tod <= 30600 AND s.traveled_tod >= 27000 "
           "AND r.day_of_week = 6 AND s.traveled_time >= 0 AND t.lat_min >= -200000 AND "
           "t.lon_min >= -200000 AND t.lat_max <= 200000 AND t.lon_max <= 200000 GROUP BY "
           "s.low_ssid, s.high_ssid_dir HAVING SUM( s.travel_count ) >= 1";
}

// Steps the filtered query through sqlite3; with `counted`, the count of its rows first, as
// the fill counts the qualifying links before it reads them.
void BenchEndsFillSqlite(benchmark::State& state, bool counted)
{
    BenchEndsLinks links(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(links.path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The list of the keys with their sums and positions; the count over the keys alone.
    const std::string listQuery = BenchEndsFiltered(
        "s.low_ssid, s.high_ssid_dir, SUM(s.travel_count), COUNT(DISTINCT s.route_id), "
        "s.posn_lat, s.posn_lon");
    // The grouped query is wrapped in a subquery so that the count is one row holding the number
    // of groups; COUNT beside the GROUP BY would give one row per group instead.
    const std::string countQuery =
        "SELECT COUNT( * ) FROM ( " + BenchEndsFiltered("s.low_ssid, s.high_ssid_dir") + " ) SUB";
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db, listQuery.c_str(), -1, &list, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, countQuery.c_str(), -1, &count, nullptr);
    for (auto _ : state)
    {
        std::int64_t sum = 0;
        if (counted)
        {
            if (sqlite3_step(count) == SQLITE_ROW)
                sum += sqlite3_column_int(count, 0);
            // One step leaves the statement on its row. Without the reset, the next iteration's
            // step would return SQLITE_DONE and that iteration would go uncounted.
            sqlite3_reset(count);
        }
        // Column 4 is posn_lat. Its sum has no meaning beyond making the loop read a value from
        // each row.
        while (sqlite3_step(list) == SQLITE_ROW)
            sum += sqlite3_column_int(list, 4);
        sqlite3_reset(list);
        benchmark::DoNotOptimize(sum);
    }
    // Statements are finalized before the close, as sqlite3_close refuses with SQLITE_BUSY while
    // any remain.
    sqlite3_finalize(count);
    sqlite3_finalize(list);
    sqlite3_close(db);
}

void BM_Fill_Sqlite(benchmark::State& state)
{
    BenchEndsFillSqlite(state, false);
}

void BM_Fill_SqliteCounted(benchmark::State& state)
{
    BenchEndsFillSqlite(state, true);
}

// Low ids run 1, 4, 7 up to 2998, with the top bit of the high word set for even i. Both look-up
// benchmarks rebuild their keys by this formula, so it must stay the same in all three places.
std::vector<MDB_preferred_ssid_link_type> BenchEndsCache()
{
    std::vector<MDB_preferred_ssid_link_type> entries;
    for (std::uint32_t i = 0; i < 1000; ++i)
        entries.push_back({i * 3 + 1, i % 2 == 0 ? 0x80000000u : 0u, 1, i});
    // Sorted with the library's own comparison, the order its look-up is meant to work on.
    std::qsort(entries.data(), entries.size(), sizeof entries[0], mdb_compare_preferred_ssid_links);
    return entries;
}

void BM_Lookups_Ours(benchmark::State& state)
{
    std::vector<MDB_preferred_ssid_link_type> entries = BenchEndsCache();
    MDB_preferred_link_cache_type cache{};
    cache.count = cache.capacity = static_cast<std::uint32_t>(entries.size());
    cache.entries = entries.data();
    const auto n = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            // Cycles through the 1000 entries in rising order, so each look-up is a hit: i = 1002
            // gives k = 2 and the key 7 with the top bit set.
            const std::uint32_t k = i % 1000;
            MDB_preferred_ssid_link_type key{k * 3 + 1, k % 2 == 0 ? 0x80000000u : 0u, 0, 0};
            // The look-up writes its result into the key, which is why the key is built afresh for
            // each call and is not const.
            if (MDB_get_preferred_ssid_link(&cache, &key) == 0)
                sum += key.travel;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Lookups_LowerBound(benchmark::State& state)
{
    const std::vector<MDB_preferred_ssid_link_type> entries = BenchEndsCache();
    const auto n = static_cast<std::uint32_t>(state.range(0));
    // Orders by low_ssid, then by high_ssid_dir. std::lower_bound needs the array sorted in
    // agreement with this, so it has to match the comparison used in BenchEndsCache.
    const auto less = [](const MDB_preferred_ssid_link_type& a,
                         const MDB_preferred_ssid_link_type& b) {
        return a.low_ssid != b.low_ssid ? a.low_ssid < b.low_ssid
                                        : a.high_ssid_dir < b.high_ssid_dir;
    };
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            const std::uint32_t k = i % 1000;
            const MDB_preferred_ssid_link_type key{k * 3 + 1, k % 2 == 0 ? 0x80000000u : 0u, 0, 0};
            const auto at = std::lower_bound(entries.begin(), entries.end(), key, less);
            // lower_bound gives the first entry not below the key, which may be a larger one; the
            // second test confirms that the two are equal.
            if (at != entries.end() && !less(key, *at))
                sum += at->travel;
        }
        benchmark::DoNotOptimize(sum);
    }
}
} // namespace

// Two gaps by three radii make six runs; the reference below takes the same product so that each
// run has a counterpart.
BENCHMARK(BM_Ends_Ours)->ArgsProduct({{0x10, 0x2}, {50, 400, 2000}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ends_Rtree)
    ->ArgsProduct({{0x10, 0x2}, {50, 400, 2000}})
    ->Unit(benchmark::kMicrosecond);
// Both sizes exceed the cache's capacity of 1000, so the fill has to choose which links to keep.
BENCHMARK(BM_Fill_Ours)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_Sqlite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_SqliteCounted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookups_Ours)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookups_LowerBound)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(RouteEnds)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The ratios below are worked out from the times the reporter gathers during this call, so
    // they can be printed only after it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time ratios (ours / reference):\n");
    reporter.PrintTimeRatios("Ends_Ours", "Ends_Rtree");
    reporter.PrintTimeRatios("Fill_Ours", "Fill_Sqlite");
    std::printf("Fill over the count and the list query through sqlite3:\n");
    reporter.PrintTimeRatios("Fill_Ours", "Fill_SqliteCounted");
    reporter.PrintTimeRatios("Lookups_Ours", "Lookups_LowerBound");
    benchmark::Shutdown();
    return 0;
}
