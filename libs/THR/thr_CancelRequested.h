#pragma once
// The cancellation test handed to long operations, and its standard form bound to a
// thread-owned object. A long operation polls it and answers true with glo::Terminate_t.

#include "GLO/glo_AutoPtr.h"
#include "WIN/win_Duration.h"

#include <atomic>
#include <vector>

namespace thr
{
class Object_t;

class CancelRequested_t
{
public:
    virtual ~CancelRequested_t() = default;

    virtual void Clear() = 0;
    virtual glo::AutoPtr<CancelRequested_t> Clone() = 0;
    virtual glo::AutoPtr<CancelRequested_t> Clone() const = 0;
    virtual void Set() = 0;
    // Sleeps; 1 when the whole time has passed, 0 when cancelled.
    virtual int Wait(win::Duration_t duration) const = 0;
    virtual int Wait(const std::vector<int>& events, win::Duration_t duration) const = 0;
    // True once cancellation has been requested.
    virtual bool operator()() const = 0;
};

class CancelRequestedFunctor_t : public CancelRequested_t
{
public:
    // How long a wait sleeps between two looks at the cancellation test.
    static constexpr win::Duration_t gcWaitPollInterval = win::Duration_t::FromSeconds(0.01);

    // Bound to the object (whose CancelRequested it polls), or a plain flag when null.
    explicit CancelRequestedFunctor_t(const Object_t* object);

    void Clear() override { mFlag = false; }
    // A bound functor's clones forward to it and must not outlive it; an unbound one's
    // clone is a new clear flag.
    glo::AutoPtr<CancelRequested_t> Clone() override;
    glo::AutoPtr<CancelRequested_t> Clone() const override;
    void Set() override { mFlag = true; }
    // Sleeps up to the duration, polling the cancellation test every gcWaitPollInterval:
    // 0 as soon as it answers true (at once when it already does), 1 when the whole time
    // has passed.
    int Wait(win::Duration_t duration) const override;
    int Wait(const std::vector<int>& events, win::Duration_t duration) const override;
    // Polls the bound object until it answers true once; from then on true without polling.
    bool operator()() const override;

private:
    const Object_t* mObject;
    // Set and cleared from other threads while a wait polls it.
    mutable std::atomic<bool> mFlag = false;
};
} // namespace thr
