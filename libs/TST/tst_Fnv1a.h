#pragma once
// FNV-1a in 64 bits over bytes: the fingerprint with which tests hold written bytes fixed
// where they are too many to spell out.

#include <cstdint>
#include <span>
#include <string_view>

namespace tst
{
inline std::uint64_t Fnv1a(std::span<const unsigned char> bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3ULL;
    return hash;
}

inline std::uint64_t Fnv1a(std::string_view bytes)
{
    return Fnv1a(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}
} // namespace tst
