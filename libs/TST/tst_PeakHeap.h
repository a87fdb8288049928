#pragma once
// The peak of the heap a test's work holds, as operator new hands it out: the header replaces
// the program's global operator new and delete with counting ones, so include it in exactly one
// source file of a test program.

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>

namespace tst
{
inline std::atomic<std::int64_t> gHeap{0};
inline std::atomic<std::int64_t> gPeak{0};

// The most heap the work held at once beyond what was held when it began.
inline std::int64_t PeakHeapOf(const std::function<void()>& work)
{
    const std::int64_t start = gHeap;
    gPeak = start;
    work();
    return gPeak - start;
}
} // namespace tst

// Kept out of line: inlined into a caller, GCC takes the free() below for a mismatch with the
// new expression it sees there.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::int64_t now = tst::gHeap += static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = tst::gPeak;
    while (now > peak && !tst::gPeak.compare_exchange_weak(peak, now))
    {
    }
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept
{
    if (block != nullptr)
        tst::gHeap -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}
