/*
 * Copies the positions in order, each paired with an empty altitude; an empty polyline gives an
 * empty list.
 */
#include "GEO/geo_PolylineWithAlt.h"

#include "GEO/geo_Polyline.h"

namespace geo
{
PolylineWithAlt_t::PolylineWithAlt_t(const Polyline_t& polyline)
{
    mVertices.reserve(polyline.size());
    for (const Position_t& position : polyline)
        mVertices.emplace_back(position, glo::Optional_t<double>());
}
} // namespace geo
