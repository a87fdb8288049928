#include "MAP/map_MapIntersectionNearestResult.h"

#include "MAP/map_NearestNames.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapIntersectionNearestResult_t::MapIntersectionNearestResult_t(
    const std::vector<std::wstring>& names, const geo::Position_t& position,
    const MDB_omap_id_type& id)
    : mName(JoinedRoadNames(names)), mPosition(position), mId(id)
{
}

void MapIntersectionNearestResult_t::DisplayProperties() const
{
    glo::Assert(false, __FILE__, __LINE__);
}

const gdi::CoreGraphicsImage_t& MapIntersectionNearestResult_t::Image() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

gdi::Rect_t MapIntersectionNearestResult_t::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}
} // namespace map
