#pragma once
// The two ends that make a phased progress on the watching thread follow the one a worker's
// operation changes: the worker's operation is given an adapter proxy, whose changes travel
// as reporter calls to an adapter reference, which applies them to the watched progress.

#include "GLO/glo_Assert.h"
#include "GLO/glo_SmartPtr.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporter.h"

namespace thr
{
// On the watching thread: the reporter object over a progress it does not own.
template <typename T> class ProgressReporterAdapterRef_t : public ProgressReporter_t
{
public:
    explicit ProgressReporterAdapterRef_t(PhasedProgress_t<T>& progress) : mProgress(progress) {}

    void Increment(const std::uint32_t& step) override { mProgress.Increment(step); }
    void Phase(const std::uint8_t& phase, const std::uint32_t& total) override
    {
        mProgress.Phase(static_cast<T>(phase), total);
    }
    void Total(const std::uint32_t& total) override { mProgress.Total(total); }
    std::uint32_t GetTotal() const override { return mProgress.Total(); }
    void Completed(const std::uint32_t& completed) override { mProgress.Completed(completed); }
    std::uint32_t GetCompleted() const override { return mProgress.Completed(); }

private:
    PhasedProgress_t<T>& mProgress;
};

// On the worker thread: a phased progress that only forwards. Its own counters never
// change; the queries of the phase and the percentage are not available here.
template <typename T> class ProgressReporterAdapterProxy_t : public PhasedProgress_t<T>
{
public:
    // The reporter (a proxy) must outlive the adapter.
    explicit ProgressReporterAdapterProxy_t(const glo::SmartPtr_t<ProgressReporterIntf_t>& reporter)
        : PhasedProgress_t<T>(0, T(), 0), mReporter(reporter)
    {
    }

    void Completed(std::uint32_t n) override { mReporter->Completed(n); }
    void Total(std::uint32_t n) override { mReporter->Total(n); }
    void Increment(std::uint32_t n) override { mReporter->Increment(n); }
    void Phase(const T& phase, std::uint32_t total) override
    {
        mReporter->Phase(static_cast<std::uint8_t>(phase), total);
    }
    void Phase(int phase, std::uint32_t total) override
    {
        mReporter->Phase(static_cast<std::uint8_t>(phase), total);
    }
    // Asked of the watching thread, which answers synchronously.
    std::uint32_t Total() const override { return mReporter->GetTotal(); }
    std::uint32_t Completed() const override { return mReporter->GetCompleted(); }

    T Phase() const override { throw glo::Assert_t(__FILE__, __LINE__); }
    std::wstring PhaseRemainingTime() const override { throw glo::Assert_t(__FILE__, __LINE__); }
    win::Duration_t PhaseElapsedTime() const override { throw glo::Assert_t(__FILE__, __LINE__); }
    double ExactPercentComplete() const override { throw glo::Assert_t(__FILE__, __LINE__); }

private:
    const glo::SmartPtr_t<ProgressReporterIntf_t>& mReporter;
};
} // namespace thr
