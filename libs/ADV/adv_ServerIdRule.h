#pragma once
// The server-id rule: which ids of the sharing service may name a file of ours. A server id
// becomes a file name in the cache (the preview track of a search result), so it must be 1 to
// 128 of the characters A-Z, a-z, 0-9, ".", "_" and "-", and neither "." nor "..". Kept to
// the adventure library; it is meant to become part of the one adventure-id check.

#include <cstddef>
#include <string>

namespace adv::detail
{
inline constexpr std::size_t gcMaxServerIdLength = 128;

inline bool IsValidServerId(const std::string& id)
{
    if (id.empty() || id.size() > gcMaxServerIdLength || id == "." || id == "..")
        return false;
    for (const char c : id)
    {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}
} // namespace adv::detail
