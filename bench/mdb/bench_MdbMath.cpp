// The map engine's arithmetic and utilities against the references that do the same job:
// fixed-point sine, cosine and arctangent against libm; the callback binary search against
// std::equal_range; the fixed-block heap against malloc/free; the conversion of map labels to
// wide text against one iconv call per label. Each at n and 10n; prints our time over the
// reference's.

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_BlockHeap.h"
#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Math.h"

#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <random>
#include <string>
#include <vector>

namespace
{
// An angle is a signed 32-bit count with 2^31 units to the half circle, so 0x40000000 (2^30)
// becomes pi / 2 and the full integer range covers -pi up to just under pi.
constexpr double gcBenchRadiansPerSemicircle = M_PI / 2147483648.0;

// The fixed seed gives the engine and the reference the same angles. Each 32-bit draw is
// reinterpreted as signed, so the values spread over the whole circle, negative half included.
std::vector<std::int32_t> BenchAngles(std::size_t count)
{
    std::mt19937 random(7);
    std::vector<std::int32_t> angles(count);
    for (std::int32_t& a : angles)
        a = static_cast<std::int32_t>(random());
    return angles;
}

void BM_Trig_Mdb(benchmark::State& state)
{
    const std::vector<std::int32_t> angles = BenchAngles(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::int64_t sum = 0;
        // Each step also needs the next angle, so n angles give n - 1 steps. Writing the bound as
        // i + 1 < size() rather than i < size() - 1 keeps it correct for an empty vector, where
        // the unsigned subtraction would wrap.
        for (std::size_t i = 0; i + 1 < angles.size(); ++i)
            sum += MTH_fixd_sin_s32(angles[i]) + MTH_fixd_cos_s32(angles[i]) +
                   MTH_atan4_l(angles[i], angles[i + 1]);
        // Without a visible use of the sum the compiler could drop the whole loop and the
        // benchmark would time nothing.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Trig_Ref(benchmark::State& state)
{
    const std::vector<std::int32_t> angles = BenchAngles(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        double sum = 0;
        for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        {
            const double radians = angles[i] * gcBenchRadiansPerSemicircle;
            // std::atan2 takes y first, so angles[i + 1] is y and angles[i] is x; the pair stands
            // the other way round from the MTH_atan4_l call.
            sum += std::sin(radians) + std::cos(radians) +
                   std::atan2(static_cast<double>(angles[i + 1]), static_cast<double>(angles[i]));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Lookups in one benchmark iteration. Both search benchmarks multiply their iteration count by it,
// so the reported rate is per lookup, not per iteration.
constexpr std::size_t gcBenchLookups = 1000;

// Sorted keys with runs of equal keys, and the keys looked up.
struct BenchTable_t
{
    std::vector<std::int32_t> keys;
    std::vector<std::int32_t> wanted;
    // The key being searched for. BenchCompare receives only a context pointer and an index, so
    // the caller has to store the key here before each search.
    std::int32_t key = 0;
};

// Keys come in threes and are even: 0, 0, 0, 2, 2, 2, 4 and so on. Odd values are absent, so about
// half of the wanted keys hit a run of equal keys and the others miss. The count must be at least
// 3, because count / 3 * 2 is a divisor below.
BenchTable_t BenchMakeTable(std::size_t count)
{
    BenchTable_t table;
    table.keys.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        table.keys[i] = static_cast<std::int32_t>(i / 3 * 2);
    std::mt19937 random(11);
    // A pool of keys too large for a branch predictor to learn: each iteration looks up the
    // next 1,000.
    table.wanted.resize(1 << 20);
    // For 1,000,000 keys the divisor is 666,666, so wanted keys lie in 0 to 666,665 and none is
    // beyond the last table key, 666,666.
    for (std::int32_t& w : table.wanted)
        w = static_cast<std::int32_t>(random() % (count / 3 * 2));
    return table;
}

// Three-way comparison for mdb_binary_search, built without branches from two tests. With a table
// entry of 4, a wanted 5 gives 1 * 2 + 0 = 2, a wanted 3 gives 0 * 2 + 1 = 1, and a wanted 4 gives
// 0.
mdb_bscf_rslt_type BenchCompare(void* context, std::int32_t index)
{
    const auto* table = static_cast<const BenchTable_t*>(context);
    const std::int32_t key = table->keys[static_cast<std::size_t>(index)];
    // 0 equal, 1 the wanted key before the entry, 2 after it.
    return static_cast<mdb_bscf_rslt_type>(int{table->key > key} * 2 + int{table->key < key});
}

void BM_Search_Mdb(benchmark::State& state)
{
    BenchTable_t table = BenchMakeTable(static_cast<std::size_t>(state.range(0)));
    // The upper bound handed to the search is the index of the last key, not the count, since
    // BenchCompare indexes the table with what it is given and does no range check.
    const auto last = static_cast<std::int32_t>(table.keys.size() - 1);
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < gcBenchLookups; ++i)
        {
            // The position in the pool runs on across iterations and wraps through the mask, which
            // works only while the pool size is a power of two (here 2^20). The key must be in the
            // table before the search starts.
            table.key = table.wanted[next++ & (table.wanted.size() - 1)];
            std::int32_t position = 0;
            sum += mdb_binary_search(BenchCompare, &table, 0, last, &position) +
                   static_cast<std::uint64_t>(position);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gcBenchLookups));
}

void BM_Search_Ref(benchmark::State& state)
{
    const BenchTable_t table = BenchMakeTable(static_cast<std::size_t>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < gcBenchLookups; ++i)
        {
            const std::int32_t w = table.wanted[next++ & (table.wanted.size() - 1)];
            const auto range = std::equal_range(table.keys.begin(), table.keys.end(), w);
            // Run length plus run start uses both results. For key 4 the run is entries 6 to 8,
            // giving 3 + 6 = 9; a missing key adds only its insertion point.
            sum += static_cast<std::uint64_t>((range.second - range.first) +
                                              (range.first - table.keys.begin()));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gcBenchLookups));
}

// A heap already holding n live blocks takes bursts of 1,000 allocations, freed in a shuffled
// order: the cost of a pair must not grow with the blocks the heap holds.
constexpr std::size_t gcBenchBurst = 1000;

// One fixed permutation of the burst, shared by both heap benchmarks, so that blocks are freed in
// the same order on either side.
std::vector<std::size_t> BenchOrder()
{
    std::vector<std::size_t> order(gcBenchBurst);
    for (std::size_t i = 0; i < gcBenchBurst; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    return order;
}

void BM_Heap_Mdb(benchmark::State& state)
{
    const auto live = static_cast<std::size_t>(state.range(0));
    // The live blocks and one full burst exist at the same time. With 100,000 live blocks that is
    // 101,000, and the buffer adds 101,000 / 128 + 2 = 791 more, or 101,791 blocks of 16 bytes.
    const std::size_t blocks = live + gcBenchBurst;
    // Room for the bitmap blocks too.
    std::vector<std::uint8_t> buffer((blocks + blocks / 128 + 2) * 16);
    mdb_blk_heap_wa_type heap{};
    if (mdb_create_blk_heap(&heap, buffer.data(), static_cast<std::uint32_t>(buffer.size()), 16) !=
        0)
    {
        state.SkipWithError("heap");
        return;
    }
    // These blocks stay allocated through the timed loop. Their addresses are not kept, because
    // the storage is the vector and goes away with it.
    for (std::size_t i = 0; i < live; ++i)
        benchmark::DoNotOptimize(mdb_blk_heap_alloc(&heap));
    const std::vector<std::size_t> order = BenchOrder();
    std::vector<void*> burst(gcBenchBurst);
    for (auto _ : state)
    {
        // The full burst is allocated before the first free, and the frees below return all of it,
        // so each iteration starts from the same number of live blocks. One item is an allocation
        // with its free.
        for (void*& block : burst)
            block = mdb_blk_heap_alloc(&heap);
        benchmark::DoNotOptimize(burst.data());
        for (const std::size_t i : order)
            mdb_blk_heap_free(&heap, burst[i]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gcBenchBurst));
}

void BM_Heap_Ref(benchmark::State& state)
{
    // The same number of 16-byte blocks is held from malloc, so both heaps are equally loaded.
    // They are released after the loop, outside the timing.
    std::vector<void*> held(static_cast<std::size_t>(state.range(0)));
    for (void*& block : held)
        block = std::malloc(16);
    const std::vector<std::size_t> order = BenchOrder();
    std::vector<void*> burst(gcBenchBurst);
    for (auto _ : state)
    {
        for (void*& block : burst)
            block = std::malloc(16);
        benchmark::DoNotOptimize(burst.data());
        for (const std::size_t i : order)
            std::free(burst[i]);
    }
    for (void* block : held)
        std::free(block);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(gcBenchBurst));
}

// Street and place names in code page 1252, a third with letters beyond ASCII.
std::vector<std::string> BenchLabels(std::size_t count)
{
    // A hex escape takes in as many hex digits as follow it, so a literal is split where the next
    // letter is one of a to f: "\xDF" "e" is two characters, while "\xFCr" needs no split.
    const char* const parts[] = {"Hauptstra\xDF"
                                 "e",
                                 "Rue de la Gare",
                                 "Z\xFCrich",
                                 "Avenida S\xE3o Jo\xE3o",
                                 "High Street",
                                 "K\xF8"
                                 "benhavn",
                                 "Main St",
                                 "Champs-\xC9lys\xE9"
                                 "es",
                                 "Oak Lane"};
    std::vector<std::string> labels(count);
    // Names repeat every 9 labels and numbers every 1,000; label 10 is "Rue de la Gare 10". The
    // longest label has 16 + 1 + 3 = 20 bytes.
    for (std::size_t i = 0; i < count; ++i)
        labels[i] = std::string(parts[i % 9]) + " " + std::to_string(i % 1000);
    return labels;
}

// Size in bytes, not characters. The longest label needs (20 + 1) * 4 = 84 bytes once widened to
// four bytes a character with its terminator. Longer names must keep within this, as the copies
// into the buffer are unchecked.
constexpr std::uint32_t gcBenchLabelCapacity = 256;

void BM_Labels_Mdb(benchmark::State& state)
{
    const std::vector<std::string> labels = BenchLabels(static_cast<std::size_t>(state.range(0)));
    alignas(4) char buffer[gcBenchLabelCapacity];
    for (auto _ : state)
    {
        for (const std::string& label : labels)
        {
            // The conversion is given this one buffer, so the label is copied in afresh every
            // time, with its terminator. The reference makes the same copy.
            std::memcpy(buffer, label.c_str(), label.size() + 1);
            mdb_cnvt_str_to_sys_frmt(buffer, sizeof buffer, 1252);
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Labels_Ref(benchmark::State& state)
{
    const std::vector<std::string> labels = BenchLabels(static_cast<std::size_t>(state.range(0)));
    // One descriptor serves all labels and is opened outside the timed loop, so only conversion is
    // measured. iconv_open takes the target encoding first.
    const iconv_t cd = iconv_open("UTF-32LE", "CP1252");
    alignas(4) char buffer[gcBenchLabelCapacity];
    alignas(4) char wide[gcBenchLabelCapacity];
    for (auto _ : state)
    {
        for (const std::string& label : labels)
        {
            std::memcpy(buffer, label.c_str(), label.size() + 1);
            // iconv advances both pointers and lowers both counts as it converts, so all four are
            // set again for each label.
            char* in = buffer;
            std::size_t inLeft = label.size();
            char* out = wide;
            // Room for one character is held back: the input length leaves out the terminator, so
            // iconv writes none, and the memset puts it at the place where out was left.
            std::size_t outLeft = sizeof wide - sizeof(wchar_t);
            iconv(cd, &in, &inLeft, &out, &outLeft);
            std::memset(out, 0, sizeof(wchar_t));
            // Copying back leaves the result in the buffer the label came from, as in
            // BM_Labels_Mdb.
            std::memcpy(buffer, wide, sizeof buffer);
            benchmark::DoNotOptimize(buffer);
        }
    }
    iconv_close(cd);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The two members of a pair differ only in the suffix and run at the same sizes. Main pairs them
// by these suffixes, so a new benchmark needs both.
BENCHMARK(BM_Trig_Mdb)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Trig_Ref)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Search_Mdb)->Arg(1000000)->Arg(10000000);
BENCHMARK(BM_Search_Ref)->Arg(1000000)->Arg(10000000);
BENCHMARK(BM_Heap_Mdb)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Heap_Ref)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Labels_Mdb)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Labels_Ref)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(MdbMath)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    // The ratios can be printed only after this call, because the reporter gets its results while
    // the benchmarks run.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOur time over the reference's (below 1 is faster):\n");
    reporter.PrintTimeRatios("_Mdb", "_Ref");
    benchmark::Shutdown();
    return 0;
}
