#pragma once
// The unit converter: a conversion functor with the suffixes, the transition between the
// minor and the major unit and the precision limit (major numbers whose rounded magnitude is
// below it get one decimal).

#include "GLO/glo_AutoPtr.h"
#include "MAT/mat_ConversionFunctor.h"
#include "MAT/mat_UnitConverterIntf.h"

namespace mat
{
class UnitConverter_t : public UnitConverterIntf_t
{
public:
    // Keeps its own clone of the functor.
    UnitConverter_t(const std::wstring& minorSuffix, const std::wstring& majorSuffix,
                    const std::string& enuMinorSuffix, const std::string& enuMajorSuffix,
                    const ConversionFunctor_t& functor, const double& transition,
                    int precisionLimit);
    UnitConverter_t(const UnitConverter_t&) = delete;
    UnitConverter_t& operator=(const UnitConverter_t&) = delete;

    std::wstring ToMajorString(double value, bool fixed,
                               const glo::Optional_t<int>& decimals) const override;
    std::wstring ToMinorString(double value, bool fixed,
                               const glo::Optional_t<int>& decimals) const override;
    std::wstring AsString(double value, bool fixed,
                          const glo::Optional_t<int>& decimals) const override;
    std::wstring MajorToString(double major, bool fixed,
                               const glo::Optional_t<int>& decimals) const override;
    std::wstring MinorToString(double minor, bool fixed,
                               const glo::Optional_t<int>& decimals) const override;
    std::wstring MajorSuffix() const override { return mMajorSuffix; }
    std::wstring MinorSuffix() const override { return mMinorSuffix; }
    std::string AsEnuString(double value, bool fixed,
                            const glo::Optional_t<int>& decimals) const override;
    std::string EnuMajorSuffix() const override { return mEnuMajorSuffix; }
    std::string EnuMinorSuffix() const override { return mEnuMinorSuffix; }
    double FromMajorString(const std::wstring& text) const override;
    double FromMinorString(const std::wstring& text) const override;
    double MajorToValue(double major) const override;
    double MinorToValue(double minor) const override;
    double ValueToMajor(double value) const override;
    double ValueToMinor(double value) const override;
    bool ValueRangeToUnits(const std::vector<double>& values,
                           std::vector<double>& units) const override;
    bool IsMajor(double value) const override { return value > mTransition; }
    double MajorMinorTransition() const override { return mTransition; }
    int Precision(double major) const override;

    // The number of a bare number text (leading blanks allowed); throws glo::InvalidInput_t
    // "Not a number." or "Extra characters follow number.".
    static double StringToDouble(const std::wstring& text);
    static std::wstring ValueAsString(double number, bool fixed,
                                      const glo::Optional_t<int>& decimals, int defaultDecimals);

private:
    // Rule of AsString: magnitude at least the transition; not-a-number takes the minor path.
    bool ShowsMajor(double value) const;

    std::wstring mMinorSuffix;
    std::wstring mMajorSuffix;
    std::string mEnuMinorSuffix;
    std::string mEnuMajorSuffix;
    glo::AutoPtr<ConversionFunctor_t> mFunctor;
    double mTransition;
    int mPrecisionLimit;
};
} // namespace mat
