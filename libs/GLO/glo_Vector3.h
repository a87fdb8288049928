#pragma once
// Points and vectors of three doubles for Cartesian geometry. Matrices are 16 doubles in
// column order (row r, column c at index 4c + r), the translation at indices 12 to 14; the
// overloads taking a std::vector read only the upper-left 3 x 3 part (at least 11 values).

#include <vector>

namespace glo
{
struct Vector3_t;

struct Point3_t
{
    double x = 0;
    double y = 0;
    double z = 0;

    double Distance(const Point3_t& other) const;
    // A copy rotated about the x axis.
    Point3_t RotateX(double degrees) const;
    // In place; an infinite or NaN coordinate spreads NaN to the others.
    Point3_t& Translation(const Vector3_t& v);
    void Transform(const double* m);
    void Transform(const std::vector<double>& m);
    // A normal of the plane through the three points: (p2 - p1) x (p3 - p1).
    void Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3);
};

struct Vector3_t
{
    double x = 0;
    double y = 0;
    double z = 0;

    // No check for zero.
    Vector3_t& operator/=(const double& s);
    // (p2 - p1) x (p4 - p3), not normalised.
    Vector3_t& Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3,
                      const Point3_t& p4);
    // (p3 - p1) x (p2 - p1), not normalised.
    Vector3_t& Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3);
    // Unit length; a zero vector stays zero.
    void Normalize();
    void Transform(const std::vector<double>& m);
    // 0 to 180; exactly 0 when both directions normalise to the same components.
    double AngleDegrees(const Vector3_t& other) const;
};
} // namespace glo
