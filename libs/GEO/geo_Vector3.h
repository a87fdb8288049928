#pragma once
// Three-dimensional vectors on the axes of the unit sphere: x to latitude 0 and longitude 0,
// y to longitude 90 degrees east, z to the north pole.

#include <cmath>

namespace geo
{
struct Vector3_t
{
    double x = 0;
    double y = 0;
    double z = 0;

    Vector3_t& operator/=(const double& divisor)
    {
        x /= divisor;
        y /= divisor;
        z /= divisor;
        return *this;
    }
};

inline Vector3_t operator+(const Vector3_t& a, const Vector3_t& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3_t operator-(const Vector3_t& a, const Vector3_t& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3_t operator*(const Vector3_t& v, double factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

inline double Dot(const Vector3_t& a, const Vector3_t& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3_t Cross(const Vector3_t& a, const Vector3_t& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const Vector3_t& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace geo
