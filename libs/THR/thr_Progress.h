#pragma once
// A thread-safe pair of counters, completed ≤ total, that calls its Update hook after each
// change while still holding its lock.

#include "GLO/glo_NonCopyable.h"
#include "WIN/win_CriticalSection.h"

#include <cstdint>

namespace thr
{
class Progress_t : private glo::NonCopyable_t
{
public:
    // completed is limited to total.
    explicit Progress_t(std::uint32_t total = 0, std::uint32_t completed = 0);
    virtual ~Progress_t() = default;

    // completed = min(n, total).
    virtual void Completed(std::uint32_t n);
    void Completed(std::uint32_t n, bool notify);
    // total = max(n, completed).
    virtual void Total(std::uint32_t n);
    // completed = min(completed + n, total).
    virtual void Increment(std::uint32_t n);
    // Runs after each change, under the lock (recursive: it may read the counters).
    virtual void Update() const {}

    virtual std::uint32_t Total() const;
    virtual std::uint32_t Completed() const;
    // 0 while the total is 0.
    virtual double ExactPercentComplete() const;

    // Held briefly by callers that read several values at once.
    win::CriticalSection_t& Section() const { return mSection; }

protected:
    // How a change is reported: Update, unless a subclass holds some reports back.
    virtual void Notify() const { Update(); }

private:
    mutable win::CriticalSection_t mSection;
    std::uint32_t mCompleted;
    std::uint32_t mTotal;
};
} // namespace thr
