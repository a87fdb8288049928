/*
 * Implements products, rotations, normals and angles on coordinate triples. Points and vectors
 * share the file-local helpers: differences and cross products are computed as Cartesian_t values,
 * and Assign copies them into the target. Results are complete before the target is written, so a
 * point may be both an operand and the target.
 */
#include "GLO/glo_Vector3.h"

#include "GLO/glo_Assert.h"

#include <algorithm>
#include <cmath>

namespace glo
{
namespace
{
// The conversion factors of degrees and radians used throughout; stored results depend on
// these exact values rather than on pi / 180.
constexpr double gcDegreesToRadians = 0.017453292519943278;
constexpr double gcRadiansToDegrees = 57.29577951308238;

struct Cartesian_t
{
    double x;
    double y;
    double z;
};

Cartesian_t Cross(const Cartesian_t& a, const Cartesian_t& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Cartesian_t Minus(const Point3_t& a, const Point3_t& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

template <class T> void Transform3x3(T& t, const std::vector<double>& m)
{
    // The highest index read is 10. The translation is left out, so a point given here is only
    // turned or scaled about the origin.
    Assert(m.size() >= 11, __FILE__, __LINE__);
    const double x = m[0] * t.x + m[4] * t.y + m[8] * t.z;
    const double y = m[1] * t.x + m[5] * t.y + m[9] * t.z;
    const double z = m[2] * t.x + m[6] * t.y + m[10] * t.z;
    t.x = x;
    t.y = y;
    t.z = z;
}

template <class T> void Assign(T& t, const Cartesian_t& c)
{
    t.x = c.x;
    t.y = c.y;
    t.z = c.z;
}
} // namespace

double Point3_t::Distance(const Point3_t& other) const
{
    return std::sqrt((x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) +
                     (z - other.z) * (z - other.z));
}

Point3_t Point3_t::RotateX(double degrees) const
{
    const double a = degrees * gcDegreesToRadians;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // By 90 degrees (0, 1, 0) goes to (0, 0, 1), up to rounding.
    return {x, y * c - z * s, z * c + y * s};
}

Point3_t& Point3_t::Translation(const Vector3_t& v)
{
    // The product with a translation matrix, zero terms included.
    const double tx = (0 * y + x) + 0 * z + v.x;
    const double ty = (0 * x + y) + 0 * z + v.y;
    const double tz = (0 * x + 0 * y) + z + v.z;
    x = tx;
    y = ty;
    z = tz;
    return *this;
}

void Point3_t::Transform(const double* m)
{
    // Reads up to index 14, so the caller must supply at least 15 values; no length is known here.
    // The new coordinates wait in locals because each one needs all the old ones.
    const double tx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const double ty = m[1] * x + m[5] * y + m[9] * z + m[13];
    const double tz = m[2] * x + m[6] * y + m[10] * z + m[14];
    x = tx;
    y = ty;
    z = tz;
}

void Point3_t::Transform(const std::vector<double>& m)
{
    Transform3x3(*this, m);
}

void Point3_t::Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3)
{
    Assign(*this, Cross(Minus(p2, p1), Minus(p3, p1)));
}

Vector3_t& Vector3_t::operator/=(const double& s)
{
    x /= s;
    y /= s;
    z /= s;
    return *this;
}

Vector3_t& Vector3_t::Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3,
                             const Point3_t& p4)
{
    Assign(*this, Cross(Minus(p2, p1), Minus(p4, p3)));
    return *this;
}

Vector3_t& Vector3_t::Normal(const Point3_t& p1, const Point3_t& p2, const Point3_t& p3)
{
    // The operands are in the opposite order to Point3_t::Normal, so the sign differs: (0, 0, 0),
    // (1, 0, 0), (0, 1, 0) give z = -1 here and z = 1 there.
    Assign(*this, Cross(Minus(p3, p1), Minus(p2, p1)));
    return *this;
}

void Vector3_t::Normalize()
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length != 0)
        *this /= length;
}

void Vector3_t::Transform(const std::vector<double>& m)
{
    Transform3x3(*this, m);
}

double Vector3_t::AngleDegrees(const Vector3_t& other) const
{
    Vector3_t a = *this;
    Vector3_t b = other;
    a.Normalize();
    b.Normalize();
    // Rounding can leave the dot product of equal unit vectors just below 1, and acos would then
    // give a small angle instead of 0.
    if (a.x == b.x && a.y == b.y && a.z == b.z)
        return 0;
    // Rounding can also push the product past 1 or -1, where acos gives NaN. A zero vector against
    // a nonzero one has product 0 and so gives 90.
    const double dot = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0, 1.0);
    return std::acos(dot) * gcRadiansToDegrees;
}
} // namespace glo
