// LPL point groups beside plain extended points in one program. Ours: a tile of n points in
// groups of 20 (each point with a name entry: a label id, a position number and a house-number
// offset; the deltas read by the tests' stand-in for the routing graph's point reader) in 100
// subdivisions, walked by MDB_get_1st_pnt/MDB_get_nxt_pnt. Reference: the same walk over a
// tile of n plain extended points with labels. Host reads per query are reported.
#include "bench_Main.h"
#include "bench_MdbTileOpen.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/tile/tests/mdb_LplStandIns.h"
#include "mapwriter/mdbw_Aux.h"
#include "mapwriter/mdbw_Lpl.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace
{
// Times a walk over points stored in groups against the same walk over points stored one record
// each. BenchLplTile builds either form with the same number of points, labels and subdivisions,
// BenchLplData caches the tiles, and BenchLplWalk runs the identical loop for both, so the
// difference lies in how the points are stored. The point count must be a multiple of 100
// subdivisions times 20 points, or the grouped tile holds a different number than asked for.
constexpr std::uint32_t gcBenchLplPoints = 20000;
constexpr std::uint32_t gcBenchLplGroup = 20;
constexpr unsigned gcBenchLplSubdivs = 100;

mdbw::Bytes_t BenchLplGroup(std::uint32_t first, std::int16_t dlon, std::int16_t dlat)
{
    mdbw::LplGroup_t g;
    g.line_index = 0;
    g.attributes = 0x01;
    // Pairs of value and bit width: two single bits open the stream, then every entry after the
    // first adds two 8-bit deltas, 2 + 19 * 16 = 306 bits in all. The first entry needs none, as
    // the record carries its position.
    mdbw::LplBits_t stream = {{0, 1}, {0, 1}};
    for (std::uint32_t i = 0; i < gcBenchLplGroup; ++i)
    {
        mdbw::LplEntry_t e;
        e.label = first + i;
        e.number = i % 64;
        // The attribute fields are appended in sequence: one bit, the house-number offset, then a
        // closing zero bit.
        e.attributes = {{i & 1, 1}};
        mdbw::LplHouseOffset(e.attributes, i * 2);
        e.attributes.push_back({0, 1});
        g.entries.push_back(e);
        // The top three bits run from 0 to 6 and the low ones from 0 to 7, so the byte stays below
        // 200; entry 19 gives 5 * 32 + 3 = 163.
        g.types.push_back(static_cast<std::uint8_t>(i % 7 * 32 + i % 8));
        if (i > 0)
            stream.insert(stream.end(), {{1, 8}, {2, 8}});
    }
    g.stream = mdbw::LplPositionStream(stream);
    mdbw::AuxRecord_t r;
    r.type_byte = 10;
    // The subtype and class fields are derived from the group, so the entries, types and stream
    // must be complete by now.
    r.subtype = mdbw::LplSubtype(g);
    r.dlat = dlat;
    r.dlon = dlon;
    r.class_fields = mdbw::LplGroup(g);
    return mdbw::AuxRecord(r);
}

// The tile of groups (lpl true) or of as many plain extended points.
mdbw::Tile_t BenchLplTile(std::uint32_t n, bool lpl)
{
    const std::uint32_t per = n / gcBenchLplSubdivs;
    std::vector<mdbw::SubdivSpec_t> s(1 + gcBenchLplSubdivs);
    s[0] = {1, 0, 0, 0, 0x4000, 0x4000, {}, 0};
    mdbw::Bytes_t points;
    std::vector<std::vector<std::uint32_t>> locations = {{0, 0, 0}};
    for (unsigned d = 0; d < gcBenchLplSubdivs; ++d)
    {
        // Each row is the offset at which a subdivision's points begin, and the next row marks
        // where they end. The first row belongs to the parent entry, which is empty because row 1
        // also starts at 0.
        locations.push_back({0, 0, static_cast<std::uint32_t>(points.size())});
        // Centres are 0x100 apart, twice the half size of 0x80, so neighbours touch without
        // overlapping. They run from -0x3200 to 0x3100, inside the parent's 0x4000.
        const auto centre = static_cast<std::int32_t>(d) * 0x100 - 0x3200;
        s[1 + d] = {0, 1, centre, 0, 0x80, 0x80, {}, 0};
        // A group record stands for 20 points, so i advances by 20 and the group takes labels i to
        // i + 19, the same ones the plain tile gives to single records. With n = 20,000 each
        // subdivision has 200 points, or 10 groups.
        for (std::uint32_t i = 0; i < per; i += lpl ? gcBenchLplGroup : 1)
        {
            // Points fill rows of 64 from -64 upwards in steps of 2. Even at 2,000 per subdivision
            // the last row is 31 * 2 - 64 = -2, within the half size of 0x80.
            const auto dlon = static_cast<std::int16_t>(i % 64 * 2 - 64);
            const auto dlat = static_cast<std::int16_t>(i / 64 * 2 - 64);
            mdbw::Bytes_t record;
            if (lpl)
                record = BenchLplGroup(i, dlon, dlat);
            else
            {
                mdbw::AuxRecord_t r;
                r.type_byte = static_cast<std::uint8_t>(1 + i % 8);
                r.dlat = dlat;
                r.dlon = dlon;
                r.label = i;
                record = mdbw::AuxRecord(r);
            }
            points.insert(points.end(), record.begin(), record.end());
        }
    }
    // A closing row gives the last subdivision its end.
    locations.push_back({0, 0, static_cast<std::uint32_t>(points.size())});
    mdbw::TileValues_t v;
    v.date.year = 2005;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    const mdbw::AuxLocations_t l = mdbw::AuxLocations(locations, 0x7);
    v.ext_offsets = l.records;
    v.ext_offsets_rec_size = l.rec_size;
    v.ext_offsets_flags = l.flags;
    v.aux_data[2] = points;
    return mdbw::MakeTile(v);
}

const mdbw::Tile_t& BenchLplData(std::uint32_t n, bool lpl)
{
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<mdbw::Tile_t>> tiles;
    // Keyed by both size and form, so the two tiles of one size are kept side by side and built
    // once.
    auto& tile = tiles[{n, lpl}];
    if (!tile)
        tile = std::make_unique<mdbw::Tile_t>(BenchLplTile(n, lpl));
    return *tile;
}

void BenchLplWalk(benchmark::State& state, bool lpl)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    bench::MdbTileOpen_t tile(BenchLplData(n, lpl));
    if (!tile.Open())
    {
        state.SkipWithError("open failed");
        return;
    }
    // A named object, so that it lasts through all the walks below; a temporary would be gone
    // after this statement.
    const mdbt::LplStandIns_t stand_ins;
    MDB_work_area_tag_type* wa = tile.Wa();
    wa->search.srch_bbox.outer = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};
    wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    const std::uint64_t reads_before = tile.Host().Reads();
    std::uint64_t found = 0;
    std::uint64_t sum = 0;
    for (auto _ : state)
    {
        MDB_upnt_type p;
        for (int status = MDB_get_1st_pnt(wa, &p, nullptr); status == 0;
             status = MDB_get_nxt_pnt(wa, &p, nullptr))
        {
            // Label, type and latitude all go into the sum, which keeps the compiler from dropping
            // the reads.
            sum += static_cast<std::uint32_t>(p.label) + p.type + static_cast<std::uint32_t>(p.lat);
            ++found;
        }
    }
    benchmark::DoNotOptimize(sum);
    // The count runs over all iterations, and a group counts once for each of its points. A walk
    // ended early by an error therefore shows up here, as the loop itself treats any nonzero
    // status as the end.
    if (found != static_cast<std::uint64_t>(state.iterations()) * n)
        state.SkipWithError("walked wrong");
    state.counters["host_reads_per_query"] =
        static_cast<double>(tile.Host().Reads() - reads_before) /
        static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_LplWalk_Ours(benchmark::State& state)
{
    BenchLplWalk(state, true);
}

void BM_LplWalk_Plain(benchmark::State& state)
{
    BenchLplWalk(state, false);
}

BENCHMARK(BM_LplWalk_Ours)->Arg(gcBenchLplPoints)->Arg(10 * gcBenchLplPoints);
BENCHMARK(BM_LplWalk_Plain)->Arg(gcBenchLplPoints)->Arg(10 * gcBenchLplPoints);
} // namespace

KELVANE_BENCH_MAIN(MdbLpl)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The reporter must see both benchmarks before it can print the time of the groups over that
    // of the plain points.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("Time over the reference:\n");
    reporter.PrintTimeRatios("LplWalk_Ours", "LplWalk_Plain");
    benchmark::Shutdown();
    return 0;
}
