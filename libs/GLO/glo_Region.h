#pragma once
// An area made of polygon contours (outer contours and holes) with the four set operations,
// point containment, extents, equality and iteration over contours and vertices. The base of
// the geographic and the graphics regions.

#include "GLO/glo_PolygonClipping.h"

#include <cstdint>
#include <memory>

namespace glo
{
class RegionBase_t
{
public:
    enum RegionOperation_t
    {
        eDifference = GPC_DIFF, // first minus second
        eIntersection = GPC_INT,
        eExclusiveOr = GPC_XOR,
        eUnion = GPC_UNION
    };

    class vertex_iterator
    {
    public:
        vertex_iterator(const gpc_vertex_list* contour, std::int32_t index)
            : mContour(contour), mIndex(index)
        {
        }
        const gpc_vertex& operator*() const { return mContour->vertex[mIndex]; }
        const gpc_vertex* operator->() const { return &mContour->vertex[mIndex]; }
        // Stops at the end.
        vertex_iterator& operator++();
        bool operator==(const vertex_iterator&) const = default;

    private:
        const gpc_vertex_list* mContour; // null when the contour has no vertices
        std::int32_t mIndex;
    };

    class polyline_iterator
    {
    public:
        polyline_iterator(const gpc_polygon* polygon, std::int32_t index)
            : mPolygon(polygon), mIndex(index)
        {
        }
        const gpc_vertex_list& operator*() const { return mPolygon->contour[mIndex]; }
        const gpc_vertex_list* operator->() const { return &mPolygon->contour[mIndex]; }
        // Stops at the end.
        polyline_iterator& operator++();
        bool Equals(const polyline_iterator& other) const { return *this == other; }
        bool operator==(const polyline_iterator&) const = default;

        // True for an outer contour, false for a hole.
        bool Positive() const { return mPolygon->hole[mIndex] == 0; }
        vertex_iterator VertexListBegin() const;
        vertex_iterator VertexListEnd() const;
        std::int32_t VertexListSize() const { return mPolygon->contour[mIndex].num_vertices; }

    private:
        const gpc_polygon* mPolygon; // null when the region has no contours
        std::int32_t mIndex;
    };

    RegionBase_t();
    RegionBase_t(const RegionBase_t& other);
    // a op b; neither operand changes.
    RegionBase_t(const RegionBase_t& a, const RegionBase_t& b, RegionOperation_t op);
    RegionBase_t& operator=(const RegionBase_t&) = delete;
    ~RegionBase_t() = default;

    void Assign(const RegionBase_t& other);
    void Union(const RegionBase_t& other);
    void Subtract(const RegionBase_t& other);
    void Intersect(const RegionBase_t& other);
    void ExclusiveOr(const RegionBase_t& other);

    // Appends a copy as an outer contour; overlapping contours stay apart until the next set
    // operation.
    void AddContour(const gpc_vertex_list& contour);

    bool IsNull() const { return mPolygon->num_contours == 0; }
    // Inside some outer contour and inside no hole.
    bool Contains(const gpc_vertex& point) const;
    // Greatest x and y into maximum, least into minimum; untouched for an empty region.
    void Extents(gpc_vertex& maximum, gpc_vertex& minimum) const;
    // The same area, whatever the contours it is made of.
    bool IsEqual(const RegionBase_t& other) const;

    polyline_iterator begin() const;
    polyline_iterator end() const;

private:
    struct PolygonDeleter_t
    {
        void operator()(gpc_polygon* polygon) const;
    };

    void Clip(RegionOperation_t op, const RegionBase_t& other);

    std::unique_ptr<gpc_polygon, PolygonDeleter_t> mPolygon;
};
} // namespace glo
