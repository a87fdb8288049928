// Partition lower bounds along search-like walks: MDB_ppd_heuristic on a 4,096-partition
// matrix (blocks of 16 x 16, 12-bit values, a 64 x 64 grid of partitions under a 13-level
// tree) through a row cache of 16 runs per side, beside a plain read of the same bounds from
// an unpacked std::vector<uint32_t> matrix with the partition taken from the grid. 10^6 and
// 10^7 calls; prints the nanoseconds per call, the row-cache hit rate and our time over the
// plain read's.
//
// Through the tree and the row cache alone: 17-26 ns per call, 7-12 x the plain read (hit rate
// 99.8 %). Each side now keeps the cell of its last partition and the bound answered there:
// 11-15 ns per call, 5.6-10 x (the plain read is 1.5-2 ns, vectorised), on a loaded shared VM.

#include "UNT/MDB/sidefiles/mdb_Ppd.h"

#include "bench_Main.h"
#include "bench_Ratio.h"
#include "mapwriter/mdbw_Ppd.h"
#include "mapwriter/mdbw_TileHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kBenchGrid = 64;                       // partitions per edge
constexpr std::uint32_t kBenchParts = kBenchGrid * kBenchGrid; // 4,096
constexpr std::int32_t kBenchCell = 1 << 14;                   // semicircles per partition edge
constexpr std::uint32_t kBenchSide = 16;
constexpr std::uint32_t kBenchSlots = 16;

// Splits the cell range [lat0, lat1) x [lon0, lon1) (in partitions) alternately on latitude
// and longitude, in pre-order; values in units of 16 semicircles relative to the nearest
// ancestor on the same axis.
void BenchTree(std::vector<mdbw::PpdNode_t>& out, std::uint32_t lat0, std::uint32_t lat1,
               std::uint32_t lon0, std::uint32_t lon1, bool on_lat, std::int32_t lat_base,
               std::int32_t lon_base)
{
    if (lat1 - lat0 == 1 && lon1 - lon0 == 1)
    {
        out.push_back(mdbw::PpdLeaf(static_cast<std::int32_t>(lat0 * kBenchGrid + lon0)));
        return;
    }
    if (on_lat ? lat1 - lat0 == 1 : lon1 - lon0 == 1)
        on_lat = !on_lat;
    const std::uint32_t lo = on_lat ? lat0 : lon0, hi = on_lat ? lat1 : lon1, mid = (lo + hi) / 2;
    const std::int32_t at = static_cast<std::int32_t>(mid) * (kBenchCell / 16);
    mdbw::PpdNode_t split = mdbw::PpdSplit(on_lat ? 1 : 2, at - (on_lat ? lat_base : lon_base));
    split.width_code = 4;
    out.push_back(split);
    const std::int32_t lat = on_lat ? at : lat_base, lon = on_lat ? lon_base : at;
    if (on_lat)
    {
        BenchTree(out, lat0, mid, lon0, lon1, false, lat, lon);
        BenchTree(out, mid, lat1, lon0, lon1, false, lat, lon);
    }
    else
    {
        BenchTree(out, lat0, lat1, lon0, mid, true, lat, lon);
        BenchTree(out, lat0, lat1, mid, lon1, true, lat, lon);
    }
}

struct BenchPpd_t
{
    mdbw::Bytes_t file;
    std::vector<std::uint32_t> matrix; // row q (to), column p (from), with the base added
    std::vector<scposn_type> walk;

    BenchPpd_t()
    {
        mdbw::PpdSpec_t spec;
        spec.north = spec.east = static_cast<std::int32_t>(kBenchGrid) * kBenchCell - 1;
        spec.south = spec.west = 0;
        spec.part_cnt = kBenchParts;
        spec.blk_side = kBenchSide;
        spec.value_width = 12;
        spec.base_bytes = 2;
        spec.base = 100;
        spec.leaf_width = 12;
        BenchTree(spec.tree, 0, kBenchGrid, 0, kBenchGrid, true, 0, 0);
        spec.values.resize(std::size_t{kBenchParts} * kBenchParts);
        matrix.resize(spec.values.size());
        std::mt19937 random(11);
        for (std::size_t i = 0; i < spec.values.size(); ++i)
        {
            spec.values[i] = random() % 4000;
            matrix[i] = spec.values[i] + spec.base;
        }
        file = mdbw::PpdSidFile(spec);
    }

