#pragma once
// Waitable events. Every event is one bit of a single process-wide group of 32 flags; a
// wait consumes the flags it was waiting for and leaves those of other events set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win
{
class Event_t
{
public:
    // The arguments of the Windows event call: security attributes, manual reset, initially
    // signalled, name. Only (0, true, false, nullptr) is accepted (else a programming error).
    // A 33rd event at a time throws glo::OutOfRange_t.
    Event_t(int security, signed char manualReset, signed char initiallySignaled, wchar_t* name);

    void Set() const;
    // Consumes the event's signal if it is set.
    void Reset();
    // Sets flags of the group.
    void SetBits(std::uint32_t bits) const;

    // Waits for any of the given flags: 0 (or less) does not wait, a positive time-out is in
    // milliseconds. Returns the flags it consumed, 0 on time-out.
    std::uint32_t Wait(std::uint32_t bits, std::int32_t timeout) const;

    // Whether a wait consumed the event's signal; false at once (consuming nothing) unless
    // this product is one that waits on events (see ProductWaitsOnEvents).
    bool IsSignaled(std::int32_t timeout) const;
    static bool ProductWaitsOnEvents(const std::wstring& productName);

    // One entry per event, true where its signal was consumed. An empty list is a
    // programming error.
    static std::vector<bool> WaitForMultiple(const std::vector<const Event_t*>& events,
                                             std::int32_t timeout);

private:
    class EventHandle_t;

    std::shared_ptr<EventHandle_t> mHandle;
};
} // namespace win
