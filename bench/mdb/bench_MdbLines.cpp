// The map engine's line walk and line reads by id beside plain references in one program.
// Walk: tiles of n and 10n lines (10 to 500 points each, about 60 lines a subdivision) walked
// by MDB_get_1st_line/MDB_get_nxt_line through the world window, beside a zigzag-LEB128
// decoder of the same steps from memory. By id: one subdivision of n and 10n lines (up to the
// 4,095 a section can name) read by MDB_get_line in reverse order, beside a forward walk of the
// same lines. Host reads per query are reported.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "UNT/MDB/tile/mdb_Lines.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"
#include "mapwriter/mdbw_Tile.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

namespace
{
// Times two ways of reading lines from generated tiles: a full walk, beside a small decoder of the
// same coordinate steps, and reads by id in reverse, beside a forward walk of the same lines.
// BenchLinesMake builds each tile once per size and keeps the steps and point total next to it,
// for the reference decoder and for checking. BenchLinesOpen_t opens a tile for one benchmark call
// and owns the work area and the line that the reads fill. Opening and the collecting of ids
// happen before the timed loops.
constexpr std::uint32_t gcBenchLinesWalk = 2000;
constexpr std::uint32_t gcBenchLinesById = 409;
constexpr MDB_bbox_type gcBenchLinesWorld = {0x40000000, 0x7FFFFFFF, -0x40000000, INT32_MIN};

using BenchLinesSteps_t = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct BenchLinesTile_t
{
    mdbw::Tile_t tile;
    std::vector<BenchLinesSteps_t> steps;
    // Points over all lines, start points included; BM_Walk_Ours compares its walk with this.
    std::uint64_t points = 0;
};

// n lines of min_points to max_points points, per_subdiv lines a subdivision.
std::unique_ptr<BenchLinesTile_t> BenchLinesMake(std::uint32_t n, std::uint32_t min_points,
                                                 std::uint32_t max_points, std::uint32_t per_subdiv)
{
    auto out = std::make_unique<BenchLinesTile_t>();
    std::mt19937 random(110);
    std::uniform_int_distribution<std::uint32_t> count(min_points, max_points);
    std::uniform_int_distribution<std::int32_t> step(-30, 30);
    // Rounded up so that a last, partly filled subdivision is counted: 2,000 lines at 60 each give
    // 2,059 / 60 = 34. Entry 0 of s is the parent level and gets no lines, hence the extra
    // element.
    const std::uint32_t subdivs = (n + per_subdiv - 1) / per_subdiv;
    std::vector<mdbw::SubdivSpec_t> s(subdivs + 1);
    s[0] = {1, 0, 0, 0x1000, 0x1000, 0x1000, {}, 0};
    for (std::uint32_t k = 0; k < subdivs; ++k)
        s[k + 1] = {0, 1, 0, 0x1000, 0x400, 0x400, {}, 0};
    for (std::uint32_t i = 0; i < n; ++i)
    {
        // A line of c points has c - 1 steps, since its first point comes from the record itself.
        // The same one is added back when points are counted.
        BenchLinesSteps_t steps(count(random) - 1);
        for (auto& [lon, lat] : steps)
        {
            lon = step(random);
            lat = step(random);
        }
        out->points += steps.size() + 1;
        const mdbw::Bytes_t r = mdbw::ShapeRecord(5, i, 0, 0, mdbw::EncodeDeltas(steps));
        mdbw::Bytes_t& section = s[i / per_subdiv + 1].sections[2];
        section.insert(section.end(), r.begin(), r.end());
        // The steps are moved away here, so the count and the encoding above must come first.
        out->steps.push_back(std::move(steps));
    }
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[0] = {5, 0, 0};
    out->tile = mdbw::MakeTile(v);
    return out;
}

const BenchLinesTile_t& BenchLinesWalkData(std::uint32_t n)
{
    // Kept for the whole run, so repeated calls for one size, and both benchmarks of the pair, use
    // the same lines without building them again.
    static std::map<std::uint32_t, std::unique_ptr<BenchLinesTile_t>> tiles;
    auto& tile = tiles[n];
    if (!tile)
        tile = BenchLinesMake(n, 10, 500, 60);
    return *tile;
}

const BenchLinesTile_t& BenchLinesByIdData(std::uint32_t n)
{
    static std::map<std::uint32_t, std::unique_ptr<BenchLinesTile_t>> tiles;
    auto& tile = tiles[n];
    // With 4,095 lines per subdivision, any n up to 4,095 stays in one: (4,095 + 4,094) / 4,095 =
    // 1. A larger n would spill into a second. Lines of 2 or 3 points leave little decoding per
    // read.
    if (!tile)
        tile = BenchLinesMake(n, 2, 3, 4095);
    return *tile;
}

struct BenchLinesOpen_t
{
    // Declared before wa, and destroyed after the destructor body, so the host outlives the work
    // area that reads through it.
    mdbw::TileHost_t host;
    MDB_work_area_tag_type* wa;
    MDB_uline_type line = {};

