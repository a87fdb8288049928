/*
 * Spaces reports by measuring the time since the last one and arming a one-shot timer for what is
 * left of the interval. The owner reports when Hold answers false and then calls Reported; the
 * timer runs the delivery, which asks TakeDue first. The timer task holds only a weak pointer to
 * the shared target, so it may fire after the throttle is gone.
 */
#include "THR/thr_ReportThrottle.h"

#include <algorithm>

namespace thr
{
ReportThrottle_t::ReportThrottle_t(ProgressClock_t clock, std::function<void()> deliver)
    : mClock(std::move(clock)), mTarget(std::make_shared<Target_t>()), mLoop(RunLoop_t::Current())
{
    mTarget->deliver = std::move(deliver);
}

ReportThrottle_t::~ReportThrottle_t()
{
    {
        // The timer task holds this mutex while it delivers, so a running delivery ends first and
        // a later one finds nothing to call.
        const std::lock_guard lock(mTarget->mutex);
        mTarget->deliver = nullptr;
    }
    const std::shared_ptr<RunLoop_t> loop = mLoop.lock();
    if (loop && mTimer)
        loop->RemoveTimer(*mTimer);
}

bool ReportThrottle_t::Hold()
{
    if (!mLastReport)
        return false;
    const double left = *mLastReport + gcInterval - mClock();
    if (left <= 0.0)
        return false;
    mHeld = true;
    if (!mTimer)
        Arm(left);
    return true;
}

void ReportThrottle_t::Reported()
{
    mLastReport = mClock();
    mHeld = false;
}

bool ReportThrottle_t::TakeDue()
{
    mTimer.reset();
    if (!mHeld)
        return false;
    // Hold sets mHeld only after finding a last report, so the optional has a value here.
    const double left = *mLastReport + gcInterval - mClock();
    if (left > 0.0)
    {
        Arm(left);
        return false;
    }
    return true;
}

void ReportThrottle_t::Arm(double seconds)
{
    const std::shared_ptr<RunLoop_t> loop = mLoop.lock();
    if (!loop)
        return;
    // The cap matters when mClock runs backwards: a last report at 10.0 and a clock at 3.0 leave
    // 7.5 seconds, but the timer waits 0.5 and TakeDue looks again.
    const auto wait = std::chrono::duration_cast<RunLoop_t::Clock_t::duration>(
        std::chrono::duration<double>(std::min(seconds, gcInterval)));
    mTimer = loop->AddTimer(RunLoop_t::Clock_t::now() + wait, RunLoop_t::Clock_t::duration::zero(),
                            [target = std::weak_ptr<Target_t>(mTarget)]
                            {
                                const std::shared_ptr<Target_t> alive = target.lock();
                                if (!alive)
                                    return;
                                const std::lock_guard lock(alive->mutex);
                                if (alive->deliver)
                                    alive->deliver();
                            });
}
} // namespace thr
