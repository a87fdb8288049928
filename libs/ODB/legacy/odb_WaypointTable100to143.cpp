/*
 * Picks a free name for a key by counting upwards until the table, which compares names alone,
 * holds no match; the counters outlive the call, so later searches start further on.
 */
#include "ODB/legacy/odb_WaypointTable100to143.h"

#include <string>

namespace odb
{
namespace
{
constexpr std::size_t gcCounterDigits = 4;

std::wstring CounterName(std::uint32_t counter)
{
    std::wstring digits = std::to_wstring(counter);
    if (digits.size() < gcCounterDigits)
        digits.insert(0, gcCounterDigits - digits.size(), L'0');
    return digits;
}
} // namespace

void WaypointTable100to143_t::UniqueKey(WaypointId100to143_t& id) const
{
    const std::wstring base = id.name.Str();
    if (base.empty())
    {
        do
            id.name = Name_t(CounterName(mUnnamedCounter++));
        while (mWaypoints.contains(id));
        return;
    }
    // Stays at the number given: with A-1 taken, the next A tries A-1 again, then A-2.
    std::uint32_t& next = mNextNumber.try_emplace(id.name, 1).first->second;
    id.name = Name_t(base + L"-" + std::to_wstring(next));
    while (mWaypoints.contains(id))
        id.name = Name_t(base + L"-" + std::to_wstring(++next));
}
} // namespace odb
