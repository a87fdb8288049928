/*
 * Implements one result class for both lines and areas, with the shape type as the template
 * parameter. Property calls hand the stored shape to PropertiesDisplay(), where its type selects
 * the matching overload. Image calls throw, in keeping with HasImage being false.
 */
#include "MAP/map_MapShapeNearestResult.h"

#include "MAP/map_NearestProperties.h"

#include "GLO/glo_Assert.h"

namespace map
{
template <class Shape>
MapShapeNearestResult_t<Shape>::MapShapeNearestResult_t(
    const mpl::Map_t& map, const std::wstring& name, const Shape& shape,
    const geo::Position_t& position, const glo::Optional_t<double>& height,
    const glo::Optional_t<double>& depth, const MDB_omap_id_type& id)
    : mMap(map), mName(name), mShape(shape), mPosition(position), mHeight(height), mDepth(depth),
      mId(id)
{
}

template <class Shape> void MapShapeNearestResult_t<Shape>::DisplayProperties() const
{
    PropertiesDisplay().DisplayProperties(mName, mShape, mMap, mPosition);
}

template <class Shape> bool MapShapeNearestResult_t<Shape>::HasProperties() const
{
    return PropertiesDisplay().HasProperties(mShape, mMap);
}

template <class Shape> const gdi::CoreGraphicsImage_t& MapShapeNearestResult_t<Shape>::Image() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

template <class Shape> gdi::Rect_t MapShapeNearestResult_t<Shape>::ImageRect() const
{
    throw glo::Assert_t(__FILE__, __LINE__);
}

// The member bodies are visible only in this source file, so these instantiations provide them to
// the rest of the program. Using another shape type elsewhere would fail to link without its own
// line here.
template class MapShapeNearestResult_t<mpl::Line_t>;
template class MapShapeNearestResult_t<mpl::Area_t>;
} // namespace map