    // A walk of small random steps, as a search front moves between neighbouring partitions.
    void Walk(std::size_t n)
    {
        walk.resize(n);
        std::mt19937 random(5);
        const std::int32_t top = static_cast<std::int32_t>(kBenchGrid) * kBenchCell - 1;
        scposn_type p{top / 2, top / 2};
        for (scposn_type& at : walk)
        {
            p.lat = std::clamp<std::int32_t>(
                p.lat + static_cast<std::int32_t>(random() % 4001) - 2000, 0, top);
            p.lon = std::clamp<std::int32_t>(
                p.lon + static_cast<std::int32_t>(random() % 4001) - 2000, 0, top);
            at = p;
        }
    }
};

BenchPpd_t& BenchData()
{
    static BenchPpd_t data;
    return data;
}

int BenchSidOpen(MDB_sid_hndl_type, MDB_file_hndl_type* file)
{
    const mdbw::Bytes_t& b = BenchData().file;
    *file = mdbw::OpenMemoryFile(b.data(), static_cast<std::uint32_t>(b.size()), 4096);
    return 0;
}

int BenchSidClose(MDB_sid_hndl_type*, MDB_sid_wa_type* work_area)
{
    return mdb_fclose(&work_area->sid_file);
}

int BenchSidFirst(std::uint8_t, MDB_sid_hndl_type* sid)
{
    *sid = 1;
    return 0;
}

int BenchSidNext(std::uint8_t, MDB_sid_hndl_type*)
{
    return 3;
}

void BM_Bounds_Mdb(benchmark::State& state)
{
    BenchPpd_t& d = BenchData();
    d.Walk(static_cast<std::size_t>(state.range(0)));
    MDB_host_hooks_type hooks = MDB_get_host_hooks();
    hooks.sid_open = BenchSidOpen;
    hooks.sid_close = BenchSidClose;
    hooks.sid_iterate_first = BenchSidFirst;
    hooks.sid_iterate_next = BenchSidNext;
    MDB_set_host_hooks(&hooks);
    std::vector<std::uint32_t> bounds(2 * kBenchSlots * kBenchSide);
    std::array<std::array<MDB_ppd_row_entry_type, kBenchSlots>, 2> entries{};
    for (std::uint32_t s = 0; s < 2; ++s)
        for (std::uint32_t i = 0; i < kBenchSlots; ++i)
            entries[s][i].bounds = &bounds[(s * kBenchSlots + i) * kBenchSide];
    MDB_ppd_wa_type wa;
    MDB_init_ppd_wa(&wa);
    wa.row_cap = kBenchSlots;
    wa.row_len = kBenchSide;
    wa.rows[0].entries = entries[0].data();
    wa.rows[1].entries = entries[1].data();
    const scposn_type start{1000, 1000};
    if (MDB_open_ppd_wa(&wa, &start) != 0)
    {
        state.SkipWithError("PPD data did not open");
        return;
    }
    wa.goal_part = 3 * kBenchGrid + 60;
    wa.start_part = MDB_ppd_find_partition(&wa, &start);
    MDB_ppd_stats_type stats{};
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < d.walk.size(); ++i)
            sum += MDB_ppd_heuristic(&d.walk[i], static_cast<std::uint8_t>(i & 1), &wa, &stats);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["hit_rate"] =
        static_cast<double>(stats.hits) / static_cast<double>(stats.hits + stats.misses);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    MDB_close_ppd_wa(&wa);
}

void BM_Bounds_Ref(benchmark::State& state)
{
    BenchPpd_t& d = BenchData();
    d.Walk(static_cast<std::size_t>(state.range(0)));
    const std::uint32_t goal = 3 * kBenchGrid + 60, start = 0;
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < d.walk.size(); ++i)
        {
            const scposn_type& p = d.walk[i];
            const std::uint32_t n = static_cast<std::uint32_t>(p.lat / kBenchCell) * kBenchGrid +
                                    static_cast<std::uint32_t>(p.lon / kBenchCell);
            const bool reverse = i & 1;
            const std::uint32_t q = reverse ? n : goal, from = reverse ? start : n;
            sum += q == from ? 0 : d.matrix[std::size_t{q} * kBenchParts + from];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Bounds_Mdb)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bounds_Ref)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(PartitionBounds)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the plain matrix read's:\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
