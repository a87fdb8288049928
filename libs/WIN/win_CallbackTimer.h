#pragma once
// A timer that calls its handler from the main run loop, whatever thread arms it.

#include "WIN/win_Duration.h"

#include <memory>

namespace win
{
class TimerEventIntf_t
{
public:
    virtual ~TimerEventIntf_t() = default;
    virtual void HandleTimeout() = 0;
};

// Stopped until OneShot or Start. A fire that the main loop serves after Stop (from any
// thread) is not delivered; a one-shot timer is no longer running inside its handler. The
// owner must outlive a handler that is running, or stop the timer first.
class CallbackTimer_t
{
public:
    CallbackTimer_t();
    virtual ~CallbackTimer_t();
    CallbackTimer_t(const CallbackTimer_t&) = delete;
    CallbackTimer_t& operator=(const CallbackTimer_t&) = delete;

    // The handler is not owned.
    virtual void SetHandler(TimerEventIntf_t& handler);
    // Fires once after the duration; a running timer is stopped first. The interval stays.
    virtual void OneShot(Duration_t duration);
    // Fires every `interval`; a running timer is stopped first.
    virtual void Start(Duration_t interval);
    virtual void Stop();
    // Restarts a running timer with a new interval; a stopped timer, or the same interval,
    // changes nothing.
    virtual void Duration(Duration_t interval);

    bool IsRunning() const;
    Duration_t Interval() const { return mInterval; }

    class NativeTimer_t;

private:
    std::shared_ptr<NativeTimer_t> mNative;
    Duration_t mInterval;
};
} // namespace win
