#include "GEO/geo_Semicircle.h"

#include "GLO/glo_Exception.h"

#include <cmath>

namespace geo
{
namespace
{
// Beyond about a million turns a double no longer holds an angle to one semicircle.
constexpr double scMaxTurns = 1048576.0;
} // namespace

Semicircle_t ToSemicircle(double angle, double period, double semicirclesPerUnit)
{
    // Refuses NaN and infinities too: converting them to an integer would be undefined.
    if (!(std::fabs(angle) <= period * scMaxTurns))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const double reduced = angle - period * std::floor((angle + period / 2) / period);
    const double scaled = reduced * semicirclesPerUnit;
    const double rounded = scaled >= 0 ? scaled + 0.5 : scaled - 0.5;
    // The reduced angle rounds to -2^31 ... 2^31; 2^31 is the same meridian as -2^31.
    const auto whole = static_cast<std::int64_t>(rounded);
    return Semicircle_t(static_cast<std::int32_t>(static_cast<std::uint32_t>(whole)));
}
} // namespace geo
