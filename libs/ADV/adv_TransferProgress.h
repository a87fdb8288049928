#pragma once
// The progress of a running transfer of an adventure to or from the sharing service; the
// adventure keeps it as an optional value, unknown while no transfer runs.

#include <cstdint>
#include <string>

namespace adv
{
struct TransferProgress_t
{
    // Share of the transfer done, in percent.
    std::uint32_t mPercent = 0;
    // What is being transferred, and the state of the transfer, for display.
    std::wstring mItem;
    std::wstring mStatus;
};
} // namespace adv
