#pragma once
// A map view as the search-area sorting sees it (implemented by the view).

#include "MAP/map_NearestResultIntf.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"

namespace map
{
class DisplayIntf_t
{
public:
    virtual ~DisplayIntf_t() = default;
    // Appends the view's nearest results for the area, measured from the centre.
    virtual void NearestResults(const geo::Circle_t& area, const geo::Position_t& centre,
                                NearestResultQueue_t& results) const = 0;
};
} // namespace map
