#pragma once
// Basic line and polygon records: type byte (bit 7 set for a 2-byte length field), the raw
// 24-bit label field, the first point's offsets from the subdivision centre and a delta stream.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
// The record of a line or polygon whose stream is given as bytes; the length field is 2
// bytes when the stream is longer than 256 bytes or two_byte_length is set (then bit 7 of the
// type byte is set).
Bytes_t ShapeRecord(std::uint8_t type, std::uint32_t label_field, std::int16_t dlon,
                    std::int16_t dlat, const Bytes_t& stream, bool two_byte_length = false);
} // namespace mdbw

namespace mdbw
{
struct RoadRefBlock_t
{
    // Width codes of the three counts (0 none, 1 4 bits, 2 8 bits, 3 10 bits).
    std::uint8_t codes[3] = {1, 1, 1};
    // Bytes of the link-block index (1 to 3).
    std::uint8_t index_bytes = 1;
    std::uint32_t link_block = 0;
    // Link indexes; (link index, feature index); (link index, feature index 1-4).
    std::vector<std::uint8_t> ones;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> twos, tens;
};

// A road-reference block with its var-size length field.
Bytes_t RoadRefBlock(const RoadRefBlock_t& block);
} // namespace mdbw

namespace mdbw
{
// An entry of an extra-resolution stream: its var-size length, then the data.
Bytes_t ExtraEntry(const Bytes_t& data);
// Fixed-width refinement data: (longitude, latitude) values of bits + 1 bits each, least
// significant bit first, closed by the end marker -2^bits and a zero byte (bits up to 7).
Bytes_t FixedRefinement(const std::vector<std::pair<std::int32_t, std::int32_t>>& deltas,
                        unsigned bits);
} // namespace mdbw
