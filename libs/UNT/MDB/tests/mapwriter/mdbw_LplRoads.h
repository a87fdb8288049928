#pragma once
// A tile for LPL point groups along roads: subdivision 2 (level 0, 24 bits) holds three road
// lines and the extended points given; NET holds the roads of those lines; LBL the street and
// house-number and phone labels (8-bit, code page 1252) and the point-information flags word
// (by default brand ids of 4 bits).

#include "mapwriter/mdbw_Tile.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mdbw
{
struct LplRoadLabels_t
{
    std::uint32_t cafe, main, oak, elm, pine, unit_house, seven, phone;
};

struct LplRoadTile_t
{
    Tile_t tile;
    LplRoadLabels_t labels = {};
    // Link A (lines 1 and 2, labels MAIN ST and OAK AVE, address data), link B (ELM ST, address
    // data) and link C (line 3, PINE RD, no address data). Line 1 has two address-bearing
    // points, line 2 one.
    std::vector<std::uint32_t> links;
};

// Subdivision 2's centre: latitude 0x1000 and longitude -0x800 in 24-bit units. Link A's
// address data (a classic record's, see mdbw_AdrHeader.h) is main_address.
LplRoadTile_t LplRoadTile(const std::function<Bytes_t(const LplRoadLabels_t&)>& points,
                          std::uint32_t pinfo_flags = 3u << 14, const Bytes_t& main_address = {});
} // namespace mdbw
