#pragma once
// Stand-ins for the map engine's types that the geodesy and record code exchanges with it.

#include <cstdint>

// The engine's 16-byte global identifier of a map object, as a little-endian byte sequence:
// bytes 0 to 3 the map id, 4 to 7 a link or feature number, 8 to 15 the extended feature id,
// whose first byte is the object kind.
struct MDB_omap_id_type
{
    std::uint8_t bytes[16];
};
