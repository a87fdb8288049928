#include "SNR/impl/RSD/utl_crc.h"

#include "UTL/utl_Crc.h"

#include <array>

namespace
{
// Entry i is i x 2^8 reduced by the polynomial, most significant bit first.
constexpr std::array<std::uint16_t, 256> Crc16Table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
    {
        auto value = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            value =
                static_cast<std::uint16_t>((value & 0x8000) ? (value << 1) ^ 0x1021 : value << 1);
        table[i] = value;
    }
    return table;
}

constexpr auto crc16_tbl = Crc16Table();
} // namespace

std::uint16_t UTL_accumulate_crc16(const void* data, std::uint32_t length, std::uint16_t crc)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::uint32_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>(crc16_tbl[(bytes[i] ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

std::uint32_t UTL_accumulate_crc32(const void* data, std::uint32_t length, std::uint32_t crc)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::uint32_t i = 0; i < length; ++i)
        crc = utl::Crc_t::UpdateCrc32Byte(crc, bytes[i]);
    return crc;
}

std::uint16_t UTL_complete_crc16(std::uint16_t crc)
{
    return static_cast<std::uint16_t>(crc ^ 0xFFFF);
}

std::uint32_t UTL_complete_crc32(std::uint32_t crc)
{
    return ~crc;
}

std::uint16_t UTL_calc_crc16(const void* data, std::uint32_t length, std::uint16_t seed)
{
    return UTL_complete_crc16(UTL_accumulate_crc16(data, length, seed));
}

std::uint32_t UTL_calc_crc32(const void* data, std::uint32_t length, std::uint32_t seed)
{
    return UTL_complete_crc32(UTL_accumulate_crc32(data, length, seed));
}
