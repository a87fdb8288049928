#pragma once
// The messages that carry a timestamp and an event.

#include <cstdint>

namespace fit
{
class MesgWithEvent
{
public:
    virtual ~MesgWithEvent() = default;
    virtual std::uint32_t GetTimestamp() const = 0;
    virtual void SetTimestamp(std::uint32_t timestamp) = 0;
    virtual std::uint8_t GetEvent() const = 0;
    virtual void SetEvent(std::uint8_t event) = 0;
    virtual std::uint8_t GetEventType() const = 0;
    virtual void SetEventType(std::uint8_t type) = 0;
    virtual std::uint8_t GetEventGroup() const = 0;
    virtual void SetEventGroup(std::uint8_t group) = 0;
};
} // namespace fit
