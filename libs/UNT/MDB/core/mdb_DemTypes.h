#pragma once
// The elevation state of a work area (the DEM block): the DEM subfile's header values, one
// layer record per layer type (0 and 1) and level (0-8), and the read state of the level the
// caller prepared with MDB_dem_init_read. The decoder state, both line buffers and the tile
// table copy live in the caller's buffer; the pointers here point into it.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

struct UTL_jls_expand_type;

// One raster layer. Sizes are in samples and lines, steps and the box in semicircles, the
// elevation limits in the header's unit. A tile record size of 0: the level has no layer.
struct MDB_dem_layer_info_t
{
    std::uint16_t rec_flags;
    std::uint16_t rec_size;
    std::uint16_t near_value;
    std::int16_t highest, lowest;
    std::uint32_t tile_width, tile_height;
    std::uint32_t last_row_height, last_col_width;
    std::uint32_t tile_cols, tile_rows;
    std::uint32_t tile_table;
    std::uint32_t data_base;
    std::int32_t lat_step, lon_step;
    // North and west are the layer's origin.
    MDB_bbox_type bbox;
};

constexpr std::uint8_t gcMdbDemNoLevel = 9;
constexpr std::uint32_t gcMdbDemNoTile = 0x80000000;
constexpr std::uint32_t gcMdbDemNoLine = 0xFFFF;

struct MDB_dem_wa_type
{
    MDB_file_hndl_type dem_file;
    std::uint32_t dem_base;
    std::uint32_t file_size;
    // 1 when elevations are in feet, 0 in metres.
    std::uint8_t feet;
    std::uint32_t flags2;
    MDB_dem_layer_info_t layers[2][9];

    // The read state: the layer set, the level (gcMdbDemNoLevel: none), the tile whose record
    // is loaded and whose line is in the current buffer (gcMdbDemNoTile, gcMdbDemNoLine: none),
    // that tile's base, reserved-code flags and constant flag.
    std::uint8_t layer_type;
    std::uint8_t level;
    std::uint32_t tile;
    std::uint32_t line;
    std::int16_t base;
    std::uint8_t reserved;
    std::uint8_t constant;
    UTL_jls_expand_type* decoder;
    std::uint16_t* current;
    std::uint16_t* previous;
    // Slots 1..line_slots of each line buffer hold samples.
    std::uint32_t line_slots;
    // The level's tile table copied into the caller's buffer, or null.
    const std::uint8_t* tile_table;
};
