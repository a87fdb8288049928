#pragma once
// Restriction data of the test routing graph: date/time modifier lists (bit streams written
// least significant bit first), link-level and high-level restriction records, a node's
// offset list and transport modifiers.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mdbw
{
// One stored date/time modifier; times are their stored bytes (one, or two with bit 7).
struct DtmEntry_t
{
    std::uint8_t range_type = 0;
    std::uint32_t range_start = 0;
    std::optional<std::uint32_t> range_end;
    Bytes_t start_time, end_time;
    bool exclusion = false, from_end = false;
    // The extension as stored (its length goes into the header).
    Bytes_t ext;
};

// A list of entries, the last one flagged, padded to whole bytes.
Bytes_t DtmList(const std::vector<DtmEntry_t>& entries);

// A restriction record. Kinds 16 and up are written with the escape code 15 (the sub-code's
// low nibble must then be 0). A modifier list (dtm) sets header bit 8 and is written after the
// link references, the tail after it.
struct Restr_t
{
    std::uint8_t kind = 0;
    std::uint16_t sub = 0;
    // Header bits 9-10.
    std::uint8_t header_access = 0;
    std::optional<std::uint8_t> access;
    bool both = false;
    // Link level: the stored node references and link indexes.
    std::vector<std::uint16_t> nodes;
    std::vector<std::uint8_t> links;
    Bytes_t dtm;
    Bytes_t tail;
};

Bytes_t LinkRestr(const Restr_t& record);
// A block- or NOD-level record: header, access byte, modifier list, body size and the tail as
// its body.
Bytes_t HighRestr(const Restr_t& record);
// A node's offsets into an area of area_size bytes, the last flagged.
Bytes_t RestrOffsets(const std::vector<std::uint32_t>& offsets, std::uint32_t area_size);
// A transport modifier: type, flags (the value's length in bits 0-2) and the value's bytes.
Bytes_t TransMod(std::uint8_t type, std::uint16_t flags, const Bytes_t& value);
} // namespace mdbw
