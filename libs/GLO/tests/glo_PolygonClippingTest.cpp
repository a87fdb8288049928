/*
 * Checks the polygon clipper against answers that do not come from it: areas worked out by hand,
 * even-odd point sampling, a comparison of every pair of boxes and a fixed digest of exact output.
 * Shapes become Polygon_t operands, gpc_polygon_clip fills a third polygon, and that result is
 * measured. The random sets and the allocation check use bare gpc_polygon structs, which start
 * with zero contours and null pointers. The random inputs come from seeded generators, so the
 * order of the draws is part of the input.
 */
#include "GLO/glo_PolygonClipping.h"

#include "GLO/glo_ClipSweep.h"

#include "GLO/glo_Exception.h"
#include "glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <random>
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

            // Depends on the hole flags, since a hole flagged as an outline would add its area.
            // The sampling below ignores the flags, so neither check replaces the other.
            EXPECT_NEAR(SignedArea(result.p), ExpectedArea(op.op, c), 1e-9);
            // A contour of one or two vertices has no area and flips no sample point, so the other
            // checks would miss it.
            for (std::int32_t i = 0; i < result.p.num_contours; ++i)
                EXPECT_GT(result.p.contour[i].num_vertices, 2);
            // The odd offsets keep samples off the shapes' sides: x runs through -0.0371, 0.0629,
            // 0.9629 and so on, never a whole number. On a side, inside or outside would depend on
            // rounding and on the convention of the point test.
            for (double x = -1.0371; x < 6; x += 0.1)
            {
                for (double y = -1.0593; y < 6; y += 0.1)
                {
                    const bool expected =
                        Expected(op.op, EvenOdd(c.subject, x, y), EvenOdd(c.clip, x, y));
                    // The first wrong point ends the whole test, so one bad result does not print
                    // thousands of failures.
                    ASSERT_EQ(EvenOdd(result.p, x, y), expected) << x << "," << y;
                }
            }
            // Operands are compared with freshly built copies, because the clip must leave them as
            // they were.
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
    // Has to stop the test on failure, because the next lines read contour 0.
    ASSERT_EQ(result.p.num_contours, 1);
    EXPECT_EQ(result.p.contour[0].num_vertices, 4);
    EXPECT_EQ(result.p.hole[0], 0);
    EXPECT_DOUBLE_EQ(SignedArea(result.p), 1);
    glo::gpc_free_polygon(&result.p);

    glo::gpc_polygon_clip(glo::GPC_INT, &square.p, &empty.p, &result.p);
    EXPECT_EQ(result.p.num_contours, 0);
    EXPECT_EQ(result.p.contour, nullptr);
    EXPECT_EQ(result.p.hole, nullptr);

    // Difference depends on the operand order: the square minus nothing keeps area 1, while
    // nothing minus the square is empty.
    glo::gpc_polygon_clip(glo::GPC_DIFF, &square.p, &empty.p, &result.p);
    EXPECT_DOUBLE_EQ(SignedArea(result.p), 1);
    glo::gpc_free_polygon(&result.p);

    glo::gpc_polygon_clip(glo::GPC_DIFF, &empty.p, &square.p, &result.p);
    EXPECT_EQ(result.p.num_contours, 0);
}

