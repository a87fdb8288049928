#pragma once
// Polygon sets for the clipper's tests, and an even-odd area and point test of their own.

#include "GLO/glo_PolygonClipping.h"

#include <cmath>
#include <vector>

namespace glo::test
{
struct Contour_t
{
    std::vector<gpc_vertex> vertices;
    bool hole = false;
};
using Shape_t = std::vector<Contour_t>;

inline Contour_t Square(double x0, double y0, double x1, double y1, bool hole = false)
{
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, hole};
}

// Owns a gpc_polygon built from a shape.
struct Polygon_t
{
    gpc_polygon p{0, nullptr, nullptr};

    Polygon_t() = default;
    explicit Polygon_t(const Shape_t& shape)
    {
        for (const Contour_t& c : shape)
        {
            gpc_vertex_list list{static_cast<std::int32_t>(c.vertices.size()),
                                 const_cast<gpc_vertex*>(c.vertices.data())};
            gpc_add_contour(&p, &list, c.hole);
        }
    }
    Polygon_t(const Polygon_t&) = delete;
    Polygon_t& operator=(const Polygon_t&) = delete;
    ~Polygon_t() { gpc_free_polygon(&p); }
};

inline double ContourArea(const gpc_vertex* v, std::int32_t n)
{
    double twice = 0;
    for (std::int32_t i = 0, j = n - 1; i < n; j = i++)
        twice += v[j].x * v[i].y - v[i].x * v[j].y;
    return std::fabs(twice) / 2;
}

// Outer contours count positive, holes negative.
inline double SignedArea(const gpc_polygon& p)
{
    double area = 0;
    for (std::int32_t c = 0; c < p.num_contours; ++c)
    {
        const double a = ContourArea(p.contour[c].vertex, p.contour[c].num_vertices);
        area += p.hole[c] ? -a : a;
    }
    return area;
}

inline bool EvenOdd(const gpc_vertex* v, std::int32_t n, double x, double y)
{
    bool inside = false;
    for (std::int32_t i = 0, j = n - 1; i < n; j = i++)
    {
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        {
            inside = !inside;
        }
    }
    return inside;
}

inline bool EvenOdd(const Shape_t& shape, double x, double y)
{
    bool inside = false;
    for (const Contour_t& c : shape)
        inside ^= EvenOdd(c.vertices.data(), static_cast<std::int32_t>(c.vertices.size()), x, y);
    return inside;
}

inline bool EvenOdd(const gpc_polygon& p, double x, double y)
{
    bool inside = false;
    for (std::int32_t c = 0; c < p.num_contours; ++c)
        inside ^= EvenOdd(p.contour[c].vertex, p.contour[c].num_vertices, x, y);
    return inside;
}

inline bool Equal(const gpc_polygon& a, const gpc_polygon& b)
{
    return gpc_polygon_equals(&a, &b);
}
} // namespace glo::test
