#pragma once
// The name of the place around a circle from the base map alone (the city area there, else
// the nearest city point), and a view's results in a search circle sorted into areas and
// points.

#include "MAP/map_DisplayIntf.h"
#include "MAP/map_MapPointNearestResult.h"
#include "MAP/map_MapShapeNearestResult.h"
#include "MAP/map_NearestMapAccess.h"

#include "GEO/geo_Box.h"
#include "GLO/glo_SmartPtr.h"
#include "MPL/map/mpl_Map.h"

#include <string>
#include <vector>

namespace map
{
// The base map of the calling thread's map factory; empty when it is not open or has neither
// a city area nor a city point there.
std::wstring BaseMapCityName(const geo::Circle_t& circle);
// The same in the given map. First the city areas at the centre (only those answer), then the
// city points in the circle; an engine failure of a search is logged and the next one runs.
// access: the map calls (tests give their own).
std::wstring BaseMapCityName(const geo::Circle_t& circle, const mpl::Map_t& baseMap,
                             const NearestMapAccess_t& access = NearestMapAccess());

// Appends the display's area results of types up to 0x8e and its point results with a
// position; every other result is deleted. Entries already in the vectors stay.
void NearestResultsForSearchArea(
    const geo::Circle_t& circle, const DisplayIntf_t& display,
    std::vector<glo::SmartPtr_t<MapAreaNearestResult_t>>& areaResults,
    std::vector<glo::SmartPtr_t<MapPointNearestResult_t>>& pointResults);
} // namespace map
