/*
 * Builds geo::Region_t objects from boxes, closed polylines, map engine positions and set
 * operations, then checks containment, the contours handed back and the bounding box. Longitudes
 * are 32-bit semicircles, so 180 degrees is where the integer range ends and contours crossing it
 * are expected in two pieces. The bounding box is held beside the contours and may be stale: set
 * operations leave it so until CalculateBoundingBox() is called, which works on const regions too.
 * Areas are measured by SignedArea() from the contours a region returns, so they cover both the
 * set operation and the way out.
 */
#include "GEO/geo_Region.h"
#include "GEO/tests/geo_TestPosition.h"

#include "GLO/tests/glo_PolygonTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using geo::test::At;

// Appends the first position again so that the contour ends where it starts. The list must not be
// empty, as its first element is read without a check.
geo::Polyline_t Closed(std::initializer_list<geo::Position_t> positions)
{
    geo::Polyline_t polyline;
    for (const geo::Position_t& p : positions)
        polyline.push_back(p);
    polyline.push_back(*positions.begin());
    return polyline;
}

// Outer contours count positive, holes negative; square semicircles.
double SignedArea(const geo::Region_t& region)
{
    double area = 0;
    const auto list = region.CreatePolylineList();
    for (const auto* contour : *list)
    {
        // Longitude becomes x and latitude y, the same pairing the area test uses when it turns
        // the clipper's shapes into positions.
        std::vector<glo::gpc_vertex> vertices;
        for (const geo::Position_t& p : contour->first)
            vertices.push_back({double(p.Lon().Value()), double(p.Lat().Value())});
        const double a = glo::test::ContourArea(vertices.data(), std::int32_t(vertices.size()));
        // The pair's bool marks an outer contour. A 4 by 4 square with a 2 by 2 hole gives 16 - 4
        // = 12, in whichever order the two come.
        area += contour->second ? a : -a;
    }
    return area;
}

TEST(Region, EmptyBoxAndEmptyPolylineHoldNothing)
{
    // The braces matter: with parentheses, fromBox(geo::Box_t()) would declare a function instead
    // of a region.
    const geo::Region_t fromBox{geo::Box_t()};
    const geo::Region_t fromPolyline{geo::Polyline_t()};
    const geo::Region_t fromPositions{std::vector<scposn_type>()};
    for (const geo::Region_t* region : {&fromBox, &fromPolyline, &fromPositions})
    {
        SCOPED_TRACE(region == &fromBox        ? "box"
                     : region == &fromPolyline ? "polyline"
                                               : "positions");
        EXPECT_TRUE(region->IsNull());
        EXPECT_FALSE(region->Contains(At(0, 0)));
        EXPECT_TRUE(region->CreatePolylineList()->empty());
        EXPECT_TRUE(region->CreateMdbPolylineList()->empty());
        EXPECT_FALSE(region->BoxIntersectsRegion(geo::Box_t(At(1, 1), At(-1, -1))));
        // Recalculating over no contours has to leave the box empty rather than make one around
        // some default position.
        region->CalculateBoundingBox();
        EXPECT_TRUE(region->BoundingBox().IsEmpty());
    }
}

TEST(Region, BoxAcross180DegreesIsCutInTwo)
{
    // The north-east corner comes first, then the south-west one. East, -170, is less than west,
    // 170, and that marks a box across 180 degrees: it covers the 20 degrees around the meridian,
    // not the 340 through longitude 0.
    const geo::Box_t box(At(10, -170), At(-10, 170));
    const geo::Region_t region(box);
    EXPECT_TRUE(region.BoundingBox().Equals(box));
    EXPECT_FALSE(region.BoundingBoxStale());
    EXPECT_TRUE(region.Contains(At(0, 175)));
    EXPECT_TRUE(region.Contains(At(0, -175)));
    EXPECT_FALSE(region.Contains(At(0, 0)));
    EXPECT_FALSE(region.Contains(At(11, 175)));

    const auto list = region.CreateMdbPolylineList();
    ASSERT_EQ(list->size(), 2u);
    const std::int32_t east = At(0, -170).Lon().Value();
    const std::int32_t west = At(0, 170).Lon().Value();
    // The smallest 32-bit integer, -180 degrees, is written as a difference because 2147483648
    // does not fit an int. The first piece runs from there to -170, the second from 170 to the
    // largest integer, one semicircle short of +180.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{-2147483647 - 1, east},
                                                                      {west, 2147483647}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const std::vector<scposn_type>& contour = *(*list)[i];
        // Four corners and the first one repeated.
        ASSERT_EQ(contour.size(), 5u);
        EXPECT_EQ(contour.front().lat, contour.back().lat);
        EXPECT_EQ(contour.front().lon, contour.back().lon);
        const auto [least, greatest] = std::minmax_element(
            contour.begin(), contour.end(), [](auto& a, auto& b) { return a.lon < b.lon; });
        EXPECT_EQ(least->lon, expected[i].first);
        EXPECT_EQ(greatest->lon, expected[i].second);
    }
}

