#pragma once
// Table-driven steps of two published CRCs. They keep no state: the caller holds the
// running value, chooses its start value and completes it.

#include <cstdint>

namespace utl
{
class Crc_t
{
public:
    // The reflected CRC-16 of polynomial 0x1021 over data[0], data[stride], ... below
    // length. Start 0 with no final XOR gives KERMIT; start and final XOR 0xFFFF give X.25.
    static std::uint16_t UpdateCrc16(std::uint16_t crc, const unsigned char* data,
                                     std::uint32_t length, std::uint32_t stride);
    static std::uint16_t UpdateCrc16Byte(std::uint16_t crc, unsigned char byte);

    // The reflected CRC-32 of ISO 3309 and IEEE 802.3 (zlib's): start with 0xFFFFFFFF, feed
    // every byte, then complete.
    static std::uint32_t UpdateCrc32Byte(std::uint32_t crc, unsigned char byte);
    static std::uint32_t CompleteCrc32Byte(std::uint32_t crc) { return ~crc; }
};
} // namespace utl