TEST(PolygonClip, ContoursWithoutAreaContributeNothing)
{
    // Three points on the line y = 1. They cross the square and stick out to x = 3, so a sliver
    // kept by mistake would show beyond the square's area of 4.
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
    // Pairs of unsigned area and hole flag, sorted so that the order in which the clipper emits
    // the contours does not matter. The 4 by 4 outline gives (16, 0) and the 2 by 2 opening (4,
    // 1).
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
    // The result overwrites the subject, so the clipper must be done with the operand before
    // replacing it. The squares share x from 1 to 2 and y from 0 to 2, an area of 2.
    glo::gpc_polygon_clip(glo::GPC_INT, &subject.p, &clip.p, &subject.p);
    EXPECT_DOUBLE_EQ(SignedArea(subject.p), 2);
    // The far contour was left out by its bounding box and keeps its vertices.
    EXPECT_TRUE(Equal(clip.p, Polygon_t(Shape_t{Square(1, 0, 3, 2), Square(10, 10, 11, 11)}).p));

    // The subject is now that shared strip, which lies wholly inside the clip's first square. The
    // union is therefore 4 plus 1 for the far square.
    glo::gpc_polygon_clip(glo::GPC_UNION, &subject.p, &clip.p, &clip.p);
    EXPECT_DOUBLE_EQ(SignedArea(clip.p), 5);
    // One struct serves as both operands and as the result; a set combined with itself by
    // exclusive or is empty.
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
        // Filled beforehand, so that a result cleared or overwritten ahead of the exception would
        // be noticed.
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
        // Mismatches are counted rather than asserted one by one: about 26,000 points are sampled
        // per operation, and a failure then reports a single number.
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

// The sweep over boxes finds the pairs that comparing every box with every other finds: small,
// tall, wide, touching, point and empty boxes on integer coordinates, on fixed seeds.
TEST(PolygonClip, TheBoxSweepMarksWhatComparingEveryPairMarks)
{
    // Boxes are closed: the strict comparisons make boxes that share just a side or a corner
    // overlap, such as one ending at x = 3 and another starting there.
    const auto overlap = [](const glo::detail::Box_t& a, const glo::detail::Box_t& b)
    { return !(a.max_x < b.min_x || a.min_x > b.max_x || a.max_y < b.min_y || a.min_y > b.max_y); };
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
    {
        std::mt19937 random(seed);
        const auto boxes = [&random](std::size_t count)
        {
            std::vector<glo::detail::Box_t> made(count);
            for (glo::detail::Box_t& box : made)
            {
                if (random() % 20 == 0)
                    continue; // empty
                // About one box in ten may extend up to 59 units, the rest up to 2. An extent of 0
                // is possible in either direction, which gives points and segments.
                const double reach = random() % 10 == 0 ? 60 : 3;
                box.min_x = static_cast<double>(random() % 50);
                box.min_y = static_cast<double>(random() % 50);
                box.max_x = box.min_x + static_cast<double>(random() % static_cast<int>(reach));
                box.max_y = box.min_y + static_cast<double>(random() % static_cast<int>(reach));
            }
            return made;
        };
        // A set may have no boxes at all, since the count runs from 0 to 199.
        const std::vector<glo::detail::Box_t> a = boxes(random() % 200);
        const std::vector<glo::detail::Box_t> b = boxes(random() % 200);
        std::vector<bool> aExpected(a.size());
        std::vector<bool> bExpected(b.size());
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            for (std::size_t j = 0; j < b.size(); ++j)
            {
                // A mark says that a box meets at least one box of the other set, not which one.
                if (overlap(a[i], b[j]))
                    aExpected[i] = bExpected[j] = true;
            }
        }
        // Sized like the box sets and all false, so a mark found afterwards was set by the sweep.
        std::vector<bool> aFound(a.size());
        std::vector<bool> bFound(b.size());
        glo::detail::MarkOverlaps(a, b, aFound, bFound);
        EXPECT_EQ(aFound, aExpected) << seed;
        EXPECT_EQ(bFound, bExpected) << seed;
    }
}

// Random polygon sets: grids of squares, stars on integer coordinates (shared x and y, touching
// corners) and holes; every operation on each pair; a digest of every result's contours.
TEST(PolygonClip, RandomSetsGiveTheResultsTheyGaveBeforeTheSweepWasSpedUp)
{
    std::uint64_t digest = 14695981039346656037u;
    // The multiplication after each xor makes the digest depend on the order of the values, not
    // just on which values occur. Overflow wraps, as unsigned arithmetic defines.
    const auto add = [&digest](std::uint64_t value) { digest = (digest ^ value) * 1099511628211u; };
    for (std::uint32_t seed = 1; seed <= 30; ++seed)
    {
        std::mt19937 random(seed);
        const auto polygon = [&random](glo::gpc_polygon& p)
        {
            for (std::uint32_t c = 3 + random() % 40; c > 0; --c)
            {
                std::vector<glo::gpc_vertex> ring;
                const double cx = random() % 30;
                const double cy = random() % 30;
                if (random() % 2 == 0)
                {
                    const double side = 1 + random() % 4;
                    ring = {{cx, cy}, {cx + side, cy}, {cx + side, cy + side}, {cx, cy + side}};
                }
                else
                {
                    // Three to eleven vertices, each up to 4 units from the centre in x and y. The
                    // draw becomes a double before 4 is subtracted, as an unsigned value below 4
                    // would wrap. The braces evaluate x before y, which keeps the sequence of
                    // draws fixed.
                    for (std::uint32_t v = 3 + random() % 9; v > 0; --v)
                        ring.push_back({cx + static_cast<double>(random() % 9) - 4,
                                        cy + static_cast<double>(random() % 9) - 4});
                }
                // Borrows the ring's storage for the call. The ring is gone after this iteration
                // while the polygon lives on, so the polygon needs vertices of its own.
                const glo::gpc_vertex_list contour{static_cast<std::int32_t>(ring.size()),
                                                   ring.data()};
                glo::gpc_add_contour(&p, &contour, random() % 5 == 0);
            }
        };
        glo::gpc_polygon subject{0, nullptr, nullptr};
        glo::gpc_polygon clip{0, nullptr, nullptr};
        // Both polygons draw from one generator; filling the clip first would change the inputs
        // and with them the digest.
        polygon(subject);
        polygon(clip);
        for (const glo::gpc_op op : {glo::GPC_DIFF, glo::GPC_INT, glo::GPC_XOR, glo::GPC_UNION})
        {
            glo::gpc_polygon result{0, nullptr, nullptr};
            glo::gpc_polygon_clip(op, &subject, &clip, &result);
            add(static_cast<std::uint64_t>(result.num_contours));
            for (std::int32_t c = 0; c < result.num_contours; ++c)
            {
                add(static_cast<std::uint64_t>(result.hole[c]));
                for (std::int32_t v = 0; v < result.contour[c].num_vertices; ++v)
                {
                    // Hashes the bits of the coordinate, so a difference in the last place counts,
                    // and so does -0.0 in place of 0.0.
                    add(std::bit_cast<std::uint64_t>(result.contour[c].vertex[v].x));
                    add(std::bit_cast<std::uint64_t>(result.contour[c].vertex[v].y));
                }
            }
            // These bare structs have no destructor, so each result is freed before the next
            // operation declares a new one.
            glo::gpc_free_polygon(&result);
        }
        glo::gpc_free_polygon(&subject);
        glo::gpc_free_polygon(&clip);
    }
    // Holds for exactly this output: another contour order, start vertex, operation order or
    // rounding gives a different value, even where the areas are the same.
    EXPECT_EQ(digest, 17156640354158531680u);
}

