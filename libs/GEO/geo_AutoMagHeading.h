#pragma once
// The magnetic heading with the automatic variation of the world table (geo_MagVar.h) at the
// leg's start.

#include "GEO/geo_Heading.h"
#include "GEO/geo_HeadingNames.h"
#include "GEO/geo_MagVar.h"

namespace geo
{
class AutoMagHeading_t : public Heading_t
{
public:
    double Value(const Vector_t& v) const override
    {
        return NormalisedBearing(v.Bearing() - AutoMagVar(v.Start()));
    }
    std::wstring DisplayName() const override { return HeadingDisplayName(HeadingType()); }
    Headings_t HeadingType() const override { return eAutoMagHeading; }
    // The localized "mag".
    const std::wstring& Suffix() const override;
    std::string EnuSuffix() const override { return "mag"; }
};
} // namespace geo
