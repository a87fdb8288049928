#pragma once
// Lets progress reports pass at most once per interval. A report held back is not lost: a
// timer on the run loop of the thread that made the throttle delivers the latest state when
// the interval ends.

#include "GLO/glo_NonCopyable.h"
#include "THR/thr_RunLoop.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace thr
{
// Seconds of a monotonic clock; tests give one of their own.
using ProgressClock_t = std::function<double()>;

inline double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Its owner serialises the calls (the progress's lock), the delivery's included.
class ReportThrottle_t : private glo::NonCopyable_t
{
public:
    static constexpr double gcInterval = 0.5;

    // deliver runs on the maker's run loop when a held report is due; it takes the owner's
    // lock and calls TakeDue.
    ReportThrottle_t(ProgressClock_t clock, std::function<void()> deliver);
    ~ReportThrottle_t();

    double Now() const { return mClock(); }
    // True when a report made now would come within the interval of the last one: it is then
    // held, and the timer that delivers it is armed.
    bool Hold();
    // A report was made now: the interval starts again and nothing is held.
    void Reported();
    // In deliver: true when the held report is due now; a timer that came early is armed
    // again for the rest of the interval.
    bool TakeDue();

private:
    // What the timer reaches: the delivery while the throttle lives.
    struct Target_t
    {
        std::mutex mutex;
        std::function<void()> deliver;
    };

    void Arm(double seconds);

    ProgressClock_t mClock;
    std::shared_ptr<Target_t> mTarget;
    std::weak_ptr<RunLoop_t> mLoop;
    std::optional<double> mLastReport;
    std::optional<RunLoop_t::TimerId_t> mTimer;
    bool mHeld = false;
};
} // namespace thr
