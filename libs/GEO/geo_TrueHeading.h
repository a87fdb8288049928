#pragma once
// The true heading: the leg's bearing as it is.

#include "GEO/geo_Heading.h"
#include "GEO/geo_HeadingNames.h"

namespace geo
{
class TrueHeading_t : public Heading_t
{
public:
    double Value(const Vector_t& v) const override { return v.Bearing(); }
    std::wstring DisplayName() const override { return HeadingDisplayName(HeadingType()); }
    Headings_t HeadingType() const override { return eTrueHeading; }
    // The localized "true".
    const std::wstring& Suffix() const override;
    std::string EnuSuffix() const override { return "true"; }
};
} // namespace geo
