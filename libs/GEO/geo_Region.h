#pragma once
// An area of the earth made of polygons on the plane x = longitude, y = latitude (semicircles
// as doubles), within the strip x from -2^31 to 2^31 - 1. Shapes that cross 180 degrees are
// cut at the meridian into pieces on either side. The point test on a boundary and the fill
// of overlapping contours are those of the polygon set.

#include "GEO/geo_MapEngineTypes.h"
#include "GEO/geo_Polyline.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_PointerVector.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_Region.h"

#include <utility>
#include <vector>

namespace geo
{
class Region_t : public glo::RegionBase_t, public glo::RefCounter_t
{
public:
    // Closed polylines, true for an outer contour and false for a hole.
    using PolylineList_t = glo::PointerVector_t<std::pair<Polyline_t, bool>>;
    using MdbPolylineList_t = glo::PointerVector_t<std::vector<scposn_type>>;

    // The box's area; its bounding box is the box. An empty box gives an empty region.
    explicit Region_t(const Box_t& box);
    // The area inside a closed polyline; its bounding box is the polyline's.
    explicit Region_t(const Polyline_t& polyline);
    // As above with the polyline's bounding box, which the caller has at hand.
    Region_t(const Polyline_t& polyline, const Box_t& box);
    // One contour of map engine positions taken as they are, without any handling of 180
    // degrees; the bounding box is stale.
    explicit Region_t(const std::vector<scposn_type>& positions);
    // A stale bounding box is not copied.
    Region_t(const Region_t& other);
    Region_t& operator=(const Region_t& other);
    ~Region_t() override = default;

    // Appends the contours of a closed polyline whose bounding box is given; contours are not
    // united with those already there until the next set operation, except when the box
    // crosses 180 degrees, where the cut unites the whole set. An empty polyline adds nothing.
    void AddContour(const Polyline_t& polyline, const Box_t& box);

    // Union, difference (this minus other) and intersection; the result's bounding box is
    // empty and stale.
    Region_t operator+(const Region_t& other) const;
    Region_t operator-(const Region_t& other) const;
    Region_t operator&(const Region_t& other) const;
    // The bounding box becomes stale.
    Region_t& operator+=(const Region_t& other);
    Region_t& operator-=(const Region_t& other);
    Region_t& operator&=(const Region_t& other);

    bool Contains(const Position_t& position) const;
    // All four corners inside; throws glo::OutOfRange_t for an empty box.
    bool Contains(const Box_t& box) const;
    bool BoxIntersectsRegion(const Box_t& box) const;

    // Recomputes the bounding box from the contours: pieces cut at 180 degrees give one box
    // across the meridian.
    void CalculateBoundingBox() const;
    // The cached box as it stands, outdated while BoundingBoxStale().
    const Box_t& BoundingBox() const { return mBoundingBox; }
    bool BoundingBoxStale() const { return mBoundingBoxStale; }

    glo::AutoPtr<PolylineList_t> CreatePolylineList() const;
    glo::AutoPtr<MdbPolylineList_t> CreateMdbPolylineList() const;

private:
    Region_t(const Region_t& a, const Region_t& b, RegionOperation_t op);

    mutable bool mBoundingBoxStale = false;
    mutable Box_t mBoundingBox;
};
} // namespace geo
