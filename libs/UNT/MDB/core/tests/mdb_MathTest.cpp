#include "UNT/MDB/core/mdb_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
constexpr double gcMathTestSemicirclesPerRadian = 2147483648.0 / M_PI;

std::int32_t MathTestAngle(double degrees)
{
    return static_cast<std::int32_t>(std::llround(degrees / 180.0 * 2147483648.0));
}
} // namespace

TEST(EngineMath, SineAndCosineHitTheirExactValuesAndStayWithinTwoUnitsAllRound)
{
    EXPECT_EQ(0x7FFFFFFF, MTH_fixd_sin_s32(0x40000000));
    EXPECT_EQ(-0x7FFFFFFF, MTH_fixd_sin_s32(-0x40000000));
    EXPECT_EQ(0, MTH_fixd_sin_s32(0));
    EXPECT_EQ(0x7FFFFFFF, MTH_fixd_cos_s32(0));
    EXPECT_NEAR(0x40000000, MTH_fixd_sin_s32(MathTestAngle(30)), 2);

    // A sweep over the whole circle, both families, against libm.
    for (std::int64_t a = std::numeric_limits<std::int32_t>::min();
         a <= std::numeric_limits<std::int32_t>::max(); a += 0x00F00001)
    {
        const auto angle = static_cast<std::int32_t>(a);
        const double radians = angle / gcMathTestSemicirclesPerRadian;
        SCOPED_TRACE(angle);
        EXPECT_NEAR(std::sin(radians) * 2147483648.0, MTH_fixd_sin_s32(angle), 2.0);
        EXPECT_NEAR(std::cos(radians) * 2147483648.0, MTH_fixd_cos_s32(angle), 2.0);
        EXPECT_EQ(MTH_fixd_sin_s32(angle), mdb_fxd_sin_s32(angle));
        EXPECT_EQ(MTH_fixd_cos_s32(angle), mdb_fxd_cos_s32(angle));
    }
}

TEST(EngineMath, AngleOfAVectorCoversTheAxesDiagonalsAndTheZeroVector)
{
    struct Case_t
    {
        std::int32_t x, y, angle;
    };
    const Case_t cases[] = {
        {1, 1, 0x20000000},
        {1, 0, 0},
        {0, 1, 0x40000000},
        {-1, 0, static_cast<std::int32_t>(0x80000001u)},
        {1, -1, -0x20000000},
        {0, 0, 0x40000000},
        {0, -5, -0x40000000},
        {-7, -7, -0x60000000},
        {std::numeric_limits<std::int32_t>::min(), 0, static_cast<std::int32_t>(0x80000001u)},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(c.angle, MTH_atan4_l(c.x, c.y)) << c.x << ", " << c.y;
        EXPECT_EQ(c.angle, mdb_fxd_atan2_s32(c.x, c.y)) << c.x << ", " << c.y;
    }

    // Every direction round the circle, within a few thousandths of a degree.
    for (int step = 0; step < 3600; ++step)
    {
        const double radians = (step - 1800) * M_PI / 1800.0 + 0.0001;
        const auto x = static_cast<std::int32_t>(std::cos(radians) * 1e9);
        const auto y = static_cast<std::int32_t>(std::sin(radians) * 1e9);
        const double expected = std::atan2(y, x) * gcMathTestSemicirclesPerRadian;
        EXPECT_NEAR(expected, MTH_atan4_l(x, y), 2000.0) << step;
    }
}

TEST(EngineMath, Q31DivisionTruncatesAndSaturatesAndProductsShift)
{
    struct Case_t
    {
        std::int32_t a, b, quotient;
    };
    const Case_t cases[] = {
        {1, 2, 0x40000000},
        {-1, 2, -0x40000000},
        {3, 2, 0x7FFFFFFF},
        {-3, 2, std::numeric_limits<std::int32_t>::min()},
        {2, 2, 0x7FFFFFFF},
        {5, 0, 0x7FFFFFFF},
        {-5, 0, std::numeric_limits<std::int32_t>::min()},
        {1, 3, 715827882},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(),
         0x7FFFFFFF},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(c.quotient, MTH_fixd_div_s32(c.a, c.b)) << c.a << " / " << c.b;
        EXPECT_EQ(c.quotient, mdb_fxd_div_s32(c.a, c.b)) << c.a << " / " << c.b;
    }
    EXPECT_EQ(0x20000000, mdb_fxd_mul_s32(0x40000000, 0x40000000));
    EXPECT_EQ(-3, mdb_fxd_mul_s32(-3, 0x7FFFFFFF));
    EXPECT_EQ(2, mdb_fxd_mul_s32(3, 0x7FFFFFFF));
}

