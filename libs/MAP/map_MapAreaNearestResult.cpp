#include "MAP/map_MapAreaNearestResult.h"

#include "MAP/map_NearestProperties.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapAreaNearestResult_t::MapAreaNearestResult_t(const mpl::Map_t& map, const std::wstring& name,
                                               const mpl::Area_t& area,
                                               const geo::Position_t& position,
                                               const glo::Optional_t<double>& height,
                                               const glo::Optional_t<double>& depth,
                                               const MDB_omap_id_type& id)
    : mMap(map), mName(name), mArea(area), mPosition(position), mHeight(height), mDepth(depth),
      mId(id)
{
}

void MapAreaNearestResult_t::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mArea, mMap, mPosition);
}

bool MapAreaNearestResult_t::HasProperties() const
{
    return PropertiesDisplay().HasProperties(mArea, mMap);
}

const gdi::CoreGraphicsImage_t& MapAreaNearestResult_t::Image() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

gdi::Rect_t MapAreaNearestResult_t::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}
} // namespace map
