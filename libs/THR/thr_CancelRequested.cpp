/*
 * Implements the cancellation test bound to an object or used as a plain flag, with a wait that
 * polls it. Clones of a bound functor are thin forwarders, so original and clones share one flag.
 * Clones of an unbound functor are independent.
 */
#include "THR/thr_CancelRequested.h"

#include "GLO/glo_Assert.h"
#include "THR/thr_Object.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace thr
{
namespace
{
// Forwards to the original by reference and owns nothing. It cannot be cloned again: both Clone
// overloads throw.
class CancelRequestedClone_t : public CancelRequested_t
{
public:
    explicit CancelRequestedClone_t(CancelRequested_t& original) : mOriginal(original) {}

    void Clear() override { mOriginal.Clear(); }
    glo::AutoPtr<CancelRequested_t> Clone() override { throw glo::Assert_t(__FILE__, __LINE__); }
    glo::AutoPtr<CancelRequested_t> Clone() const override
    {
        throw glo::Assert_t(__FILE__, __LINE__);
    }
    void Set() override { mOriginal.Set(); }
    int Wait(win::Duration_t duration) const override { return mOriginal.Wait(duration); }
    int Wait(const std::vector<int>& events, win::Duration_t duration) const override
    {
        return mOriginal.Wait(events, duration);
    }
    bool operator()() const override { return mOriginal(); }

private:
    CancelRequested_t& mOriginal;
};

// Made from a const functor, so it can forward only the const operations, Wait and the test
// itself.
class ConstCancelRequestedClone_t : public CancelRequested_t
{
public:
    explicit ConstCancelRequestedClone_t(const CancelRequested_t& original) : mOriginal(original) {}

    void Clear() override { glo::Assert_t(__FILE__, __LINE__); }
    glo::AutoPtr<CancelRequested_t> Clone() override { throw glo::Assert_t(__FILE__, __LINE__); }
    glo::AutoPtr<CancelRequested_t> Clone() const override
    {
        throw glo::Assert_t(__FILE__, __LINE__);
    }
    void Set() override { glo::Assert_t(__FILE__, __LINE__); }
    int Wait(win::Duration_t duration) const override { return mOriginal.Wait(duration); }
    int Wait(const std::vector<int>& events, win::Duration_t duration) const override
    {
        return mOriginal.Wait(events, duration);
    }
    bool operator()() const override { return mOriginal(); }

private:
    const CancelRequested_t& mOriginal;
};
} // namespace

// The pointer is kept without ownership, so the object must outlive the functor.
CancelRequestedFunctor_t::CancelRequestedFunctor_t(const Object_t* object) : mObject(object) {}

glo::AutoPtr<CancelRequested_t> CancelRequestedFunctor_t::Clone()
{
    if (mObject == nullptr)
        return glo::AutoPtr<CancelRequested_t>(new CancelRequestedFunctor_t(nullptr));
    return glo::AutoPtr<CancelRequested_t>(new CancelRequestedClone_t(*this));
}

glo::AutoPtr<CancelRequested_t> CancelRequestedFunctor_t::Clone() const
{
    if (mObject == nullptr)
        return glo::AutoPtr<CancelRequested_t>(new CancelRequestedFunctor_t(nullptr));
    return glo::AutoPtr<CancelRequested_t>(new ConstCancelRequestedClone_t(*this));
}

int CancelRequestedFunctor_t::Wait(win::Duration_t duration) const
{
    // Short sleeps towards one deadline, so that wake-ups do not stretch the delay; a bound
    // object learns of a cancel request only from its thread's messages, which a poll serves.
    const auto milliseconds = std::chrono::milliseconds(std::llround(duration.Seconds() * 1000.0));
    // Zero is allowed: the loop then tests for a cancel once and returns without sleeping.
    glo::Assert(milliseconds.count() >= 0, __FILE__, __LINE__);
    const auto poll =
        std::chrono::milliseconds(std::llround(gcWaitPollInterval.Seconds() * 1000.0));
    // The steady clock keeps changes of the system time from stretching or cutting the wait.
    const auto deadline = std::chrono::steady_clock::now() + milliseconds;
    for (;;)
    {
        // Tested before the deadline, so a cancel wins even when the time has run out as well.
        if ((*this)())
            return 0;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return 1;
        // A 25 ms wait with the 10 ms poll sleeps until about 10, 20 and then 25 ms; the minimum
        // prevents an overshoot to 30.
        std::this_thread::sleep_until(std::min(deadline, now + poll));
    }
}

// The events are ignored; the duration and a cancel alone end this wait.
int CancelRequestedFunctor_t::Wait(const std::vector<int>&, win::Duration_t duration) const
{
    return Wait(duration);
}

bool CancelRequestedFunctor_t::operator()() const
{
    // After Clear the object is asked again, so the flag returns at once if the object still
    // reports a cancel.
    if (mObject != nullptr && !mFlag)
        mFlag = mObject->CancelRequested();
    return mFlag;
}
} // namespace thr
