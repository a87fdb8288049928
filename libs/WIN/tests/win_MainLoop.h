#pragma once
// Serving the main thread's run loop from a test, which then runs what was posted to it (the
// timers, a settings store's flush).

#include "THR/thr_RunLoop.h"

#include <chrono>

namespace win::test
{
// Serves the main run loop for the given time.
inline void ServeMainLoopFor(std::chrono::milliseconds length)
{
    thr::RunLoop_t::Main()->RunUntil(thr::RunLoop_t::Clock_t::now() + length);
}
} // namespace win::test