TEST(Region, ClosedPolylineAcross180DegreesComesBackInPiecesOnEitherSide)
{
    // Counted on past 180, the longitudes are 175, 188 and 185, so the triangle is at most 13
    // degrees wide. Longitude 174 lies just west of its tip.
    const geo::Polyline_t triangle = Closed({At(0, 175), At(10, -172), At(-10, -175)});
    const geo::Region_t region(triangle);
    EXPECT_TRUE(region.Contains(At(0, 179)));
    EXPECT_TRUE(region.Contains(At(0, -179)));
    EXPECT_FALSE(region.Contains(At(0, 174)));
    EXPECT_FALSE(region.Contains(At(0, 0)));

    const auto list = region.CreatePolylineList();
    ASSERT_EQ(list->size(), 2u);
    int onTheMeridian = 0;
    for (const auto* piece : *list)
    {
        EXPECT_TRUE(piece->second);
        EXPECT_EQ(*piece->first.begin(), *(piece->first.end() - 1));
        // The first point decides the side and the others must agree with it. A point on the
        // meridian is therefore the largest integer in the eastern piece and the smallest in the
        // western one.
        const bool east = piece->first.begin()->Lon().Value() > 0;
        for (const geo::Position_t& p : piece->first)
        {
            EXPECT_EQ(p.Lon().Value() > 0, east);
            const std::int32_t lon = p.Lon().Value();
            onTheMeridian += lon == 2147483647 || lon == -2147483647 - 1;
        }
    }
    // The meridian cuts the triangle along one stretch with two ends, and both pieces hold both
    // ends: 2 * 2 = 4. A repeated closing point can raise the count, hence no exact number.
    EXPECT_GE(onTheMeridian, 4);

    EXPECT_FALSE(region.BoundingBoxStale());
    region.CalculateBoundingBox();
    EXPECT_FALSE(region.BoundingBoxStale());
    const geo::Box_t& box = region.BoundingBox();
    EXPECT_LT(box.East(), box.West());
    EXPECT_EQ(box.West(), At(0, 175).Lon());
    EXPECT_EQ(box.East(), At(0, -172).Lon());
    EXPECT_EQ(box.North(), At(10, 0).Lat());
    EXPECT_EQ(box.South(), At(-10, 0).Lat());
}

TEST(Region, RegionWithAHoleContainsABoxByItsCorners)
{
    const geo::Region_t ring = geo::Region_t(geo::Box_t(At(4, 4), At(0, 0))) -
                               geo::Region_t(geo::Box_t(At(3, 3), At(1, 1)));
    // The corners, at 0.5 and 3.5, lie in the band one degree wide around the hole, while the
    // centre, at 2, lies in the hole. The box still counts as contained, since only its corners
    // are asked about.
    const geo::Box_t corners(At(3.5, 3.5), At(0.5, 0.5));
    EXPECT_FALSE(ring.Contains(corners.Center()));
    EXPECT_TRUE(ring.Contains(corners));
    EXPECT_FALSE(ring.Contains(geo::Box_t(At(3.5, 3.5), At(2, 2))));
    EXPECT_TRUE(ring.BoxIntersectsRegion(corners));
    // This box lies wholly inside the hole and touches no part of the ring.
    EXPECT_FALSE(ring.BoxIntersectsRegion(geo::Box_t(At(2.5, 2.5), At(1.5, 1.5))));
    EXPECT_FALSE(ring.BoxIntersectsRegion(geo::Box_t(At(10, 10), At(9, 9))));

    const auto list = ring.CreatePolylineList();
    ASSERT_EQ(list->size(), 2u);
    // One outer contour and one hole, in either order.
    EXPECT_NE((*list)[0]->second, (*list)[1]->second);
}

