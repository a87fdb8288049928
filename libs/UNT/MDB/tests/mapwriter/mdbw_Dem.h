#pragma once
// DEM subfiles for the tests: a header, a table of layer records and, per layer, its tile table
// and the tiles' streams. Positions inside the subfile are absolute, so the bytes are made for
// the place the subfile takes in its file: alone (base 0) or appended to an OMP container.

#include "mapwriter/mdbw_Jls.h"
#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdbw
{
struct DemTile_t
{
    std::int16_t base = 0;
    // 0: a constant tile without a stream.
    std::uint16_t max_delta = 0;
    std::uint8_t reserved = 0;
    Bytes_t stream;
};

struct DemLayer_t
{
    std::uint8_t type = 0;
    std::uint8_t level = 0;
    std::uint32_t tile_width = 4, tile_height = 4;
    // Of the last tile column and row.
    std::uint32_t last_col_width = 4, last_row_height = 4;
    std::uint32_t cols = 1, rows = 1;
    std::uint16_t near_value = 0;
    // Tile record format: bits 0-1 offset bytes - 1, bit 2 two-byte base, bit 3 two-byte
    // maximum delta, bit 4 a reserved-code byte. Record size 0: the fields' width.
    std::uint16_t rec_flags = 0x0C;
    std::uint16_t rec_size = 0;
    std::int32_t west = 0, north = 0x1000;
    std::int32_t lat_step = 0x100, lon_step = 0x100;
    std::int16_t lowest = -32000, highest = 32000;
    // rows x cols, row by row from the north-west.
    std::vector<DemTile_t> tiles;
};

struct DemValues_t
{
    std::uint16_t header_length = 41;
    std::uint16_t version = 1;
    std::uint32_t flags = 0; // bits 0-1: 0 metres, 1 feet
    std::uint32_t flags2 = 0;
    std::uint16_t layer_rec_size = 60;
    std::vector<DemLayer_t> layers;
};

// A tile coded from its samples (offsets from base, 0 to tile.maxval).
DemTile_t DemCodedTile(const JlsTile_t& tile, std::int16_t base, std::uint8_t reserved = 0);

// A layer over a grid of elevations (rows from the north, each of the same length), cut into
// tiles of tile_width x tile_height: each tile's base is its lowest value, and a tile of one
// value is constant. The grid's remainder gives the last column's and row's sizes.
DemLayer_t DemGridLayer(const std::vector<std::vector<std::int16_t>>& grid,
                        std::uint32_t tile_width, std::uint32_t tile_height);

// The subfile as stored at base in its file.
Bytes_t DemBytes(const DemValues_t& values, std::uint32_t base);
// The subfile beside a tile's separate files (base + ".DEM"), or appended to its OMP container
// in slot 45 (on a 16-byte boundary).
void AddDemFile(std::map<std::string, Bytes_t>& files, const std::string& base,
                const DemValues_t& values);
void AddDemToOmp(Bytes_t& omp, const DemValues_t& values);
} // namespace mdbw
