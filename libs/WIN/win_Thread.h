#pragma once
// Thread queries.

#include <cstdint>

namespace win
{
// The calling thread's kernel id. Ids are reused once a thread has ended.
std::uint32_t GetThreadId();

// True on the process's main thread.
bool IsMainThread();
} // namespace win