TEST(PointInPolygon, RightAndTopSidesAreInsideAndHolesOutsideInAnyOrder)
{
    Polygon_t square(Shape_t{Square(0, 0, 1, 1)});
    // Of two squares that share a side, just one claims a point on it: (1, 0.5) belongs to this
    // square and not to a neighbour whose left side is x = 1. A corner counts as inside only where
    // the right and top sides meet.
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
    // Lies between the outline at x = 0 and the hole, which starts at x = 0.25.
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
    // The offset is the machine epsilon of a double, so this is the next value after 1. A
    // difference of exactly epsilon still counts as equal, while the 1e-15 below is several times
    // larger.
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
    // Each contour supplies two of the four extremes: the square gives minimum x and maximum y,
    // the triangle maximum x and minimum y. The triangle counts although it is a hole.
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
    // The copy needs vertex arrays of its own, because both destructors free what they hold.
    EXPECT_NE(copy.p.contour[0].vertex, p.p.contour[0].vertex);

    Polygon_t empty;
    // Passed as both outputs; an empty polygon has no extents, so the values must survive.
    gpc_vertex untouched{42, 43};
    glo::gpc_polygon_extents(&empty.p, &untouched, &untouched);
    EXPECT_EQ(untouched.x, 42);
    EXPECT_EQ(glo::gpc_polygon_vertex_count(&empty.p), 0);

    glo::gpc_free_contour(&copy.p.contour[1]);
    // The null pointer matters later: the copy's destructor frees the whole polygon, including
    // this contour that has already been released.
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
    // The limit binds the whole process, and an unprivileged process cannot raise the hard limit
    // again, so this function belongs in a child process.
    setrlimit(RLIMIT_AS, &limit);
    gpc_polygon polygon{0, nullptr, nullptr};
    gpc_vertex one{0, 0};
    // Claims 2^28 vertices of 16 bytes, which is 4 GiB, but points to a single one. The allocation
    // has to fail before any vertex is copied.
    const glo::gpc_vertex_list huge{1 << 28, &one};
    try
    {
        glo::gpc_add_contour(&polygon, &huge, 0);
    }
    catch (const std::bad_alloc&)
    {
        std::_Exit(polygon.num_contours == 0 && !polygon.contour ? 3 : 4);
    }
    // Reached when nothing was thrown. The codes 3, 4 and 5 thus tell success, a changed polygon
    // and a missing exception apart.
    std::_Exit(5);
}
} // namespace

// g++ names the address sanitizer with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature check has an #if of its own because a preprocessor without __has_feature could not
// parse the call inside the #elif.
#define KELVANE_ADDRESS_SANITIZER 1
#endif
#endif

TEST(PolygonSetDeathTest, AFailedAllocationThrowsAndLeavesThePolygonAsItWas)
{
#if defined(KELVANE_ADDRESS_SANITIZER)
    // Returns from the test, so the child process below is never started.
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    EXPECT_EXIT(AddContourBeyondTheLimit(), testing::ExitedWithCode(3), "");
}
