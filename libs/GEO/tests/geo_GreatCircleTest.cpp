/*
 * Checks distances, bearings and projections on great circles, where an arc on a sphere is
 * corrected once for the earth's flattening. A line holds two end points and a vector holds a
 * start, a distance in metres and a bearing in degrees; each can be built from the other, and the
 * tests go round that loop. Bearings are normalised on the way in, and a leg whose distance or
 * bearing is not finite is refused.
 */
#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GEO/tests/geo_TestPosition.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using geo::test::At;

TEST(GreatCircle, Distances)
{
    struct Case
    {
        geo::Position_t a;
        geo::Position_t b;
        double metres;
    };
    // A quarter of the equator is 6378137 * pi / 2 = 10018754.17 m. The way to the pole is shorter
    // by half the flattening: 10018754.17 * (1 - 0.0016764) = 10001958.68 m.
    const Case cases[] = {
        {At(12, 34), At(12, 34), 0.0},
        {At(0, 0), At(0, 90), 10018754.17},  // on the equator: no correction
        {At(0, 0), At(90, 0), 10001958.68},  // corrected for the flattening
        {At(0, 0), At(0, 180), 20037508.34}, // antipodes
        {At(0, -90), At(0, 90), 20037508.34},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "row " << &c - cases);
        EXPECT_NEAR(geo::Distance(c.a, c.b), c.metres, 0.01);
        // Distance must not depend on the direction, which needs a correction symmetric in the two
        // latitudes.
        EXPECT_NEAR(geo::Distance(c.b, c.a), c.metres, 0.01);
    }
}

TEST(GreatCircle, ShortAndNearlyHalfArcsAreNotCorrected)
{
    // The third argument is the arc in radians, 10 km being about 0.00157. The correction is
    // exactly zero for arcs that short, and for arcs that close to half a turn.
    EXPECT_EQ(geo::Perturbation(0.3, 0.5, 10000.0 / geo::gcEarthRadius), 0.0);
    EXPECT_EQ(geo::Perturbation(0.3, -0.3, geo::gcPi - 10000.0 / geo::gcEarthRadius), 0.0);
    // An arc of 0.1 radians is about 638 km, far from both limits, so here the correction applies.
    EXPECT_NE(geo::Perturbation(0.3, 0.5, 0.1), 0.0);
    EXPECT_DOUBLE_EQ(geo::Perturbation(0.3, 0.5, 0.1), geo::Perturbation(0.5, 0.3, 0.1));
}

TEST(GreatCircle, SemicirclesOfArcAreTruncated)
{
    EXPECT_EQ(geo::Semidiff_t(At(5, 5), At(5, 5)).Value(), 0u);
    const geo::Position_t origin;
    // 1073741824 is 2^30 semicircles, a quarter turn.
    const geo::Position_t quarter(geo::Semicircle_t(0), geo::Semicircle_t(1073741824));
    // The fraction is cut off, so an arc computed a hair short loses a whole unit; hence the
    // tolerance of 1.
    EXPECT_NEAR(geo::Semidiff_t(origin, quarter).Value(), 1073741824.0, 1.0);
    const geo::Position_t pole(geo::gcMaxLat, geo::Semicircle_t(0));
    // Dividing the same distance by the metres per semicircle and truncating must reproduce the
    // value exactly.
    EXPECT_EQ(geo::Semidiff_t(origin, pole).Value(),
              static_cast<std::uint32_t>(geo::Distance(origin, pole) / 0.009330691929342794));
    // The flattening correction leaves the pole about 1.8 million units short of a quarter turn.
    EXPECT_LT(geo::Semidiff_t(origin, pole).Value(), 1073741824u);
}

TEST(GreatCircle, NorthAndEastAtThePoleAreFixed)
{
    glo::Vector3_t north;
    glo::Vector3_t east;
    // At the pole every horizontal direction is south, so north and east cannot be derived from
    // the position and are set to the y and x axes.
    geo::NorthEast({0, 0, 1}, north, east);
    EXPECT_EQ(east.x, 1.0);
    EXPECT_EQ(north.y, 1.0);
    geo::NorthEast({1, 0, 0}, north, east);
    EXPECT_DOUBLE_EQ(north.z, 1.0);
    EXPECT_DOUBLE_EQ(east.y, 1.0);
}

TEST(Vector, BearingIsNormalised)
{
    // Values are wrapped into [0, 360), and a result within 0.0001 of a full turn becomes 0:
    // -0.00005 wraps to 359.99995 and then to 0, while -0.0002 stays at 359.9998. Small positive
    // bearings such as 0.00002 are kept.
    const std::pair<double, double> cases[] = {
        {-0.00005, 0},      {359.99995, 0}, {-0.0002, 359.9998}, {-90, 270}, {720, 0},
        {0.00002, 0.00002}, {45, 45},       {-0.0, 0},           {-360, 0},
    };
    for (const auto& [in, out] : cases)
    {
        geo::Vector_t v(geo::Position_t(), 1.0, 0.0);
        // The setter and the constructor have to normalise alike, so each case goes through both.
        v.Bearing(in);
        EXPECT_NEAR(v.Bearing(), out, 1e-9) << in;
        EXPECT_NEAR(geo::Vector_t(geo::Position_t(), 1.0, in).Bearing(), out, 1e-9) << in;
        // A bearing lies in [0, 360): never a negative zero, which would show as "-0".
        EXPECT_FALSE(std::signbit(v.Bearing())) << in;
    }
}

