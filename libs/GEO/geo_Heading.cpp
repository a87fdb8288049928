/*
 * Turns the Value of a heading into text, wide and localized or narrow and English. AsString and
 * AsEnuString append a suffix to ToString and ToEnuString, which both format through Number.
 * Derived classes supply Value and the suffixes.
 */
#include "GEO/geo_Heading.h"

#include "WIN/win_ResourceString.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace geo
{
namespace
{
// Values that would round to 360 are written as 0.
constexpr double scShownAsZeroFrom = 359.5;
// From here on values are written as they are, so 361 stays 361.
constexpr double scShownAsZeroBelow = 360.5;

template <typename Char_t> std::basic_string<Char_t> Number(double value, int precision)
{
    std::basic_ostringstream<Char_t> out;
    // A new stream takes the global locale, which could write a decimal comma or group digits.
    out.imbue(std::locale::classic());
    if (precision >= 0)
        out << std::fixed << std::setprecision(precision);
    if (value >= scShownAsZeroFrom && value < scShownAsZeroBelow)
        value = 0;
    out << value;
    return out.str();
}
} // namespace

std::wstring Heading_t::AsString(const Vector_t& v, int precision) const
{
    return ToString(v, precision) + L" " + Suffix();
}

std::string Heading_t::AsEnuString(const Vector_t& v, int precision) const
{
    return ToEnuString(v, precision) + " " + EnuSuffix();
}

std::wstring Heading_t::ToString(const Vector_t& v, int precision) const
{
    return Number<wchar_t>(Value(v), precision) + Localized(L"°");
}

std::string Heading_t::ToEnuString(const Vector_t& v, int precision) const
{
    return Number<char>(Value(v), precision) + '\xB0';
}

std::wstring Heading_t::Localized(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"GEO"), __FILE__, __LINE__).Str();
}
} // namespace geo
