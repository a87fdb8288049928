/*
 * Hands blocks to a run loop, the caller's own for a delay or the main one. A waiting caller
 * shares a Done_t with the queued task, serves its own loop until the flag is set, then rethrows
 * the block's exception if there was one.
 */
#include "THR/thr_Perform.h"

#include "THR/thr_RunLoop.h"
#include "WIN/win_Duration.h"
#include "WIN/win_Thread.h"

#include <atomic>
#include <exception>
#include <memory>

namespace thr
{
void PerformBlockAfterDelay(std::function<void()> block, double delay)
{
    RunLoop_t::Current()->AddTimer(RunLoop_t::Clock_t::now() +
                                       win::Duration_t::FromSeconds(delay).Steady(),
                                   RunLoop_t::Clock_t::duration::zero(), std::move(block));
}

void PerformBlockOnMainThread(std::function<void()> block, bool waitUntilDone)
{
    if (!waitUntilDone)
    {
        RunLoop_t::Main()->PostTask(std::move(block));
        return;
    }
    if (win::IsMainThread())
    {
        block();
        return;
    }
    struct Done_t
    {
        std::atomic<bool> done{false};
        std::exception_ptr error;
    };
    const auto done = std::make_shared<Done_t>();
    // Weak, because the waiter may see the flag and end its thread before the wake-up task is
    // posted.
    const std::weak_ptr<RunLoop_t> waiter = RunLoop_t::Current();
    RunLoop_t::Main()->PostTask(
        [done, waiter, block = std::move(block)]
        {
            try
            {
                block();
            }
            catch (...)
            {
                done->error = std::current_exception();
            }
            // Set after error is written, so the waiter never reads error too early.
            done->done.store(true);
            // An empty task wakes the waiting thread.
            if (const std::shared_ptr<RunLoop_t> loop = waiter.lock())
                loop->PostTask([] {});
        });
    // Other messages can end the wait too, so the flag is tested again each time.
    while (!done->done.load())
        ProcessMessageWithInfiniteWait();
    if (done->error)
        std::rethrow_exception(done->error);
}
} // namespace thr
