/*
 * Works down a chain of sources for one position: maps held in the cache, then maps opened for
 * this one question, then the base map; the first known value ends the search. Both elevation
 * functions share the cache pass, which also hands back the maps it found so that the opening pass
 * can leave them out. The depth function looks for a water level first and runs the full elevation
 * search only when it has one.
 */
#include "MAP/map_Elevation.h"

#include "MPL/core/mpl_Criteria.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/map/mpl_Map.h"

#include "FIL/fil_Exception.h"
#include "GEO/geo_Box.h"
#include "GLO/glo_ReportError.h"
#include "TDB/tdb_Product.h"

#include <algorithm>

namespace map
{
namespace
{
constexpr std::uint16_t gcWaterLevelType = 0x86;
constexpr std::uint8_t gcWaterLevelSubtype = 20;

const mpl::Filter_t& WaterLevelFilter()
{
    // Built on the first call and kept for the rest of the process, so the returned reference
    // stays valid.
    static const mpl::Filter_t filter(mpl::FilterElement_t(gcWaterLevelType, gcWaterLevelSubtype),
                                      mpl::Filter_t::Inclusive);
    return filter;
}

geo::Box_t PointBox(const geo::Position_t& position)
{
    // Both corners are the same point, so box searches and overlap tests ask which maps cover that
    // point.
    return geo::Box_t(position, position);
}

// The first known DEM elevation of the cached maps covering the position, in drawing order;
// `asked` receives those maps.
glo::Optional_t<double> ElevationFromMapCache(const geo::Position_t& position,
                                              const MapCache_t& cache,
                                              MapCache_t::FoundMaps_t& asked)
{
    try
    {
        const geo::Box_t box = PointBox(position);
        // Filled before a map is read: if a read throws, the list is still complete and
        // GetDemElevation goes on with the maps that are not in it.
        asked = cache.Find(box);
        for (const mpl::MapReference_t* reference : asked)
        {
            const mpl::Map_t& map = reference->Map();
            if (!map.Extents().Overlaps(box))
                continue;
            const glo::Optional_t<double> elevation = map.GetDemElevation(position);
            if (elevation.IsKnown())
                return elevation;
        }
    }
    catch (const fil::MediaUnavailable_t&)
    {
    }
    catch (const mpl::Exception_t&)
    {
    }
    return {};
}

bool Asked(const MapCache_t::FoundMaps_t& asked, std::uint32_t region)
{
    return std::any_of(asked.begin(), asked.end(),
                       [region](const mpl::MapReference_t* reference)
                       { return reference->MapNumber() == region; });
}

// The height of the map's nearest water-level area when that area holds the position.
glo::Optional_t<double> WaterLevelViaCoverageArea(const mpl::Map_t& map,
                                                  const geo::Position_t& position)
{
    const mpl::Criteria_t defaults = map.AreaCriteria();
    // Resolution and box come from the map's own area defaults; just the filter and the position
    // are set for this search.
    const mpl::NrstCriteria_t criteria{defaults.resolution, defaults.box, WaterLevelFilter(),
                                       position};
    const mpl::FoundNrstAreas_t found = map.FindNrstAreas(criteria);
    // The iterator holds the area it is on.
    const mpl::FoundNrstAreas_t::iterator first = found.begin();
    // The end test has to come first, as there is no area to ask when nothing was found. The
    // nearest area can also lie beside the position, and its level then says nothing about the
    // water here.
    if (first == found.end() || !first->Contains(position))
        return {};
    return map.GetAreaHeight(*first);
}

bool Searchable(const tdb::Product_t& product, const mpl::MapFactory_t& factory)
{
    return product.mHasDem && factory.BaseMap().IsOpen();
}
} // namespace

glo::Optional_t<double> GetDemElevation(const geo::Position_t& position,
                                        const tdb::Product_t& product, const MapCache_t& cache)
{
    const mpl::MapFactory_t& factory = cache.MapFactory();
    if (!Searchable(product, factory))
        return {};
    try
    {
        MapCache_t::FoundMaps_t asked;
        const glo::Optional_t<double> cached = ElevationFromMapCache(position, cache, asked);
        if (cached.IsKnown())
            return cached;
        const geo::Box_t box = PointBox(position);
        mpl::SpatialAreaIndex_t covering;
        factory.FindBoundingPolys(box, covering);
        for (auto entry = covering.begin(); entry != covering.end(); ++entry)
        {
            // A cached map has answered already; opening it again would only repeat that.
            if (Asked(asked, entry->first))
                continue;
            // The map lives for one pass of the loop, so no two maps opened here are held
            // together, and a return or an exception releases it too.
            const mpl::Map_t map =
                factory.OpenMap(entry->first, glo::Optional_t<unsigned int>(), std::wstring());
            if (!map.Extents().Overlaps(box))
                continue;
            const glo::Optional_t<double> elevation = map.GetDemElevation(position);
            if (elevation.IsKnown())
                return elevation;
        }
        // The last source, so its answer is returned as it is, known or not. An exception in the
        // loop above skips it and gives unknown.
        return factory.BaseMap().GetDemElevation(position);
    }
    catch (const fil::MediaUnavailable_t&)
    {
    }
    catch (const mpl::Exception_t&)
    {
    }
    return {};
}

glo::Optional_t<double> GetDemElevationFromMapCache(const geo::Position_t& position,
                                                    const tdb::Product_t& product,
                                                    const MapCache_t& cache)
{
    // This factory, not the cache's, supplies both the base map tested and the base map read.
    const mpl::MapFactory_t factory = mpl::MapFactory();
    if (!Searchable(product, factory))
        return {};
    try
    {
        MapCache_t::FoundMaps_t asked;
        const glo::Optional_t<double> cached = ElevationFromMapCache(position, cache, asked);
        if (cached.IsKnown())
            return cached;
        return factory.BaseMap().GetDemElevation(position);
    }
    catch (const fil::MediaUnavailable_t&)
    {
    }
    catch (const mpl::Exception_t&)
    {
    }
    return {};
}

glo::Optional_t<double> GetDemDepth(const geo::Position_t& position, const tdb::Product_t& product,
                                    const MapCache_t& cache)
{
    try
    {
        const mpl::MapFactory_t& factory = cache.MapFactory();
        if (!Searchable(product, factory))
            return {};
        mpl::SpatialAreaIndex_t covering;
        factory.FindBoundingPolys(PointBox(position), covering);
        glo::Optional_t<double> level;
        for (auto entry = covering.begin(); entry != covering.end() && !level.IsKnown(); ++entry)
        {
            // A cached map is used in place; otherwise the map opened below is a temporary that
            // lasts until the level has been assigned.
            const MapCache_t::const_iterator cached = cache.find(entry->first);
            if (cached != cache.end())
                level = WaterLevelViaCoverageArea((*cached)->Map(), position);
            else
                level = WaterLevelViaCoverageArea(
                    factory.OpenMap(entry->first, glo::Optional_t<unsigned int>(), std::wstring()),
                    position);
        }
        if (!level.IsKnown())
            return {};
        // Comes after the level because it may open maps again, which would be wasted where no
        // water level is known.
        const glo::Optional_t<double> ground = GetDemElevation(position, product, cache);
        if (!ground.IsKnown())
            return {};
        const double depth = level.Value() - ground.Value();
        // A level of 183.0 over ground at 170.5 gives 12.5. Over ground at 184.0 the difference is
        // -1.0 and the result is a known 0, which callers can tell from unknown.
        return depth > 0 ? depth : 0.0;
    }
    catch (const glo::Exception_t&)
    {
        // Unknown: the failure has written its log line when it was made.
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return {};
}
} // namespace map