TEST(EngineMath, SquareRootsRoundToTheNearestInteger)
{
    struct Case_t
    {
        std::uint64_t value;
        std::uint32_t root;
    };
    const Case_t cases[] = {
        {0, 0},
        {1, 1},
        {2, 1},
        {3, 2},
        {6, 2},
        {8, 3},
        {0xFFFFFFFE00000001ULL, 0xFFFFFFFFu}, // (2^32 - 1)^2
        {0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFu}, // the nearest root 2^32 does not fit
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.root, mdb_fxd_sqrt_u64(c.value)) << c.value;
    // Around the squares of roots of every size, where a floating root lands on either side:
    // k^2 - 1 and k^2 + k round to k, k^2 + k + 1 (just past (k + 1/2)^2) to k + 1.
    for (std::uint64_t k = 3; k < 0xFFFFFFFFu; k = k * 3 + 1)
        for (const std::uint64_t r : {k, k + 1, 0xFFFFFFFFu - k})
        {
            EXPECT_EQ(r, mdb_fxd_sqrt_u64(r * r - 1)) << r;
            EXPECT_EQ(r, mdb_fxd_sqrt_u64(r * r)) << r;
            EXPECT_EQ(r, mdb_fxd_sqrt_u64(r * r + r)) << r;
            if (r < 0xFFFFFFFFu)
            {
                EXPECT_EQ(r + 1, mdb_fxd_sqrt_u64(r * r + r + 1)) << r;
            }
        }

    EXPECT_EQ(4u, mdb_calc_alen(5, 3));
    EXPECT_EQ(0u, mdb_calc_alen(3, 5));
    // The magnitude of the longitude delta is scaled by the cosine, then combined.
    EXPECT_EQ(5u, mdb_seglen(-6, 4, 0x40000000));
    EXPECT_EQ(0x3FFFFFFFu, mdb_seglen(std::numeric_limits<std::int32_t>::min(), 0, 0x40000000));
}

TEST(EngineMath, FloatingAnglesComeBackInTheirHalfOpenRanges)
{
    constexpr double pi = 3.14159265358979;
    const double y1 = 1.0, x1 = -1.0, y0 = 0.0, yMinus = -2.0, x0 = 0.0;
    EXPECT_DOUBLE_EQ(3 * pi / 4, MTH_atan4_d(&y1, &x1));
    EXPECT_DOUBLE_EQ(pi, MTH_atan4_d(&y0, &x1));
    EXPECT_DOUBLE_EQ(-pi / 2, MTH_atan4_d(&yMinus, &x0));
    EXPECT_DOUBLE_EQ(0.0, MTH_atan4_d(&y0, &x0));
    const float fy = -1.0f, fx = -1.0f;
    EXPECT_NEAR(-3 * M_PI / 4, MTH_atan4_s(&fy, &fx), 1e-6);

    const double minusPi = -pi, threeHalves = 3 * pi / 2, halfPi = pi / 2, large = 9 * pi / 2;
    EXPECT_DOUBLE_EQ(pi, MTH_mod_d(&minusPi));
    EXPECT_DOUBLE_EQ(-pi / 2, MTH_mod_d(&threeHalves));
    EXPECT_NEAR(pi / 2, MTH_mod_d(&large), 1e-12);
    EXPECT_DOUBLE_EQ(pi / 2, MTH_mod_pi2_d(&halfPi));
    EXPECT_NEAR(
        -pi / 2 + 0.5,
        [&]
        {
            const double a = pi / 2 + 0.5;
            return MTH_mod_pi2_d(&a);
        }(),
        1e-12);
    const float fLarge = 5.0f * static_cast<float>(pi) + 0.25f;
    EXPECT_NEAR(-M_PI + 0.25, MTH_mod_s(&fLarge), 1e-5);
}
