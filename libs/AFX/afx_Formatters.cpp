/*
 * Converts numbers to display text, to editing text and back, for distances, speeds, elevations,
 * longitudes and integers. Typed text is first filtered by isPartialStringValid; getObjectValue
 * then parses it with DoubleValue or IntValue, converts units where the type needs it and clips
 * the result to the limits. Unreadable numbers become 0 instead of an error, so the getObjectValue
 * methods here always return true. The distance formatter also carries state from display to
 * editing: the unit last shown decides how typed text is read.
 */
#include "AFX/afx_Formatters.h"

#include "GLO/glo_CharClass.h"
#include "MAT/mat_Units.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <map>
#include <string>

namespace afx
{
namespace
{
// An empty value is formatted and compared as 0.
double Of(const Value_t& value)
{
    return value.value_or(0.0);
}

const mat::UnitConverterIntf_t& Distance()
{
    return mat::Units().DistanceConverter();
}

const mat::UnitConverterIntf_t& Speed()
{
    return mat::Units().SpeedConverter();
}

glo::Optional_t<int> Decimals(std::uint32_t decimals)
{
    return glo::Optional_t<int>(static_cast<int>(decimals));
}

std::wstring GeoText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"GEO"), __FILE__, __LINE__).Str();
}

const std::wstring& EastText()
{
    // Loaded once, so the text stays the same for the rest of the process.
    static const std::wstring text = GeoText(L"E");
    return text;
}

const std::wstring& WestText()
{
    static const std::wstring text = GeoText(L"W");
    return text;
}

std::wstring Lower(const std::wstring& text)
{
    std::wstring lower = text;
    for (wchar_t& c : lower)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return lower;
}

// The format must take an int for its "*" and then a double. snprintf reports the length it
// needed, not what it wrote, so the length is capped at 399 characters; an error gives an empty
// string.
std::wstring Printf(const char* format, int width, double value)
{
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, format, width, value);
    return std::wstring(buffer, buffer + std::max(0, std::min<int>(length, sizeof buffer - 1)));
}

// The leading blanks and sign of a number text, then its ASCII characters.
std::string NumberPrefix(const std::wstring& text)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped here,
    // while a minus is kept. Copying ends at the first non-ASCII character: "  +12.5 km" gives
    // "12.5 km", from which the callers read the leading number.
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    if (i < text.size() && text[i] == L'+')
        ++i;
    std::string narrow;
    for (; i < text.size() && text[i] > 0 && text[i] < 0x80; ++i)
        narrow += static_cast<char>(text[i]);
    return narrow;
}

BeepHook_t gBeepHook = nullptr;

void Beep()
{
    if (gBeepHook)
        gBeepHook();
    else
        SystemBeep();
}
} // namespace

double DoubleValue(const std::wstring& text)
{
    const std::string narrow = NumberPrefix(text);
    // Requires a digit or point after the optional minus, because from_chars would also accept
    // words such as "inf" and "nan".
    const std::size_t digits = narrow.starts_with('-') ? 1 : 0;
    if (narrow.size() <= digits ||
        !(std::isdigit(static_cast<unsigned char>(narrow[digits])) || narrow[digits] == '.'))
        return 0.0;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(narrow.data(), narrow.data() + narrow.size(), value,
                        std::chars_format::fixed | std::chars_format::scientific);
    if (error == std::errc::result_out_of_range)
        return narrow.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    return error == std::errc() ? value : 0.0;
}

// Reads the leading integer and ignores the rest, so "12.7" gives 12. Parsing in long long lets
// 3000000000 be read and then clamped to 2147483647; numbers beyond even that range give the limit
// of their sign.
std::int32_t IntValue(const std::wstring& text)
{
    const std::string narrow = NumberPrefix(text);
    long long value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error == std::errc::result_out_of_range)
        return narrow.starts_with('-') ? INT_MIN : INT_MAX;
    if (error != std::errc())
        return 0;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

BeepHook_t SetBeepHook(BeepHook_t hook)
{
    const BeepHook_t previous = gBeepHook;
    gBeepHook = hook;
    return previous;
}

std::wstring AFXGenericFormatter::editingStringForObjectValue(const Value_t& value)
{
    return stringForObjectValue(value);
}

