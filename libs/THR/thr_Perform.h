#pragma once
// Running a block later on the calling thread, or on the main thread.

#include <functional>

namespace thr
{
// Runs the block from the calling thread's run loop once the delay (seconds) has passed;
// the thread must serve its loop for it to run.
void PerformBlockAfterDelay(std::function<void()> block, double delay);

// Runs the block from the main run loop. On the main thread with waitUntilDone it runs at
// once. Another thread that waits serves its own run loop meanwhile and gets the block's
// exception rethrown; without waiting, an exception is logged on the main thread.
void PerformBlockOnMainThread(std::function<void()> block, bool waitUntilDone);
} // namespace thr
