/*
 * Checks the triangle strips made by clipping two polygons or by converting one. Strips can be cut
 * in many valid ways, so the tests do not compare vertices. They add up the triangle areas and
 * test that each centroid lies in the expected region. The expected area comes from the table of
 * shapes or, for the combs, from clipping to a polygon instead.
 */
#include "GLO/glo_TriangleStrip.h"

#include "glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>

using glo::gpc_tristrip;
using glo::gpc_vertex;
using namespace glo::test;

namespace
{
// Owns the strips that the library allocates. Copying is disabled because two owners would free
// the same memory.
struct Strips_t
{
    gpc_tristrip t{0, nullptr};
    Strips_t() = default;
    Strips_t(const Strips_t&) = delete;
    Strips_t& operator=(const Strips_t&) = delete;
    ~Strips_t() { glo::gpc_free_tristrip(&t); }
};

double TriangleArea(const gpc_vertex& a, const gpc_vertex& b, const gpc_vertex& c)
{
    // Half the cross product of two sides. The absolute value is needed because the triangles
    // along a strip alternate in direction.
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Every triangle of the strips lies inside the expected region: their areas add up to its area
// and each triangle's centroid is inside it.
void ExpectStripsCover(const gpc_tristrip& strips, const SetCase_t& c, glo::gpc_op op,
                       double expectedArea)
{
    double area = 0;
    for (std::int32_t s = 0; s < strips.num_strips; ++s)
    {
        const glo::gpc_vertex_list& strip = strips.strip[s];
        ASSERT_GT(strip.num_vertices, 2);
        // Each vertex from the third on forms a triangle with the two before it, so n vertices
        // give n - 2 triangles.
        for (std::int32_t i = 2; i < strip.num_vertices; ++i)
        {
            const gpc_vertex& a = strip.vertex[i - 2];
            const gpc_vertex& b = strip.vertex[i - 1];
            const gpc_vertex& d = strip.vertex[i];
            const double triangle = TriangleArea(a, b, d);
            area += triangle;
            // The centroid of a triangle this thin lies practically on an edge, where rounding
            // decides between inside and outside. Its area has been added already.
            if (triangle < 1e-12)
                continue;
            const double x = (a.x + b.x + d.x) / 3;
            const double y = (a.y + b.y + d.y) / 3;
            EXPECT_TRUE(Expected(op, EvenOdd(c.subject, x, y), EvenOdd(c.clip, x, y)))
                << "triangle " << i - 2 << " of strip " << s << " at " << x << "," << y;
        }
    }
    // Overlapping triangles would make the sum too large and gaps would make it too small, even
    // with every centroid inside.
    EXPECT_NEAR(area, expectedArea, 1e-9);
}
} // namespace

TEST(TriangleStrip, EachOperationOnEachPairOfShapesCoversTheResultArea)
{
    for (const SetCase_t& c : SetCases())
    {
        for (const Op_t& op : gcOps)
        {
            SCOPED_TRACE(c.name + " " + op.name);
            Polygon_t subject(c.subject);
            Polygon_t clip(c.clip);
            Strips_t strips;
            glo::gpc_tristrip_clip(op.op, &subject.p, &clip.p, &strips.t);
            ExpectStripsCover(strips.t, c, op.op, ExpectedArea(op.op, c));
            // Compared with a fresh polygon of the same shape, since clipping must leave its
            // subject unchanged.
            EXPECT_TRUE(Equal(subject.p, Polygon_t(c.subject).p));
        }
    }
}

TEST(TriangleStrip, ManyCrossingsGiveTheAreaOfTheClippedPolygon)
{
    const auto [a, b] = Combs();
    // The three zeros are never read here: ExpectStripsCover uses the two shapes and takes the
    // area as an argument.
    const SetCase_t combs{"combs", a, b, 0, 0, 0};
    for (const Op_t& op : gcOps)
    {
        SCOPED_TRACE(op.name);
        Polygon_t subject(a);
        Polygon_t clip(b);
        Polygon_t clipped;
        glo::gpc_polygon_clip(op.op, &subject.p, &clip.p, &clipped.p);
        Strips_t strips;
        glo::gpc_tristrip_clip(op.op, &subject.p, &clip.p, &strips.t);
        ExpectStripsCover(strips.t, combs, op.op, SignedArea(clipped.p));
    }
}

TEST(TriangleStrip, PolygonToStripsGivesItsAreaAndNothingForAnEmptyPolygon)
{
    Polygon_t empty;
    Strips_t none;
    glo::gpc_polygon_to_tristrip(&empty.p, &none.t);
    EXPECT_EQ(none.t.num_strips, 0);
    EXPECT_EQ(none.t.strip, nullptr);

    Polygon_t square(Shape_t{Square(0, 0, 1, 1)});
    Strips_t strips;
    glo::gpc_polygon_to_tristrip(&square.p, &strips.t);
    ASSERT_EQ(strips.t.num_strips, 1);
    ASSERT_EQ(strips.t.strip[0].num_vertices, 4);
    const gpc_vertex* v = strips.t.strip[0].vertex;
    // The four vertices form the triangles 0, 1, 2 and 1, 2, 3, which together fill the unit
    // square.
    EXPECT_DOUBLE_EQ(TriangleArea(v[0], v[1], v[2]) + TriangleArea(v[1], v[2], v[3]), 1);

    // Freeing must reset the count and the pointer, because the destructor of strips frees the
    // same structure once more.
    glo::gpc_free_tristrip(&strips.t);
    EXPECT_EQ(strips.t.num_strips, 0);
    EXPECT_EQ(strips.t.strip, nullptr);
}
