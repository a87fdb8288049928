#pragma once
// Progress in phases of an enumeration T: each phase starts from 0 with a total of its own,
// signals the phase event and restarts the phase stopwatch. Reports (Update) below 100 %
// pass at most once per 0.5 s; one held back is delivered when its 0.5 s are over, by a
// timer on the run loop of the thread that made the progress. The start of a phase and
// 100 % always pass at once.

#include "GLO/glo_TimeSpan.h"
#include "THR/thr_Progress.h"
#include "THR/thr_ReportThrottle.h"
#include "WIN/win_Duration.h"
#include "WIN/win_Event.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace thr
{
template <typename T> class PhasedProgressBase_t : public Progress_t
{
public:
    static constexpr double gcReportInterval = ReportThrottle_t::gcInterval;

    PhasedProgressBase_t(std::uint32_t total, const T& phase, std::uint32_t completed,
                         ProgressClock_t clock = SteadySeconds)
        : Progress_t(total, completed), mPhase(phase),
          mThrottle(std::move(clock), [this] { DeliverHeld(); }), mPhaseStart(mThrottle.Now())
    {
    }

    // completed = 0, the new total, the stopwatch restarted, the event set, then one report.
    virtual void Phase(const T& phase, std::uint32_t total)
    {
        const win::SmartCriticalSection_t lock(Section());
        // Holds back the report of the new total under the old phase.
        mThrottle.Reported();
        Progress_t::Completed(0, false);
        Total(total);
        mPhaseStart = mThrottle.Now();
        if (mEvent)
            mEvent->Set();
        else
            mPhaseSignalled = true;
        mPhase = phase;
        Report();
    }

    virtual T Phase() const
    {
        const win::SmartCriticalSection_t lock(Section());
        return mPhase;
    }

    virtual win::Duration_t PhaseElapsedTime() const
    {
        const win::SmartCriticalSection_t lock(Section());
        return win::Duration_t::FromSeconds(mThrottle.Now() - mPhaseStart);
    }

    // The time the phase still needs at its pace so far, as a duration text; 2 h while
    // nothing is done.
    virtual std::wstring PhaseRemainingTime() const
    {
        const win::SmartCriticalSection_t lock(Section());
        const double elapsed = std::round((mThrottle.Now() - mPhaseStart) * 1000.0);
        const double percent = Progress_t::ExactPercentComplete();
        if (percent == 0.0)
            return glo::TimeSpan_t(7200.0).Duration(true);
        const auto remaining = static_cast<std::int64_t>(elapsed / (percent / 100.0) - elapsed);
        return glo::TimeSpan_t(static_cast<double>(remaining / 1000)).Duration(true);
    }

    // Set at every phase start; a wait that sees it consumes it. The event is one of the
    // process's 32 and is taken on the first call, holding the signal of a phase already
    // begun: a progress whose event nobody asks for holds none. Throws glo::OutOfRange_t
    // when all 32 are in use.
    const win::Event_t& Event() const
    {
        const win::SmartCriticalSection_t lock(Section());
        if (!mEvent)
        {
            mEvent.emplace(0, true, false, nullptr);
            if (mPhaseSignalled)
                mEvent->Set();
        }
        return *mEvent;
    }

protected:
    void Notify() const override
    {
        if (Progress_t::ExactPercentComplete() < 100.0 && mThrottle.Hold())
            return;
        Report();
    }

private:
    void Report() const
    {
        mThrottle.Reported();
        Update();
    }

    // The timer's delivery of a report held back.
    void DeliverHeld() const
    {
        const win::SmartCriticalSection_t lock(Section());
        if (mThrottle.TakeDue())
            Report();
    }

    mutable std::optional<win::Event_t> mEvent;
    bool mPhaseSignalled = false;
    T mPhase;
    mutable ReportThrottle_t mThrottle;
    double mPhaseStart;
};

template <typename T> class PhasedProgress_t : public PhasedProgressBase_t<T>
{
public:
    explicit PhasedProgress_t(std::uint32_t total = 0, const T& phase = T(),
                              std::uint32_t completed = 0, ProgressClock_t clock = SteadySeconds)
        : PhasedProgressBase_t<T>(total, phase, completed, std::move(clock))
    {
    }

    using PhasedProgressBase_t<T>::Phase;

    // The phase given as its number.
    virtual void Phase(int phase, std::uint32_t total) { Phase(static_cast<T>(phase), total); }
};
} // namespace thr
