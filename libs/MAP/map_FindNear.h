#pragma once
// The answer of a map view to "what lies here", as results appended to a queue that owns
// them: FindNear keeps it short (the points, the road crossing, the lines without the roads
// of a crossing, the nearest land and depth contour, areas only when nothing else came);
// FindInArea gives the points and the areas.
//
// Both search with the circle, maps and resolution of the Nearest_t and measure from and
// hand the results the position (callers pass the circle's centre). An empty filter passes
// every type. Engine failures (mpl::MdbException_t) pass to the caller; results already
// queued stay in the queue.

#include "MAP/map_Nearest.h"
#include "MAP/map_NearestResultIntf.h"

#include "MPL/filter/mpl_Filter.h"

namespace map
{
void FindNear(Nearest_t& nearest, const geo::Position_t& position, NearestResultQueue_t& queue,
              const mpl::Filter_t& areaFilter, const mpl::Filter_t& lineFilter,
              const mpl::Filter_t& pointFilter);
// The line filter is not used.
void FindInArea(Nearest_t& nearest, const geo::Position_t& position, NearestResultQueue_t& queue,
                const mpl::Filter_t& areaFilter, const mpl::Filter_t& lineFilter,
                const mpl::Filter_t& pointFilter);
} // namespace map
