#pragma once
// A blocking delay. E names the exception its users expect; the delay is a plain sleep that
// never ends early, so E is never thrown and the event is not consulted.

#include "WIN/win_Event.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace win
{
template <typename E> class Delay_t
{
public:
    Delay_t(std::uint32_t milliseconds, const Event_t&)
    {
        std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                      std::chrono::milliseconds(milliseconds));
    }
};
} // namespace win
