/*
 * Checks the vector and point arithmetic on small inputs whose results can be worked out by hand:
 * angles, normals, rotation, translation and 4 by 4 transforms. Exact comparisons pin results that
 * must come out without rounding, and tolerances cover the rest. Several expectations fix signs
 * and degenerate cases that a rewrite could easily change.
 */
#include "GLO/glo_Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using glo::Point3_t;
using glo::Vector3_t;

TEST(Vector3, AngleBetweenDirections)
{
    const Vector3_t v{1, 2, 3};
    EXPECT_EQ(v.AngleDegrees(v), 0);
    EXPECT_EQ(v.AngleDegrees(Vector3_t{2, 4, 6}), 0);
    EXPECT_NEAR(v.AngleDegrees(Vector3_t{-1, -2, -3}), 180, 1e-9);
    // A zero vector has no direction; the expected answer is 90 degrees, not NaN.
    EXPECT_NEAR(Vector3_t{}.AngleDegrees(v), 90, 1e-12);
    EXPECT_NEAR((Vector3_t{1, 0, 0}.AngleDegrees(Vector3_t{1, 1, 0})), 45, 1e-12);
}

TEST(Vector3, NormalizeDivideAndNormals)
{
    Vector3_t zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.y, 0);
    EXPECT_EQ(zero.z, 0);

    Vector3_t v{3, 0, 4};
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    v /= 0.5;
    EXPECT_DOUBLE_EQ(v.x, 1.2);

    const Point3_t o{0, 0, 0};
    const Point3_t ex{1, 0, 0};
    const Point3_t ey{0, 1, 0};
    Vector3_t four;
    four.Normal(o, ex, o, ey);
    // The normals of the same corner differ in sign: +1 here and for Point3_t, -1 for the
    // three-point overload of Vector3_t.
    EXPECT_EQ(four.z, 1);
    Vector3_t three;
    three.Normal(o, ex, ey);
    EXPECT_EQ(three.z, -1);
    Point3_t p;
    p.Normal(o, ex, ey);
    EXPECT_EQ(p.z, 1);
}

TEST(Point3, DistanceRotationTranslationAndTransforms)
{
    EXPECT_DOUBLE_EQ((Point3_t{1, 2, 3}.Distance(Point3_t{4, 6, 15})), 13);

    const Point3_t p{1, 0, 1};
    const Point3_t r = p.RotateX(90);
    EXPECT_EQ(r.x, 1);
    EXPECT_NEAR(r.y, -1, 1e-14);
    EXPECT_NEAR(r.z, 0, 1e-14);
    EXPECT_NE(r.z, std::cos(M_PI / 2)); // the factor is not pi / 180
    EXPECT_EQ(p.y, 0);

    Point3_t t{1, 2, 3};
    t.Translation(Vector3_t{10, 20, 30});
    EXPECT_EQ(t.y, 22);
    Point3_t infinite{std::numeric_limits<double>::infinity(), 0, 0};
    // Only x is infinite, yet y must become NaN, as it does when infinity times a zero matrix
    // element enters the sum.
    infinite.Translation(Vector3_t{});
    EXPECT_TRUE(std::isnan(infinite.y));

    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Point3_t same{1, 2, 3};
    same.Transform(identity);
    EXPECT_EQ(same.x, 1);
    EXPECT_EQ(same.y, 2);
    EXPECT_EQ(same.z, 3);

    // Column order: the translation stands at 12 to 14 and the vector overloads ignore it.
    std::vector<double> m = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    Point3_t moved{1, 2, 3};
    moved.Transform(m.data());
    // x = 0*1 - 1*2 + 0*3 + 5 = 3 and y = 1*1 + 0*2 + 0*3 + 6 = 7; without the translation they
    // are -2 and 1.
    EXPECT_EQ(moved.x, 3);
    EXPECT_EQ(moved.y, 7);
    EXPECT_EQ(moved.z, 10);
    Point3_t turned{1, 2, 3};
    turned.Transform(m);
    EXPECT_EQ(turned.x, -2);
    EXPECT_EQ(turned.y, 1);
    Vector3_t v{1, 2, 3};
    v.Transform(m);
    EXPECT_EQ(v.x, -2);
    EXPECT_EQ(v.z, 3);
}
