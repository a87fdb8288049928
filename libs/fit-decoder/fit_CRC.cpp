#include "fit-decoder/fit_CRC.h"

#include <array>

namespace fit
{
namespace
{
constexpr std::array<std::uint16_t, 16> gcCrcTable = {
    0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
    0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};
} // namespace

std::uint16_t CRC::Get16(std::uint16_t crc, std::uint8_t byte)
{
    std::uint16_t t = gcCrcTable[crc & 0xF];
    crc = (crc >> 4) & 0x0FFF;
    crc = crc ^ t ^ gcCrcTable[byte & 0xF];
    t = gcCrcTable[crc & 0xF];
    crc = (crc >> 4) & 0x0FFF;
    return crc ^ t ^ gcCrcTable[(byte >> 4) & 0xF];
}

std::uint16_t CRC::Calc16(const void* data, std::uint8_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint16_t crc = 0;
    for (std::uint8_t i = 0; i < count; ++i)
        crc = Get16(crc, bytes[i]);
    return crc;
}
} // namespace fit
