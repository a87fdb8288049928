// The thread id a thread keeps after its first request: the kernel's id on every thread, and a
// forked child's own id, not its parent's.
#include "WIN/win_Thread.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace
{
std::uint32_t KernelThreadId()
{
    return static_cast<std::uint32_t>(gettid());
}
} // namespace

TEST(Thread, EveryThreadKeepsItsKernelId)
{
    const std::uint32_t main = win::GetThreadId();
    EXPECT_EQ(main, KernelThreadId());
    EXPECT_EQ(win::GetThreadId(), main);
    std::uint32_t first = 0;
    std::uint32_t again = 0;
    std::uint32_t kernel = 0;
    std::thread other(
        [&]
        {
            first = win::GetThreadId();
            again = win::GetThreadId();
            kernel = KernelThreadId();
        });
    other.join();
    EXPECT_EQ(first, kernel);
    EXPECT_EQ(again, kernel);
    EXPECT_NE(first, main);
    EXPECT_EQ(win::GetThreadId(), main);
}

TEST(Thread, AForkedChildHasItsOwnId)
{
    const std::uint32_t parent = win::GetThreadId();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(win::GetThreadId() == KernelThreadId() && win::GetThreadId() != parent ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(win::GetThreadId(), parent);
}
