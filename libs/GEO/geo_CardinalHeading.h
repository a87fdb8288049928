#pragma once
// The cardinal heading: the leg's bearing snapped to the nearest of the eight compass points
// (geo_CardinalDirections.h). Its texts are the point's abbreviation alone: the precision is
// ignored, and no blank or suffix follows.

#include "GEO/geo_CardinalDirections.h"
#include "GEO/geo_Heading.h"
#include "GEO/geo_HeadingNames.h"

namespace geo
{
class CardinalHeading_t : public Heading_t
{
public:
    // 0, 45, ..., 315.
    double Value(const Vector_t& v) const override
    {
        return static_cast<double>(CardinalDirection_t(v.Bearing()).Point()) * 45;
    }
    std::wstring AsString(const Vector_t& v, int precision) const override
    {
        return ToString(v, precision);
    }
    std::string AsEnuString(const Vector_t& v, int precision) const override
    {
        return ToEnuString(v, precision);
    }
    std::wstring ToString(const Vector_t& v, int) const override
    {
        return CardinalDirection_t(v.Bearing()).Abbreviation();
    }
    std::string ToEnuString(const Vector_t& v, int) const override
    {
        return CardinalDirection_t(v.Bearing()).EnuAbbreviation();
    }
    std::wstring DisplayName() const override { return HeadingDisplayName(HeadingType()); }
    Headings_t HeadingType() const override { return eCardinalHeading; }
    // Empty.
    const std::wstring& Suffix() const override;
    std::string EnuSuffix() const override { return {}; }
};
} // namespace geo
