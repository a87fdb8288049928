#include "WIN/win_Thread.h"

#include <unistd.h>

namespace win
{
std::uint32_t GetThreadId()
{
    return static_cast<std::uint32_t>(gettid());
}

bool IsMainThread()
{
    return gettid() == getpid();
}
} // namespace win
