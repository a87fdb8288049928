#include "UNT/MDB/core/mdb_Math.h"

#include "GEO/geo_Semicircle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr std::int64_t gcMathOne = 0x7FFFFFFF;

// One Horner step of a Taylor series: t <- 1 - ct k / 2^(32 + s), ct being (c t) >> 31 (the
// first step takes c itself).
template <std::int64_t K, int S> std::int64_t MathStep(std::int64_t ct)
{
    return gcMathOne - (((ct * K) >> 32) >> S);
}

// 1/156, 1/110, 1/72, 1/42, 1/20, 1/6.
std::int64_t MathSinSeries(std::int64_t c)
{
    std::int64_t t = MathStep<1762037865, 6>(c);
    t = MathStep<1249445031, 5>((c * t) >> 31);
    t = MathStep<1908874353, 5>((c * t) >> 31);
    t = MathStep<1636178017, 4>((c * t) >> 31);
    t = MathStep<1717986918, 3>((c * t) >> 31);
    return MathStep<1431655765, 1>((c * t) >> 31);
}

// 1/132, 1/90, 1/56, 1/30, 1/12.
std::int64_t MathCosSeries(std::int64_t c)
{
    std::int64_t t = MathStep<2082408386, 6>(c);
    t = MathStep<1527099483, 5>((c * t) >> 31);
    t = MathStep<1227133513, 4>((c * t) >> 31);
    t = MathStep<1145324612, 3>((c * t) >> 31);
    return MathStep<1431655765, 2>((c * t) >> 31);
}

// The angle in radians, Q31 (1686629713 / 2^29 = pi), and its square.
std::int64_t MathRadians(std::int32_t angle)
{
    return (static_cast<std::int64_t>(angle) * 1686629713) >> 29;
}

// Kernels for |angle| <= 45 degrees.
std::int32_t MathSinKernel(std::int32_t angle)
{
    const std::int64_t x = MathRadians(angle);
    const std::int64_t c = (x * x) >> 31;
    return static_cast<std::int32_t>((MathSinSeries(c) * x) >> 31);
}

std::int32_t MathCosKernel(std::int32_t angle)
{
    const std::int64_t x = MathRadians(angle);
    const std::int64_t c = (x * x) >> 31;
    return static_cast<std::int32_t>(gcMathOne - ((MathCosSeries(c) * c) >> 32));
}

std::int32_t MathSin(std::int32_t angle)
{
    const auto u = static_cast<std::uint32_t>(angle);
    const std::uint32_t quadrant = (u + 0x20000000u) >> 30;
    // The angle without its top two bits, sign-extended: |r| <= 45 degrees.
    const std::int32_t r = static_cast<std::int32_t>(u << 2) >> 2;
    // Quadrants 1 and 3 take the cosine kernel, 2 and 3 the negative.
    const std::int32_t value = (quadrant & 1) != 0 ? MathCosKernel(r) : MathSinKernel(r);
    return (quadrant & 2) != 0 ? -value : value;
}

std::int32_t MathCos(std::int32_t angle)
{
    return MathSin(static_cast<std::int32_t>(static_cast<std::uint32_t>(angle) + 0x40000000u));
}

std::int64_t MathAbs(std::int32_t value)
{
    return value == std::numeric_limits<std::int32_t>::min() ? gcMathOne
                                                             : std::abs(std::int64_t{value});
}

std::int32_t MathDiv(std::int32_t a, std::int32_t b)
{
    if (MathAbs(a) < MathAbs(b))
        return static_cast<std::int32_t>((static_cast<std::int64_t>(a) << 31) / b);
    return (a < 0) == (b < 0) ? std::numeric_limits<std::int32_t>::max()
                              : std::numeric_limits<std::int32_t>::min();
}

// Twice the arctangent of x/2, as an angle: a rational approximation.
std::int64_t MathAtanKernel(std::int64_t x)
{
    const std::int64_t b = (x * x) >> 30;
    const std::int64_t d = (b * b) >> 30;
    const std::int64_t n = 0x76200000 + ((b * 0x5BE00000) >> 34) + (d >> 11);
    const std::int64_t den = 0x76200000 + ((b * 0x41A00000) >> 33) + ((d * 0x1C200000) >> 38);
    const std::int64_t q = (n << 30) / den;
    return (((x * q) >> 30) * 1367130550) >> 32;
}

// The arctangent of a Q31 ratio in [0, 1], as an angle: around the nearest of 0, 1/2 and 1.
std::int64_t MathAtanOfRatio(std::int32_t t)
{
    const std::int64_t b = (std::int64_t{t} + 0x20000000) >> 30;
    if (b == 0)
        return MathAtanKernel(2 * std::int64_t{t}) / 2;
    const auto numerator = static_cast<std::int32_t>(t - b * 0x40000000);
    const auto denominator = static_cast<std::int32_t>((t >> (b ^ 3)) + 0x40000000);
    const std::int64_t atanOfB = b == 1 ? 0x12E4051D : 0x20000000;
    return MathAtanKernel(MathDiv(numerator, denominator)) / 2 + atanOfB;
}

