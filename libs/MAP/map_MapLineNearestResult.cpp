/*
 * Answers for a line found near a position from the copies taken at construction. Both property
 * calls go to the shared PropertiesDisplay(), so HasProperties and DisplayProperties consult the
 * same object about the same line and map. Showing them also needs the name and the nearest point.
 */
#include "MAP/map_MapLineNearestResult.h"

#include "MAP/map_NearestProperties.h"

#include "GLO/glo_Assert.h"

namespace map
{
MapLineNearestResult_t::MapLineNearestResult_t(const mpl::Map_t& map, const std::wstring& name,
                                               const mpl::Line_t& line,
                                               const geo::Position_t& nearest,
                                               const glo::Optional_t<double>& height,
                                               const glo::Optional_t<double>& depth,
                                               const MDB_omap_id_type& id)
    : mMap(map), mName(name), mLine(line), mNearest(nearest), mHeight(height), mDepth(depth),
      mId(id)
{
}

void MapLineNearestResult_t::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mLine, mMap, mNearest);
}

bool MapLineNearestResult_t::HasProperties() const
{
    return PropertiesDisplay().HasProperties(mLine, mMap);
}

const gdi::CoreGraphicsImage_t& MapLineNearestResult_t::Image() const
{
    // HasImage is false for a line, so a caller that asks it first does not get here.
    throw glo::Assert_t(__FILE__, __LINE__);
}

gdi::Rect_t MapLineNearestResult_t::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}
} // namespace map
