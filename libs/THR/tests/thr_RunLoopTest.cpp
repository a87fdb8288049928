/*
 * Exercises the run loop that carries tasks and timers to a thread, and the helpers that run
 * blocks later or on the main thread. Many tests serve a local loop by hand, so the order of tasks
 * and timers can be checked without a second thread. Others post to a worker's loop or to the main
 * loop, where the work runs only when the owning thread serves it. The main loop is shared by the
 * whole process, so tests that use it take out their hook and timer again.
 */
#include "THR/thr_RunLoop.h"
#include "GLO/tests/glo_ReportedErrors.h"
#include "THR/thr_Exception.h"
#include "THR/thr_Perform.h"
#include "WIN/win_Thread.h"
#include "thr_TestThread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using thr::RunLoop_t;

TEST(RunLoop, ServesTimersByDueTimeAndRepeatsUntilRemoved)
{
    RunLoop_t loop;
    std::string fired;
    const auto now = RunLoop_t::Clock_t::now();
    // Added before 'a' but due after it, so the due time and not the order of adding must decide.
    // An interval of 0 makes a timer fire once.
    loop.AddTimer(now + 2ms, 0ms, [&] { fired += 'b'; });
    loop.AddTimer(now + 1ms, 0ms, [&] { fired += 'a'; });
    const RunLoop_t::TimerId_t repeating = loop.AddTimer(now + 3ms, 1ms, [&] { fired += 'r'; });
    // Already due, so it would fire first if its removal had no effect.
    const RunLoop_t::TimerId_t removed = loop.AddTimer(now, 0ms, [&] { fired += 'x'; });
    loop.RemoveTimer(removed);

    // Five letters are a, b and three rounds of the repeating timer.
    while (fired.size() < 5)
        ASSERT_TRUE(loop.ServeOne(now + 5s));
    EXPECT_EQ(fired, "abrrr");
    loop.RemoveTimer(repeating);
    // The single timers left the loop when they fired, so removing the repeating one leaves
    // nothing due.
    EXPECT_FALSE(loop.NextTimerDue().has_value());
    EXPECT_FALSE(loop.ServeOne(RunLoop_t::Clock_t::now() + 5ms));
}

TEST(RunLoop, ATimerSlowerThanItsIntervalLeavesRoomForMessages)
{
    RunLoop_t loop;
    int fires = 0;
    // Each run takes 1 ms against an interval of 100 us, so the timer is overdue again as soon as
    // it ends. A loop that always put due timers first would never get to the task.
    loop.AddTimer(RunLoop_t::Clock_t::now(), 100us,
                  [&]
                  {
                      ++fires;
                      std::this_thread::sleep_for(1ms);
                  });
    bool arrived = false;
    loop.PostTask([&] { arrived = true; });
    for (int i = 0; i < 4 && !arrived; ++i)
        loop.ServeOne(RunLoop_t::Clock_t::now() + 1s);
    EXPECT_TRUE(arrived);
    EXPECT_GE(fires, 1);
}

TEST(RunLoop, ServePendingServesWhatWasQueuedAndWaitsForNothing)
{
    RunLoop_t loop;
    int served = 0;
    for (int i = 0; i < 3; ++i)
        loop.PostTask(
            [&]
            {
                ++served;
                // Queued while serving: left for the next pass.
                loop.PostTask([&] { served += 100; });
            });
    // An hour away: a pass that waited for it would hang, and one that fired it early would leave
    // -1.
    loop.AddTimer(RunLoop_t::Clock_t::now() + 1h, 0ms, [&] { served = -1; });
    loop.ServePending();
    EXPECT_EQ(served, 3);
    loop.ServePending();
    // The first pass ran three tasks, each of which queued one more; the second runs those three,
    // and 3 + 3 * 100 is 303.
    EXPECT_EQ(served, 303);
}

TEST(RunLoop, TasksMayServeTheirOwnLoopAgain)
{
    RunLoop_t loop;
    std::vector<std::string> order;
    loop.PostTask(
        [&]
        {
            order.push_back("outer begins");
            // Served from inside a task, the loop goes on to the next one in the queue, so "inner"
            // runs before the outer task has finished.
            loop.ServeOne(RunLoop_t::Clock_t::now() + 5s);
            order.push_back("outer ends");
        });
    loop.PostTask([&] { order.push_back("inner"); });
    loop.ServeOne(RunLoop_t::Clock_t::now());
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "inner", "outer ends"}));
}

TEST(RunLoop, ATaskThatThrowsIsReportedAndTheLoopGoesOn)
{
    // In place before the loop runs, so it catches the report of the exception. That exception
    // must not leave ServePending or stop the second task.
    const glo::test::ReportedErrors_t reports;
    RunLoop_t loop;
    bool second = false;
    loop.PostTask([] { throw std::runtime_error("boom"); });
    loop.PostTask([&] { second = true; });
    loop.ServePending();
    EXPECT_TRUE(second);
    const std::vector<std::string> lines = reports.Get();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("Exception caught at ") && lines[0].ends_with(": boom"))
        << lines[0];
}

