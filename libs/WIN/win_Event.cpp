#include "WIN/win_Event.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"

#include <array>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace win
{
namespace
{
// The process-wide event group. All bookkeeping and all flags share one lock, so a wait
// sleeps on the condition variable instead of polling.
struct Group_t
{
    std::mutex mutex;
    std::condition_variable changed;
    std::uint32_t flags = 0;
    std::uint32_t inUse = 0;
};

Group_t& Group()
{
    static Group_t group;
    return group;
}
} // namespace

class Event_t::EventHandle_t
{
public:
    EventHandle_t()
    {
        Group_t& group = Group();
        {
            const std::lock_guard lock(group.mutex);
            if (group.inUse != 0xFFFFFFFFu)
            {
                bit = 1u << std::countr_one(group.inUse);
                group.inUse |= bit;
                return;
            }
        }
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"All 32 events of the process are in use");
    }

    ~EventHandle_t()
    {
        Group_t& group = Group();
        const std::lock_guard lock(group.mutex);
        group.inUse &= ~bit;
        // The last event gone takes the group, and any flags still set, with it.
        if (group.inUse == 0)
            group.flags = 0;
        else
            group.flags &= ~bit;
    }

    EventHandle_t(const EventHandle_t&) = delete;
    EventHandle_t& operator=(const EventHandle_t&) = delete;

    std::uint32_t bit = 0;
};

Event_t::Event_t(int security, signed char manualReset, signed char initiallySignaled,
                 wchar_t* name)
{
    glo::Assert(security == 0 && manualReset && !initiallySignaled && name == nullptr, __FILE__,
                __LINE__);
    mHandle = std::make_shared<EventHandle_t>();
}

void Event_t::Set() const
{
    SetBits(mHandle->bit);
}

void Event_t::Reset()
{
    Wait(mHandle->bit, 0);
}

void Event_t::SetBits(std::uint32_t bits) const
{
    Group_t& group = Group();
    {
        const std::lock_guard lock(group.mutex);
        group.flags |= bits;
    }
    group.changed.notify_all();
}

std::uint32_t Event_t::Wait(std::uint32_t bits, std::int32_t timeout) const
{
    Group_t& group = Group();
    std::unique_lock lock(group.mutex);
    if (timeout > 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
        group.changed.wait_until(lock, deadline, [&] { return (group.flags & bits) != 0; });
    }
    const std::uint32_t consumed = group.flags & bits;
    group.flags &= ~consumed;
    return consumed;
}

bool Event_t::ProductWaitsOnEvents(const std::wstring& productName)
{
    static const std::array<std::wstring, 4> products = {L"Orvelt Stridemark", L"Orvelt Pellwick",
                                                         L"Orvelt Tarnwell", L"Orvelt Lissomar"};
    for (const std::wstring& product : products)
    {
        if (product == productName)
            return true;
    }
    return false;
}

bool Event_t::IsSignaled(std::int32_t timeout) const
{
    static const bool waits = ProductWaitsOnEvents(L"" KELVANE_PRODUCT_NAME);
    return waits && Wait(mHandle->bit, timeout) != 0;
}

std::vector<bool> Event_t::WaitForMultiple(const std::vector<const Event_t*>& events,
                                           std::int32_t timeout)
{
    glo::Assert(!events.empty(), __FILE__, __LINE__);
    std::uint32_t bits = 0;
    for (const Event_t* event : events)
        bits |= event->mHandle->bit;
    const std::uint32_t consumed = events.front()->Wait(bits, timeout);
    std::vector<bool> result;
    result.reserve(events.size());
    for (const Event_t* event : events)
        result.push_back((consumed & event->mHandle->bit) != 0);
    return result;
}
} // namespace win
