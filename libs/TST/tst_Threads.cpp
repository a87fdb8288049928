#include "TST/tst_Threads.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace tst
{
std::size_t ThreadCount()
{
    // A thread leaves /proc/self/task only when it has ended completely, after the
    // destructors of its thread-local state.
    std::error_code error;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

bool WaitForThreadCount(std::size_t count, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ThreadCount() > count)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
} // namespace tst
