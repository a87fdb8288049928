/*
 * Keeps completed no greater than total by limiting the value being set, and runs Notify under the
 * same recursive lock, so a report sees the counters its change left.
 */
#include "THR/thr_Progress.h"

#include <algorithm>

namespace thr
{
Progress_t::Progress_t(std::uint32_t total, std::uint32_t completed)
    : mCompleted(std::min(completed, total)), mTotal(total)
{
}

void Progress_t::Completed(std::uint32_t n)
{
    Completed(n, true);
}

// PhasedProgressBase_t::Phase passes false to zero the counter without a report under the old
// phase.
void Progress_t::Completed(std::uint32_t n, bool notify)
{
    const win::SmartCriticalSection_t lock(mSection);
    mCompleted = std::min(n, mTotal);
    if (notify)
        Notify();
}

void Progress_t::Total(std::uint32_t n)
{
    const win::SmartCriticalSection_t lock(mSection);
    // With 40 completed, a total of 30 becomes 40; to go lower, completed must be reset first.
    mTotal = std::max(n, mCompleted);
    Notify();
}

// With 5 of 10 completed and a step of 4294967295, the sum 4294967300 is cut to 10; in 32 bits it
// would be 4.
void Progress_t::Increment(std::uint32_t n)
{
    const win::SmartCriticalSection_t lock(mSection);
    // In 64 bits: a step near 2^32 must not wrap around.
    mCompleted =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{mCompleted} + n, mTotal));
    Notify();
}

std::uint32_t Progress_t::Total() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mTotal;
}

std::uint32_t Progress_t::Completed() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mCompleted;
}

double Progress_t::ExactPercentComplete() const
{
    const win::SmartCriticalSection_t lock(mSection);
    return mTotal == 0 ? 0.0 : mCompleted * 100.0 / mTotal;
}
} // namespace thr