// Keeps the valid characters in their order and beeps if any were dropped. Since characters are
// only removed, equal sizes mean the text is unchanged. The result is cleared before the input is
// read, so the two arguments must not be the same string.
bool AFXGenericFormatter::isPartialStringValid(const std::wstring& partial,
                                               std::wstring& newEditing)
{
    const std::wstring valid = validCharacters();
    newEditing.clear();
    for (const wchar_t c : partial)
        if (valid.find(c) != std::wstring::npos)
            newEditing += c;
    if (newEditing.size() == partial.size())
        return true;
    Beep();
    return false;
}

// An empty value is compared as 0: a minimum of 5 turns it into 5, while one within the limits
// stays empty. The minimum is tested first.
void AFXGenericFormatter::clipToLimits(Value_t* value) const
{
    if (!value)
        return;
    if (mMinimum && *mMinimum > Of(*value))
        *value = mMinimum;
    else if (mMaximum && Of(*value) > *mMaximum)
        *value = mMaximum;
}

AFXDistanceFormatter::AFXDistanceFormatter()
{
    mDecimalPlaces = 2;
}

// Preference 0 means the major unit, 1 the unit chosen by the last stringForObjectValue call, and
// any other value the minor unit.
bool AFXDistanceFormatter::UsesMajor() const
{
    return mUnitSizePreference == 0 || (mUnitSizePreference == 1 && mIsMajor);
}

std::wstring AFXDistanceFormatter::stringForObjectValue(const Value_t& value)
{
    const mat::UnitConverterIntf_t& converter = Distance();
    const double v = Of(value);
    const glo::Optional_t<int> decimals = Decimals(mDecimalPlaces);
    switch (mUnitSizePreference)
    {
    case 0:
        return converter.ToMajorString(v, true, decimals) +
               (mPrintUnits ? L" " + converter.MajorSuffix() : L"");
    case 1:
        // Remembered for UsesMajor, so that editing and parsing use the unit of the text last
        // displayed. Dropping this would make a typed number be read in a different unit from the
        // one shown.
        mIsMajor = converter.IsMajor(v);
        if (mPrintUnits)
            return converter.AsString(v, true, decimals);
        return mIsMajor ? converter.ToMajorString(v, true, decimals)
                        : converter.ToMinorString(v, true, decimals);
    case 2:
        return converter.ToMinorString(v, true, decimals) +
               (mPrintUnits ? L" " + converter.MinorSuffix() : L"");
    default:
        return L"";
    }
}

std::wstring AFXDistanceFormatter::editingStringForObjectValue(const Value_t& value)
{
    const mat::UnitConverterIntf_t& converter = Distance();
    return UsesMajor() ? converter.ToMajorString(Of(value), true, Decimals(mDecimalPlaces))
                       : converter.ToMinorString(Of(value), true, Decimals(mDecimalPlaces));
}

bool AFXDistanceFormatter::getObjectValue(Value_t& value, const std::wstring& text)
{
    const mat::UnitConverterIntf_t& converter = Distance();
    const double typed = DoubleValue(text);
    // The typed number is taken in the unit that editingStringForObjectValue writes; a suffix in
    // the text has no influence on it.
    value = UsesMajor() ? converter.MajorToValue(typed) : converter.MinorToValue(typed);
    clipToLimits(&value);
    return true;
}

AFXSpeedFormatter::AFXSpeedFormatter()
{
    mDecimalPlaces = 1;
}

std::wstring AFXSpeedFormatter::stringForObjectValue(const Value_t& value)
{
    if (mPrintUnits)
        return Speed().AsString(Of(value), true, Decimals(mDecimalPlaces));
    // The empty optional leaves the number of decimals to the converter; mDecimalPlaces applies to
    // the text with units and to the editing text.
    return Speed().ToMajorString(Of(value), true, glo::Optional_t<int>());
}

std::wstring AFXSpeedFormatter::editingStringForObjectValue(const Value_t& value)
{
    return Speed().ToMajorString(Of(value), true, Decimals(mDecimalPlaces));
}

bool AFXSpeedFormatter::getObjectValue(Value_t& value, const std::wstring& text)
{
    value = Speed().MajorToValue(DoubleValue(text));
    clipToLimits(&value);
    return true;
}

std::wstring AFXElevationFormatter::stringForObjectValue(const Value_t& value)
{
    return mat::Units().ElevationConverter().AsString(Of(value), true, glo::Optional_t<int>());
}

