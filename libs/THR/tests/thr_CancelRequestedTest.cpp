// The cancellation test's wait: the whole time when nothing cancels it, and no longer than a
// poll once something does, from another thread too.

#include "THR/thr_CancelRequested.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
using Clock_t = std::chrono::steady_clock;

TEST(CancelRequested, AWaitLastsItsTimeUnlessCancelled)
{
    thr::CancelRequestedFunctor_t cancel(nullptr);
    auto start = Clock_t::now();
    EXPECT_EQ(cancel.Wait(win::Duration_t::FromSeconds(0.05)), 1);
    EXPECT_GE(Clock_t::now() - start, std::chrono::milliseconds(50));

    // Ten minutes, cancelled from another thread after a moment.
    start = Clock_t::now();
    std::thread other(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            cancel.Set();
        });
    EXPECT_EQ(cancel.Wait(win::Duration_t::FromSeconds(600.0)), 0);
    other.join();
    EXPECT_LT(Clock_t::now() - start, std::chrono::seconds(5));

    // Already cancelled: no sleep at all.
    start = Clock_t::now();
    EXPECT_EQ(cancel.Wait(win::Duration_t::FromSeconds(600.0)), 0);
    EXPECT_LT(Clock_t::now() - start, std::chrono::seconds(1));
}
} // namespace
