#include "GLO/glo_PolygonClipping.h"

#include "GLO/glo_Exception.h"
#include "glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using glo::gpc_op;
using glo::gpc_polygon;
using glo::gpc_vertex;
using namespace glo::test;

namespace
{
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

std::vector<SetCase_t> SetCases()
{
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
constexpr Op_t gcOps[] = {{glo::GPC_DIFF, "difference"},
                          {glo::GPC_INT, "intersection"},
                          {glo::GPC_XOR, "exclusive_or"},
                          {glo::GPC_UNION, "union"}};

double ExpectedArea(gpc_op op, const SetCase_t& c)
{
    switch (op)
    {
    case glo::GPC_DIFF:
        return c.subjectArea - c.intersectionArea;
    case glo::GPC_INT:
        return c.intersectionArea;
    case glo::GPC_XOR:
        return c.subjectArea + c.clipArea - 2 * c.intersectionArea;
    default:
        return c.subjectArea + c.clipArea - c.intersectionArea;
    }
}

bool Expected(gpc_op op, bool inSubject, bool inClip)
{
    switch (op)
    {
    case glo::GPC_DIFF:
        return inSubject && !inClip;
    case glo::GPC_INT:
        return inSubject && inClip;
    case glo::GPC_XOR:
        return inSubject != inClip;
    default:
        return inSubject || inClip;
    }
}
} // namespace

TEST(PolygonClip, EachOperationOnEachPairOfShapesGivesTheExpectedAreaAndPoints)
{
    for (const SetCase_t& c : SetCases())
    {
        for (const Op_t& op : gcOps)
        {
            SCOPED_TRACE(c.name + " " + op.name);
            Polygon_t subject(c.subject);
            Polygon_t clip(c.clip);
            Polygon_t result;
            glo::gpc_polygon_clip(op.op, &subject.p, &clip.p, &result.p);

            EXPECT_NEAR(SignedArea(result.p), ExpectedArea(op.op, c), 1e-9);
            for (std::int32_t i = 0; i < result.p.num_contours; ++i)
                EXPECT_GT(result.p.contour[i].num_vertices, 2);
            for (double x = -1.0371; x < 6; x += 0.1)
            {
                for (double y = -1.0593; y < 6; y += 0.1)
                {
                    const bool expected =
                        Expected(op.op, EvenOdd(c.subject, x, y), EvenOdd(c.clip, x, y));
                    ASSERT_EQ(EvenOdd(result.p, x, y), expected) << x << "," << y;
                }
            }
            EXPECT_TRUE(Equal(subject.p, Polygon_t(c.subject).p));
            EXPECT_TRUE(Equal(clip.p, Polygon_t(c.clip).p));
        }
    }
}
