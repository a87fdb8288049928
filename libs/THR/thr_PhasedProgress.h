#pragma once
// Progress in phases of an enumeration T: each phase starts from 0 with a total of its own,
// signals the phase event and restarts the phase stopwatch. Reports (Update) below 100 %
// pass at most once per 0.5 s; the start of a phase and 100 % always pass.

#include "GLO/glo_TimeSpan.h"
#include "THR/thr_Progress.h"
#include "WIN/win_Duration.h"
#include "WIN/win_Event.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace thr
{
// Seconds of a monotonic clock; tests give one of their own.
using ProgressClock_t = std::function<double()>;

inline double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <typename T> class PhasedProgressBase_t : public Progress_t
{
public:
    static constexpr double gcReportInterval = 0.5;

    PhasedProgressBase_t(std::uint32_t total, const T& phase, std::uint32_t completed,
                         ProgressClock_t clock = SteadySeconds)
        : Progress_t(total, completed), mEvent(0, true, false, nullptr), mPhase(phase),
          mClock(std::move(clock)), mPhaseStart(mClock())
    {
    }

    // completed = 0, the new total, the stopwatch restarted, the event set, then one report.
    virtual void Phase(const T& phase, std::uint32_t total)
    {
        const win::SmartCriticalSection_t lock(Section());
        // Holds back the report of the new total under the old phase.
        mLastReport = mClock();
        Progress_t::Completed(0, false);
        Total(total);
        mPhaseStart = mClock();
        mEvent.Set();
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
        return win::Duration_t::FromSeconds(mClock() - mPhaseStart);
    }

    // The time the phase still needs at its pace so far, as a duration text; 2 h while
    // nothing is done.
    virtual std::wstring PhaseRemainingTime() const
    {
        const win::SmartCriticalSection_t lock(Section());
        const double elapsed = std::round((mClock() - mPhaseStart) * 1000.0);
        const double percent = Progress_t::ExactPercentComplete();
        if (percent == 0.0)
            return glo::TimeSpan_t(7200.0).Duration(true);
        const auto remaining = static_cast<std::int64_t>(elapsed / (percent / 100.0) - elapsed);
        return glo::TimeSpan_t(static_cast<double>(remaining / 1000)).Duration(true);
    }

    // Set at every phase start; a wait that sees it consumes it.
    const win::Event_t& Event() const { return mEvent; }

protected:
    void Notify() const override
    {
        if (mLastReport && Progress_t::ExactPercentComplete() < 100.0 &&
            mClock() - *mLastReport < gcReportInterval)
            return;
        Report();
    }

private:
    void Report() const
    {
        mLastReport = mClock();
        Update();
    }

    win::Event_t mEvent;
    T mPhase;
    ProgressClock_t mClock;
    double mPhaseStart;
    mutable std::optional<double> mLastReport;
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
