#pragma once
// Rounding and reading numbers. Numbers are read in the "C" locale, whatever the user's.

#include "GLO/glo_Exception.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace glo
{
namespace detail
{
// x truncated toward zero; NaN gives 0 and values beyond the 64-bit range saturate.
inline std::int64_t TruncateToInt64(double x)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(x))
        return 0;
    if (x >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (x < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

// One formatted extraction of a T. Unlike the plain stream, a negative number is refused
// for an unsigned T instead of wrapping around.
template <typename T> bool ReadNumber(std::wistream& in, T& value)
{
    in >> std::ws;
    const bool negative = in.peek() == L'-';
    in >> value;
    if constexpr (std::is_unsigned_v<T>)
    {
        if (negative && value != 0)
            return false;
    }
    return !in.fail();
}
} // namespace detail

// Rounds half away from zero: out = T(x + 0.5) for x >= 0, T(x - 0.5) otherwise, truncated
// through a 64-bit integer (so a negative result wraps in an unsigned T).
template <typename T> void Round(const double& x, T& out)
{
    out = static_cast<T>(detail::TruncateToInt64(x >= 0 ? x + 0.5 : x - 0.5));
}

template <typename T> void Round(float x, T& out)
{
    Round(static_cast<double>(x), out);
}

// Reads one T from the start of the text (hexadecimal after "0x" or "0X"): leading white
// space is skipped and what follows the number is ignored. Throws BadNumberFormat_t, made
// with the text and the caller's file and line, when the text starts with no number or the
// number does not fit T.
template <typename T>
void StringToNum(T& out, const std::wstring& text, const char* file, std::uint16_t line)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    if (text.starts_with(L"0x") || text.starts_with(L"0X"))
        in >> std::hex;
    T value{};
    if (!detail::ReadNumber(in, value))
        throw BadNumberFormat_t(text, file, line);
    out = value;
}
} // namespace glo