TEST(Region, SetOperationsLeaveAStaleEmptyBox)
{
    const geo::Region_t a(geo::Box_t(At(2, 2), At(0, 0)));
    const geo::Region_t b(geo::Box_t(At(3, 3), At(1, 1)));
    const geo::Region_t sum = a + b;
    EXPECT_TRUE(sum.BoundingBoxStale());
    EXPECT_TRUE(sum.BoundingBox().IsEmpty());

    // A stale box is not copied; assignment keeps the old one, marked stale.
    const geo::Region_t copy(sum);
    EXPECT_TRUE(copy.BoundingBoxStale());
    geo::Region_t target(b);
    target = sum;
    EXPECT_TRUE(target.BoundingBoxStale());
    EXPECT_TRUE(target.BoundingBox().Equals(b.BoundingBox()));
    // Through a reference: the assignment to itself is the point.
    const geo::Region_t& same = target;
    target = same;
    EXPECT_TRUE(target.BoundingBox().Equals(b.BoundingBox()));

    // The region is const, yet its box is brought up to date here.
    sum.CalculateBoundingBox();
    EXPECT_FALSE(sum.BoundingBoxStale());
    EXPECT_TRUE(sum.BoundingBox().Equals(geo::Box_t(At(3, 3), At(0, 0))));
    target = sum;
    EXPECT_FALSE(target.BoundingBoxStale());
    EXPECT_TRUE(target.BoundingBox().Equals(sum.BoundingBox()));

    geo::Region_t inPlace(a);
    // An operator working in place keeps the left operand's old box, here 0 to 2, although the
    // intersection covers only 1 to 2. The box of a + b above starts out empty instead.
    inPlace &= b;
    EXPECT_TRUE(inPlace.BoundingBoxStale());
    EXPECT_TRUE(inPlace.BoundingBox().Equals(a.BoundingBox()));
}

TEST(Region, AreasOfSetOperationsOnTheClippersShapes)
{
    // The clipper's unit shapes scaled to semicircles; latitude y, longitude x.
    constexpr double scale = 1e7;
    const auto region = [](const glo::test::Shape_t& shape)
    {
        geo::Region_t result{geo::Box_t()};
        for (const glo::test::Contour_t& c : shape)
        {
            geo::Polyline_t polyline;
            // int() drops less than one semicircle, which is 1e-7 of a unit at this scale and
            // small against the area tolerance of 1e-5.
            for (const glo::gpc_vertex& v : c.vertices)
                polyline.push_back(geo::Position_t(geo::Semicircle_t(int(v.y * scale)),
                                                   geo::Semicircle_t(int(v.x * scale))));
            polyline.push_back(*polyline.begin());
            geo::Region_t contour(polyline);
            // Holes are cut by subtraction, so a shape must list its outer contour before the
            // holes in it: subtracting from a region that is still empty cuts nothing.
            if (c.hole)
                result -= contour;
            else
                result.AddContour(polyline, geo::Box_t(polyline));
        }
        return result;
    };
    for (const glo::test::SetCase_t& c : glo::test::SetCases())
    {
        const geo::Region_t subject = region(c.subject);
        const geo::Region_t clip = region(c.clip);
        // The in-place forms work on copies, because subject is needed unchanged by the operations
        // after them.
        geo::Region_t sum(subject);
        sum += clip;
        geo::Region_t difference(subject);
        difference -= clip;
        geo::Region_t intersection(subject);
        intersection &= clip;
        const std::pair<const geo::Region_t, glo::gpc_op> results[] = {
            {subject + clip, glo::GPC_UNION}, {sum, glo::GPC_UNION},
            {subject - clip, glo::GPC_DIFF},  {difference, glo::GPC_DIFF},
            {subject & clip, glo::GPC_INT},   {intersection, glo::GPC_INT},
        };
        // Dividing by the square of the scale, 1e14, brings the area back to the clipper's unit
        // shapes.
        for (const auto& [result, op] : results)
            EXPECT_NEAR(SignedArea(result) / (scale * scale), glo::test::ExpectedArea(op, c), 1e-5)
                << c.name << " " << op;
    }
}

TEST(Region, MapEnginePositionsMakeOneClosedContour)
{
    const std::vector<scposn_type> positions{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const geo::Region_t region(positions);
    EXPECT_TRUE(region.BoundingBoxStale());
    EXPECT_TRUE(region.Contains(geo::Position_t(geo::Semicircle_t(500), geo::Semicircle_t(500))));
    const auto list = region.CreateMdbPolylineList();
    // The square came in open with 4 positions; two closings make the 6 expected below.
    ASSERT_EQ(list->size(), 1u);
    // Closed on the way in and again on the way out, until a set operation tidies it.
    EXPECT_EQ((*list)[0]->size(), 6u);
    region.CalculateBoundingBox();
    EXPECT_TRUE(region.BoundingBox().Equals(geo::Box_t(
        geo::Position_t(geo::Semicircle_t(1000), geo::Semicircle_t(1000)), geo::Position_t())));

    // Latitudes beyond the poles pass into the contour and are limited on the way out.
    const geo::Region_t beyond(std::vector<scposn_type>{{0, 0}, {1073741900, 0}, {0, 10}});
    // 90 degrees is 2^30 = 1073741824 semicircles, so the latitude 1073741900 lies 76 beyond the
    // pole. The bounding box has to stop at the pole as well.
    const auto limited = beyond.CreatePolylineList();
    ASSERT_EQ(limited->size(), 1u);
    beyond.CalculateBoundingBox();
    EXPECT_EQ(beyond.BoundingBox().North(), geo::gcMaxLat);
}
} // namespace
