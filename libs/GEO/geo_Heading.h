#pragma once
// Headings: the true bearing of a leg shown as the bearing the user has chosen (true north,
// magnetic north with the automatic or the user's variation, grid north, or the nearest
// cardinal direction), as a value in degrees, a localized text and a plain English (ENU) text.

#include "GEO/geo_Vector.h"

#include <cstdint>
#include <string>

namespace geo
{
// The heading kinds; stored in the settings, so the numbers are fixed.
enum Headings_t : std::int32_t
{
    eAutoMagHeading = 0,
    eGridHeading = 1,
    eTrueHeading = 2,
    eUserMagHeading = 3,
    eCardinalHeading = 4,
};

class HeadingIntf_t
{
public:
    virtual ~HeadingIntf_t() = default;

    // Degrees: the corrected bearing, in [0, 360) for every kind but the true heading, which
    // gives the leg's bearing as it is. Any input runs through the arithmetic unchecked.
    virtual double Value(const Vector_t& v) const = 0;
    // ToString, a blank and Suffix.
    virtual std::wstring AsString(const Vector_t& v, int precision) const = 0;
    // ToEnuString, a blank and EnuSuffix.
    virtual std::string AsEnuString(const Vector_t& v, int precision) const = 0;
    // The value and the localized degree sign.
    virtual std::wstring ToString(const Vector_t& v, int precision) const = 0;
    // The value and the degree sign in plain English text.
    virtual std::string ToEnuString(const Vector_t& v, int precision) const = 0;
    // The localized name of the kind.
    virtual std::wstring DisplayName() const = 0;
    virtual Headings_t HeadingType() const = 0;
    // Localized; lives until the process ends.
    virtual const std::wstring& Suffix() const = 0;
    // "true", "mag", "grid" or empty.
    virtual std::string EnuSuffix() const = 0;
};

// The numeric text forms of the true, magnetic and grid headings. The number is written in
// the classic locale: with precision >= 0 in fixed notation with that many decimals,
// otherwise with six significant digits. A value from 359.5 up to but not including 360.5 is
// written as 0 at every precision, so 359.6 with one decimal gives "0.0".
class Heading_t : public HeadingIntf_t
{
public:
    std::wstring AsString(const Vector_t& v, int precision) const override;
    std::string AsEnuString(const Vector_t& v, int precision) const override;
    // The degree sign is the text of the key "°" in the string table "GEO".
    std::wstring ToString(const Vector_t& v, int precision) const override;
    // The degree sign is the single byte 0xB0 of ISO 8859-1, not UTF-8: the text is written
    // into files and to devices that read Latin-1.
    std::string ToEnuString(const Vector_t& v, int precision) const override;

protected:
    // The text of the key in the string table "GEO".
    static std::wstring Localized(const wchar_t* key);
};
} // namespace geo
