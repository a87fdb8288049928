#include "SQL/sql_Text.h"

#include "GLO/glo_String.h"

namespace sql
{
namespace
{
constexpr char32_t gcReplacement = 0xFFFD;
constexpr char32_t gcLastCodePoint = 0x10FFFF;

void Append(std::u16string& units, char32_t c)
{
    if (c > gcLastCodePoint || glo::IsHighSurrogate(c) || glo::IsLowSurrogate(c))
        c = gcReplacement;
    if (c < 0x10000)
    {
        units.push_back(static_cast<char16_t>(c));
        return;
    }
    c -= 0x10000;
    units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}
} // namespace

std::u16string WideToSql(const wchar_t* text)
{
    std::u16string units;
    if (text == nullptr)
        return units;
    for (; *text != L'\0'; ++text)
        Append(units, static_cast<char32_t>(*text));
    return units;
}

std::u16string WideToSql(const std::wstring& text)
{
    return WideToSql(text.c_str());
}

std::wstring SqlToWide(const char16_t* units)
{
    std::wstring text;
    if (units == nullptr)
        return text;
    for (; *units != u'\0'; ++units)
    {
        const char32_t unit = *units;
        if (glo::IsHighSurrogate(unit) && glo::IsLowSurrogate(units[1]))
        {
            text.push_back(static_cast<wchar_t>(glo::CombineSurrogates(unit, units[1])));
            ++units;
        }
        else if (glo::IsHighSurrogate(unit) || glo::IsLowSurrogate(unit))
            text.push_back(static_cast<wchar_t>(gcReplacement));
        else
            text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

std::wstring SqlToWide(const std::u16string& units)
{
    return SqlToWide(units.c_str());
}
} // namespace sql
