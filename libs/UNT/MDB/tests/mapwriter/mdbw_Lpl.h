#pragma once
// LPL point groups as the class field of a type-10 extended point record, and their position
// streams (docs/map-engine.md, "Point groups along roads").

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mdbw
{
// Bit fields (value, width), least significant bit first.
using LplBits_t = std::vector<std::pair<std::uint32_t, unsigned>>;

struct LplEntry_t
{
    // The label's text in place, or a 22-bit label id.
    std::optional<Bytes_t> text;
    std::uint32_t label = 0;
    std::optional<std::uint32_t> number;
    // The name attributes in reading order.
    LplBits_t attributes;
};

struct LplGroup_t
{
    std::uint16_t line_index = 0;
    bool wide_line = false;
    std::optional<std::uint8_t> attributes;
    // The count byte even for fewer than 32 points (subtype 31).
    bool count_byte = false;
    std::vector<LplEntry_t> entries;
    std::vector<std::uint8_t> types;
    // The position stream's bytes in file order (see LplPositionStream).
    Bytes_t stream;
    // The lead byte's bits 5-7 (7 for a valid group).
    std::uint8_t lead_top = 7;
};

// The group's data (its class field).
Bytes_t LplGroup(const LplGroup_t& group);
// The record's subtype: the point count - 1, or 31 with a count byte.
std::uint8_t LplSubtype(const LplGroup_t& group);
// The bytes of a stream read backwards (last byte first, top bit first) that yields the bits
// in this order.
Bytes_t LplPositionStream(const LplBits_t& bits);
// The house-number field of the name attributes: an offset of 8, 12 or 16 bits by its size,
// a label id, or none.
void LplHouseOffset(LplBits_t& bits, std::uint32_t offset);
void LplHouseLabel(LplBits_t& bits, std::uint32_t label);
void LplHouseNone(LplBits_t& bits);
} // namespace mdbw
