/*
 * Joins the road names into one place name before the base class stores it, and halts if
 * properties are requested although HasProperties answers false.
 */
#include "MAP/map_MapIntersectionNearestResult.h"

#include "MAP/map_NearestNames.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapIntersectionNearestResult_t::MapIntersectionNearestResult_t(
    const std::vector<std::wstring>& names, const geo::Position_t& position,
    const MDB_omap_id_type& id)
    : MapPlaceNearestResult_t(JoinedRoadNames(names), position, id)
{
}

void MapIntersectionNearestResult_t::DisplayProperties() const
{
    glo::Assert(false, __FILE__, __LINE__);
}
} // namespace map
