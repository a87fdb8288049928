// The map engine's road links beside plain references in one program.
// - Link headers: n reads of classic link headers (three labels, one with a net id, two level
//   groups, a routing pointer) against a memcpy and byte sum of the same record bytes.
// - Link lines: walks of the lines of a 100-link road (3 lines each) through the link headers
//   against reading the same lines by their ids.
// - Split insertion: a full split list (255 entries) inserted into a line of n points (the
//   point cap allows 32767) against std::merge of the split places into the point list.
// Host reads per query are reported for the tile runs.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/graph/mdb_NetLines.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// These two counts fix the shape of the map and also the number of points the walks must find, so
// the ids, the loops and the final check change together with them.
constexpr std::uint32_t gcBenchRoadsLinks = 100;
constexpr std::uint32_t gcBenchRoadsLinesPerLink = 3;

struct BenchRoadsMap_t
{
    mdbw::Tile_t tile;
    // Link ids as returned by NetRoads_t::Add, in the order the roads were added.
    std::vector<std::uint32_t> links;
    // Each link's record bytes as stored (46 bytes from its start).
    mdbw::Bytes_t records;
};

// One level-0 subdivision of 300 lines; 100 links of 3 lines each.
const BenchRoadsMap_t& BenchRoadsData()
{
    // The map is built on the first call and then shared, so the runs on links and their
    // references see identical data.
    static std::unique_ptr<BenchRoadsMap_t> map;
    if (map)
        return *map;
    map = std::make_unique<BenchRoadsMap_t>();
    // Subdivision 2 + k holds line k of every link.
    std::vector<mdbw::SubdivSpec_t> s(1 + gcBenchRoadsLinesPerLink);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    for (std::uint32_t k = 0; k < gcBenchRoadsLinesPerLink; ++k)
    {
        // The third value is -0x400, 0 and 0x400 for k = 0, 1 and 2; apart from their records, the
        // three subdivisions differ in nothing else.
        s[1 + k] = {0,  1, static_cast<std::int32_t>(k) * 0x400 - 0x400, 0x1000, 0x200, 0x800,
                    {}, 0};
        for (std::uint32_t i = 0; i < gcBenchRoadsLinks; ++i)
        {
            // Three deltas after the start make a line of four points, which the check in
            // BM_LinkLines_Ours counts on. The cast turns i - 50 into -50 to 49, so each link's
            // line starts at a different place.
            const mdbw::Bytes_t r = mdbw::ShapeRecord(0x06, 1, static_cast<std::int16_t>(i - 50), 0,
                                                      mdbw::EncodeDeltas({{4, 1}, {4, 0}, {4, 2}}));
            // Records are appended in link order, so link i owns record i + 1 of the subdivision.
            // The line ids built below depend on this order.
            s[1 + k].sections[2].insert(s[1 + k].sections[2].end(), r.begin(), r.end());
        }
    }
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {6, 0, 0};
    v.net = true;
    mdbw::NetRoads_t roads(2);
    for (std::uint32_t l = 0; l < gcBenchRoadsLinks; ++l)
    {
        mdbw::NetRoad_t road;
        road.labels = {{0x10 + l}, {0x20}, {0x30, 0x1234}};
        road.length = 0x100;
        road.lines = {{}, {0x10001}};
        for (std::uint32_t k = 0; k < gcBenchRoadsLinesPerLink; ++k)
            road.lines[0].push_back((2 + k) << 16 | (l + 1));
        road.rte_size_code = 1;
        map->links.push_back(roads.Add(road));
    }
    // This second pass runs after all roads are added, when the data holds every record.
    for (std::uint32_t link : map->links)
    {
        // A link id counts units of 1 << Shift() bytes, so the shift turns it into a byte
        // position.
        const std::size_t at = std::size_t{link} << roads.Shift();
        const std::size_t end = std::min(at + 46, roads.Data().size());
        map->records.insert(map->records.end(), roads.Data().begin() + static_cast<long>(at),
                            roads.Data().begin() + static_cast<long>(end));
        // The copy stops at the end of the data, and zeros fill the rest. With 40 bytes left, 6
        // zeros follow. Every link thus takes exactly 46 bytes, and the reference finds link i at
        // i * 46.
        map->records.resize(map->records.size() + (46 - (end - at)), 0);
    }
    map->tile = mdbw::MakeTile(v);
    mdbw::PutNetRoads(map->tile.Get("NET"), roads);
    return *map;
}

