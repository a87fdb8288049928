#pragma once
// Subdivisions for writer-made tiles: their TRE records (16 bytes, 14 at the most detailed
// level) followed by the end-of-data value, and their RGN data (section pointers, then the
// sections). Subdivisions are numbered by their place in the list, from 1, least detailed
// level first; each names its parent's number (0 at the top level).

#include "mapwriter/mdbw_Tile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct SubdivSpec_t
{
    std::uint8_t level = 0;
    std::uint16_t parent = 0;
    // Centre in 24-bit semicircle units; stored half-width and half-height (15 bits, 0 =
    // 0x8000) in level units.
    std::int32_t lon = 0, lat = 0;
    std::uint16_t half_width = 0x100, half_height = 0x100;
    // Points, information points, lines, areas, road references; a kind is present when its
    // bytes are not empty or its bit is set here.
    Bytes_t sections[5];
    std::uint8_t kinds = 0;
};

// Writes the subdivisions into the values: the TRE table, the RGN data and each level's
// subdivision count (levels must list every level number the subdivisions use).
void PutSubdivisions(TileValues_t& values, const std::vector<SubdivSpec_t>& subdivisions);

// A basic point record (8 bytes) and an information point record (8, or 9 with a subtype).
Bytes_t PointRecord(std::uint8_t type, std::uint32_t label, std::int16_t dlon, std::int16_t dlat);
Bytes_t InfoPointRecord(std::uint8_t type, std::uint32_t value, bool is_info_offset,
                        std::int16_t dlon, std::int16_t dlat, int subtype = -1);

// A tile (dated 2005) of one parent and one child holding a basic point of each type, in that
// order, and one point-type index record per point (8-bit fields, 5-byte records; the parent
// has none). records_end (0: the point count) is the first record of the subdivision after
// the child: a larger one names records past the end of the file.
TileValues_t PtiTileValues(const std::vector<std::uint16_t>& types, std::uint32_t records_end = 0);
} // namespace mdbw