    explicit BenchLinesOpen_t(const mdbw::Tile_t& tile)
        : host(tile.SeparateFiles("12345678"), false),
          wa(MDB_create_work_area(
              static_cast<MDB_work_area_tag_type*>(::operator new(sizeof(MDB_work_area_tag_type)))))
    {
        MDB_init_line(&line, 0);
        ok = MDB_open(wa, "12345678", nullptr, host.Handle()) == 0;
        wa->search.srch_bbox.outer = gcBenchLinesWorld;
        wa->search.srch_bbox.inner = *MDB_get_invalid_bbox();
    }
    ~BenchLinesOpen_t()
    {
        // The line's data is released on every path, but MDB_close runs only if the open
        // succeeded; the work area was created either way and is always destroyed.
        mdb_free_ual(&line.ual);
        if (ok)
            MDB_close(wa);
        MDB_destroy_work_area(wa);
        ::operator delete(wa);
    }
    BenchLinesOpen_t(const BenchLinesOpen_t&) = delete;
    BenchLinesOpen_t& operator=(const BenchLinesOpen_t&) = delete;

    std::uint32_t Walk(std::vector<std::uint32_t>* ids = nullptr)
    {
        std::uint32_t n = 0;
        // Any nonzero status ends the walk, so a failure and the normal end look alike here.
        // Callers that need to know compare the returned point count or the number of ids with
        // what the tile was built with.
        for (int status = MDB_get_1st_line(wa, &line, 0x7FFF, nullptr); status == 0;
             status = MDB_get_nxt_line(wa, &line, 0x7FFF, nullptr))
        {
            n += line.ual.points.count;
            if (ids)
                ids->push_back(line.ual.id);
        }
        return n;
    }
    bool ok = false;
};

void BM_Walk_Ours(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchLinesTile_t& data = BenchLinesWalkData(n);
    BenchLinesOpen_t open(data.tile);
    if (!open.ok)
    {
        state.SkipWithError("open failed");
        return;
    }
    // Taken after the open, so that only reads made by the walks count. One query is one whole
    // walk of n lines.
    const std::uint64_t reads_before = open.host.Reads();
    std::uint32_t points = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(points = open.Walk());
    // Holds the result of the last walk; a walk that stopped early would give a smaller total.
    if (points != data.points)
        state.SkipWithError("walked wrong");
    state.counters["host_reads_per_query"] = static_cast<double>(open.host.Reads() - reads_before) /
                                             static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_Walk_Leb128(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    const BenchLinesTile_t& data = BenchLinesWalkData(n);
    std::vector<std::uint8_t> bytes;
    for (const BenchLinesSteps_t& steps : data.steps)
        for (const auto& [lon, lat] : steps)
            for (const std::int32_t v : {lon, lat})
            {
                // Zigzag puts the sign in the lowest bit: 3 becomes 6 and -3 becomes 5. Steps lie
                // between -30 and 30, so z is at most 60 and each value fits in one byte. The do
                // loop still writes a byte when z is 0.
                std::uint32_t z =
                    (static_cast<std::uint32_t>(v) << 1) ^ static_cast<std::uint32_t>(v >> 31);
                do
                {
                    bytes.push_back(static_cast<std::uint8_t>((z & 0x7F) | (z > 0x7F ? 0x80 : 0)));
                    z >>= 7;
                } while (z != 0);
            }
    std::vector<scposn_type> points;
    // More than the 500 points a line can have, so the timed loop does not allocate.
    points.reserve(1000);
    for (auto _ : state)
    {
        const std::uint8_t* p = bytes.data();
        for (const BenchLinesSteps_t& steps : data.steps)
        {
            points.clear();
            scposn_type at = {0, 0};
            points.push_back(at);
            // The byte stream holds no line lengths; the number of steps comes from data.steps,
            // which must be visited in the order used for encoding.
            for (std::size_t k = 0; k < steps.size(); ++k)
            {
                std::int32_t v[2];
                for (std::int32_t& out : v)
                {
                    std::uint32_t z = 0;
                    unsigned shift = 0;
                    std::uint8_t b = 0;
                    do
                    {
                        b = *p++;
                        z |= static_cast<std::uint32_t>(b & 0x7F) << shift;
                        shift += 7;
                    } while (b & 0x80);
                    // Undoes the zigzag: for z = 5 it is 2 ^ -1 = -3, for z = 6 it is 3 ^ 0 = 3.
                    out = static_cast<std::int32_t>(z >> 1) ^ -static_cast<std::int32_t>(z & 1);
                }
                at.lon += v[0] << 8;
                at.lat += v[1] << 8;
                points.push_back(at);
            }
            benchmark::DoNotOptimize(points.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_ById_Reverse(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchLinesOpen_t open(BenchLinesByIdData(n).tile);
    std::vector<std::uint32_t> ids;
    // The walk runs only on an open tile, thanks to the short circuit, and supplies the ids to ask
    // for. Finding exactly n of them confirms the lines are all there before timing starts.
    if (!open.ok || (open.Walk(&ids), ids.size() != n))
    {
        state.SkipWithError("walk failed");
        return;
    }
    const std::uint64_t reads_before = open.host.Reads();
    for (auto _ : state)
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        {
            // Each id asked for comes before the previous one in walk order, so simply carrying on
            // forward from the last line never reaches it.
            open.line.ual.id = *it;
            if (MDB_get_line(open.wa, &open.line, 0x7FFF, nullptr) != 0)
                state.SkipWithError("read failed");
        }
    state.counters["host_reads_per_query"] = static_cast<double>(open.host.Reads() - reads_before) /
                                             static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

void BM_ById_Forward(benchmark::State& state)
{
    const auto n = static_cast<std::uint32_t>(state.range(0));
    BenchLinesOpen_t open(BenchLinesByIdData(n).tile);
    if (!open.ok)
    {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(open.Walk());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
} // namespace

BENCHMARK(BM_Walk_Ours)->Arg(gcBenchLinesWalk)->Arg(10 * gcBenchLinesWalk);
BENCHMARK(BM_Walk_Leb128)->Arg(gcBenchLinesWalk)->Arg(10 * gcBenchLinesWalk);
// The upper size is 4,095 and not 10 * 409 = 4,090, to reach the most lines one section can name.
BENCHMARK(BM_ById_Reverse)->Arg(gcBenchLinesById)->Arg(4095);
BENCHMARK(BM_ById_Forward)->Arg(gcBenchLinesById)->Arg(4095);

KELVANE_BENCH_MAIN(MdbLines)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTimeRatios("Walk_Ours", "Walk_Leb128");
    reporter.PrintTimeRatios("ById_Reverse", "ById_Forward");
    benchmark::Shutdown();
    return 0;
}
