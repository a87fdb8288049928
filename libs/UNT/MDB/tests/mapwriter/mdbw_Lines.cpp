#include "mapwriter/mdbw_Lines.h"

#include <stdexcept>

namespace mdbw
{
Bytes_t ShapeRecord(std::uint8_t type, std::uint32_t label_field, std::int16_t dlon,
                    std::int16_t dlat, const Bytes_t& stream, bool two_byte_length)
{
    if (stream.empty() || stream.size() > 0x10000)
        throw std::invalid_argument("shape stream of 1 to 65536 bytes");
    const std::size_t length = stream.size() - 1;
    const bool two = two_byte_length || length > 0xFF;
    Bytes_t out = {static_cast<std::uint8_t>((type & 0x7F) | (two ? 0x80 : 0)),
                   static_cast<std::uint8_t>(label_field),
                   static_cast<std::uint8_t>(label_field >> 8),
                   static_cast<std::uint8_t>(label_field >> 16),
                   static_cast<std::uint8_t>(dlon),
                   static_cast<std::uint8_t>(static_cast<std::uint16_t>(dlon) >> 8),
                   static_cast<std::uint8_t>(dlat),
                   static_cast<std::uint8_t>(static_cast<std::uint16_t>(dlat) >> 8),
                   static_cast<std::uint8_t>(length)};
    if (two)
        out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
} // namespace mdbw
