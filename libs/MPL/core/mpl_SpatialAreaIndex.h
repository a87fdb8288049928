#pragma once
// The coverage polygons of a product's maps: a spatial map from a map number (whose eight-digit,
// zero-padded form is the map's image name) to the engine's area record of its coverage
// polygon, indexed by the record's box. Only the record's fields are kept, never its points:
// an inserted record's point list is left empty, so copies own nothing.

#include "GEO/geo_BoundingBox.h"
#include "GEO/geo_Box.h"
#include "GEO/geo_SpatialMap.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <cstdint>

namespace mpl
{
// The box of an area record, from its two corners.
struct AreaBoundingBox_t
{
    geo::BoundingBox_t operator()(const mdb_ual_type_tag& area) const
    {
        return geo::BoundingBox_t(area.box.north, area.box.east, area.box.south, area.box.west);
    }
};

class SpatialAreaIndex_t
    : public geo::SpatialMap_t<std::uint32_t, mdb_ual_type_tag, AreaBoundingBox_t>
{
public:
    SpatialAreaIndex_t() = default;
    SpatialAreaIndex_t(const SpatialAreaIndex_t&) = default;

    // Enters the record of a map (its points dropped); an existing entry is kept.
    void Insert(std::uint32_t mapNumber, const mdb_ual_type_tag& area)
    {
        mdb_ual_type_tag copy = area;
        copy.points = MDB_posn_list_type{nullptr, 0, 0};
        insert(mapNumber, copy);
    }
};
} // namespace mpl