TEST(RunLoop, AWaitingLoopWakesForAMessageFromAnotherThread)
{
    std::atomic<bool> served{false};
    thr::test::LoopThread_t worker;
    const auto started = RunLoop_t::Clock_t::now();
    worker.Loop()->PostTask([&] { served.store(true); });
    // The check after the join relies on a task posted before it still being run.
    worker.Join();
    EXPECT_TRUE(served.load());
    EXPECT_LT(RunLoop_t::Clock_t::now() - started, 2s);
}

TEST(RunLoop, TheLoopOfAnEndedThreadTakesNoMore)
{
    thr::test::LoopThread_t worker;
    worker.Join();
    // The loop object can still be asked after its thread has ended; it refuses the message
    // instead of queueing what nobody will serve.
    EXPECT_EQ(worker.Loop()->Post([] {}, 0ms), RunLoop_t::PostResult_t::Closed);
    EXPECT_FALSE(worker.Loop()->PostTask([] {}));
}

namespace
{
// Atomic because the hook runs on whichever thread posts, and global because the hook is a plain
// function that can capture nothing.
std::atomic<int> gWakes{0};
void CountWake()
{
    ++gWakes;
}
} // namespace

TEST(RunLoop, TheMainLoopCallsItsWakeHookForMessagesAndTimersFromAnyThread)
{
    ASSERT_TRUE(win::IsMainThread());
    EXPECT_EQ(RunLoop_t::Current(), RunLoop_t::Main());
    RunLoop_t::SetMainWakeHook(&CountWake);
    gWakes = 0;
    bool ran = false;
    std::thread(
        [&]
        {
            RunLoop_t::Main()->PostTask([&] { ran = true; });
            thr::PerformBlockOnMainThread([] {}, false);
        })
        .join();
    // The third wake, after the task and the block posted by the other thread: a timer set on the
    // main thread itself calls the hook too.
    const auto timer = RunLoop_t::Main()->AddTimer(RunLoop_t::Clock_t::now() + 1h, 0ms, [] {});
    RunLoop_t::SetMainWakeHook(nullptr);
    EXPECT_EQ(gWakes.load(), 3);
    EXPECT_EQ(RunLoop_t::Main()->NextTimerDue().has_value(), true);
    RunLoop_t::Main()->RemoveTimer(timer);
    // The posted task has only been queued so far; serving the main loop here runs it while the
    // local variables it refers to still exist.
    thr::ProcessMessageWithNoWait();
    EXPECT_TRUE(ran);
}

TEST(Perform, ABlockAfterADelayRunsWhenTheLoopIsServedThen)
{
    bool ran = false;
    const auto start = RunLoop_t::Clock_t::now();
    thr::PerformBlockAfterDelay([&] { ran = true; }, 0.02);
    // Serves what is ready at once; the block is due 0.02 s after the call, so it must not run
    // yet.
    thr::ProcessMessageWithNoWait();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(thr::test::ServeUntil([&] { return ran; }));
    EXPECT_GE(RunLoop_t::Clock_t::now() - start, 20ms);
}

TEST(Perform, ABlockForTheMainThreadRunsThereAndItsWaiterGetsItsException)
{
    std::atomic<bool> onMain{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> caught{false};
    std::atomic<bool> servedWhileWaiting{false};
    thr::test::LoopThread_t worker;
    worker.Loop()->PostTask(
        [&]
        {
            // The block returns only once the waiting worker has served a message of its own.
            thr::PerformBlockOnMainThread(
                [&]
                {
                    onMain = win::IsMainThread();
                    // Meant for the worker that is waiting for this very block, so it can run only
                    // if that wait serves the worker's loop. The loop below gives up after 500
                    // rounds of 10 ms, about 5 s, so a failure does not hang the test.
                    worker.Loop()->PostTask([&] { servedWhileWaiting = true; });
                    for (int i = 0; i < 500 && !servedWhileWaiting; ++i)
                        std::this_thread::sleep_for(10ms);
                },
                true);
            try
            {
                // The block throws on the main thread, and since the worker waits for it, the
                // exception is raised again in the worker with its reason intact.
                thr::PerformBlockOnMainThread(
                    [] { throw thr::Exception_t(__FILE__, __LINE__, L"on main"); }, true);
            }
            catch (const thr::Exception_t& e)
            {
                caught = e.Reason() == L"on main";
            }
            finished = true;
        });
    // The blocks need the main thread's loop, so it is served here until the worker is done.
    EXPECT_TRUE(thr::test::ServeUntil([&] { return finished.load(); }));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(servedWhileWaiting);

    bool direct = false;
    // On the main thread itself the block has run by the time the call returns, although nobody
    // else is there to serve the loop.
    thr::PerformBlockOnMainThread([&] { direct = true; }, true);
    EXPECT_TRUE(direct);
}
