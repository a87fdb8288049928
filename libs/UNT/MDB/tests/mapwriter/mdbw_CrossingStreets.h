#pragma once
// A tile of two named streets that cross n times: ALPHA runs east in n links, BETA zigzags
// across it in n links, crossing each link of ALPHA once inside a segment. Every link lies in
// the city TOWN (the first city, in the first country); for the searches over a map set and
// their benchmark.

#include "mapwriter/mdbw_Tile.h"

#include <cstdint>

namespace mdbw
{
// The tile; *first and *second get the two streets' label ids.
Tile_t CrossingStreetsTile(std::uint32_t n, std::uint32_t* first, std::uint32_t* second);
} // namespace mdbw
