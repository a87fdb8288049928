/*
 * Describes shapes as plain vectors, turns them into the clipper's structs and works out what a
 * clip should give. A Shape_t can be copied and sampled freely, while Polygon_t holds the
 * gpc_polygon made from it and frees it. SetCases supplies operands with their areas and gcOps the
 * operations; ExpectedArea and Expected apply an operation to areas and to single points. Hole
 * flags count in SignedArea, whereas the EvenOdd functions go by edge crossings alone.
 */
#pragma once
// Polygon sets for the clipper's tests, and an even-odd area and point test of their own.

#include "GLO/glo_PolygonClipping.h"

#include <cmath>
#include <string>
#include <utility>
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
    // Hole squares run in the same direction as outlines, so the flag alone marks a hole.
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, hole};
}

// Owns a gpc_polygon built from a shape.
struct Polygon_t
{
    // Starts empty with null pointers, so the destructor has a valid polygon to free even when no
    // contour was added.
    gpc_polygon p{0, nullptr, nullptr};

    Polygon_t() = default;
    explicit Polygon_t(const Shape_t& shape)
    {
        for (const Contour_t& c : shape)
        {
            // The cast is needed because the list holds a non-const pointer; the shape itself must
            // not be written through it. Tests often pass a temporary shape, which is gone once
            // the constructor returns, so the polygon cannot go on pointing into it.
            gpc_vertex_list list{static_cast<std::int32_t>(c.vertices.size()),
                                 const_cast<gpc_vertex*>(c.vertices.data())};
            gpc_add_contour(&p, &list, c.hole);
        }
    }
    // A copied struct would hold the same arrays, and both destructors would free them.
    Polygon_t(const Polygon_t&) = delete;
    Polygon_t& operator=(const Polygon_t&) = delete;
    ~Polygon_t() { gpc_free_polygon(&p); }
};

// Two combs whose teeth cross each other many times inside single scanbeams.
inline std::pair<Shape_t, Shape_t> Combs()
{
    Contour_t a;
    Contour_t b;
    for (int i = 0; i <= 20; ++i)
    {
        // The teeth run against each other: from i = 0 to 1 the first comb rises from 0.5 to 3.0
        // while the second, shifted by 0.3, falls from 2.7 to 0. Those two edges cross near (0.58,
        // 1.95).
        a.vertices.push_back({i * 1.0, i % 2 ? 3.0 : 0.5});
        b.vertices.push_back({i * 1.0 + 0.3, i % 2 ? 0.0 : 2.7});
    }
    // Closes the first comb below its teeth and the second above them, so their interiors meet
    // between the zigzags.
    a.vertices.push_back({20, -1});
    a.vertices.push_back({0, -1});
    b.vertices.push_back({20.3, 4});
    b.vertices.push_back({0.3, 4});
    return {{a}, {b}};
}

inline double ContourArea(const gpc_vertex* v, std::int32_t n)
{
    double twice = 0;
    // Starting j at the last vertex includes the closing edge; with n = 0 the loop does not run
    // and the area is 0. The unit square sums to 2 and gives 1. Contours must not cross
    // themselves: the two lobes of a bow tie have opposite signs and cancel out.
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
        // Counts the edges crossed by a ray going right from the point. An edge includes its lower
        // end and not its upper one, so a vertex on the ray is not counted twice, and a horizontal
        // edge fails the first test before its zero height can be a divisor. Left and bottom sides
        // come out inside, the opposite of gpc_pnt_in_polygon, so samples should stay off the
        // sides.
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
    // Each contour around the point flips the answer. A hole inside its outline flips it back
    // without its flag, and so do two outlines that overlap.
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

struct SetCase_t
{
    std::string name;
    Shape_t subject;
    Shape_t clip;
    // Even-odd areas worked out by hand.
    double subjectArea;
    double clipArea;
    double intersectionArea;
};

inline std::vector<SetCase_t> SetCases()
{
    // In overlapping_contours_of_one_set the clip's two squares cancel where they overlap, from x
    // = 1 to 2, leaving two 1 by 2 columns: area 4, of which the 3 by 1 subject covers 2. In
    // concave_and_diamond the subject's notch cuts off a quarter of the diamond, 1.5 of 2.
    return {
        {"disjoint", {Square(0, 0, 2, 2)}, {Square(3, 0, 5, 2)}, 4, 4, 0},
        {"nested", {Square(0, 0, 4, 4)}, {Square(1, 1, 3, 3)}, 16, 4, 4},
        {"overlapping", {Square(0, 0, 2, 2)}, {Square(1, 1, 3, 3)}, 4, 4, 1},
        {"touching_edge", {Square(0, 0, 2, 2)}, {Square(2, 0, 4, 2)}, 4, 4, 0},
        {"touching_corner", {Square(0, 0, 2, 2)}, {Square(2, 2, 4, 4)}, 4, 4, 0},
        {"identical", {Square(0, 0, 2, 2)}, {Square(0, 0, 2, 2)}, 4, 4, 4},
        {"subject_with_hole",
         {Square(0, 0, 4, 4), Square(1, 1, 3, 3, true)},
         {Square(2, 2, 5, 5)},
         12,
         9,
         3},
        {"self_intersecting_bow_tie",
         {{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false}},
         {Square(0, 0, 1, 2)},
         2,
         2,
         1},
        {"concave_and_diamond",
         {{{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}, false}},
         {{{{1, 0}, {2, 1}, {1, 2}, {0, 1}}, false}},
         5,
         2,
         1.5},
        {"overlapping_contours_of_one_set",
         {Square(0, 0, 3, 1)},
         {Square(0, 0, 2, 2), Square(1, 0, 3, 2)},
         3,
         4,
         2},
        {"clockwise_and_counter_clockwise",
         {{{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, false}},
         {{{{1, -1}, {2, -1}, {2, 4}, {1, 4}}, false}},
         9,
         5,
         3},
    };
}

struct Op_t
{
    gpc_op op;
    const char* name;
};
inline constexpr Op_t gcOps[] = {{GPC_DIFF, "difference"},
                                 {GPC_INT, "intersection"},
                                 {GPC_XOR, "exclusive_or"},
                                 {GPC_UNION, "union"}};

inline double ExpectedArea(gpc_op op, const SetCase_t& c)
{
    // For the case named overlapping, with areas 4, 4 and 1, this gives 3 for the difference, 1
    // for the intersection, 6 for exclusive or and 7 for the union.
    switch (op)
    {
    case GPC_DIFF:
        return c.subjectArea - c.intersectionArea;
    case GPC_INT:
        return c.intersectionArea;
    case GPC_XOR:
        return c.subjectArea + c.clipArea - 2 * c.intersectionArea;
    default:
        return c.subjectArea + c.clipArea - c.intersectionArea;
    }
}

inline bool Expected(gpc_op op, bool inSubject, bool inClip)
{
    switch (op)
    {
    case GPC_DIFF:
        return inSubject && !inClip;
    case GPC_INT:
        return inSubject && inClip;
    case GPC_XOR:
        return inSubject != inClip;
    default:
        return inSubject || inClip;
    }
}
} // namespace glo::test
