/*
 * Checks map::Point_t, which holds X as longitude and Y as latitude in doubles, against the two
 * integer position types it converts to and from. Going to integers rounds and clamps, while
 * coming from them is exact because a double holds every 32-bit value. The remaining tests cover
 * rotation about a centre, chained moves and comparison with NaN.
 */
#include "MAP/map_Point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr double gcPointTwoTo31 = 2147483648.0;
constexpr std::int32_t gcPointInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t gcPointInt32Max = std::numeric_limits<std::int32_t>::max();

struct PointConversionCase_t
{
    double mX;
    double mY;
    // Through geo::Position_t.
    std::int32_t mLat;
    std::int32_t mLon;
    // Through scposn_type.
    std::int32_t mEngineLat;
    std::int32_t mEngineLon;
};

TEST(MapPoint, ConversionsRoundHalvesAwayFromZeroAndClamp)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The two targets differ in the latitude limit: 0x40000001 is cut to 0x40000000 for
    // geo::Position_t but passes unchanged to scposn_type, which clamps at the 32-bit range.
    // Likewise -0x40000000 - 7.6 becomes -0x40000008 for the engine only. NaN becomes 0 in both.
    const PointConversionCase_t cases[] = {
        {0.5, -0.5, -1, 1, -1, 1},
        {0.49, -0.49, 0, 0, 0, 0},
        {-2.5, 2.5, 3, -3, 3, -3},
        {1e9, 0x40000001, 0x40000000, 1000000000, 0x40000001, 1000000000},
        {0, -0x40000000 - 7.6, -0x40000000, 0, -0x40000008, 0},
        // Beyond the 32-bit range: clamped, never converted undefined.
        {gcPointTwoTo31, gcPointTwoTo31, 0x40000000, gcPointInt32Max, gcPointInt32Max,
         gcPointInt32Max},
        {-gcPointTwoTo31, -gcPointTwoTo31, -0x40000000, gcPointInt32Min, gcPointInt32Min,
         gcPointInt32Min},
        {-gcPointTwoTo31 - 0.5, 1e300, 0x40000000, gcPointInt32Min, gcPointInt32Max,
         gcPointInt32Min},
        {inf, -inf, -0x40000000, gcPointInt32Max, gcPointInt32Min, gcPointInt32Max},
        {nan, nan, 0, 0, 0, 0},
    };
    for (const PointConversionCase_t& c : cases)
    {
        const map::Point_t point(c.mX, c.mY);
        const geo::Position_t position = point;
        EXPECT_EQ(position.Lat().Value(), c.mLat) << c.mX << ", " << c.mY;
        EXPECT_EQ(position.Lon().Value(), c.mLon) << c.mX << ", " << c.mY;
        const scposn_type engine = point;
        EXPECT_EQ(engine.lat, c.mEngineLat) << c.mX << ", " << c.mY;
        EXPECT_EQ(engine.lon, c.mEngineLon) << c.mX << ", " << c.mY;
    }
}

TEST(MapPoint, PositionsConvertExactly)
{
    const geo::Position_t position(geo::Semicircle_t(-0x40000000),
                                   geo::Semicircle_t(gcPointInt32Min));
    const map::Point_t fromPosition(position);
    EXPECT_EQ(fromPosition.X(), -gcPointTwoTo31);
    EXPECT_EQ(fromPosition.Y(), -1073741824.0);
    EXPECT_EQ(static_cast<geo::Position_t>(fromPosition), position);
    const map::Point_t fromEngine(scposn_type{gcPointInt32Max, -3});
    EXPECT_EQ(fromEngine.X(), -3.0);
    EXPECT_EQ(fromEngine.Y(), 2147483647.0);
}

// The arguments 1 and 0 act as sine and cosine of a quarter turn. The point one unit east of the
// centre moves to one unit south, and the one two units north to two units east.
TEST(MapPoint, RotateTurnsClockwiseAboutTheCentre)
{
    const map::Point_t centre(10, 20);
    map::Point_t east(11, 20);
    east.Rotate(centre, 1, 0);
    EXPECT_TRUE(east.Equals(map::Point_t(10, 19))) << east.X() << ", " << east.Y();
    map::Point_t north(10, 22);
    north.Rotate(centre, 1, 0);
    EXPECT_TRUE(north.Equals(map::Point_t(12, 20))) << north.X() << ", " << north.Y();
    map::Point_t moved(1, 2);
    // Translate and X return the point, so calls can be chained: (1, 2) moves to (1.5, -1), then X
    // is set to 4.
    EXPECT_TRUE(moved.Translate(0.5, -3).X(4).Equals(map::Point_t(4, -1)));
}

TEST(MapPoint, EqualsIsFalseForNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(map::Point_t(nan, 0).Equals(map::Point_t(nan, 0)));
    EXPECT_FALSE(map::Point_t(0, nan).Equals(map::Point_t(0, nan)));
    EXPECT_TRUE(map::Point_t(-0.0, 1).Equals(map::Point_t(0.0, 1)));
}
} // namespace
