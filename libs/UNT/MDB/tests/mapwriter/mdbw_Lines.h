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
