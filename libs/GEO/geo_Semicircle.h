#pragma once
// Angles as 32-bit semicircles: 2^31 units make 180 degrees, so a full turn is exactly the
// range of the integer and longitude arithmetic wraps across 180 degrees by overflow.

#include <compare>
#include <cstdint>

namespace geo
{
class Position_t;

// The radian scale of every angle conversion uses pi to 15 significant digits.
inline constexpr double gcPi = 3.14159265358979;
inline constexpr double gcTwoPi = 6.28318530717958;
inline constexpr double gcDegreesPerRadian = 57.29577951308238;
inline constexpr double gcRadiansPerDegree = gcPi / 180.0;
inline constexpr double gcSemicirclesPerRadian = 683565275.5764323;
inline constexpr double gcRadiansPerSemicircle = gcPi / 2147483648.0;
inline constexpr double gcSemicirclesPerDegree = 11930464.711111112;

// The unsigned extent between two angles, in semicircles.
class Semidiff_t
{
public:
    explicit Semidiff_t(const unsigned int& value) : mValue(value) {}
    // The great-circle distance between two positions in semicircles of arc, truncated.
    Semidiff_t(const Position_t& a, const Position_t& b);

    std::uint32_t Value() const { return mValue; }

private:
    std::uint32_t mValue;
};

class Semicircle_t
{
public:
    explicit Semicircle_t(int value) : mValue(value) {}

    std::int32_t Value() const { return mValue; }

    bool less_than(const Semicircle_t& other) const { return mValue < other.mValue; }
    bool equals(const Semicircle_t& other) const { return mValue == other.mValue; }
    auto operator<=>(const Semicircle_t&) const = default;

    // The eastward extent from other to this one, modulo 2^32.
    Semidiff_t operator-(const Semicircle_t& other) const
    {
        return Semidiff_t(static_cast<std::uint32_t>(mValue) -
                          static_cast<std::uint32_t>(other.mValue));
    }

private:
    std::int32_t mValue;
};

inline const Semicircle_t gcMaxLat(1073741824);
inline const Semicircle_t gcMinLat(-1073741824);
// One unit short of 180 degrees east.
inline const Semicircle_t gcMaxLon(2147483647);
// The one value used for the 180-degree meridian.
inline const Semicircle_t gcMinLon(-2147483647 - 1);

// The angle of a double in degrees or radians, reduced into [-period/2, period/2), scaled and
// rounded half away from zero; 2^31 wraps to -2^31. Throws glo::OutOfRange_t for a value that
// is not finite or lies beyond a million turns.
Semicircle_t ToSemicircle(double angle, double period, double semicirclesPerUnit);
} // namespace geo
