#pragma once
// A worker thread for the tests: it makes whatever it needs on its own thread, then serves
// its run loop until stopped.

#include "THR/thr_RunLoop.h"

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace thr::test
{
class LoopThread_t
{
public:
    // `setUp` runs on the new thread before the constructor returns.
    explicit LoopThread_t(std::function<void()> setUp = {})
    {
        std::promise<std::shared_ptr<RunLoop_t>> started;
        auto loop = started.get_future();
        mThread = std::thread(
            [this, &started, setUp = std::move(setUp)]
            {
                if (setUp)
                    setUp();
                started.set_value(RunLoop_t::Current());
                while (!mStop.load())
                    ProcessMessageWithInfiniteWait();
                if (mTearDown)
                    mTearDown();
            });
        mLoop = loop.get();
    }

    ~LoopThread_t() { Join(); }

    // `tearDown` runs on the thread as it leaves its loop.
    void Join(std::function<void()> tearDown = {})
    {
        if (!mThread.joinable())
            return;
        mTearDown = std::move(tearDown);
        mLoop->PostTask([this] { mStop.store(true); });
        mThread.join();
    }

    const std::shared_ptr<RunLoop_t>& Loop() const { return mLoop; }

private:
    std::atomic<bool> mStop{false};
    std::function<void()> mTearDown;
    std::shared_ptr<RunLoop_t> mLoop;
    std::thread mThread;
};

// Serves the calling thread's loop until the condition holds, five seconds at most.
inline bool ServeUntil(const std::function<bool()>& condition)
{
    const auto deadline = RunLoop_t::Clock_t::now() + std::chrono::seconds(5);
    while (!condition() && RunLoop_t::Clock_t::now() < deadline)
        ProcessMessageUntil(
            std::min(deadline, RunLoop_t::Clock_t::now() + std::chrono::milliseconds(50)));
    return condition();
}
} // namespace thr::test
