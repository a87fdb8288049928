#pragma once
// TRF traffic tables for tests: the header and the country and map tables the engine reads.
// Layout choices: docs/map-engine.md.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct TrfCountry_t
{
    std::uint8_t code1 = 0, code2 = 0, code3 = 0;
    std::uint8_t count = 1; // 1 to 32 (stored minus 1)
    std::uint32_t values[4] = {};
    // Relative to the location table.
    std::uint32_t loc_offset = 0, road_offset = 0, area_offset = 0;
    std::uint16_t loc_rec_size = 0, road_rec_size = 0, area_rec_size = 0;
    std::uint8_t byte7 = 0;
    std::uint32_t info_offsets[3] = {};
};

struct TrfSpec_t
{
    std::uint16_t header_length = 73; // longer ones are padded with zeros
    std::uint16_t version = 2;
    std::uint8_t coord_bits = 24;
    std::uint8_t held_byte22 = 0;
    std::uint16_t held_word39 = 0;
    std::uint32_t held_word69 = 0;
    std::uint32_t loc_tbl_offset = 0x100000;
    std::uint32_t loc_tbl_size = 300;
    std::uint32_t info_tbl_size = 100;
    // 0: the packed size of a record.
    std::uint16_t cntry_rec_size = 0;
    std::vector<TrfCountry_t> countries;
    std::uint16_t map_rec_size = 4;
    Bytes_t map_table;
};

// The header, then the country table, then the map table.
Bytes_t TrfFile(const TrfSpec_t& spec);
} // namespace mdbw
