#pragma once
// The per-byte transform of the cache files. It is obfuscation, not protection: one fixed
// byte, the same for every byte and every file, that anyone can undo. It keeps casual
// readers from the cache and serves nothing else.

#include <cstdint>
#include <vector>

namespace bin::detail
{
// Cache files are read and written in blocks of this size.
inline constexpr std::uint32_t gcCacheBlockSize = 20480;

inline constexpr unsigned char gcCacheObfuscationByte = 0xA7;

// Each byte b is stored as b - K modulo 256.
inline void Obfuscate(unsigned char* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i] - gcCacheObfuscationByte);
}

inline void Reveal(unsigned char* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i] + gcCacheObfuscationByte);
}
} // namespace bin::detail
