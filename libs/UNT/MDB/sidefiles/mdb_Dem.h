#pragma once
// Elevation from the DEM subfile of a map tile: a raster layer per map level, cut into tiles
// whose lines are coded with the line decoder of mdb_Jls.h. MDB_open reads the header; the
// caller then asks MDB_dem_get_min_mem_size for a level, hands a buffer of at least that size
// to MDB_dem_init_read (it must stay alive and untouched while the level is read) and asks
// MDB_dem_get_pnt for elevations. The engine allocates nothing: the decoder state, the current
// and the previous line and, when room allows, the tile table live in the caller's buffer;
// the tile in use and its last two lines stay cached between calls.
//
// Elevations handed out are signed 32-bit values in 1/256 m; 0x80000000 (and 0x80000001 from
// callers' own arithmetic) means no elevation. Positions and boxes are semicircles. Statuses:
// 0 success, 1 bad argument, bad data or nothing open, 2 buffer too small or a tile wider than
// the line buffers, 3 no data for the request. Nothing throws.

#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstdint>

constexpr std::int32_t gcMdbDemNoElevation = static_cast<std::int32_t>(0x80000000);

// A position inside the raster: tile index (gcMdbDemNoTile: none), line and sample within the
// tile, and their fractions in 1/65,536.
struct mdb_dem_read_struct
{
    std::uint32_t tile;
    std::uint32_t line;
    std::uint32_t sample;
    std::uint16_t line_fraction;
    std::uint16_t sample_fraction;
};

// Reads the header and the layer records (only the first record when first_only is set) into
// the work area's DEM block, then resets the read state. 1 for no open DEM file, a wrong
// signature or a bad layer; 3 for a wrong version, unit bits 2 or 3, or no layer read.
[[nodiscard]] int mdb_dem_read_header(MDB_work_area_tag_type* work_area, std::uint8_t first_only);

// The buffer size for the level: decoder state and two lines of W + 3 slots (W the level's
// widest tile); 0 when no DEM is open or the level has no layer.
std::uint32_t MDB_dem_get_min_mem_size(const MDB_work_area_tag_type* work_area, std::uint8_t level);
// Prepares reading the level into the buffer (its contents are overwritten; aligned as malloc
// aligns); *used gets the bytes taken (with the tile table copy when it fits and is at most
// 65,535 bytes). 3 when no DEM is open or the level has no layer, 2 when the buffer is too
// short, 1 when it is not aligned.
[[nodiscard]] int MDB_dem_init_read(MDB_work_area_tag_type* work_area, std::uint8_t level,
                                    void* buffer, std::uint32_t length, std::uint32_t* used);
// Forgets the level and the buffer (type-0 set, no level, no tile, no line).
void MDB_dem_clr_read(MDB_work_area_tag_type* work_area);
// Selects layer set 0 or 1 (1 needs bit 0 of the second header flags word, else 3; other
// types 1). Forgets the cached tile and the tile table copy.
[[nodiscard]] int mdb_dem_switch_lyr_typ(MDB_work_area_tag_type* work_area, std::uint8_t type);

// The elevation at the position on the prepared level, nearest sample or (interpolate set)
// bilinear over the four samples around it, across tiles and, for a layer that spans the
// globe, across 180 degrees.
[[nodiscard]] int MDB_dem_get_pnt(MDB_work_area_tag_type* work_area, const scposn_type* position,
                                  std::uint8_t interpolate, std::int32_t* elevation);
// The highest and lowest elevation over the tiles that the box touches on the prepared level
// (from the tile records: base and base + maximum delta). 3 when the box misses the level.
[[nodiscard]] int MDB_dem_get_area_elev_range(MDB_work_area_tag_type* work_area,
                                              const MDB_bbox_type* box, std::int32_t* highest,
                                              std::int32_t* lowest);

// The raster position of a position on the prepared level (mdb_dem_get_quad_row_col).
[[nodiscard]] int mdb_dem_get_quad_row_col(MDB_work_area_tag_type* work_area,
                                           const scposn_type* position, std::uint8_t interpolate,
                                           mdb_dem_read_struct* raster);
// The position of the raster position's integer line and sample.
[[nodiscard]] int mdb_dem_raster_to_geo(const MDB_work_area_tag_type* work_area,
                                        const mdb_dem_read_struct* raster, scposn_type* position);
