/*
 * Follows progress counts from the plain counter, through phases with limited reporting, to the
 * reporter objects that pass changes on to a watched progress. Phased progress reads a clock that
 * the tests move by hand, so its half-second rule can be checked without waiting. A report held
 * back is delivered by a timer, which also needs the thread's real run loop to be served. The last
 * tests cover the cancel requests of reporters, the delay and the unbound cancel functor.
 */
#include "THR/thr_Progress.h"
#include "GLO/glo_Exception.h"
#include "THR/thr_Delay.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ProgressReporterAdapter.h"
#include "THR/thr_RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace thr;

enum class Phase_t
{
    eStart,
    eSend,
    eCheck
};

// The time the test sets; built before the progress that reads it.
struct TestClock_t
{
    // In seconds. The start value does not matter, as the tests work with differences.
    double now = 100.0;
};

// A phased progress on a clock the test moves, counting its reports.
class Watched_t : public TestClock_t, public PhasedProgress_t<Phase_t>
{
public:
    // The lambda keeps a pointer to this object's clock, so a Watched_t must stay where it was
    // built; the tests hold it as a local or behind a unique_ptr.
    Watched_t()
        : PhasedProgress_t<Phase_t>(0, Phase_t::eStart, 0,
                                    [clock = static_cast<TestClock_t*>(this)]
                                    { return clock->now; })
    {
    }
    // Called for each report that gets through. It notes the count at that moment, so a late
    // report shows whether it carries the newest value. The override is const, hence the mutable
    // counters.
    void Update() const override
    {
        ++reports;
        reported = Completed();
    }

    mutable int reports = 0;
    mutable std::uint32_t reported = 0;
};

// Serves the thread's loop until the condition holds or a second has passed.
template <class Condition_t> void ServeProgressUntil(Condition_t condition)
{
    // The deadline lets a condition that never holds fail its test after a second instead of
    // hanging it. The loop goes round again because one serving may handle something unrelated.
    const auto deadline = RunLoop_t::Clock_t::now() + std::chrono::seconds(1);
    while (!condition() && RunLoop_t::Clock_t::now() < deadline)
        ProcessMessageUntil(deadline);
}

