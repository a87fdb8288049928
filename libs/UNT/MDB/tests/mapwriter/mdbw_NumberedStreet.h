#pragma once
// A format-2 tile whose street index holds one street, MAIN ST, on `links` links without
// geometry, each with a house-number stream of `ranges` ranges climbing by 10 (side A odd,
// side B even, from 1): for the searches over a map set and their benchmark.

#include "mapwriter/mdbw_Tile.h"

#include <cstdint>

namespace mdbw
{
// The tile; *label gets the street's label id.
Tile_t NumberedStreetTile(int links, int ranges, std::uint32_t* label);
} // namespace mdbw
