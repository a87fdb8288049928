/*
 * Exercises RegionBase_t through its set operations, equality, extents and iterators. The helpers
 * build regions from vertex lists and reduce a region to a sorted list of signed areas and vertex
 * counts, so comparisons do not depend on contour order or start vertex. Several cases pass a
 * region to its own operation or reuse an operand afterwards, to show that inputs survive.
 */
#include "GLO/glo_Region.h"

#include "glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using glo::gpc_vertex;
using glo::RegionBase_t;

namespace
{
// Takes the vertices by value, which gives AddContour a pointer to modifiable data. That vector is
// gone on return, so the region must keep vertices of its own.
RegionBase_t Region(std::vector<gpc_vertex> vertices)
{
    RegionBase_t region;
    region.AddContour({static_cast<std::int32_t>(vertices.size()), vertices.data()});
    return region;
}

RegionBase_t RegionSquare(double x0, double y0, double x1, double y1)
{
    return Region({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Area and vertex count of every contour, outer contours positive, holes negative.
std::vector<std::pair<double, int>> Contours(const RegionBase_t& region)
{
    std::vector<std::pair<double, int>> contours;
    for (auto c = region.begin(); !c.Equals(region.end()); ++c)
    {
        std::vector<gpc_vertex> vertices;
        for (auto v = c.VertexListBegin(); v != c.VertexListEnd(); ++v)
            vertices.push_back(*v);
        // The walk over the vertices and the stored count must agree; the area below relies on the
        // count.
        EXPECT_EQ(static_cast<std::int32_t>(vertices.size()), c.VertexListSize());
        const double area = glo::test::ContourArea(vertices.data(), c->num_vertices);
        contours.emplace_back(c.Positive() ? area : -area, c.VertexListSize());
    }
    // Sorting puts holes, with their negative areas, ahead of the outlines.
    std::sort(contours.begin(), contours.end());
    return contours;
}
} // namespace

TEST(Region, EqualityComparesAreasNotContours)
{
    const RegionBase_t empty;
    const RegionBase_t square = RegionSquare(0, 0, 1, 1);
    EXPECT_TRUE(empty.IsEqual(RegionBase_t()));
    EXPECT_FALSE(empty.IsEqual(square));
    EXPECT_FALSE(square.IsEqual(empty));
    // The same square from another start corner, which gpc_polygon_equals would reject.
    EXPECT_TRUE(square.IsEqual(Region({{1, 1}, {0, 1}, {0, 0}, {1, 0}})));
    EXPECT_FALSE(square.IsEqual(RegionSquare(0, 0, 1, 2)));

    // Two halves that meet at x = 0.5 cover the unit square and must compare equal to it.
    RegionBase_t halves = RegionSquare(0, 0, 0.5, 1);
    halves.Union(RegionSquare(0.5, 0, 1, 1));
    EXPECT_TRUE(square.IsEqual(halves));
    // Comparing must not have changed the region.
    EXPECT_EQ(Contours(square), Contours(RegionSquare(0, 0, 1, 1)));
}

TEST(Region, SetOperationsInPlaceAndCombined)
{
    RegionBase_t region = RegionSquare(0, 0, 4, 4);
    // Source and target are one object, so the operand must not be lost while the result is
    // stored.
    region.Union(region);
    EXPECT_EQ(Contours(region), (std::vector<std::pair<double, int>>{{16, 4}}));

    region.Subtract(RegionSquare(1, 1, 3, 3));
    // The opening appears as -4 with four vertices beside the untouched outline of 16.
    EXPECT_EQ(Contours(region), (std::vector<std::pair<double, int>>{{-4, 4}, {16, 4}}));
    EXPECT_FALSE(region.Contains({2, 2}));
    EXPECT_TRUE(region.Contains({0.5, 2}));

    const RegionBase_t a = RegionSquare(0, 0, 2, 2);
    const RegionBase_t b = RegionSquare(1, 0, 3, 2);
    // Pairs each operation code of the combining constructor with its in-place method, so both
    // must agree. The squares share a 1 by 2 strip: 4 - 2 = 2 for the difference, 2 for the
    // intersection, 4 + 4 - 4 = 4 for exclusive or and 4 + 4 - 2 = 6 for the union.
    const struct
    {
        RegionBase_t::RegionOperation_t op;
        void (RegionBase_t::*inPlace)(const RegionBase_t&);
        double area;
    } cases[] = {{RegionBase_t::eDifference, &RegionBase_t::Subtract, 2},
                 {RegionBase_t::eIntersection, &RegionBase_t::Intersect, 2},
                 {RegionBase_t::eExclusiveOr, &RegionBase_t::ExclusiveOr, 4},
                 {RegionBase_t::eUnion, &RegionBase_t::Union, 6}};
    for (const auto& c : cases)
    {
        const RegionBase_t combined(a, b, c.op);
        // Works on a copy, because the in-place method changes its object and a serves every case.
        RegionBase_t inPlace(a);
        (inPlace.*c.inPlace)(b);
        EXPECT_TRUE(combined.IsEqual(inPlace)) << c.op;
        // Holes carry negative areas, so the sum is the net area however many contours there are.
        double area = 0;
        for (const auto& [contourArea, count] : Contours(combined))
            area += contourArea;
        EXPECT_DOUBLE_EQ(area, c.area) << c.op;
    }
    EXPECT_TRUE(a.IsEqual(RegionSquare(0, 0, 2, 2)));
    EXPECT_TRUE(b.IsEqual(RegionSquare(1, 0, 3, 2)));
}

TEST(Region, AddedContoursStayApartUntilASetOperation)
{
    RegionBase_t region = RegionSquare(0, 0, 2, 2);
    // The temporary region lives until the end of the full expression, so its contour stays valid
    // during the call.
    region.AddContour(*RegionSquare(0, 0, 2, 2).begin());
    EXPECT_EQ(Contours(region).size(), 2u);
    // Still inside, although the point lies in two outlines: Contains does not cancel them by
    // parity as a set operation does.
    EXPECT_TRUE(region.Contains({1, 1}));
    // Contours of a set overlap by parity: the doubled square cancels out.
    region.Union(RegionBase_t());
    EXPECT_TRUE(region.IsNull());
}

TEST(Region, AssignCopiesAndExtentsSpanAllContours)
{
    RegionBase_t region = RegionSquare(-1, 2, 3, 5);
    // Assigning a region to itself must keep its contours; the comparison after the next
    // assignment would not notice a loss, but the extents below would.
    region.Assign(region);
    RegionBase_t other = RegionSquare(7, -4, 8, 0);
    other.Assign(region);
    EXPECT_TRUE(other.IsEqual(region));
    other.AddContour(*RegionSquare(7, -4, 8, 0).begin());

    gpc_vertex maximum{};
    gpc_vertex minimum{};
    other.Extents(maximum, minimum);
    EXPECT_EQ(maximum.x, 8);
    EXPECT_EQ(maximum.y, 5);
    EXPECT_EQ(minimum.x, -1);
    EXPECT_EQ(minimum.y, -4);

    other.Assign(RegionBase_t());
    EXPECT_TRUE(other.IsNull());
    // One vertex takes both outputs and must keep its values, since an empty region has no
    // extents.
    gpc_vertex untouched{42, 42};
    other.Extents(untouched, untouched);
    EXPECT_EQ(untouched.x, 42);
    EXPECT_FALSE(other.Contains({0, 0}));
}

TEST(Region, IteratorsStopAtTheEnd)
{
    const RegionBase_t empty;
    EXPECT_TRUE(empty.begin().Equals(empty.end()));
    auto atEnd = empty.end();
    // Advancing an iterator at the end leaves it there instead of running past the contours.
    EXPECT_TRUE((++atEnd).Equals(empty.end()));

    const RegionBase_t square = RegionSquare(0, 0, 1, 1);
    auto contour = square.begin();
    auto vertex = contour.VertexListEnd();
    EXPECT_EQ(++vertex, contour.VertexListEnd());
    EXPECT_EQ(contour.VertexListBegin()->x, 0);
    // The first step leaves the sole contour and the second must change nothing.
    EXPECT_TRUE((++contour).Equals(square.end()));
    EXPECT_TRUE((++contour).Equals(square.end()));

    RegionBase_t withEmptyContour;
    // A contour without vertices and with a null pointer gives an empty vertex range, so a loop
    // over it ends at once.
    withEmptyContour.AddContour({0, nullptr});
    const auto c = withEmptyContour.begin();
    EXPECT_EQ(c.VertexListBegin(), c.VertexListEnd());
    EXPECT_EQ(c.VertexListSize(), 0);
}
