/*
 * Gives a gpc_polygon an owner and exposes the clipping functions as operations on regions. The
 * four set operations go through Clip, which uses the region's own polygon as both subject and
 * result. mPolygon is set by each constructor and never null; an empty region is one with no
 * contours. The iterators use a null pointer with index 0 for an empty range, so begin and end
 * compare equal there.
 */
#include "GLO/glo_Region.h"

namespace glo
{
RegionBase_t::vertex_iterator& RegionBase_t::vertex_iterator::operator++()
{
    if (mContour && mIndex != mContour->num_vertices)
        ++mIndex;
    return *this;
}

RegionBase_t::polyline_iterator& RegionBase_t::polyline_iterator::operator++()
{
    if (mPolygon && mIndex != mPolygon->num_contours)
        ++mIndex;
    return *this;
}

RegionBase_t::vertex_iterator RegionBase_t::polyline_iterator::VertexListBegin() const
{
    const gpc_vertex_list& contour = mPolygon->contour[mIndex];
    // An empty contour gives null and 0, exactly what VertexListEnd returns for it; any other pair
    // would make the two differ.
    return {contour.num_vertices > 0 ? &contour : nullptr, 0};
}

RegionBase_t::vertex_iterator RegionBase_t::polyline_iterator::VertexListEnd() const
{
    const gpc_vertex_list& contour = mPolygon->contour[mIndex];
    if (contour.num_vertices <= 0)
        return {nullptr, 0};
    return {&contour, contour.num_vertices};
}

void RegionBase_t::PolygonDeleter_t::operator()(gpc_polygon* polygon) const
{
    // The arrays come from malloc and the struct from new, so each is released in its own way, the
    // arrays first because the struct holds their pointers.
    gpc_free_polygon(polygon);
    delete polygon;
}

RegionBase_t::RegionBase_t() : mPolygon(new gpc_polygon{0, nullptr, nullptr}) {}

// Delegating first means the destructor runs if the copy throws.
RegionBase_t::RegionBase_t(const RegionBase_t& other) : RegionBase_t()
{
    if (!other.IsNull())
        gpc_copy_polygon(mPolygon.get(), other.mPolygon.get());
}

RegionBase_t::RegionBase_t(const RegionBase_t& a, const RegionBase_t& b, RegionOperation_t op)
    : RegionBase_t()
{
    // The result is a fresh empty polygon and neither operand, so both stay as they are and no old
    // arrays are lost.
    gpc_polygon_clip(static_cast<gpc_op>(op), a.mPolygon.get(), b.mPolygon.get(), mPolygon.get());
}

void RegionBase_t::Assign(const RegionBase_t& other)
{
    if (&other == this)
        return;
    // The copy is complete before the old arrays go, so a failed allocation leaves this region
    // unchanged. The last assignment hands the copied arrays over.
    gpc_polygon copy{0, nullptr, nullptr};
    if (!other.IsNull())
        gpc_copy_polygon(&copy, other.mPolygon.get());
    gpc_free_polygon(mPolygon.get());
    *mPolygon = copy;
}

void RegionBase_t::Clip(RegionOperation_t op, const RegionBase_t& other)
{
    // other may be this same region, since the inputs are read before the result is released.
    gpc_polygon_clip(static_cast<gpc_op>(op), mPolygon.get(), other.mPolygon.get(), mPolygon.get());
}

void RegionBase_t::Union(const RegionBase_t& other)
{
    Clip(eUnion, other);
}

void RegionBase_t::Subtract(const RegionBase_t& other)
{
    Clip(eDifference, other);
}

void RegionBase_t::Intersect(const RegionBase_t& other)
{
    Clip(eIntersection, other);
}

void RegionBase_t::ExclusiveOr(const RegionBase_t& other)
{
    Clip(eExclusiveOr, other);
}

void RegionBase_t::AddContour(const gpc_vertex_list& contour)
{
    gpc_add_contour(mPolygon.get(), &contour, 0);
}

bool RegionBase_t::Contains(const gpc_vertex& point) const
{
    return !IsNull() && gpc_pnt_in_polygon(mPolygon.get(), &point);
}

void RegionBase_t::Extents(gpc_vertex& maximum, gpc_vertex& minimum) const
{
    gpc_polygon_extents(mPolygon.get(), &maximum, &minimum);
}

bool RegionBase_t::IsEqual(const RegionBase_t& other) const
{
    if (IsNull() || other.IsNull())
        return IsNull() && other.IsNull();
    // ExclusiveOr changes its object, so it works on a copy; nothing left over means equal areas.
    RegionBase_t difference(*this);
    difference.ExclusiveOr(other);
    return difference.IsNull();
}

RegionBase_t::polyline_iterator RegionBase_t::begin() const
{
    return {IsNull() ? nullptr : mPolygon.get(), 0};
}

RegionBase_t::polyline_iterator RegionBase_t::end() const
{
    if (IsNull())
        return {nullptr, 0};
    return {mPolygon.get(), mPolygon->num_contours};
}
} // namespace glo
