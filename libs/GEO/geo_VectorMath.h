#pragma once
// Arithmetic on three-dimensional vectors of the unit sphere: x to latitude 0 and longitude 0,
// y to longitude 90 degrees east, z to the north pole.

#include "GLO/glo_Vector3.h"

#include <cmath>

namespace geo
{
inline glo::Vector3_t operator+(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline glo::Vector3_t operator-(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline glo::Vector3_t operator*(const glo::Vector3_t& v, double factor)
{
    return {v.x * factor, v.y * factor, v.z * factor};
}

inline double Dot(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline glo::Vector3_t Cross(const glo::Vector3_t& a, const glo::Vector3_t& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const glo::Vector3_t& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace geo
