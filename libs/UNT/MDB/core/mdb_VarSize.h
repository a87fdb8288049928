#pragma once
// The two variable-size number encodings of the map files, decoded from bytes already in
// hand. A var-size number takes 1 to 4 bytes, little-endian; the low bits of its first byte
// give its length. A small var-size field packs a value and flag bits into 1 to 3 bytes.

#include <cstdint>

// The length in bytes (1-4) of the var-size number that begins with this byte.
constexpr std::uint8_t mdb_var_sz_len(std::uint8_t first)
{
    constexpr std::uint8_t lengths[8] = {4, 1, 2, 1, 3, 1, 2, 1};
    return lengths[first & 7];
}

// The value of a var-size number from its bytes, first byte lowest (bytes beyond its length
// are ignored).
constexpr std::uint32_t mdb_var_sz_value(std::uint32_t little_endian_bytes)
{
    constexpr std::uint8_t shifts[8] = {3, 1, 2, 1, 3, 1, 2, 1};
    constexpr std::uint32_t masks[8] = {0x1FFFFFFF, 127, 16383, 127, 0x1FFFFF, 127, 16383, 127};
    const unsigned index = little_endian_bytes & 7;
    return (little_endian_bytes >> shifts[index]) & masks[index];
}

// The length in bytes (1-3) of the small var-size field that begins with this byte.
constexpr std::uint8_t mdb_sm_var_sz_len(std::uint8_t first)
{
    return (first & 1) == 0 ? 1 : (first & 2) == 0 ? 2 : 3;
}

struct mdb_sm_var_sz_type
{
    std::uint16_t value;
    std::uint16_t flags;
    std::uint8_t flag_width;
};

// A small var-size field from its bytes, first byte lowest.
constexpr mdb_sm_var_sz_type mdb_sm_var_sz_decode(std::uint32_t little_endian_bytes)
{
    const std::uint32_t b = little_endian_bytes;
    if ((b & 1) == 0)
        return {static_cast<std::uint16_t>((b >> 3) & 0x1F),
                static_cast<std::uint16_t>((b >> 1) & 3), 2};
    if ((b & 2) == 0)
        return {static_cast<std::uint16_t>((b >> 8) & 0xFF),
                static_cast<std::uint16_t>((b >> 2) & 0x3F), 6};
    const std::uint32_t word = (b >> 8) & 0xFFFF;
    return {static_cast<std::uint16_t>(word >> 4),
            static_cast<std::uint16_t>(((b >> 2) & 0x3F) | ((word & 0xF) << 6)), 10};
}
