#pragma once
// Extended point, line and area records, the extended-section location records that place a
// subdivision's sections in the extended tables, and the RGN extension values of local fields
// (docs/map-engine.md, "Auxiliary features, local fields and marine data").

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mdbw
{
struct AuxRecord_t
{
    std::uint8_t type_byte = 0;
    std::uint8_t subtype = 0;
    // Offsets of the first position from the subdivision centre, in level units.
    std::int16_t dlat = 0, dlon = 0;
    // Lines and areas: the geometry stream (written with its var-size size).
    std::optional<Bytes_t> geometry;
    // The raw 3-byte label field.
    std::optional<std::uint32_t> label;
    Bytes_t class_fields;
    std::optional<Bytes_t> local_fields;
    Bytes_t global_fields;
};

Bytes_t AuxRecord(const AuxRecord_t& record);

// An extended line's or area's geometry: a delta stream that begins with the extra-bits
// descriptor (none).
Bytes_t AuxGeometry(const std::vector<std::pair<std::int32_t, std::int32_t>>& steps);

// The extended-section location records of subdivisions first to last + 1 with the given
// values in slot order (areas, lines, points, then the second streams when with_second); the
// flags and record size go into the tile's TRE 124 table.
struct AuxLocations_t
{
    std::uint32_t flags = 0;
    std::uint16_t rec_size = 0;
    Bytes_t records;
};
AuxLocations_t AuxLocations(const std::vector<std::vector<std::uint32_t>>& records,
                            std::uint32_t flags);

// RGN extension values of the local fields, written into a 74-byte extension header.
struct AuxExtension_t
{
    std::uint32_t landmark_base = 0;
    std::uint8_t landmark_width = 1;
    // Yellow pages: text id, language and category widths (1-32) and the category base.
    std::uint8_t yellow_widths[3] = {1, 1, 1};
    std::uint32_t category_base = 0;
    // Relations: widths w0-w2 (1-32), w3 (1-16) and the relation base (an RGN position).
    std::uint8_t relation_widths[4] = {1, 1, 1, 1};
    std::uint32_t relation_base = 0;
    std::uint32_t point_field_flags = 0;
    bool local_types = false;
    std::uint8_t stadium_flags = 0;
};
void PutAuxExtension(Bytes_t& extension, const AuxExtension_t& values);
} // namespace mdbw
