#pragma once
// The engine's one reader of little-endian fields in bytes already in memory (a header buffer,
// a record or a block read from a file): the first n bytes at `bytes` as one unsigned value,
// least significant first. It never reads past what the value holds (4 bytes, 8 for
// mdb_le64), so that a width taken from a file reads no byte beyond the value's, and a width of
// 0 reads nothing and gives 0. The caller holds the bytes it asks for; nothing is checked
// against the buffer's end here.

#include <cstdint>

inline std::uint32_t mdb_le(const std::uint8_t* bytes, std::uint32_t n)
{
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < n && i < 4; ++i)
        value |= std::uint32_t{bytes[i]} << (8 * i);
    return value;
}

inline std::uint64_t mdb_le64(const std::uint8_t* bytes, std::uint32_t n)
{
    std::uint64_t value = 0;
    for (std::uint32_t i = 0; i < n && i < 8; ++i)
        value |= std::uint64_t{bytes[i]} << (8 * i);
    return value;
}
