#pragma once
// Whole tiles from plain values: TRE, RGN and LBL headers (and NET and NOD when asked) at
// full length, with their level table, type lists and huffman records as sections.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct Level_t
{
    std::uint8_t number;
    std::uint8_t bits;
    std::uint16_t subdivisions;
    bool inherited = false;
};

struct TileValues_t
{
    Date_t date;
    std::uint16_t tre_version = 1;
    std::uint16_t tre_length = 273;
    // Bounds in 24-bit semicircle units.
    std::int32_t north = 0x200000, east = 0x100000, south = 0x100000, west = -0x100000;
    std::vector<Level_t> levels = {{0, 24, 4}, {1, 22, 1}};
    std::uint32_t map_id = 0x1234567;
    std::uint32_t props = 0;
    // Subdivision records and the RGN data they point into (mdbw_Subdivision.h); empty by
    // default.
    Bytes_t subdivision_table;
    Bytes_t rgn_data;
    // The extended-type offsets table (TRE 124), written when it has records.
    Bytes_t ext_offsets;
    std::uint16_t ext_offsets_rec_size = 0;
    std::uint32_t ext_offsets_flags = 0;
    // Type lists (lines, areas, points) in place of the default two 3-byte records each:
    // records of type_rec_size bytes.
    Bytes_t type_lists[3];
    std::uint16_t type_rec_size = 3;
    // The extended-type lists (TRE 138): lines, areas and points one after the other, with
    // their record counts; written when any count is not 0.
    Bytes_t ext_types;
    std::uint16_t ext_types_rec_size = 0;
    std::uint16_t ext_types_counts[3] = {0, 0, 0};
    std::uint32_t family = 0;
    Bytes_t huffman_records;
    // The extended areas, lines and points tables (RGN 29, 57, 85): their data and five words,
    // written when the data is not empty.
    Bytes_t aux_data[3];
    std::uint32_t aux_words[3][5] = {};
    std::uint32_t rgn_flags = 0;
    Bytes_t rgn_extension;
    std::uint16_t code_page = 1252;
    // LBL highway (128) and exit (156) tables, with their record sizes, written when not empty.
    Bytes_t highways, exits;
    std::uint16_t highway_rec_size = 6, exit_rec_size = 3;
    // LBL chart metadata table (208), written when not empty.
    Bytes_t chart_metadata;
    std::uint16_t chart_rec_size = 46;
    std::uint32_t chart_flags = 0;
    std::uint32_t country_flags = 0, region_flags = 0, city_flags = 0;
    bool net = false;
    std::uint32_t road_class_mask = 0;
    bool nod = false;
    std::uint32_t nod_flags = 0;
    Bytes_t nod_extension;
};

Subfile_t MakeTre(const TileValues_t& values);
Subfile_t MakeRgn(const TileValues_t& values);
Subfile_t MakeLbl(const TileValues_t& values);
Subfile_t MakeNet(const TileValues_t& values);
Subfile_t MakeNod(const TileValues_t& values);
Tile_t MakeTile(const TileValues_t& values);
} // namespace mdbw