TEST(Vector, DistanceAndBearingOfALine)
{
    // Two equal ends have no direction; the bearing is then 0 by convention.
    const geo::Vector_t same(geo::Line_t(At(10, 10), At(10, 10)));
    EXPECT_EQ(same.Distance(), 0.0);
    EXPECT_EQ(same.Bearing(), 0.0);
    EXPECT_NEAR(geo::Vector_t(geo::Line_t(At(0, 0), At(0, 1))).Bearing(), 90.0, 1e-6);
    EXPECT_NEAR(geo::Vector_t(geo::Line_t(At(0, 0), At(1, 0))).Bearing(), 0.0, 1e-6);
    EXPECT_NEAR(geo::Vector_t(geo::Line_t(At(0, 0), At(0, -1))).Bearing(), 270.0, 1e-6);
    EXPECT_NEAR(geo::Vector_t(geo::Line_t(At(0, 0), At(-1, 0))).Bearing(), 180.0, 1e-6);
}

TEST(Line, DestinationOfALegAndBack)
{
    const geo::Position_t start = At(47.5, -122.3);
    // A leg of zero length has to return its start exactly, whatever the bearing.
    EXPECT_EQ(geo::Line_t(geo::Vector_t(start, 0.0, 123.0)).End(), start);
    for (const double bearing : {0.0, 37.0, 135.0, 270.0})
    {
        const geo::Line_t line(geo::Vector_t(start, 500000.0, bearing));
        const geo::Vector_t back(line);
        // The leg's arc is corrected once for the flattening: good to a few metres in 500 km.
        EXPECT_NEAR(back.Distance(), 500000.0, 5.0) << bearing;
        EXPECT_NEAR(back.Bearing(), bearing, 1e-4) << bearing;
    }
    // Across 180 degrees the longitude wraps.
    const geo::Line_t east(geo::Vector_t(At(0, 179.5), 111319.49, 90.0));
    EXPECT_NEAR(east.End().LonDegrees(), -179.5, 1e-6);
}

TEST(Line, ANonFiniteLegIsRefused)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const double value : bad)
    {
        SCOPED_TRACE(value);
        // The vector is built inside the checked expression, so a refusal by either constructor
        // satisfies the test.
        EXPECT_THROW(geo::Line_t(geo::Vector_t(At(1, 1), value, 10.0)), glo::OutOfRange_t);
        EXPECT_THROW(geo::Line_t(geo::Vector_t(At(1, 1), 1000.0, value)), glo::OutOfRange_t);
    }
}

TEST(Line, ProjectOntoTheEquator)
{
    const geo::Line_t line(At(0, 0), At(0, 90));
    double distance = 0;
    geo::Position_t projected;
    geo::Line_t::Relation_t relation = geo::Line_t::Within;

    // The distance is measured across the line, not along it: one degree north of the equator is
    // 111319.49 m. It is positive to the left of the direction of travel.
    line.Project(At(1, 45), distance, projected, relation);
    EXPECT_EQ(relation, geo::Line_t::Within);
    EXPECT_NEAR(distance, 111319.49, 0.01);
    EXPECT_NEAR(projected.LatDegrees(), 0.0, 1e-7);
    EXPECT_NEAR(projected.LonDegrees(), 45.0, 1e-7);

    // South of an eastward line is its right side, so the distance is negative. Longitude -10
    // projects ahead of the start, hence Before.
    line.Project(At(-2, -10), distance, projected, relation);
    EXPECT_EQ(relation, geo::Line_t::Before);
    EXPECT_LT(distance, 0.0);
    line.Project(At(3, 100), distance, projected, relation);
    EXPECT_EQ(relation, geo::Line_t::After);
    // The end point itself still counts as within the line.
    line.Project(At(0, 90), distance, projected, relation);
    EXPECT_EQ(relation, geo::Line_t::Within);

    // A line without a direction of its own uses the meridian through its start.
    const geo::Line_t point(At(0, 0), At(0, 0));
    // The foot of the perpendicular on the meridian has tan(lat) = tan(10) / cos(5), about 10.04
    // degrees, a little north of the point itself.
    point.Project(At(10, 5), distance, projected, relation);
    EXPECT_NEAR(projected.LonDegrees(), 0.0, 1e-7);
    const double rad = 3.14159265358979 / 180;
    EXPECT_NEAR(projected.LatDegrees(), std::atan(std::tan(10 * rad) / std::cos(5 * rad)) / rad,
                1e-6);
}
} // namespace
