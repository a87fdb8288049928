#pragma once
// The magnetic heading with the variation the user typed in.

#include "GEO/geo_Heading.h"
#include "GEO/geo_HeadingNames.h"

namespace geo
{
class UserMagHeading_t : public Heading_t
{
public:
    // Degrees, east positive.
    explicit UserMagHeading_t(double magVar) : mMagVar(magVar) {}

    double MagVar() const { return mMagVar; }
    void MagVar(double magVar) { mMagVar = magVar; }

    double Value(const Vector_t& v) const override
    {
        return NormalisedBearing(v.Bearing() - mMagVar);
    }
    std::wstring DisplayName() const override { return HeadingDisplayName(HeadingType()); }
    Headings_t HeadingType() const override { return eUserMagHeading; }
    // The localized "mag".
    const std::wstring& Suffix() const override;
    std::string EnuSuffix() const override { return "mag"; }

private:
    double mMagVar;
};
} // namespace geo
