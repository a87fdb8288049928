/*
 * Exercises polylines from construction to queries: outlines of boxes and circles, length, area,
 * bounding box, great circles, nearest vertex, projection onto the line, and insertion. Small
 * helpers build lines from positions and copy the vertices into vectors, so that whole shapes can
 * be compared at once. Expected distances come from the library's own distance function or from
 * degrees along the equator, where an arc converts simply to metres. The last test covers the
 * filtered polyline, whose newest vertex stays provisional until it is far enough from the one
 * before.
 */
#include "GEO/geo_Polyline.h"
#include "GEO/geo_FilteredPolyline.h"
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_MapEngineTypes.h"
#include "GEO/geo_PolylineWithAlt.h"
#include "GEO/geo_Vector.h"
#include "GEO/tests/geo_TestPosition.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using geo::test::At;

// Takes raw units, 2^30 of them to 90 degrees, so that expected vertices are exact and no rounding
// from degrees gets in.
geo::Position_t AtSemicircles(int lat, int lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

geo::Polyline_t Line(std::initializer_list<geo::Position_t> positions)
{
    geo::Polyline_t polyline;
    for (const geo::Position_t& p : positions)
        polyline.push_back(p);
    return polyline;
}

// A vector gives EXPECT_EQ an element-by-element comparison that includes the number of vertices.
std::vector<geo::Position_t> Vertices(const geo::Polyline_t& polyline)
{
    return {polyline.begin(), polyline.end()};
}

// Metres as semicircles of arc.
geo::Semidiff_t Radius(double metres)
{
    // The cast drops the fraction, so the radius may come out short by less than one semicircle,
    // about 9 mm.
    return geo::Semidiff_t(static_cast<unsigned int>(metres / geo::gcMetresPerSemicircle));
}

TEST(Polyline, OutlineOfABox)
{
    // The corners are given north-east first, then south-west. The outline starts at the
    // north-west corner, runs down the west side and on round counterclockwise, and repeats its
    // first vertex to close: five vertices for four corners.
    const geo::Box_t box(At(2, 4), At(1, 3));
    EXPECT_EQ(Vertices(geo::Polyline_t(box)),
              (std::vector{At(2, 3), At(1, 3), At(1, 4), At(2, 4), At(2, 3)}));
    // An empty box has no corners to outline and is refused, not turned into an empty polyline.
    EXPECT_THROW(geo::Polyline_t{geo::Box_t()}, glo::OutOfRange_t);
}

TEST(Polyline, RingsAndArcsRunClockwise)
{
    struct Case
    {
        unsigned long count;
        double start;
        double end;
        std::vector<double> bearings;
    };
    // The step is the clockwise sweep divided by count - 1, as both ends are included. From 0 to
    // 360 with 5 points it is 360 / 4 = 90. From 350 to 10 the sweep crosses north, 20 / 2 = 10.
    // From 10 to -10 it goes the long way, 340 / 2 = 170, giving 10, 180 and 350.
    const Case cases[] = {
        {2, 30, 30, {30, 30}},
        {5, 0, 360, {0, 90, 180, 270, 0}},
        {3, 350, 10, {350, 0, 10}},
        {3, 10, -10, {10, 180, 350}},
    };
    const geo::Position_t centre = At(45, 7);
    const geo::Circle_t circle(centre, Radius(1000));
    for (const Case& c : cases)
    {
        const geo::Polyline_t ring(circle, c.count, c.start, c.end);
        // Must stop the test on a mismatch, because the loop below indexes bearings by the
        // position in the ring.
        ASSERT_EQ(ring.size(), c.bearings.size()) << c.start << " to " << c.end;
        std::size_t i = 0;
        for (const geo::Position_t& p : ring)
        {
            const geo::Vector_t leg(geo::Line_t(centre, p));
            EXPECT_NEAR(leg.Distance(), 1000, 0.5) << c.start << " to " << c.end << " #" << i;
            // A point due north may measure as 359.99 instead of 0. Such values are moved to just
            // below zero so that they compare with an expected 0; the expected 350 is left alone.
            const double bearing = leg.Bearing() > 359.9 ? leg.Bearing() - 360 : leg.Bearing();
            EXPECT_NEAR(bearing, c.bearings[i], 0.01) << c.start << " to " << c.end << " #" << i;
            ++i;
        }
    }
    // A radius of zero gives no vertices at all, whatever count is asked for.
    EXPECT_TRUE(geo::Polyline_t(geo::Circle_t(centre, geo::Semidiff_t(0)), 5, 0, 0).empty());
}

TEST(Polyline, LengthSumsTheLegs)
{
    // A single vertex has no leg, so its length is 0 just as for an empty line.
    EXPECT_EQ(Line({At(1, 1)}).length(), 0);
    EXPECT_EQ(geo::Polyline_t().length(), 0);
    const geo::Polyline_t polyline = Line({At(0, 0), At(0, 1), At(1, 1)});
    EXPECT_DOUBLE_EQ(polyline.length(),
                     geo::Distance(At(0, 0), At(0, 1)) + geo::Distance(At(0, 1), At(1, 1)));
}

TEST(Polyline, AreaOfTheOneDegreeBoxInBothOrientations)
{
    geo::Position_t ne;
    ne.LatDegrees(1);
    ne.LonDegrees(1);
    // The default position serves as the south-west corner at latitude 0 and longitude 0, so the
    // box spans one degree each way.
    geo::Polyline_t outline{geo::Box_t(ne, geo::Position_t())};
    // The square metres of a box about 111.3 km on a side; the allowance of 1000 is less than one
    // part in ten million.
    EXPECT_NEAR(outline.Area(), 12391557780, 1e3);
    // Reversing turns the outline clockwise. The area has to stay positive, so the sign that comes
    // from the orientation must not show in the result.
    outline.reverse();
    EXPECT_EQ(outline.begin()[1], At(1, 1));
    EXPECT_NEAR(outline.Area(), 12391557780, 1e3);
    EXPECT_EQ(Line({At(1, 1)}).Area(), 0);
    EXPECT_EQ(geo::Polyline_t().Area(), 0);
}

TEST(Polyline, BoundingBoxTakesTheShorterArcs)
{
    // From 170 to -170 the shorter way is 20 degrees across the 180 degree meridian, not 340 back
    // through zero. West is therefore the numerically larger longitude.
    const geo::Box_t across{Line({At(0, 170), At(0, -170)})};
    EXPECT_EQ(across.West(), At(0, 170).Lon());
    EXPECT_EQ(across.East(), At(0, -170).Lon());
    EXPECT_NEAR(across.Width().Value(), 20 * geo::gcSemicirclesPerDegree, 1);

    // Each side comes from a different vertex: north 5 and west -6 from the third, south -3 and
    // east 4 from the second.
    const geo::Box_t box{Line({At(1, 2), At(-3, 4), At(5, -6)})};
    EXPECT_TRUE(box.Equals(geo::Box_t(At(5, 4), At(-3, -6))));
    EXPECT_TRUE(geo::Box_t(Line({At(1, 2)})).Equals(geo::Box_t(At(1, 2), At(1, 2))));
    EXPECT_TRUE(geo::Box_t(geo::Polyline_t()).IsEmpty());
}

TEST(Polyline, GreatCirclePointsEvery18Kilometres)
{
    // Along the equator a distance in metres divided by this gives the longitude in degrees.
    const double metresPerDegree = geo::gcEarthRadius / geo::gcDegreesPerRadian;
    const geo::Position_t start = At(0, 0);
    // A line of no length gives one vertex, not the same position twice. The 10 km line below is
    // shorter than a step and gets just its two ends.
    EXPECT_EQ(Vertices(geo::Line_t(start, start).GreatCircle()), std::vector{start});
    const geo::Position_t near = At(0, 10000 / metresPerDegree);
    EXPECT_EQ(Vertices(geo::Line_t(start, near).GreatCircle()), (std::vector{start, near}));

    const geo::Position_t end = At(0, 100000 / metresPerDegree);
    const std::vector<geo::Position_t> points = Vertices(geo::Line_t(start, end).GreatCircle());
    // 100 km holds five whole steps of 18 km, at 18 to 90 km; with both ends that makes 7 points.
    // The last leg takes the remaining 10 km.
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(points.back(), end);
    for (std::size_t i = 1; i < 6; ++i)
    {
        EXPECT_NEAR(geo::Distance(start, points[i]), 18000.0 * i, 0.5);
        EXPECT_EQ(points[i].Lat().Value(), 0);
    }

    // Ends within 18 km of each other's antipode get no points between them.
    const geo::Line_t antipodal(At(0, 0), At(0, 179.9));
    // The antipode of the start is at longitude 180, so this end is 0.1 degrees, about 11 km, away
    // from it.
    EXPECT_EQ(antipodal.GreatCircle().size(), 2u);
    // A long line across a pole ends in a step of at most about 18 km.
    const std::vector<geo::Position_t> polar =
        Vertices(geo::Line_t(At(60, 0), At(60, 180)).GreatCircle());
    // The way over the pole is 60 degrees of arc, some 6700 km or about 370 steps, so 200 is a
    // loose lower bound. Following the parallel instead would not be a great circle.
    EXPECT_GT(polar.size(), 200u);
    EXPECT_LE(geo::Distance(polar[polar.size() - 2], polar.back()), 18100);
}

TEST(Polyline, ClosestPoint)
{
    const geo::Polyline_t polyline = Line({At(0, 0), At(0, 0.1), At(0, 0.2)});
    // No vertex or segment comes within the radius, which is reported as end(); callers have to
    // test for it before dereferencing.
    EXPECT_EQ(polyline.ClosestPoint(geo::Circle_t(At(10, 10), Radius(500))), polyline.end());
    EXPECT_EQ(geo::Polyline_t().ClosestPoint(geo::Circle_t(At(0, 0), Radius(500))),
              geo::Polyline_t().end());
    // Near the segment's start but beyond the circle: the segment passes through it.
    EXPECT_EQ(polyline.ClosestPoint(geo::Circle_t(At(0.001, 0.02), Radius(500))), polyline.begin());
    // Near its end: the nearer end wins.
    EXPECT_EQ(polyline.ClosestPoint(geo::Circle_t(At(0.001, 0.08), Radius(500))),
              polyline.begin() + 1);
    // A vertex inside the circle.
    EXPECT_EQ(polyline.ClosestPoint(geo::Circle_t(At(0.001, 0.199), Radius(500))),
              polyline.begin() + 2);
    // Beside the line, farther than the radius.
    EXPECT_EQ(polyline.ClosestPoint(geo::Circle_t(At(0.01, 0.05), Radius(500))), polyline.end());
}

TEST(Polyline, ProjectedPosition)
{
    // Recognisable values are set first, to show that a failed call leaves the outputs untouched.
    geo::Position_t projected = At(9, 9);
    geo::Polyline_t::const_iterator where;
    double distance = -1;
    EXPECT_FALSE(geo::Polyline_t().ProjectedPosition(At(0, 0), projected, where, distance));
    EXPECT_EQ(projected, At(9, 9));
    EXPECT_EQ(distance, -1);

    const geo::Polyline_t single = Line({At(1, 1)});
    ASSERT_TRUE(single.ProjectedPosition(At(0, 0), projected, where, distance));
    EXPECT_EQ(projected, At(1, 1));
    // The iterator tells where the projected point would be inserted. With a single vertex that is
    // after it, hence end().
    EXPECT_EQ(where, single.end());
    EXPECT_DOUBLE_EQ(distance, geo::Distance(At(0, 0), At(1, 1)));

    const geo::Polyline_t polyline = Line({At(0, 0), At(0, 1), At(1, 1)});
    ASSERT_TRUE(polyline.ProjectedPosition(At(0.01, 0.5), projected, where, distance));
    // The point falls within the first segment, so it would go in before the second vertex.
    EXPECT_EQ(where, polyline.begin() + 1);
    EXPECT_NEAR(projected.LonDegrees(), 0.5, 1e-6);
    EXPECT_NEAR(projected.LatDegrees(), 0, 1e-6);
    EXPECT_NEAR(distance, 0.01 * geo::gcEarthRadius / geo::gcDegreesPerRadian, 0.5);

    // Beside the corner, outside both segments: the corner, inserted before the last vertex.
    ASSERT_TRUE(polyline.ProjectedPosition(At(-0.1, 1.1), projected, where, distance));
    EXPECT_EQ(projected, At(0, 1));
    // Both segments have this corner as their nearest point, at the same distance; the place
    // reported is the one after the corner.
    EXPECT_EQ(where, polyline.begin() + 2);
    // Beyond the last vertex.
    ASSERT_TRUE(polyline.ProjectedPosition(At(1.1, 1), projected, where, distance));
    EXPECT_EQ(projected, At(1, 1));
    EXPECT_EQ(where, polyline.end());
}

TEST(Polyline, RangeConstructorChecksEachPosition)
{
    const std::vector<scposn_type> shape{{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(Vertices(geo::Polyline_t(shape.begin(), shape.end())),
              (std::vector{AtSemicircles(1, 2), AtSemicircles(3, 4), AtSemicircles(5, 6)}));
    // Reverse iterators work as well, so the constructor may not rely on pointers or on contiguous
    // ascending storage.
    EXPECT_EQ(Vertices(geo::Polyline_t(shape.rbegin(), shape.rend())),
              (std::vector{AtSemicircles(5, 6), AtSemicircles(3, 4), AtSemicircles(1, 2)}));
    // 1073741825 is one semicircle more than 90 degrees. It comes second, so a check of the first
    // position alone would miss it.
    const std::vector<scposn_type> beyondThePole{{1, 2}, {1073741825, 0}};
    EXPECT_THROW(geo::Polyline_t(beyondThePole.begin(), beyondThePole.end()), glo::OutOfRange_t);
}

TEST(Polyline, AppendingAndInserting)
{
    geo::Polyline_t polyline = Line({At(0, 0), At(0, 3)});
    const geo::Polyline_t middle = Line({At(0, 1), At(0, 2)});
    polyline.insert(polyline.begin() + 1, middle.begin(), middle.end());
    EXPECT_EQ(Vertices(polyline), (std::vector{At(0, 0), At(0, 1), At(0, 2), At(0, 3)}));
    // Appending a line to itself reads from the storage that is growing. Four vertices become
    // eight, and index 4 holds the first one again.
    polyline += polyline;
    EXPECT_EQ(polyline.size(), 8u);
    EXPECT_EQ(polyline.begin()[4], At(0, 0));

    const geo::PolylineWithAlt_t withAlt(middle);
    ASSERT_EQ(withAlt.size(), 2u);
    // A plain polyline has no altitudes, so the converted vertices carry unknown ones and not
    // zero.
    EXPECT_FALSE(withAlt.begin()->Altitude().IsKnown());
    EXPECT_EQ(Vertices(geo::Polyline_t(withAlt)), Vertices(middle));
}

TEST(FilteredPolyline, KeepsTheFirstAndTheLatestPointUntilFarEnough)
{
    // Steps of 108 semicircles (1.008 m) along the equator from (0, 0): nine make 9.07 m,
    // ten make 10.08 m.
    geo::FilteredPolyline_t polyline(10);
    for (int i = 0; i <= 10; ++i)
    {
        // While the newest point is less than 10 m from the last kept one, the next push replaces
        // it. At i = 10 the distance first reaches 10.08 m, but the size is still 2: the point
        // becomes permanent only when another one follows.
        polyline.push_back(AtSemicircles(0, 108 * i));
        EXPECT_EQ(polyline.size(), i == 0 ? 1u : 2u);
        EXPECT_EQ(*(polyline.end() - 1), AtSemicircles(0, 108 * i));
    }
    EXPECT_EQ(*polyline.begin(), AtSemicircles(0, 0));
    // 1080 is now far enough from 0 to be kept, so 1188 is added behind it as the new provisional
    // point.
    polyline.push_back(AtSemicircles(0, 108 * 11));
    EXPECT_EQ(Vertices(polyline),
              (std::vector{AtSemicircles(0, 0), AtSemicircles(0, 1080), AtSemicircles(0, 1188)}));
    // 1188 is only about 1 m from 1080, so 1296 takes its place and the size stays 3.
    polyline.push_back(AtSemicircles(0, 108 * 12));
    EXPECT_EQ(polyline.size(), 3u);

    // Appending another polyline thins it; inserting does not.
    geo::FilteredPolyline_t appended(10);
    geo::Polyline_t steps;
    for (int i = 0; i < 5; ++i)
        steps.push_back(AtSemicircles(0, 108 * i));
    // The five steps reach only about 4 m, so just the first and the latest remain. The insertion
    // below then adds all five, giving 2 + 5 = 7.
    appended += steps;
    EXPECT_EQ(appended.size(), 2u);
    appended.insert(appended.end(), steps.begin(), steps.end());
    EXPECT_EQ(appended.size(), 7u);
}
} // namespace
