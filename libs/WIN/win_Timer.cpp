/*
 * Measures elapsed seconds as the distance from mStart to the current time, or to mStop once
 * stopped.
 */
#include "WIN/win_Timer.h"

#include <chrono>

namespace win
{
namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

Timer_t::Timer_t() : mStart(Now()), mStop(mStart), mRunning(true) {}

void Timer_t::Start()
{
    mStart = Now();
    mRunning = true;
}

void Timer_t::Stop()
{
    mRunning = false;
    mStop = Now();
}

void Timer_t::Continue()
{
    if (mRunning)
        return;
    // Moves the start so that the elapsed time carries over: 5 s counted, resumed at 100, gives a
    // start of 95.
    mStart = Now() - ElapsedTime().Seconds();
    mRunning = true;
}

Duration_t Timer_t::ElapsedTime() const
{
    return Duration_t::FromSeconds((mRunning ? Now() : mStop) - mStart);
}
} // namespace win
