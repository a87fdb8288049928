#include "MAP/map_MapIntersectionNearestResult.h"

#include "MAP/map_NearestNames.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapIntersectionNearestResult_t::MapIntersectionNearestResult_t(
    const std::vector<std::wstring>& names, const geo::Position_t& position,
    const MDB_omap_id_type& id)
    : mPosition(position), mId(id)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        mName += (i == 0 ? L"" : NearestNames().joiner.Str()) + names[i];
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
