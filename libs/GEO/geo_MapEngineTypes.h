#pragma once
// Stand-ins for the types of the map engine, declared here until the map engine itself is
// built; they keep its names and layouts.

#include "GEO/geo_Position.h"

#include <cstdint>

// The map engine's position: latitude then longitude in semicircles.
struct scposn_type
{
    std::int32_t lat;
    std::int32_t lon;

    bool operator==(const scposn_type&) const = default;

    // Throws glo::OutOfRange_t for a latitude outside -2^30 to 2^30.
    operator geo::Position_t() const
    {
        return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
    }
};

// The map engine's box: north, east, south, west in semicircles. It may cross the 180-degree
// meridian: a longitude lies inside when (lon - west) <= (east - west) taken modulo 2^32.
struct MDB_bbox_type
{
    std::int32_t north;
    std::int32_t east;
    std::int32_t south;
    std::int32_t west;

    bool operator==(const MDB_bbox_type&) const = default;

    bool Contains(const scposn_type& p) const
    {
        return south <= p.lat && p.lat <= north &&
               static_cast<std::uint32_t>(p.lon) - static_cast<std::uint32_t>(west) <=
                   static_cast<std::uint32_t>(east) - static_cast<std::uint32_t>(west);
    }
};

// The engine's 16-byte global identifier of a map object, as a little-endian byte sequence:
// bytes 0 to 3 the map id, 4 to 7 a link or feature number, 8 to 15 the extended feature id,
// whose first byte is the object kind.
struct MDB_omap_id_type
{
    std::uint8_t bytes[16];
};
