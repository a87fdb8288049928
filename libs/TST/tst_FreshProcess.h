#pragma once
// What a program does on its first use of a process-wide object (settings written, a
// container taken, a catalogue built) can be seen only before an earlier test of the same
// program has used it: such checks run in a program of their own.

#include "TST/tst_ForkedBody.h"

#include <chrono>
#include <functional>

namespace tst
{
// Runs the body in the test program started anew for this test alone (GoogleTest's
// threadsafe death-test style, set for the call only), where nothing has been used yet. The
// test fails, showing the body's failures, when the body records one; it is skipped, with the
// body's reason, when the body skips it. It fails too, saying so and showing what the body
// recorded, when the body ends the process itself (whatever the status) and when the body
// runs longer than the limit, whereupon its process is ended; either way, what it left in the
// temporary folder is removed. However the body ends, the call returns once its process has
// ended, and ends what the body left running (EndChildrenSince).
void InFreshProcess(const std::function<void()>& body,
                    std::chrono::milliseconds limit = gcBodyTimeLimit);
} // namespace tst