class BenchRoadsOpen_t : public bench::MdbTileOpen_t
{
public:
    explicit BenchRoadsOpen_t(const mdbw::Tile_t& tile) : MdbTileOpen_t(tile)
    {
        // The base constructor has already tried to open the tile, so nothing MDB_open does can
        // replace this level. The work area exists even when opening failed, so the write is valid
        // before Open() is checked.
        Wa()->search.rsltn_level = 0;
    }
};

void BM_Headers_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRoadsMap_t& map = BenchRoadsData();
    BenchRoadsOpen_t tile(map.tile);
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    // Taken after the tile is open, so the reads of opening it are left out of the counter.
    const std::uint64_t reads_before = tile.Host().Reads();
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (std::uint32_t i = 0; i < n; ++i)
        {
            // Each read starts from a zeroed header with only link_id set, so no result of the
            // previous link carries over.
            MDB_ulnk_hdr_type h{};
            h.link_id = map.links[i % gcBenchRoadsLinks];
            if (MDB_get_lnk_hdr(tile.Wa(), &h, 0) != 0)
            {
                state.SkipWithError("read failed");
                return;
            }
            sum += h.labels[2].net_id + h.line_count;
        }
    benchmark::DoNotOptimize(sum);
    // The divisor is iterations, not headers: with n = 10000 the counter gives the host reads for
    // 10000 headers together.
    state.counters["host_reads_per_query"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_Headers_Memcpy(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchRoadsMap_t& map = BenchRoadsData();
    std::uint64_t sum = 0;
    std::uint8_t copy[46];
    for (auto _ : state)
        for (std::uint32_t i = 0; i < n; ++i)
        {
            std::memcpy(copy, map.records.data() + (i % gcBenchRoadsLinks) * 46, 46);
            // Makes the compiler treat the copy as used, so the memcpy is really done and the sum
            // is not taken straight from the source bytes.
            benchmark::DoNotOptimize(copy);
            for (std::uint8_t b : copy)
                sum += b;
        }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_LinkLines_Ours(benchmark::State& state)
{
    const auto walks = static_cast<std::uint32_t>(state.range(0));
    const BenchRoadsMap_t& map = BenchRoadsData();
    BenchRoadsOpen_t tile(map.tile);
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    MDB_uline_type line{};
    // One line object serves all walks; its ual is released once, after the loop.
    MDB_init_line(&line, 0);
    std::uint64_t points = 0;
    const std::uint64_t reads_before = tile.Host().Reads();
    for (auto _ : state)
        for (std::uint32_t w = 0; w < walks; ++w)
            for (std::uint32_t link : map.links)
            {
                MDB_ulnk_hdr_type h{};
                h.link_id = link;
                // Odd walks pass 1 and even walks 0, so ten walks use both values. A link whose
                // header fails is skipped, which the point count below brings to light.
                if (MDB_get_lnk_hdr(tile.Wa(), &h, w & 1) != 0)
                    continue;
                // Any nonzero status ends the walk, whether the list is finished or a read failed.
                // Only the total below tells the two apart.
                for (int status = MDB_get_lnk_1st_line(tile.Wa(), &h, &line, 100); status == 0;
                     status = MDB_get_lnk_next_line(tile.Wa(), &h, &line, 100))
                    points += line.ual.points.count;
            }
    // One walk must give 100 links * 3 lines * 4 points = 1200 points.
    if (points != static_cast<std::uint64_t>(state.iterations()) * walks * gcBenchRoadsLinks *
                      gcBenchRoadsLinesPerLink * 4)
        state.SkipWithError("walked wrong");
    mdb_free_ual(&line.ual);
    state.counters["host_reads_per_query"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
}

void BM_LinkLines_Plain(benchmark::State& state)
{
    const auto walks = static_cast<std::uint32_t>(state.range(0));
    const BenchRoadsMap_t& map = BenchRoadsData();
    BenchRoadsOpen_t tile(map.tile);
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    std::uint64_t points = 0;
    for (auto _ : state)
        for (std::uint32_t w = 0; w < walks; ++w)
            for (std::uint32_t i = 0; i < gcBenchRoadsLinks * gcBenchRoadsLinesPerLink; ++i)
            {
                // Rebuilds the ids stored in the links, link by link. For i = 7 the link index is
                // 2 and k is 1, so the id is 0x30003.
                MDB_init_line(&line, (2 + i % gcBenchRoadsLinesPerLink) << 16 |
                                         (i / gcBenchRoadsLinesPerLink + 1));
                if (MDB_get_line(tile.Wa(), &line, 100, nullptr) == 0)
                    points += line.ual.points.count;
            }
    benchmark::DoNotOptimize(points);
    mdb_free_ual(&line.ual);
}

std::vector<scposn_type> BenchRoadsLine(std::uint32_t n)
{
    std::vector<scposn_type> points(n);
    // Both coordinates rise steadily with i, so the points are already in the latitude order that
    // std::merge needs in the reference run.
    for (std::uint32_t i = 0; i < n; ++i)
        points[i] = {static_cast<std::int32_t>(i * 16), static_cast<std::int32_t>(i * 32)};
    return points;
}

void BM_Splits_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<scposn_type> points = BenchRoadsLine(n);
    MDB_posn_list_type list{};
    for (const scposn_type& p : points)
        (void)mdb_posn_list_append(&list, p);
    std::vector<MDB_2d_split_type> splits(gcMdbSplitCapacity);
    for (auto _ : state)
    {
        // The previous iteration left its inserted points in the list, so count and points are put
        // back first. This reset is inside the timed part, as is the filling of the splits.
        list.count = n;
        std::copy(points.begin(), points.end(), list.items);
        for (std::uint16_t k = 0; k < gcMdbSplitCapacity; ++k)
            splits[k] = {static_cast<std::uint16_t>(k * (n - 1) / gcMdbSplitCapacity), 100,
                         static_cast<std::uint8_t>(k)};
        // The last argument is the point cap, 32767; the largest run reaches 10000 + 255 points.
        if (mdb_split_insert(&list, splits.data(), gcMdbSplitCapacity, 0x7FFF) != 0)
        {
            state.SkipWithError("insert failed");
            // Leaving by break rather than return still reaches the release of the list.
            break;
        }
        benchmark::DoNotOptimize(list.items);
    }
    mdb_posn_list_free(&list);
}

void BM_Splits_Merge(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const std::vector<scposn_type> points = BenchRoadsLine(n);
    std::vector<scposn_type> places(gcMdbSplitCapacity);
    // Sized for every point and every place, because std::merge writes through the iterator and
    // does not grow the vector.
    std::vector<scposn_type> merged(n + gcMdbSplitCapacity);
    for (auto _ : state)
    {
        for (std::uint16_t k = 0; k < gcMdbSplitCapacity; ++k)
        {
            const std::uint32_t s = k * (n - 1) / gcMdbSplitCapacity;
            // Neighbouring points are 16 and 32 apart, so 6 and 12 put the place 3/8 of the way to
            // the next point. For s = 2 the latitude is 38, between 32 and 48, so a place never
            // ties with a point.
            places[k] = {points[s].lat + 6, points[s].lon + 12};
        }
        std::merge(points.begin(), points.end(), places.begin(), places.end(), merged.begin(),
                   [](const scposn_type& a, const scposn_type& b) { return a.lat < b.lat; });
        benchmark::DoNotOptimize(merged.data());
    }
}

BENCHMARK(BM_Headers_Ours)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Headers_Memcpy)->Arg(10000)->Arg(100000);
BENCHMARK(BM_LinkLines_Ours)->Arg(1)->Arg(10);
BENCHMARK(BM_LinkLines_Plain)->Arg(1)->Arg(10);
BENCHMARK(BM_Splits_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Splits_Merge)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

KELVANE_BENCH_MAIN(MdbRoads)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("Headers_Ours", "Headers_Memcpy");
    reporter.PrintTimeRatios("LinkLines_Ours", "LinkLines_Plain");
    reporter.PrintTimeRatios("Splits_Ours", "Splits_Merge");
    benchmark::Shutdown();
    return 0;
}
