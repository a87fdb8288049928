// Peak heap of a benchmark run: replaces the global operator new and delete of the program
// with counting ones. Include it in exactly one source file of a benchmark program. The check
// program (KELVANE_BENCH_CHECK), which holds every benchmark, has the replacement once, from
// its main source (bench_Check.cpp).
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench
{
inline std::atomic<std::size_t> gHeap{0};
inline std::atomic<std::size_t> gPeak{0};

inline void CountBlock(void* block)
{
    const std::size_t now = gHeap += malloc_usable_size(block);
    std::size_t peak = gPeak;
    while (now > peak && !gPeak.compare_exchange_weak(peak, now))
    {
    }
}

// Peak heap of a run in MB, counted from the heap in use when the run started.
class PeakHeap_t
{
public:
    PeakHeap_t() : mStart(gHeap) { gPeak = mStart; }
    void Report(benchmark::State& state) const
    {
        state.counters["peak_MB"] = static_cast<double>(gPeak - mStart) / 1e6;
    }

private:
    std::size_t mStart;
};
} // namespace bench

#if !defined(KELVANE_BENCH_CHECK) || defined(KELVANE_BENCH_PEAK_HEAP_OPERATORS)
// Kept out of line: inlined into a caller, GCC takes the free() below for a mismatch with the
// new expression it sees there.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    bench::CountBlock(block);
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    if (block)
        bench::gHeap -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
#endif