TEST(Progress, KeepsCompletedWithinTotal)
{
    Progress_t progress(10, 15);
    EXPECT_EQ(progress.Completed(), 10u);
    progress.Completed(8);
    // The total cannot fall below what is completed: 5 is asked for with 8 done, so it becomes 8.
    progress.Total(5);
    EXPECT_EQ(progress.Total(), 8u);
    progress.Total(10);
    // 8 + 5 would be 13 and stops at the total of 10.
    progress.Increment(5);
    EXPECT_EQ(progress.Completed(), 10u);
    progress.Completed(2);
    // In 32 bits, 2 plus the largest value would wrap round to 1; the sum must end at the total
    // instead.
    progress.Increment(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(progress.Completed(), 10u);
    EXPECT_DOUBLE_EQ(progress.ExactPercentComplete(), 100.0);
    // Nothing out of nothing counts as 0 percent, without dividing by zero.
    EXPECT_DOUBLE_EQ(Progress_t(0, 0).ExactPercentComplete(), 0.0);
}

TEST(PhasedProgress, StartsAPhaseFromZeroWithOneReportAndTheEventSet)
{
    Watched_t progress;
    progress.Phase(Phase_t::eSend, 40);
    progress.Increment(30);
    progress.now += 1.0;
    // The phase may also be given as a number; 2 is eCheck. A new phase drops the 30 completed in
    // the one before.
    progress.Phase(2, 50);
    EXPECT_EQ(progress.Phase(), Phase_t::eCheck);
    EXPECT_EQ(progress.Completed(), 0u);
    EXPECT_EQ(progress.Total(), 50u);
    // One report for each phase started. The increment came at the same instant as the first
    // report and was held back.
    EXPECT_EQ(progress.reports, 2);
    // A timeout of 0 only looks at the event. The first look finds it set and resets it, so the
    // second finds nothing.
    EXPECT_EQ(win::Event_t::WaitForMultiple({&progress.Event()}, 0), std::vector<bool>{true});
    EXPECT_EQ(win::Event_t::WaitForMultiple({&progress.Event()}, 0), std::vector<bool>{false});
}

TEST(PhasedProgress, PassesAtMostOneReportPerHalfSecondBelowAHundredPercent)
{
    Watched_t progress;
    progress.Phase(Phase_t::eSend, 10);
    struct Step_t
    {
        double at;
        std::uint32_t completed;
        bool reported;
    };
    // Times count from the report that started the phase. 0.1 and 0.49 fall within its half
    // second, and 0.5 is the first to pass. 0.6 is too soon after that, but 0.7 and 0.75 pass all
    // the same because 10 of 10 is a hundred percent.
    const Step_t steps[] = {{0.1, 1, false}, {0.49, 2, false}, {0.5, 3, true},
                            {0.6, 4, false}, {0.7, 10, true},  {0.75, 10, true}};
    const double start = progress.now;
    for (const Step_t& step : steps)
    {
        SCOPED_TRACE(step.at);
        const int before = progress.reports;
        progress.now = start + step.at;
        progress.Completed(step.completed);
        EXPECT_EQ(progress.reports - before, step.reported ? 1 : 0);
    }
    progress.now += 1.0;
    // With false the count changes without a report, although a full second has gone by: the total
    // stays at 4, one for the phase and three from the table.
    progress.Completed(5, false);
    EXPECT_EQ(progress.Completed(), 5u);
    EXPECT_EQ(progress.reports, 4);
}

TEST(PhasedProgress, DeliversTheLatestReportHeldBackWhenItsHalfSecondIsOver)
{
    Watched_t progress;
    progress.Phase(Phase_t::eSend, 10);
    const double start = progress.now;
    progress.now = start + 0.3;
    progress.Completed(1);
    progress.now = start + 0.49;
    progress.Completed(5);
    EXPECT_EQ(progress.reports, 1);

    // The timer comes when the half second is over by the clock, not before.
    RunLoop_t::Current()->RunUntil(RunLoop_t::Clock_t::now() + std::chrono::milliseconds(50));
    // The loop ran for 50 ms of real time, but the test's clock still stands at 0.49 s, so the
    // report is not yet due.
    EXPECT_EQ(progress.reports, 1);
    progress.now = start + 0.6;
    ServeProgressUntil([&] { return progress.reports == 2; });
    EXPECT_EQ(progress.reports, 2);
    // Two changes were held back, to 1 and then to 5; a single report delivers the later one.
    EXPECT_EQ(progress.reported, 5u);

    // Nothing more was held.
    RunLoop_t::Current()->RunUntil(RunLoop_t::Clock_t::now() + std::chrono::milliseconds(20));
    EXPECT_EQ(progress.reports, 2);
}

TEST(PhasedProgress, FortyAtOnceHoldNoEventUntilOneIsAskedFor)
{
    // Forty progresses and forty adapters are all given a phase without asking for an event. This
    // would fail if each took one of the process's 32 events when built or when its phase started.
    glo::SmartPtr_t<ProgressReporterIntf_t> reporter(new DummyProgressReporter_t);
    std::vector<std::unique_ptr<Watched_t>> watched;
    std::vector<std::unique_ptr<ProgressReporterAdapterProxy_t<Phase_t>>> adapters;
    for (int i = 0; i < 40; ++i)
    {
        watched.push_back(std::make_unique<Watched_t>());
        watched.back()->Phase(Phase_t::eSend, 10);
        adapters.push_back(std::make_unique<ProgressReporterAdapterProxy_t<Phase_t>>(reporter));
        adapters.back()->Phase(Phase_t::eCheck, 10);
    }
    // Asked for after the phase began, the event still comes already set, so that start is not
    // missed.
    EXPECT_EQ(win::Event_t::WaitForMultiple({&watched.front()->Event()}, 0),
              std::vector<bool>{true});

    // Beyond the 32 events of the process, asking for one is an error the caller can report.
    int refused = 0;
    for (const auto& progress : watched)
    {
        try
        {
            progress->Event();
        }
        catch (const glo::OutOfRange_t&)
        {
            ++refused;
        }
    }
    // 40 progresses share at most 32 events, which leaves 8 without one, and more if something
    // else in the process holds some.
    EXPECT_GE(refused, 8);
    // Destroying the progresses gives their events back, so the next one can have its own.
    watched.clear();
    Watched_t next;
    next.Phase(Phase_t::eCheck, 1);
    EXPECT_EQ(win::Event_t::WaitForMultiple({&next.Event()}, 0), std::vector<bool>{true});
}

TEST(PhasedProgress, EstimatesTheRemainingTimeOfThePhase)
{
    Watched_t progress;
    progress.Phase(Phase_t::eSend, 100);
    // With nothing completed there is no rate to work from, and the estimate is a fixed 7200 s, or
    // two hours.
    EXPECT_EQ(progress.PhaseRemainingTime(), glo::TimeSpan_t(7200.0).Duration(true));
    progress.now += 10.0;
    progress.Completed(25);
    EXPECT_DOUBLE_EQ(progress.PhaseElapsedTime().Seconds(), 10.0);
    // 25 of 100 took 10 s, so the remaining 75 take three times as long, 30 s.
    EXPECT_EQ(progress.PhaseRemainingTime(), glo::TimeSpan_t(30.0).Duration(true));
}

TEST(ProgressReporterAdapterRef, AppliesReportsToTheWatchedProgress)
{
    Watched_t progress;
    glo::SmartPtr_t<ProgressReporterIntf_t> reporter(
        new ProgressReporterAdapterRef_t<Phase_t>(progress));
    reporter->Phase(1, 40);
    reporter->Increment(3);
    EXPECT_EQ(progress.Phase(), Phase_t::eSend);
    EXPECT_EQ(reporter->GetCompleted(), 3u);
    reporter->Total(60);
    // More than the total of 60, so it is cut to 60.
    reporter->Completed(70);
    EXPECT_EQ(reporter->GetTotal(), 60u);
    EXPECT_EQ(reporter->GetCompleted(), 60u);
    // Neither outcome call touches the counts of the watched progress.
    reporter->Success();
    reporter->Failure();
    EXPECT_EQ(progress.Completed(), 60u);
}

TEST(ProgressReporterRef, PopsEachCallsArgumentsAndRefusesLeftovers)
{
    Watched_t progress;
    glo::SmartPtr_t<ProgressReporterAdapterRef_t<Phase_t>> reporter(
        new ProgressReporterAdapterRef_t<Phase_t>(progress));
    ProgressReporterRef_t reference(*reporter);
    EXPECT_EQ(reference.Name(), "thr::ProgressReporterRef_t");
    EXPECT_EQ(reference.ObjectId(), reporter->Id());

    // Phase 2 with total 40: the phase byte first, then the 4-byte total.
    Stack_t phase;
    phase << std::uint8_t{2} << std::uint32_t{40};
    // Values lie in the order they were pushed, the total with its lowest byte first, and are
    // popped in that same order.
    ASSERT_EQ(phase.Bytes(), (std::vector<std::uint8_t>{0x02, 40, 0, 0, 0}));
    reference.Call(ProgressReporterIntf_t::ePhase, phase);
    EXPECT_EQ(progress.Phase(), Phase_t::eCheck);
    EXPECT_EQ(progress.Total(), 40u);

    Stack_t query;
    // The answer comes back on the stack that carried the arguments, which is empty for a query.
    reference.Call(ProgressReporterIntf_t::eGetTotal, query);
    std::uint32_t total = 0;
    query >> total;
    EXPECT_EQ(total, 40u);

    Stack_t leftover;
    // Five bytes where Increment takes four: the one left over makes the call fail.
    leftover << std::uint8_t{1} << std::uint32_t{5};
    EXPECT_THROW(reference.Call(ProgressReporterIntf_t::eIncrement, leftover), Exception_t);
    Stack_t none;
    EXPECT_THROW(reference.Call(ProgressReporterIntf_t::eIncrement, none), BadStackException_t);
    EXPECT_THROW(reference.Call(12, none), Exception_t);
    // The refused calls must not have changed anything, including the one that had enough bytes
    // for its argument.
    EXPECT_EQ(progress.Completed(), 0u);
}

// Counts the cancel requests that reach the reporter object.
template <class Reporter_t> class CountsCancels_t : public Reporter_t
{
public:
    using Reporter_t::Reporter_t;
    void Canceled() const override { ++cancels; }
    mutable int cancels = 0;
};

TEST(DummyProgressReporter, IgnoresTheCancelThatAReporterHonoursAndAnswersZero)
{
    Watched_t progress;
    CountsCancels_t<ProgressReporterAdapterRef_t<Phase_t>> honouring(progress);
    CountsCancels_t<DummyProgressReporter_t> dummy;
    honouring.Cancel();
    dummy.Cancel();
    EXPECT_EQ(honouring.cancels, 1);
    EXPECT_EQ(dummy.cancels, 0);

    // Both are driven through the interface, so the same calls reach a reporter that applies them
    // and one that ignores them.
    for (ProgressReporterIntf_t* reporter : {static_cast<ProgressReporterIntf_t*>(&honouring),
                                             static_cast<ProgressReporterIntf_t*>(&dummy)})
    {
        reporter->Total(10);
        reporter->Increment(4);
    }
    EXPECT_EQ(honouring.GetCompleted(), 4u);
    EXPECT_EQ(dummy.GetTotal(), 0u);
    EXPECT_EQ(dummy.GetCompleted(), 0u);
}

// A test that reports a cancel from its Wait.
class Cancelled_t : public CancelRequestedFunctor_t
{
public:
    Cancelled_t() : CancelRequestedFunctor_t(nullptr) {}
    using CancelRequestedFunctor_t::Wait;
    // 0 is the answer for a cancelled wait and 1 for one that lasted its time. The using line
    // above keeps the base's other overloads of Wait visible, which this override would otherwise
    // hide.
    int Wait(win::Duration_t) const override { return 0; }
};

TEST(Delay, SleepsTheWholeTimeOrEndsWithTerminate)
{
    const auto start = std::chrono::steady_clock::now();
    CancelRequestedFunctor_t never(nullptr);
    // The delay is in milliseconds. An unbound functor that nobody sets lets it run to its end.
    Delay(20, never);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
    EXPECT_THROW(Delay(20, Cancelled_t()), glo::Terminate_t);
}

TEST(CancelRequestedFunctor, AnUnboundOneIsAFlagAndItsCloneAFreshOne)
{
    CancelRequestedFunctor_t functor(nullptr);
    EXPECT_FALSE(functor());
    functor.Set();
    EXPECT_TRUE(functor());
    // The clone starts clear even though the original is set; for an unbound functor the flag is
    // not carried over.
    EXPECT_FALSE((*functor.Clone())());
    functor.Clear();
    EXPECT_FALSE(functor());
}
} // namespace
