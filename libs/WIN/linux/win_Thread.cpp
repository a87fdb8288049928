#include "WIN/win_Thread.h"

#include <pthread.h>
#include <unistd.h>

namespace win
{
namespace
{
// The calling thread's id once it has asked (0 before): per-thread caches look it up on every
// request, and the kernel's answer never changes for a thread.
thread_local std::uint32_t tThreadId = 0;

// A forked child runs on a thread of its own id.
void ForgetThreadId()
{
    tThreadId = 0;
}
} // namespace

std::uint32_t GetThreadId()
{
    if (tThreadId == 0)
    {
        [[maybe_unused]] static const int forgetInChild =
            ::pthread_atfork(nullptr, nullptr, &ForgetThreadId);
        tThreadId = static_cast<std::uint32_t>(gettid());
    }
    return tThreadId;
}

bool IsMainThread()
{
    return gettid() == getpid();
}
} // namespace win
