/*
 * Encodes small variable-length fields whose first byte or word tells how many bytes follow. The
 * functions keep no state, and each returns the finished bytes of one field.
 */
#include "mapwriter/mdbw_Marine.h"

#include "mapwriter/mdbw_LocalFields.h"

#include <stdexcept>

namespace mdbw
{
Bytes_t ClassField(std::uint8_t low, const Bytes_t& data, bool variable)
{
    const std::size_t n = data.size();
    if (n == 0 && !variable)
    {
        if (low >= 0x80)
            throw std::invalid_argument("inline bits are 7 bits");
        return {low};
    }
    // Bits 5 and 6 hold the size less one: two data bytes with low 3 start with 0xA3. Size code 3
    // is left for the variable form, 0xE0.
    if (n <= 3 && !variable)
        return Concat({{static_cast<std::uint8_t>((0x80 + ((n - 1) << 5)) | (low & 0x1F))}, data});
    return Concat({{static_cast<std::uint8_t>(0xE0 | (low & 0x1F))},
                   VarSize(static_cast<std::uint32_t>(n)),
                   data});
}

Bytes_t RawSector(std::uint16_t angle, std::uint8_t colour, bool last, std::uint8_t extra)
{
    const Bytes_t word = Le16((angle & 0xFFFu) | (colour & 7u) << 12 | (last ? 0x8000u : 0u));
    return colour != 0 ? Concat({word, {extra}}) : word;
}

Bytes_t Phase(std::uint8_t value, std::uint8_t repeat)
{
    const std::uint8_t high = static_cast<std::uint8_t>((repeat & 3) << 6);
    // 63 in the low six bits announces the second byte, so 63 itself becomes 3F 00, and 70 with
    // repeat 1 becomes 7F 07.
    if (value >= 63)
        return {static_cast<std::uint8_t>(high | 0x3F), static_cast<std::uint8_t>(value - 63)};
    return {static_cast<std::uint8_t>(high | value)};
}
} // namespace mdbw
