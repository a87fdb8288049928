#pragma once
// The state of a published adventure on the sharing service, and its text on the service.

#include <cstdint>
#include <string>

namespace adv
{
// A 32-bit number: 0 not yet made public, 1 published, 2 withdrawn into the archive. Other
// numbers name no state of the service.
enum class ServerState_t : std::uint32_t
{
    Draft = 0,
    Active = 1,
    Archived = 2
};

// "DRAFT", "ACTIVE" or "ARCHIVED"; the empty text for any other number.
std::string ServerStateName(ServerState_t state);
// 0 for "DRAFT", 2 for "ARCHIVED", 1 for any other text.
ServerState_t ServerStateFromName(const std::string& name);
} // namespace adv
