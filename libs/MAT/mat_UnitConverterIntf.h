#pragma once
// A converter between stored values of one quantity (in its value unit: metres, metres per
// second, litres ...) and the numbers and texts of one display unit system. Each converter
// has a minor unit for small magnitudes and a major unit for large ones; many use the same
// unit for both. Converters are immutable and shared by the conversion tables.

#include "GLO/glo_Optional.h"

#include <string>
#include <vector>

namespace mat
{
class UnitConverterIntf_t
{
public:
    virtual ~UnitConverterIntf_t() = default;

    // Numbers are written with a point, no grouping. With the fixed flag they carry the
    // given decimals, else the converter's own choice (Precision for the major unit, none
    // for the minor one); without it, six significant digits in general notation.
    virtual std::wstring ToMajorString(double value, bool fixed,
                                       const glo::Optional_t<int>& decimals) const = 0;
    virtual std::wstring ToMinorString(double value, bool fixed,
                                       const glo::Optional_t<int>& decimals) const = 0;
    // Number, a space and the suffix, in the major unit when the magnitude of the value is
    // at least the transition, else in the minor unit.
    virtual std::wstring AsString(double value, bool fixed,
                                  const glo::Optional_t<int>& decimals) const = 0;
    virtual std::wstring MajorToString(double major, bool fixed,
                                       const glo::Optional_t<int>& decimals) const = 0;
    virtual std::wstring MinorToString(double minor, bool fixed,
                                       const glo::Optional_t<int>& decimals) const = 0;
    virtual std::wstring MajorSuffix() const = 0;
    virtual std::wstring MinorSuffix() const = 0;
    // As AsString, in ASCII with the English suffix.
    virtual std::string AsEnuString(double value, bool fixed,
                                    const glo::Optional_t<int>& decimals) const = 0;
    virtual std::string EnuMajorSuffix() const = 0;
    virtual std::string EnuMinorSuffix() const = 0;
    // The text must be a bare number; throws glo::InvalidInput_t otherwise.
    virtual double FromMajorString(const std::wstring& text) const = 0;
    virtual double FromMinorString(const std::wstring& text) const = 0;
    virtual double MajorToValue(double major) const = 0;
    virtual double MinorToValue(double minor) const = 0;
    virtual double ValueToMajor(double value) const = 0;
    virtual double ValueToMinor(double value) const = 0;
    // Puts a non-empty series into one unit, major when its largest value is strictly
    // above the transition; returns whether major was chosen.
    virtual bool ValueRangeToUnits(const std::vector<double>& values,
                                   std::vector<double>& units) const = 0;
    // True when the signed value is strictly above the transition.
    virtual bool IsMajor(double value) const = 0;
    virtual double MajorMinorTransition() const = 0;
    // The default decimals (0 or 1) of a number in the major unit.
    virtual int Precision(double major) const = 0;
};
} // namespace mat
