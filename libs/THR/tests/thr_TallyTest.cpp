// The whole life of a worker family, on the model family of thr_Tally.h.

#include "thr_Tally.h"
#include "thr_TestThread.h"

#include "THR/thr_ProgressReporterAdapter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace thr;
using namespace thr::test;

class WatchedProgress_t : public PhasedProgress_t<TallyPhase_t>
{
public:
    void Update() const override { ++reports; }
    mutable int reports = 0;
};

// A progress on the main thread and the reporter that the worker reaches it through.
struct Watch_t
{
    WatchedProgress_t progress;
    glo::SmartPtr_t<ProgressReporterIntf_t> reporter{
        new ProgressReporterAdapterRef_t<TallyPhase_t>(progress)};
};

TEST(TallyWorker, RegistersCountsWithProgressAnswersAndEndsWithItsLastProxy)
{
    glo::SmartPtr_t<Tally_t> tally(new Tally_t);
    tally->InitWorker();
    ASSERT_NE(tally->Worker().Get(), nullptr);
    TallyWorkerIntf_t* const worker = tally->Worker().Get();
    tally->InitWorker();
    EXPECT_EQ(tally->Worker().Get(), worker);
    EXPECT_EQ(tally->RetainCount(), 1u);

    Watch_t watch;
    tally->Worker()->Count(20, watch.reporter);
    ASSERT_TRUE(ServeUntil([&] { return tally->Sum().has_value(); }));
    EXPECT_EQ(*tally->Sum(), 20u);
    EXPECT_EQ(watch.progress.Phase(), TallyPhase_t::eCounting);
    EXPECT_EQ(watch.progress.Total(), 20u);
    EXPECT_EQ(watch.progress.Completed(), 20u);
    // The phase start and 100 % always; most steps between are held back.
    EXPECT_GE(watch.progress.reports, 2);
    EXPECT_LT(watch.progress.reports, 21);
    EXPECT_EQ(tally->Worker()->GetCounted(), 20u);

    tally->Worker().Set(nullptr);
    EXPECT_TRUE(ServeUntil([&] { return tally->RetainCount() == 0; }));
}

TEST(TallyWorker, CancelEndsTheRunningCallOnlyAndTheWorkerGoesOn)
{
    glo::SmartPtr_t<Tally_t> tally(new Tally_t);
    tally->InitWorker();
    Watch_t watch;
    tally->Worker()->Count(std::numeric_limits<std::uint32_t>::max(), watch.reporter);
    tally->Worker()->Cancel();
    ASSERT_TRUE(ServeUntil([&] { return tally->WasCancelled(); }));
    EXPECT_FALSE(tally->Sum().has_value());
    EXPECT_LT(watch.progress.Completed(), std::numeric_limits<std::uint32_t>::max());

    // A cancel served while the worker is idle does not cancel the next call.
    tally->Worker()->Cancel();
    tally->Worker()->Count(3, watch.reporter);
    ASSERT_TRUE(ServeUntil([&] { return tally->Sum().has_value(); }));
    EXPECT_EQ(*tally->Sum(), 3u);
    EXPECT_EQ(tally->Worker()->GetCounted(), 3u);
    tally->Worker().Set(nullptr);
    EXPECT_TRUE(ServeUntil([&] { return tally->RetainCount() == 0; }));
}

TEST(TallyWorker, ManyWorkersRunAtOnce)
{
    // Each phased progress takes one of the 32 process-wide events: two per worker here.
    constexpr int gcWorkers = 10;
    std::vector<glo::SmartPtr_t<Tally_t>> tallies;
    std::vector<std::unique_ptr<Watch_t>> watches;
    for (int i = 0; i < gcWorkers; ++i)
    {
        tallies.emplace_back(new Tally_t);
        tallies.back()->InitWorker();
        watches.push_back(std::make_unique<Watch_t>());
    }
    for (int i = 0; i < gcWorkers; ++i)
        tallies[i]->Worker()->Count(100 + i, watches[i]->reporter);
    ASSERT_TRUE(ServeUntil(
        [&]
        {
            for (const auto& tally : tallies)
            {
                if (!tally->Sum())
                    return false;
            }
            return true;
        }));
    for (int i = 0; i < gcWorkers; ++i)
    {
        EXPECT_EQ(*tallies[i]->Sum(), 100u + i);
        EXPECT_EQ(watches[i]->progress.Completed(), 100u + i);
        tallies[i]->Worker().Set(nullptr);
    }
    EXPECT_TRUE(ServeUntil(
        [&]
        {
            for (const auto& tally : tallies)
            {
                if (tally->RetainCount() != 0)
                    return false;
            }
            return true;
        }));
}

TEST(TallyWorker, LivesUntilTheProxiesOfEveryThreadAreGone)
{
    glo::SmartPtr_t<Tally_t> tally(new Tally_t);
    tally->InitWorker();
    Stack_t address;
    address << tally->Worker();
    glo::SmartPtr_t<TallyWorkerIntf_t> second;
    LoopThread_t other;
    std::atomic<std::uint32_t> counted{1};
    std::atomic<bool> popped{false};
    other.Loop()->PostTask(
        [&]
        {
            second.Set(new TallyWorkerProxy_t);
            address >> second;
            popped = true;
        });
    // The second retain is on its way before the first proxy goes.
    ASSERT_TRUE(ServeUntil([&] { return popped.load(); }));
    // The reporter is gone at once: its progress calls are dropped without an error.
    tally->Worker()->Count(4, Watch_t().reporter);
    ASSERT_TRUE(ServeUntil([&] { return tally->Sum().has_value(); }));
    tally->Worker().Set(nullptr);

    // The second proxy still reaches the worker.
    other.Loop()->PostTask([&] { counted = second->GetCounted(); });
    ASSERT_TRUE(ServeUntil([&] { return counted == 4; }));
    EXPECT_EQ(tally->RetainCount(), 1u);
    other.Loop()->PostTask([&] { second.Set(nullptr); });
    EXPECT_TRUE(ServeUntil([&] { return tally->RetainCount() == 0; }));
}
} // namespace