std::int32_t MathAtan2(std::int32_t x, std::int32_t y)
{
    const std::int64_t ax = MathAbs(x);
    const std::int64_t ay = MathAbs(y);
    std::int64_t angle;
    if (ax == 0)
        angle = 0x40000000;
    else if (ay == 0)
        angle = 0;
    else if (ax == ay)
        angle = 0x20000000;
    else if (ay < ax)
        angle =
            MathAtanOfRatio(MathDiv(static_cast<std::int32_t>(ay), static_cast<std::int32_t>(ax)));
    else
        angle = 0x40000000 - MathAtanOfRatio(MathDiv(static_cast<std::int32_t>(ax),
                                                     static_cast<std::int32_t>(ay)));
    if (x < 0)
        angle = 0x80000000LL - angle;
    if (y < 0)
        angle = -angle;
    // 180 degrees, which the signed angle cannot hold.
    if (angle == 0x80000000LL || angle == -0x80000000LL)
        return -0x7FFFFFFF;
    return static_cast<std::int32_t>(angle);
}

template <typename Real_t> Real_t MathReduce(Real_t angle, Real_t period)
{
    const Real_t half = period / 2;
    Real_t r = std::fmod(angle, period);
    if (r > half)
        r -= period;
    else if (r <= -half)
        r += period;
    return r;
}

constexpr float gcMathPiF = static_cast<float>(geo::gcPi);
constexpr float gcMathTwoPiF = static_cast<float>(geo::gcTwoPi);
} // namespace

MDB_q31_type MTH_fixd_sin_s32(std::int32_t angle)
{
    return MathSin(angle);
}

MDB_q31_type mdb_fxd_sin_s32(std::int32_t angle)
{
    return MathSin(angle);
}

MDB_q31_type MTH_fixd_cos_s32(std::int32_t angle)
{
    return MathCos(angle);
}

MDB_q31_type mdb_fxd_cos_s32(std::int32_t angle)
{
    return MathCos(angle);
}

std::int32_t MTH_atan4_l(std::int32_t x, std::int32_t y)
{
    return MathAtan2(x, y);
}

std::int32_t mdb_fxd_atan2_s32(std::int32_t x, std::int32_t y)
{
    return MathAtan2(x, y);
}

MDB_q31_type MTH_fixd_div_s32(std::int32_t a, std::int32_t b)
{
    return MathDiv(a, b);
}

MDB_q31_type mdb_fxd_div_s32(std::int32_t a, std::int32_t b)
{
    return MathDiv(a, b);
}

std::int32_t mdb_fxd_mul_s32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) >> 31);
}

std::uint32_t mdb_fxd_sqrt_u64(std::uint64_t value)
{
    // The floor of the root from the floating root, which the conversions leave at most one
    // off, then rounded to the nearest: up when value - root^2 > root.
    std::uint64_t root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(value)));
    root = std::min<std::uint64_t>(root, 0xFFFFFFFFu);
    while (root * root > value)
        --root;
    while (root < 0xFFFFFFFFu && (root + 1) * (root + 1) <= value)
        ++root;
    if (value - root * root > root)
        ++root;
    return root > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(root);
}

std::uint32_t mdb_calc_alen(std::int32_t a, std::int32_t b)
{
    const std::int64_t difference =
        static_cast<std::int64_t>(a) * a - static_cast<std::int64_t>(b) * b;
    return difference <= 0 ? 0 : mdb_fxd_sqrt_u64(static_cast<std::uint64_t>(difference));
}

std::uint32_t mdb_seglen(std::int32_t lonDelta, std::int32_t latDelta, MDB_q31_type cosine)
{
    const std::int64_t dx = (MathAbs(lonDelta) * cosine) >> 31;
    const std::int64_t dy = latDelta;
    return mdb_fxd_sqrt_u64(static_cast<std::uint64_t>(dx * dx) +
                            static_cast<std::uint64_t>(dy * dy));
}

double MTH_atan4_d(const double* y, const double* x)
{
    if (*x == 0.0)
        return *y > 0.0 ? geo::gcPi / 2 : *y < 0.0 ? -geo::gcPi / 2 : 0.0;
    const double angle = std::atan(*y / *x);
    if (*x > 0.0)
        return angle;
    const double turned = angle + geo::gcPi;
    return MTH_mod_d(&turned);
}

float MTH_atan4_s(const float* y, const float* x)
{
    if (*x == 0.0f)
        return *y > 0.0f ? gcMathPiF / 2 : *y < 0.0f ? -gcMathPiF / 2 : 0.0f;
    const float angle = std::atan(*y / *x);
    if (*x > 0.0f)
        return angle;
    const float turned = angle + gcMathPiF;
    return MTH_mod_s(&turned);
}

double MTH_mod_d(const double* angle)
{
    return MathReduce(*angle, geo::gcTwoPi);
}

float MTH_mod_s(const float* angle)
{
    float r = *angle - gcMathTwoPiF * std::trunc(*angle / gcMathTwoPiF);
    if (r > gcMathPiF)
        r -= gcMathTwoPiF;
    else if (r <= -gcMathPiF)
        r += gcMathTwoPiF;
    return r;
}

double MTH_mod_pi2_d(const double* angle)
{
    return MathReduce(*angle, geo::gcPi);
}
