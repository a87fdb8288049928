/*
 * Checks durations, the stopwatch and the delay against the steady clock. Sleeps have no upper
 * limit, so the tests rely on lower bounds and on clock readings taken around the calls, which
 * hold on a loaded machine too.
 */
#include "WIN/win_Timer.h"
#include "GLO/glo_Exception.h"
#include "WIN/win_Delay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace
{
double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}
} // namespace

TEST(Duration, IsSecondsInADouble)
{
    EXPECT_DOUBLE_EQ(win::Duration_t(1500).Seconds(), 1.5);
    EXPECT_DOUBLE_EQ(win::gcDurationInfinite.Seconds(), 1296000.0);
    EXPECT_EQ(win::Duration_t(250).Steady(), 250ms);
}

TEST(Stopwatch, LeavesTheStoppedIntervalOutWhenContinued)
{
    const auto t0 = std::chrono::steady_clock::now();
    win::Timer_t stopwatch;
    EXPECT_TRUE(stopwatch.IsRunning());
    std::this_thread::sleep_for(20ms);
    stopwatch.Stop();
    const auto t1 = std::chrono::steady_clock::now();
    const double stopped = stopwatch.ElapsedTime().Seconds();
    EXPECT_GE(stopped, 0.02);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(stopwatch.ElapsedTime().Seconds(), stopped);
    EXPECT_FALSE(stopwatch.IsRunning());

    const auto t2 = std::chrono::steady_clock::now();
    stopwatch.Continue();
    stopwatch.Continue();
    const double resumed = stopwatch.ElapsedTime().Seconds();
    const auto t3 = std::chrono::steady_clock::now();
    EXPECT_GE(resumed, stopped);
    // An upper bound on the running time: t0 and t3 lie outside the whole run, t1 and t2 inside
    // the pause. A pause counted in, or time added by the second Continue, could exceed it.
    EXPECT_LE(resumed, Seconds((t3 - t0) - (t2 - t1)));

    stopwatch.Start();
    EXPECT_LT(stopwatch.ElapsedTime().Seconds(), resumed);
}

TEST(Delay, SleepsItsWholeLengthEvenWhenItsEventIsSignalled)
{
    const win::Event_t event(0, true, false, nullptr);
    event.Set();
    const auto start = std::chrono::steady_clock::now();
    // The event is already set, so a delay that woke on it would return well before 50 ms.
    const win::Delay_t<glo::Terminate_t> delay(50, event);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_NE(event.Wait(0xFFFFFFFFu, 0), 0u);
}
