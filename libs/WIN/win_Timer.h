#pragma once
// The stopwatch, on the monotonic clock. Not locked: its owner serialises access.

#include "WIN/win_Duration.h"

namespace win
{
class Timer_t
{
public:
    // Running from now.
    Timer_t();

    // Restarts from zero.
    void Start();
    // Freezes the elapsed time.
    void Stop();
    // Resumes a stopped stopwatch without counting the stopped interval.
    void Continue();

    Duration_t ElapsedTime() const;
    bool IsRunning() const { return mRunning; }

private:
    double mStart;
    double mStop;
    bool mRunning;
};
} // namespace win
