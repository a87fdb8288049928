#pragma once
// The ground elevation at a position from the digital elevation model of a product's maps, and
// the water depth there: the water level of the map's water-level area (type 0x86, subtype 20)
// holding the position, minus the ground elevation. Metres; unknown when nothing could be
// determined, which is no error. Nothing is looked up for a product without the DEM flag or
// while the base map of the cache's factory is closed.
//
// The maps of the cache are asked first, in drawing order; other maps of the product are
// opened one at a time through the cache's factory and closed at once. The functions run on
// the cache's thread and take no locks.

#include "MAP/map_MapCache.h"

#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"

namespace tdb
{
class Product_t;
}

namespace map
{
// From the cached maps covering the position, else from the product's other maps covering it
// in ascending map number (a cached one is not opened a second time), else from the base map.
// An unreadable medium (fil::MediaUnavailable_t) or a map-library error (mpl::Exception_t)
// gives unknown; other exceptions pass.
glo::Optional_t<double> GetDemElevation(const geo::Position_t& position,
                                        const tdb::Product_t& product, const MapCache_t& cache);
// From the cached maps, else from the base map of the calling thread's factory; opens no other
// map. Exceptions as for GetDemElevation.
glo::Optional_t<double> GetDemElevationFromMapCache(const geo::Position_t& position,
                                                    const tdb::Product_t& product,
                                                    const MapCache_t& cache);
// The first of the covering maps (ascending map number) whose nearest water-level area holds
// the position gives the water level; the depth is that level minus GetDemElevation, 0 when it
// is not positive. Never throws: any exception gives unknown.
glo::Optional_t<double> GetDemDepth(const geo::Position_t& position, const tdb::Product_t& product,
                                    const MapCache_t& cache);
} // namespace map
