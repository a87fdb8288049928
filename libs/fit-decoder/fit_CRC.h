#pragma once
// CRC-16/ARC, four bits at a time, as FIT files carry it.

#include <cstdint>

namespace fit
{
class CRC
{
public:
    static std::uint16_t Get16(std::uint16_t crc, std::uint8_t byte);
    // CRC of count bytes, starting from 0.
    static std::uint16_t Calc16(const void* data, std::uint8_t count);
};
} // namespace fit
