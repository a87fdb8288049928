#include "GLO/glo_PolygonClipping.h"

#include "GLO/glo_Exception.h"
#include "glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

using glo::gpc_polygon;
using glo::gpc_vertex;
using namespace glo::test;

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

TEST(PolygonClip, TrivialOperandsGiveTheOtherOperandOrNothing)
{
    Polygon_t empty;
    Polygon_t square(Shape_t{Square(0, 0, 1, 1)});
    Polygon_t result;

    glo::gpc_polygon_clip(glo::GPC_UNION, &empty.p, &square.p, &result.p);
    ASSERT_EQ(result.p.num_contours, 1);
    EXPECT_EQ(result.p.contour[0].num_vertices, 4);
    EXPECT_EQ(result.p.hole[0], 0);
    EXPECT_DOUBLE_EQ(SignedArea(result.p), 1);
    glo::gpc_free_polygon(&result.p);

    glo::gpc_polygon_clip(glo::GPC_INT, &square.p, &empty.p, &result.p);
    EXPECT_EQ(result.p.num_contours, 0);
    EXPECT_EQ(result.p.contour, nullptr);
    EXPECT_EQ(result.p.hole, nullptr);

    glo::gpc_polygon_clip(glo::GPC_DIFF, &square.p, &empty.p, &result.p);
    EXPECT_DOUBLE_EQ(SignedArea(result.p), 1);
    glo::gpc_free_polygon(&result.p);

    glo::gpc_polygon_clip(glo::GPC_DIFF, &empty.p, &square.p, &result.p);
    EXPECT_EQ(result.p.num_contours, 0);
}

TEST(PolygonClip, ContoursWithoutAreaContributeNothing)
{
    Polygon_t flat(Shape_t{{{{0, 1}, {2, 1}, {3, 1}}, false}});
    Polygon_t square(Shape_t{Square(0, 0, 2, 2)});
    Polygon_t result;
    glo::gpc_polygon_clip(glo::GPC_UNION, &flat.p, &square.p, &result.p);
    EXPECT_DOUBLE_EQ(SignedArea(result.p), 4);
    glo::gpc_free_polygon(&result.p);
    glo::gpc_polygon_clip(glo::GPC_XOR, &flat.p, &flat.p, &result.p);
    EXPECT_EQ(result.p.num_contours, 0);
}

TEST(PolygonClip, SubtractingAnInnerSquareLeavesAnOuterContourAndAHole)
{
    Polygon_t outer(Shape_t{Square(0, 0, 4, 4)});
    Polygon_t inner(Shape_t{Square(1, 1, 3, 3)});
    Polygon_t result;
    glo::gpc_polygon_clip(glo::GPC_DIFF, &outer.p, &inner.p, &result.p);
    ASSERT_EQ(result.p.num_contours, 2);
    std::vector<std::pair<double, int>> contours;
    for (int c = 0; c < 2; ++c)
    {
        contours.emplace_back(
            ContourArea(result.p.contour[c].vertex, result.p.contour[c].num_vertices),
            result.p.hole[c]);
    }
    std::sort(contours.begin(), contours.end());
    EXPECT_EQ(contours[0], std::make_pair(4.0, 1));
    EXPECT_EQ(contours[1], std::make_pair(16.0, 0));
}

TEST(PolygonClip, ClipsInPlaceWhenTheResultIsAnOperand)
{
    Polygon_t subject(Shape_t{Square(0, 0, 2, 2)});
    Polygon_t clip(Shape_t{Square(1, 0, 3, 2), Square(10, 10, 11, 11)});
    glo::gpc_polygon_clip(glo::GPC_INT, &subject.p, &clip.p, &subject.p);
    EXPECT_DOUBLE_EQ(SignedArea(subject.p), 2);
    // The far contour was left out by its bounding box and keeps its vertices.
    EXPECT_TRUE(Equal(clip.p, Polygon_t(Shape_t{Square(1, 0, 3, 2), Square(10, 10, 11, 11)}).p));

    glo::gpc_polygon_clip(glo::GPC_UNION, &subject.p, &clip.p, &clip.p);
    EXPECT_DOUBLE_EQ(SignedArea(clip.p), 5);
    glo::gpc_polygon_clip(glo::GPC_XOR, &clip.p, &clip.p, &clip.p);
    EXPECT_EQ(clip.p.num_contours, 0);
}

TEST(PolygonClip, NonFiniteCoordinatesAreRejectedAndTheResultLeftAlone)
{
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    {
        Polygon_t subject(Shape_t{{{{0, 0}, {bad, 0}, {1, 1}}, false}});
        Polygon_t clip(Shape_t{Square(0, 0, 1, 1)});
        Polygon_t result(Shape_t{Square(5, 5, 6, 6)});
        EXPECT_THROW(glo::gpc_polygon_clip(glo::GPC_UNION, &subject.p, &clip.p, &result.p),
                     glo::InvalidInput_t);
        EXPECT_EQ(result.p.num_contours, 1);
    }
}

