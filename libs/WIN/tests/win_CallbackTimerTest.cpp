/*
 * Checks that a timer armed, restarted or stopped on any thread calls its handler on the main
 * loop. The test thread is the main thread and serves the loop itself, so nothing is delivered
 * except while one of the serving helpers runs. The handler records what it saw during each call,
 * and the tests compare those records and the loop's pending timers afterwards.
 */
#include "WIN/win_CallbackTimer.h"

#include "THR/thr_RunLoop.h"
#include "WIN/tests/win_MainLoop.h"
#include "WIN/win_Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace
{
using win::test::ServeMainLoopFor;

// Keeps a reference to the timer, so the timer must be declared before the handler in each test.
class Handler_t : public win::TimerEventIntf_t
{
public:
    explicit Handler_t(win::CallbackTimer_t& timer) : mTimer(timer) { timer.SetHandler(*this); }

    void HandleTimeout() override
    {
        ++fired;
        // Once one call arrives on another thread this stays false, whatever later calls do.
        onMain = onMain && win::IsMainThread();
        runningInside = mTimer.IsRunning();
    }

    int fired = 0;
    bool onMain = true;
    bool runningInside = true;

private:
    win::CallbackTimer_t& mTimer;
};

// Serves the loop in slices of at most 50 ms and tests the condition between them, giving up after
// 5 s. The condition is evaluated once more at the end, so a timeout returns false unless it has
// just come true.
bool ServeMainLoopUntil(const std::function<bool()>& condition)
{
    const auto deadline = thr::RunLoop_t::Clock_t::now() + 5s;
    while (!condition() && thr::RunLoop_t::Clock_t::now() < deadline)
        thr::RunLoop_t::Main()->ServeOne(std::min(deadline, thr::RunLoop_t::Clock_t::now() + 50ms));
    return condition();
}

// Serves the timers that earlier tests of the process left on the main loop (a settings
// store flushes through a one-shot timer), so that a test sees only its own.
void ServeLeftTimers()
{
    ASSERT_TRUE(ServeMainLoopUntil([] { return !thr::RunLoop_t::Main()->NextTimerDue(); }));
}
} // namespace

TEST(CallbackTimer, AOneShotArmedOnAnotherThreadFiresOnceOnTheMainLoop)
{
    ASSERT_TRUE(win::IsMainThread());
    win::CallbackTimer_t timer;
    Handler_t handler(timer);
    EXPECT_FALSE(timer.IsRunning());
    // Joining first means the timer is armed before the check below; it still counts as running
    // even if its 5 ms have passed, as the loop has not been served yet.
    std::thread([&] { timer.OneShot(win::Duration_t(5)); }).join();
    EXPECT_TRUE(timer.IsRunning());

    EXPECT_TRUE(ServeMainLoopUntil([&] { return handler.fired > 0; }));
    // Several more intervals of 5 ms, in which a timer that repeated by mistake would fire again.
    ServeMainLoopFor(20ms);
    EXPECT_EQ(handler.fired, 1);
    EXPECT_TRUE(handler.onMain);
    // A one-shot already counts as stopped while its handler runs, whereas a repeating timer
    // counts as running.
    EXPECT_FALSE(handler.runningInside);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(CallbackTimer, ARepeatingTimerFiresUntilStoppedFromAnyThread)
{
    win::CallbackTimer_t timer;
    Handler_t handler(timer);
    std::thread([&] { timer.Start(win::Duration_t(2)); }).join();
    EXPECT_TRUE(ServeMainLoopUntil([&] { return handler.fired >= 3; }));
    EXPECT_TRUE(handler.runningInside);

    // Due but not yet served when stopped: never delivered.
    std::this_thread::sleep_for(10ms);
    std::thread([&] { timer.Stop(); }).join();
    const int fired = handler.fired;
    ServeMainLoopFor(20ms);
    EXPECT_EQ(handler.fired, fired);
    EXPECT_TRUE(handler.onMain);
}

TEST(CallbackTimer, DurationRestartsOnlyARunningTimerWithANewInterval)
{
    ServeLeftTimers();
    win::CallbackTimer_t timer;
    // The interval before the first start is 0.1 s. Duration_t takes milliseconds here, so 2000
    // reads back as 2.0 seconds.
    EXPECT_DOUBLE_EQ(timer.Interval().Seconds(), 0.1);
    timer.Start(win::Duration_t(1000));
    timer.Duration(win::Duration_t(1000));
    EXPECT_TRUE(timer.IsRunning());
    timer.Duration(win::Duration_t(2000));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_DOUBLE_EQ(timer.Interval().Seconds(), 2.0);

    // A one-shot delay does not replace the repeating interval, which stays at 2 s.
    timer.OneShot(win::Duration_t(5000));
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_DOUBLE_EQ(timer.Interval().Seconds(), 2.0);

    timer.Stop();
    // On a stopped timer the call neither starts it nor changes the stored interval.
    timer.Duration(win::Duration_t(3000));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_DOUBLE_EQ(timer.Interval().Seconds(), 2.0);
    // Meaningful because the loop was emptied at the start: any timer still pending would be this
    // test's own.
    EXPECT_FALSE(thr::RunLoop_t::Main()->NextTimerDue().has_value());
}

TEST(CallbackTimer, ATimerWithoutAHandlerOrWithItsOwnerGoneFiresWithoutEffect)
{
    ServeLeftTimers();
    {
        win::CallbackTimer_t timer;
        timer.OneShot(win::Duration_t(1));
        EXPECT_TRUE(ServeMainLoopUntil([&] { return !timer.IsRunning(); }));
    }
    {
        win::CallbackTimer_t timer;
        Handler_t handler(timer);
        // The timer is destroyed while still running, before the loop is served; its entry must
        // leave the loop with it.
        timer.Start(win::Duration_t(1));
    }
    ServeMainLoopFor(10ms);
    EXPECT_FALSE(thr::RunLoop_t::Main()->NextTimerDue().has_value());
}
