#pragma once
// The threads of the test process. Workers of the thread framework run detached and end on
// their own after their last message; a test that started one waits here for it to be gone,
// so that nothing of it (its thread-local state among the rest) outlives the test.

#include <chrono>
#include <cstddef>

namespace tst
{
// The number of threads the process runs now.
std::size_t ThreadCount();

// Waits until the process runs at most count threads, at most for limit; answers whether it
// came down that far.
bool WaitForThreadCount(std::size_t count,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

// Counts the threads when made and waits, when destroyed, until those started since have
// ended.
class ThreadsEnd_t
{
public:
    ThreadsEnd_t() : mCount(ThreadCount()) {}
    ~ThreadsEnd_t() { WaitForThreadCount(mCount); }
    ThreadsEnd_t(const ThreadsEnd_t&) = delete;
    ThreadsEnd_t& operator=(const ThreadsEnd_t&) = delete;

private:
    std::size_t mCount;
};
} // namespace tst
