/*
 * Formats stored values as text in a minor or major unit and parses such numbers back. The cloned
 * functor does the arithmetic, the transition chooses the unit, and the precision limit sets the
 * default decimals. Text is written and read in the classic locale, so the decimal sign is a point
 * whatever the user's locale is.
 */
#include "MAT/mat_UnitConverter.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace mat
{
// The transition is copied despite being passed by reference, so later changes to the caller's
// variable have no effect.
UnitConverter_t::UnitConverter_t(const std::wstring& minorSuffix, const std::wstring& majorSuffix,
                                 const std::string& enuMinorSuffix,
                                 const std::string& enuMajorSuffix,
                                 const ConversionFunctor_t& functor, const double& transition,
                                 int precisionLimit)
    : mMinorSuffix(minorSuffix), mMajorSuffix(majorSuffix), mEnuMinorSuffix(enuMinorSuffix),
      mEnuMajorSuffix(enuMajorSuffix), mFunctor(functor.Clone()), mTransition(transition),
      mPrecisionLimit(precisionLimit)
{
}

std::wstring UnitConverter_t::ToMajorString(double value, bool fixed,
                                            const glo::Optional_t<int>& decimals) const
{
    return MajorToString(ValueToMajor(value), fixed, decimals);
}

std::wstring UnitConverter_t::ToMinorString(double value, bool fixed,
                                            const glo::Optional_t<int>& decimals) const
{
    return MinorToString(ValueToMinor(value), fixed, decimals);
}

std::wstring UnitConverter_t::AsString(double value, bool fixed,
                                       const glo::Optional_t<int>& decimals) const
{
    // The choice is made on the stored value, before conversion. With a transition of 1000, both
    // 1000 and -1000 are shown in the major unit and 999 in the minor one.
    if (ShowsMajor(value))
        return ToMajorString(value, fixed, decimals) + L" " + MajorSuffix();
    return ToMinorString(value, fixed, decimals) + L" " + MinorSuffix();
}

std::wstring UnitConverter_t::MajorToString(double major, bool fixed,
                                            const glo::Optional_t<int>& decimals) const
{
    // The default precision depends on the converted number, not on the stored value.
    return ValueAsString(major, fixed, decimals, Precision(major));
}

std::wstring UnitConverter_t::MinorToString(double minor, bool fixed,
                                            const glo::Optional_t<int>& decimals) const
{
    // Minor numbers get no decimals by default, whatever their size.
    return ValueAsString(minor, fixed, decimals, 0);
}

std::string UnitConverter_t::AsEnuString(double value, bool fixed,
                                         const glo::Optional_t<int>& decimals) const
{
    if (ShowsMajor(value))
    {
        const double major = mFunctor->ValueToMajor(value);
        // The narrow conversion can use ASCII because the classic locale adds no local digits or
        // separators to the number.
        return glo::string(ValueAsString(major, fixed, decimals, Precision(major)),
                           win::AsciiEncoding()) +
               " " + EnuMajorSuffix();
    }
    return glo::string(ValueAsString(mFunctor->ValueToMinor(value), fixed, decimals, 0),
                       win::AsciiEncoding()) +
           " " + EnuMinorSuffix();
}

// The text must be the bare number without its suffix; errors from StringToDouble pass through to
// the caller.
double UnitConverter_t::FromMajorString(const std::wstring& text) const
{
    return mFunctor->MajorToValue(StringToDouble(text));
}

double UnitConverter_t::FromMinorString(const std::wstring& text) const
{
    return mFunctor->MinorToValue(StringToDouble(text));
}

double UnitConverter_t::MajorToValue(double major) const
{
    return mFunctor->MajorToValue(major);
}
double UnitConverter_t::MinorToValue(double minor) const
{
    return mFunctor->MinorToValue(minor);
}
double UnitConverter_t::ValueToMajor(double value) const
{
    return mFunctor->ValueToMajor(value);
}
double UnitConverter_t::ValueToMinor(double value) const
{
    return mFunctor->ValueToMinor(value);
}

// Converts a whole range with one unit, chosen by its largest value, so that the numbers can share
// a scale. With a transition of 1000, 200 and 1500 both become major numbers. Returns true for
// major.
bool UnitConverter_t::ValueRangeToUnits(const std::vector<double>& values,
                                        std::vector<double>& units) const
{
    glo::Assert(!values.empty(), __FILE__, __LINE__);
    // The output is emptied before the input is read, so the two must not be the same vector.
    units.clear();
    units.reserve(values.size());
    double largest = values.front();
    for (const double value : values)
        if (value > largest)
            largest = value;
    // A largest value equal to the transition stays minor, as in IsMajor, whereas AsString already
    // shows that value as major.
    const bool major = largest > mTransition;
    for (const double value : values)
        units.push_back(major ? ValueToMajor(value) : ValueToMinor(value));
    return major;
}

int UnitConverter_t::Precision(double major) const
{
    // Zero gets no decimal, so it appears as "0" and not "0.0".
    if (major == 0)
        return 0;
    // Rounds half away from zero before comparing. With a limit of 10, 9.4 rounds to 9 and gets
    // one decimal, while 9.5 rounds to 10 and gets none; this avoids showing "10.0" for 9.96.
    const double rounded = std::trunc(major >= 0 ? major + 0.5 : major - 0.5);
    // Too large for 32 bits (or not a number): never below the limit.
    if (!(std::fabs(rounded) < 2147483648.0))
        return 0;
    const long long magnitude = std::llabs(static_cast<long long>(rounded));
    return magnitude < mPrecisionLimit ? 1 : 0;
}

// Leading blanks are skipped by the stream, but a trailing one counts as an extra character: " 12"
// gives 12 and "12 " throws. "1,5" throws too, since reading stops at the comma. Empty text is not
// a number.
double UnitConverter_t::StringToDouble(const std::wstring& text)
{
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    double number = 0;
    in >> number;
    if (in.fail())
        throw glo::InvalidInput_t(win::ResourceId_t(L"Not a number.", L"MAT"), __FILE__, __LINE__);
    // Reading a number that ends the text already sets eof; otherwise peek shows whether something
    // is left.
    if (!in.eof() && in.peek() != std::char_traits<wchar_t>::eof())
        throw glo::InvalidInput_t(win::ResourceId_t(L"Extra characters follow number.", L"MAT"),
                                  __FILE__, __LINE__);
    return number;
}

// The decimals count only with fixed set, where an unknown count falls back to the default.
// Otherwise the stream's general format applies with six significant digits, so 1234567 becomes
// "1.23457e+06".
std::wstring UnitConverter_t::ValueAsString(double number, bool fixed,
                                            const glo::Optional_t<int>& decimals,
                                            int defaultDecimals)
{
    std::wostringstream out;
    // A new stream takes the global locale, which could add digit grouping or a decimal comma that
    // StringToDouble would reject.
    out.imbue(std::locale::classic());
    if (fixed)
        out << std::fixed
            << std::setprecision(decimals.IsKnown() ? decimals.Value() : defaultDecimals);
    out << number;
    return out.str();
}

// The sign is ignored, so a negative value uses the same unit as its positive counterpart.
bool UnitConverter_t::ShowsMajor(double value) const
{
    return std::fabs(value) >= mTransition;
}
} // namespace mat
