#pragma once
// The map engine's shared value types, declared here so that the engine (libs/UNT/MDB) and
// the geographic records above geodesy share one definition; they keep the engine's names and
// layouts, with the conversions to the geodesy types.

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"

#include <cstdint>

// The map engine's position: latitude then longitude in semicircles.
struct scposn_type
{
    std::int32_t lat;
    std::int32_t lon;

    bool operator==(const scposn_type&) const = default;

    // Takes the latitude and longitude of a position.
    void cvt(const geo::Position_t& position)
    {
        lat = position.Lat().Value();
        lon = position.Lon().Value();
    }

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

    // North and east from the box's north-east corner, south and west from its south-west
    // corner. Throws glo::OutOfRange_t for an empty box.
    void cvt(const geo::Box_t& box)
    {
        north = box.NE().Lat().Value();
        east = box.NE().Lon().Value();
        south = box.SW().Lat().Value();
        west = box.SW().Lon().Value();
    }

    // The box of the corners (north, east) and (south, west). Throws glo::OutOfRange_t for a
    // latitude outside -2^30 to 2^30, as in the invalid box.
    operator geo::Box_t() const
    {
        return geo::Box_t(static_cast<geo::Position_t>(scposn_type{north, east}),
                          static_cast<geo::Position_t>(scposn_type{south, west}));
    }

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
