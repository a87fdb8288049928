#include "UTL/utl_Crc.h"

#include "GLO/glo_Assert.h"

#include <array>

namespace utl
{
namespace
{
// Entry i is i run through eight reflected shift-and-xor steps with the polynomial.
template <typename T> constexpr std::array<T, 256> ReflectedTable(T polynomial)
{
    std::array<T, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
    {
        T value = static_cast<T>(i);
        for (int bit = 0; bit < 8; ++bit)
            value = static_cast<T>((value & 1) ? (value >> 1) ^ polynomial : value >> 1);
        table[i] = value;
    }
    return table;
}

constexpr auto CRC_TBL_8408 = ReflectedTable<std::uint16_t>(0x8408);
constexpr auto CRC_CCITT_32 = ReflectedTable<std::uint32_t>(0xEDB88320);
} // namespace

std::uint16_t Crc_t::UpdateCrc16(std::uint16_t crc, const unsigned char* data, std::uint32_t length,
                                 std::uint32_t stride)
{
    glo::Assert(stride >= 1, __FILE__, __LINE__);
    for (std::uint64_t i = 0; i < length; i += stride)
        crc = UpdateCrc16Byte(crc, data[i]);
    return crc;
}

std::uint16_t Crc_t::UpdateCrc16Byte(std::uint16_t crc, unsigned char byte)
{
    return static_cast<std::uint16_t>((crc >> 8) ^ CRC_TBL_8408[(crc ^ byte) & 0xFF]);
}

std::uint32_t Crc_t::UpdateCrc32Byte(std::uint32_t crc, unsigned char byte)
{
    return (crc >> 8) ^ CRC_CCITT_32[(crc ^ byte) & 0xFF];
}
} // namespace utl
