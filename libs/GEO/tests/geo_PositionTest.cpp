/*
 * Pins how positions turn angles and vectors into 32-bit semicircles, in which 2^31 units make 180
 * degrees. Longitudes wrap round, while latitudes beyond a pole and angles that are not finite or
 * far too large are refused with an exception. Several tests compare the position after a failed
 * setter with its earlier value, because a refused value must not change it.
 */
#include "GEO/geo_Position.h"

#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The expected value is in raw semicircles.
struct AngleCase
{
    double degrees;
    std::int32_t expected;
};

TEST(Position, LongitudeFromDegreesReducesAndRoundsHalfAwayFromZero)
{
    // One semicircle is about 8.4e-8 degrees: 0.00000005 is 0.6 of one and rounds to 1, while
    // 0.00000004 is 0.48 and rounds to 0. 179.99999999 rounds up to 2^31, which wraps to the
    // minimum, so 180 and -180 share one value. That minimum is written as a subtraction because
    // 2147483648 does not fit an int.
    const AngleCase cases[] = {
        {180.0, -2147483647 - 1},
        {-180.0, -2147483647 - 1},
        {540.0, -2147483647 - 1},
        {179.99999999, -2147483647 - 1},
        {-0.00000004, 0},
        {0.00000005, 1},
        {90.0, 1073741824},
        {-90.0, -1073741824},
        {-0.0, 0},
    };
    for (const auto& c : cases)
    {
        geo::Position_t p;
        p.LonDegrees(c.degrees);
        EXPECT_EQ(p.Lon().Value(), c.expected) << c.degrees;
    }
}

TEST(Position, LatitudeFromDegreesIsRefusedBeyondThePoles)
{
    geo::Position_t p;
    p.LatDegrees(90.0);
    EXPECT_EQ(p.Lat().Value(), 1073741824);
    EXPECT_EQ(p.LatDegrees(), 90.0);
    // 270 degrees is first reduced by a full turn to -90, the south pole, and is then within
    // range.
    p.LatDegrees(270.0);
    EXPECT_EQ(p.Lat().Value(), -1073741824);

    p.LatDegrees(12.5);
    const geo::Position_t before = p;
    // The excess of 1e-7 degrees is about 1.2 semicircles, so it survives rounding and lands one
    // unit beyond the pole.
    EXPECT_THROW(p.LatDegrees(90.0000001), glo::OutOfRange_t);
    EXPECT_THROW(p.LatDegrees(180.0), glo::OutOfRange_t);
    EXPECT_THROW(p.LatRadians(2.0), glo::OutOfRange_t);
    EXPECT_THROW(p.Lat(geo::Semicircle_t(1073741825)), glo::OutOfRange_t);
    EXPECT_THROW(geo::Position_t(geo::Semicircle_t(-1073741825), geo::Semicircle_t(0)),
                 glo::OutOfRange_t);
    EXPECT_EQ(p, before);
}

TEST(Position, NonFiniteAndHugeAnglesAreRefused)
{
    // The last value is finite and a whole number of turns, 2^20 + 1 of them. It would reduce to
    // zero, yet it is refused for its size.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          1e300,
                          -1e300,
                          1e20,
                          360.0 * 1048577};
    for (const double value : bad)
    {
        geo::Position_t p(geo::Semicircle_t(5), geo::Semicircle_t(7));
        EXPECT_THROW(p.LonDegrees(value), glo::OutOfRange_t) << value;
        EXPECT_THROW(p.LatDegrees(value), glo::OutOfRange_t) << value;
        EXPECT_THROW(p.LonRadians(value), glo::OutOfRange_t) << value;
        // Neither coordinate may have moved after the three refused calls.
        EXPECT_EQ(p, geo::Position_t(geo::Semicircle_t(5), geo::Semicircle_t(7))) << value;
    }
    const glo::Vector3_t nan{std::nan(""), 0, 0};
    EXPECT_THROW(geo::Position_t{nan}, glo::OutOfRange_t);
}

TEST(Position, RadiansUseTheFifteenDigitPi)
{
    geo::Position_t p;
    p.LonRadians(1.0);
    // 2^31 divided by pi is about 683565275.58, which rounds up.
    EXPECT_EQ(p.Lon().Value(), 683565276);
    p.LonRadians(3.14159265358979);
    EXPECT_EQ(p.Lon().Value(), -2147483647 - 1);
}

TEST(Position, UnitVectorAndBack)
{
    geo::Position_t p;
    p.LatDegrees(45.0);
    p.LonDegrees(-120.0);
    const glo::Vector3_t v = p.Cartesian();
    EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0, 1e-15);
    EXPECT_NEAR(v.z, std::sqrt(0.5), 1e-12);
    // The vector need not have unit length: scaling it by 7 leaves the direction, and so the
    // position, the same to within one semicircle.
    const geo::Position_t back(glo::Vector3_t{v.x * 7, v.y * 7, v.z * 7});
    EXPECT_NEAR(back.Lat().Value(), p.Lat().Value(), 1);
    EXPECT_NEAR(back.Lon().Value(), p.Lon().Value(), 1);
    // A zero vector has no direction; it gives the default position instead of an exception.
    EXPECT_EQ(geo::Position_t(glo::Vector3_t{}), geo::Position_t());
}

TEST(Semicircle, DifferenceIsTheEastwardExtentModulo2To32)
{
    const geo::Semicircle_t west(2147483638); // 2^31 - 10
    const geo::Semicircle_t east(-2147483647 - 1 + 10);
    // The signed difference is -2^32 + 20, which is 20 modulo 2^32: the short way east across the
    // 180 degree meridian. The opposite order gives the rest of the circle, 2^32 - 20.
    EXPECT_EQ((east - west).Value(), 20u);
    EXPECT_EQ((west - east).Value(), 4294967276u);
    // Ordering compares the signed values and knows nothing of the wrap, so the place farther east
    // sorts first here.
    EXPECT_TRUE(east < west);
    EXPECT_TRUE(east != west);
}
} // namespace
