#pragma once
// Tiles for the nearest-feature searches: lines, areas and points given by their absolute
// positions (24-bit semicircle units) in cells, each cell one subdivision of the detailed level
// (24 bits) under one subdivision of a level of 22 bits that holds nothing. Lines and areas are
// basic shape records; points basic point records, or information point records.

#include "mapwriter/mdbw_Tile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
using NrstPoints_t = std::vector<std::pair<std::int32_t, std::int32_t>>; // (lon, lat)

struct NrstShape_t
{
    std::uint8_t type = 6;
    // The raw 24-bit label field (bit 23 set: the low bits are a road link id).
    std::uint32_t label_field = 1;
    NrstPoints_t points;
};

struct NrstPoint_t
{
    std::uint8_t type = 0x2A;
    std::uint32_t label = 1;
    std::int32_t lon = 0, lat = 0;
    // The index of the point's information record: an information point record when not
    // negative (the label then comes from that record).
    std::int32_t info = -1;
};

// One subdivision: its centre and half-extents (24-bit units, at most 0x7FFF) and its features.
struct NrstCell_t
{
    std::int32_t lon = 0, lat = 0;
    std::uint16_t half_width = 0x1000, half_height = 0x1000;
    std::vector<NrstShape_t> lines, areas;
    std::vector<NrstPoint_t> points;
};

// The tile's values (bounds around the cells, the type lists of the types used); the caller may
// add NET data (values.net) before MakeTile. `upper` lines (24-bit positions on multiples of 4)
// go into the 22-bit subdivision, numbered 0x10001 on.
TileValues_t NrstTileValues(const std::vector<NrstCell_t>& cells,
                            const std::vector<NrstShape_t>& upper = {});

// A tile of one road (label 0x21, road class 2, speed class 4, one line of type 6) through the
// points given in the subdivision centred at (cell_lon, cell_lat), with routing nodes 100,
// 101, ... at the points `nodes` marks: the tile most routing tests start from. link receives
// the road's link id.
Tile_t NrstOneRoadTile(std::int32_t cell_lon, std::int32_t cell_lat, const NrstPoints_t& points,
                       const std::vector<bool>& nodes, std::uint32_t* link);
} // namespace mdbw