std::wstring AFXElevationFormatter::editingStringForObjectValue(const Value_t& value)
{
    // Editing shows the stored number itself, without the elevation converter, and getObjectValue
    // reads it back the same way. Fifteen significant digits keep 0.1 as "0.1" without a tail of
    // rounding digits.
    return Printf("%.*g", 15, Of(value));
}

bool AFXElevationFormatter::getObjectValue(Value_t& value, const std::wstring& text)
{
    value = DoubleValue(text);
    clipToLimits(&value);
    return true;
}

bool AFXElevationFormatter::isPartialStringValid(const std::wstring& partial,
                                                 std::wstring& newEditing)
{
    // Accepts any text silently, including the exponent form that the editing string uses for
    // large values, such as "1e+20".
    newEditing = partial;
    return true;
}

AFXDistanceFormatterGeo::AFXDistanceFormatterGeo()
{
    mDecimalPlaces = 2;
    mPrintUnits = false;
}

std::wstring AFXDistanceFormatterGeo::stringForObjectValue(const Value_t& value)
{
    return Printf("%.*f", static_cast<int>(mDecimalPlaces), Of(value));
}

bool AFXDistanceFormatterGeo::getObjectValue(Value_t& value, const std::wstring& text)
{
    value = DoubleValue(text);
    clipToLimits(&value);
    return true;
}

AFXLongitudeFormatter::AFXLongitudeFormatter()
{
    mDecimalPlaces = 4;
    mPrintUnits = false;
}

std::wstring AFXLongitudeFormatter::stringForObjectValue(const Value_t& value)
{
    const double v = Of(value);
    // The letter carries the sign, so the number is printed without one: -12.5 becomes the west
    // text followed by "12.5000" at four decimals. Zero counts as east.
    return (v >= 0 ? EastText() : WestText()) +
           Printf("%.*f", static_cast<int>(mDecimalPlaces), std::fabs(v));
}

bool AFXLongitudeFormatter::getObjectValue(Value_t& value, const std::wstring& text)
{
    if (text.empty())
    {
        // Empty text gives 0 directly, without passing through clipToLimits; the return also
        // protects the front() call below.
        value = 0.0;
        return true;
    }
    const wchar_t first = text.front();
    // A leading "." is allowed while typing and starts a number too.
    if (glo::IsNumeric(first, win::gcEncodingUtf8) || first == L'-' || first == L'.')
        value = DoubleValue(text);
    else
    {
        // Upper-casing lets either case match, provided the localized text is a single capital
        // letter. With "W" for west, "w12.5" gives -12.5. Any other letter leaves the caller's
        // value in place, to be clipped only.
        const std::wstring letter(1,
                                  static_cast<wchar_t>(std::towupper(static_cast<wint_t>(first))));
        const double rest = DoubleValue(text.substr(1));
        if (letter == EastText())
            value = rest;
        else if (letter == WestText())
            value = -rest;
    }
    clipToLimits(&value);
    return true;
}

std::wstring AFXLongitudeFormatter::validCharacters() const
{
    // Both cases of the letters are listed because the typing filter compares characters exactly,
    // while getObjectValue accepts either case.
    static const std::wstring valid =
        L"0123456789.-" + EastText() + Lower(EastText()) + WestText() + Lower(WestText());
    return valid;
}

AFXIntegerFormatter::AFXIntegerFormatter()
{
    mPrintUnits = false;
}

std::wstring AFXIntegerFormatter::stringForObjectValue(const Value_t& value)
{
    const double v = Of(value);
    // Converting NaN or an out-of-range double to an integer is undefined, so both are handled
    // before the cast, which then drops the fraction: 7.9 gives 7.
    const std::int32_t integer =
        std::isnan(v) ? 0 : static_cast<std::int32_t>(std::clamp<double>(v, INT_MIN, INT_MAX));
    char buffer[64];
    // The width counts the sign: with mDigits 4, 7 gives "0007" and -7 gives "-007". Capping it at
    // 32 keeps the text within the buffer, so the returned length can be used as it is.
    const int length =
        std::snprintf(buffer, sizeof buffer, "%0*d",
                      static_cast<int>(std::min<std::uint32_t>(mDigits, 32)), integer);
    return std::wstring(buffer, buffer + length);
}

bool AFXIntegerFormatter::getObjectValue(Value_t& value, const std::wstring& text)
{
    value = IntValue(text);
    clipToLimits(&value);
    return true;
}
} // namespace afx
