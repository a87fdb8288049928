#pragma once
// What a product asks of an open map for its extents and projection latitude; the map
// library's map object answers it.

#include "GEO/geo_Box.h"

namespace tdb
{
class MapExtentsIntf_t
{
public:
    virtual ~MapExtentsIntf_t() = default;
    virtual bool IsOpen() const = 0;
    // The bounding box of the map's data; only asked of an open map.
    virtual geo::Box_t Extents() const = 0;
};
} // namespace tdb