TEST(PolygonClip, ManyCrossingEdgesStayConsistent)
{
    const auto [sa, sb] = Combs();
    for (const Op_t& op : gcOps)
    {
        SCOPED_TRACE(op.name);
        Polygon_t subject(sa);
        Polygon_t clip(sb);
        Polygon_t result;
        glo::gpc_polygon_clip(op.op, &subject.p, &clip.p, &result.p);
        int wrong = 0;
        for (double x = -0.5137; x < 21; x += 0.0731)
        {
            for (double y = -1.5191; y < 4.5; y += 0.0677)
                wrong += EvenOdd(result.p, x, y) !=
                         Expected(op.op, EvenOdd(sa, x, y), EvenOdd(sb, x, y));
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PointInPolygon, RightAndTopSidesAreInsideAndHolesOutsideInAnyOrder)
{
    Polygon_t square(Shape_t{Square(0, 0, 1, 1)});
    const struct
    {
        gpc_vertex point;
        bool inside;
    } cases[] = {{{1, 0.5}, true},  {{0.5, 1}, true},   {{1, 1}, true},  {{0.5, 0.5}, true},
                 {{0, 0.5}, false}, {{0.5, 0}, false},  {{0, 0}, false}, {{1, 0}, false},
                 {{0, 1}, false},   {{1.5, 0.5}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(glo::gpc_pnt_in_polygon(&square.p, &c.point), c.inside)
            << c.point.x << "," << c.point.y;

    const gpc_vertex centre{0.5, 0.5};
    const gpc_vertex ring{0.1, 0.5};
    for (const bool holeFirst : {false, true})
    {
        SCOPED_TRACE(holeFirst ? "hole first" : "outline first");
        Shape_t shape{Square(0, 0, 1, 1), Square(0.25, 0.25, 0.75, 0.75, true)};
        if (holeFirst)
            std::swap(shape[0], shape[1]);
        Polygon_t withHole(shape);
        EXPECT_FALSE(glo::gpc_pnt_in_polygon(&withHole.p, &centre));
        EXPECT_TRUE(glo::gpc_pnt_in_polygon(&withHole.p, &ring));
    }
    Polygon_t empty;
    EXPECT_FALSE(glo::gpc_pnt_in_polygon(&empty.p, &centre));
}

TEST(PolygonEquals, ComparesContoursInOrderWithinMachineEpsilon)
{
    Polygon_t square(Shape_t{Square(0, 0, 1, 1)});
    Polygon_t rotated(Shape_t{{{{1, 0}, {1, 1}, {0, 1}, {0, 0}}, false}});
    Polygon_t nudged(Shape_t{{{{0, 0}, {1 + 2.220446049250313e-16, 0}, {1, 1}, {0, 1}}, false}});
    Polygon_t moved(Shape_t{{{{0, 0}, {1 + 1e-15, 0}, {1, 1}, {0, 1}}, false}});
    Polygon_t hole(Shape_t{Square(0, 0, 1, 1, true)});
    EXPECT_TRUE(Equal(square.p, square.p));
    EXPECT_TRUE(Equal(square.p, nudged.p));
    EXPECT_FALSE(Equal(square.p, rotated.p));
    EXPECT_FALSE(Equal(square.p, moved.p));
    EXPECT_FALSE(Equal(square.p, hole.p));
    EXPECT_FALSE(Equal(square.p, Polygon_t().p));
}

TEST(PolygonSet, ExtentsCopiesAndCounts)
{
    Polygon_t p(Shape_t{Square(-1, 2, 3, 5), Contour_t{{{7, -4}, {8, 0}, {6, 1}}, true}});
    gpc_vertex maximum{};
    gpc_vertex minimum{};
    glo::gpc_polygon_extents(&p.p, &maximum, &minimum);
    EXPECT_EQ(maximum.x, 8);
    EXPECT_EQ(maximum.y, 5);
    EXPECT_EQ(minimum.x, -1);
    EXPECT_EQ(minimum.y, -4);
    EXPECT_EQ(glo::gpc_polygon_vertex_count(&p.p), 7);

    Polygon_t copy;
    glo::gpc_copy_polygon(&copy.p, &p.p);
    EXPECT_TRUE(Equal(copy.p, p.p));
    EXPECT_NE(copy.p.contour[0].vertex, p.p.contour[0].vertex);

    Polygon_t empty;
    gpc_vertex untouched{42, 43};
    glo::gpc_polygon_extents(&empty.p, &untouched, &untouched);
    EXPECT_EQ(untouched.x, 42);
    EXPECT_EQ(glo::gpc_polygon_vertex_count(&empty.p), 0);

    glo::gpc_free_contour(&copy.p.contour[1]);
    EXPECT_EQ(copy.p.contour[1].vertex, nullptr);
    EXPECT_EQ(copy.p.contour[1].num_vertices, 0);
}

namespace
{
// Under a 1 GiB address-space limit: 3 when adding a 4 GiB contour throws std::bad_alloc and
// leaves the polygon empty.
[[noreturn]] void AddContourBeyondTheLimit()
{
    const rlimit limit{rlim_t{1} << 30, rlim_t{1} << 30};
    setrlimit(RLIMIT_AS, &limit);
    gpc_polygon polygon{0, nullptr, nullptr};
    gpc_vertex one{0, 0};
    const glo::gpc_vertex_list huge{1 << 28, &one};
    try
    {
        glo::gpc_add_contour(&polygon, &huge, 0);
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(polygon.num_contours == 0 && !polygon.contour ? 3 : 4);
    }
    std::_Exit(5);
}
} // namespace

TEST(PolygonSetDeathTest, AFailedAllocationThrowsAndLeavesThePolygonAsItWas)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    EXPECT_EXIT(AddContourBeyondTheLimit(), testing::ExitedWithCode(3), "");
}
