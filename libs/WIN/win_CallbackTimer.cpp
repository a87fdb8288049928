/*
 * Runs one-shot and repeating timers on the main run loop behind a small public class. The state
 * lives in a shared native object guarded by a mutex, while the run loop's callback holds just a
 * weak pointer and the generation it was armed with. Arming and stopping both go through Disarm,
 * which makes earlier fires stale.
 */
#include "WIN/win_CallbackTimer.h"

#include "THR/thr_RunLoop.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace win
{
// The timer's entry on the main run loop. A generation number tells the fire of the
// current arming from one that the main loop took before a Stop or a restart.
class CallbackTimer_t::NativeTimer_t : public std::enable_shared_from_this<NativeTimer_t>
{
public:
    void Arm(Duration_t duration, bool repeats)
    {
        const std::lock_guard lock(mMutex);
        Disarm();
        // As with the platform's timers, a length of zero or less becomes 0.1 ms.
        const thr::RunLoop_t::Clock_t::duration steady =
            std::max<thr::RunLoop_t::Clock_t::duration>(duration.Steady(),
                                                        std::chrono::microseconds(100));
        mRunning = true;
        mRepeats = repeats;
        // Taken after Disarm has counted up, so this arming has a number of its own.
        const std::uint64_t generation = mGeneration;
        const std::weak_ptr<NativeTimer_t> self = weak_from_this();
        // The mutex is still held here, so a fire that comes at once waits in Fire until mTimer is
        // stored.
        mTimer = thr::RunLoop_t::Main()->AddTimer(
            thr::RunLoop_t::Clock_t::now() + steady,
            repeats ? steady : thr::RunLoop_t::Clock_t::duration::zero(),
            [self, generation]
            {
                // The lock keeps the native object alive during Fire, even if the handler destroys
                // the timer.
                if (const auto timer = self.lock())
                    timer->Fire(generation);
            });
    }

    void Stop()
    {
        const std::lock_guard lock(mMutex);
        Disarm();
    }

    bool IsRunning() const
    {
        const std::lock_guard lock(mMutex);
        return mRunning;
    }

    void Handler(TimerEventIntf_t* handler)
    {
        const std::lock_guard lock(mMutex);
        mHandler = handler;
    }

private:
    // The caller holds mMutex.
    void Disarm()
    {
        // A one-shot that has fired has already cleared mRunning, so its entry is not removed
        // again.
        if (mRunning)
            thr::RunLoop_t::Main()->RemoveTimer(mTimer);
        mRunning = false;
        ++mGeneration;
    }

    void Fire(std::uint64_t generation)
    {
        TimerEventIntf_t* handler = nullptr;
        {
            const std::lock_guard lock(mMutex);
            // A first Start arms with generation 1; a Stop raises it to 2, and a fire still
            // carrying 1 ends here.
            if (!mRunning || generation != mGeneration)
                return;
            // Cleared before the call, so that the handler can arm the timer again without its
            // state being overwritten afterwards.
            if (!mRepeats)
                mRunning = false;
            handler = mHandler;
        }
        // Called without the mutex, which is not recursive: the handler may itself call Stop or
        // Start.
        if (handler != nullptr)
            handler->HandleTimeout();
    }

    mutable std::mutex mMutex;
    TimerEventIntf_t* mHandler = nullptr;
    thr::RunLoop_t::TimerId_t mTimer = 0;
    std::uint64_t mGeneration = 0;
    bool mRunning = false;
    bool mRepeats = false;
};

CallbackTimer_t::CallbackTimer_t() : mNative(std::make_shared<NativeTimer_t>()), mInterval(100) {}

CallbackTimer_t::~CallbackTimer_t()
{
    mNative->Stop();
}

void CallbackTimer_t::SetHandler(TimerEventIntf_t& handler)
{
    mNative->Handler(&handler);
}

void CallbackTimer_t::OneShot(Duration_t duration)
{
    mNative->Arm(duration, false);
}

void CallbackTimer_t::Start(Duration_t interval)
{
    mInterval = interval;
    mNative->Arm(interval, true);
}

void CallbackTimer_t::Stop()
{
    mNative->Stop();
}

void CallbackTimer_t::Duration(Duration_t interval)
{
    // Restarting with an equal interval would only postpone the next fire.
    if (!IsRunning() || interval == mInterval)
        return;
    Start(interval);
}

bool CallbackTimer_t::IsRunning() const
{
    return mNative->IsRunning();
}
} // namespace win
