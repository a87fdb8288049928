#pragma once
// The engine's fixed-point arithmetic. Angles are signed 32-bit semicircles (2^31 = 180
// degrees, 0x40000000 = 90 degrees); fractions are Q31 values (value / 2^31, 0x7FFFFFFF
// standing for 1). Products are taken in 64 bits and shifted arithmetically. The functions
// come in two equal families (MTH_ and mdb_fxd_), which give the same results. Nothing here
// allocates, throws or keeps state.

#include <cstdint>

// A Q31 fraction: value / 2^31.
using MDB_q31_type = std::int32_t;

// Sine and cosine of an angle, within 2 units of the exact value.
MDB_q31_type MTH_fixd_sin_s32(std::int32_t angle);
MDB_q31_type mdb_fxd_sin_s32(std::int32_t angle);
MDB_q31_type MTH_fixd_cos_s32(std::int32_t angle);
MDB_q31_type mdb_fxd_cos_s32(std::int32_t angle);

// The angle of the vector (x, y), x and y in any common scale: atan2(y, x). 180 degrees comes
// back as 0x80000001; the zero vector gives 0x40000000.
std::int32_t MTH_atan4_l(std::int32_t x, std::int32_t y);
std::int32_t mdb_fxd_atan2_s32(std::int32_t x, std::int32_t y);

// a / b in Q31, truncated toward zero; saturated to 0x7FFFFFFF (signs alike) or 0x80000000
// (signs differ) when |a| >= |b|, a division by 0 included.
MDB_q31_type MTH_fixd_div_s32(std::int32_t a, std::int32_t b);
MDB_q31_type mdb_fxd_div_s32(std::int32_t a, std::int32_t b);

// (a * b) >> 31.
std::int32_t mdb_fxd_mul_s32(std::int32_t a, std::int32_t b);

// The square root rounded to the nearest integer; 0xFFFFFFFF for values above
// 0xFFFFFFFF7FFFFFFF, whose nearest root 2^32 does not fit.
std::uint32_t mdb_fxd_sqrt_u64(std::uint64_t value);

// sqrt(a^2 - b^2) to the nearest integer; 0 when |b| > |a|.
std::uint32_t mdb_calc_alen(std::int32_t a, std::int32_t b);

// The length of a segment: |lonDelta| (-2^31 taken as 2^31 - 1) scaled by the Q31 cosine
// factor, combined with the latitude delta as the root of the sum of squares.
std::uint32_t mdb_seglen(std::int32_t lonDelta, std::int32_t latDelta, MDB_q31_type cosine);

// atan2(y, x) in radians, in (-pi, pi]; 0 for (0, 0). Pi is the 15-digit 3.14159265358979
// (the float forms: the float values of pi and 2 pi).
double MTH_atan4_d(const double* y, const double* x);
float MTH_atan4_s(const float* y, const float* x);
// The angle in radians brought into (-pi, pi].
double MTH_mod_d(const double* angle);
float MTH_mod_s(const float* angle);
// The angle in radians brought into (-pi/2, pi/2].
double MTH_mod_pi2_d(const double* angle);
