/*
 * Converts positions to and from six-character Maidenhead locators. Encoding splits longitude and
 * latitude into field, square and subsquare by the same helper; decoding checks each character and
 * returns the centre of the subsquare.
 */
#include "GEO/geo_Maidenhead.h"

#include "GEO/geo_GridText.h"

#include <algorithm>

namespace geo
{
namespace
{
// The field, square and subsquare characters of one coordinate in fields from the south or
// west (0 to 18), each index kept within its range: 90 degrees north would otherwise become
// field S, which no locator has.
void Characters(double fields, std::wstring& field, std::wstring& square, std::wstring& subsquare)
{
    // The casts truncate, which equals rounding down because fields is not negative. At 90 degrees
    // north, fields is 18: the caps give 17, then 9 of 10 and 23 of 24, so the pole falls into the
    // northernmost subsquare, R9X.
    const int f = std::min(static_cast<int>(fields), 17);
    const double squares = (fields - f) * 10.0;
    const int s = std::min(static_cast<int>(squares), 9);
    const int sub = std::min(static_cast<int>((squares - s) * 24.0), 23);
    field += static_cast<wchar_t>(L'A' + f);
    square += static_cast<wchar_t>(L'0' + s);
    subsquare += static_cast<wchar_t>(L'A' + sub);
}

// Both limits are included. Lower-case letters fail.
void Check(wchar_t c, wchar_t first, wchar_t last, const wchar_t* message)
{
    if (c < first || c > last)
        TextError(message, __FILE__, __LINE__);
}
} // namespace

DescriptorWithAlt_t Maidenhead_t::PosToDesc(const Position_t& position,
                                            const glo::Optional_t<double>& altitude,
                                            const Datum_t& datum) const
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    std::wstring fields;
    std::wstring squares;
    std::wstring subsquares;
    // Longitude must go first: each call appends one character to each string, which yields the
    // pairs in locator order. Longitude -0.125 gives I, 9, W and latitude 51.52 gives O, 1, M,
    // together IO91WM.
    Characters(radians.lon * gcDegreesPerRadian / 20.0 + 9.0, fields, squares, subsquares);
    Characters(radians.lat * gcDegreesPerRadian / 10.0 + 9.0, fields, squares, subsquares);
    return {PosDescriptor_t(fields + squares + subsquares), converted};
}

PositionWithAlt_t Maidenhead_t::DescToPos(const PosDescriptor_t& text,
                                          const glo::Optional_t<double>& altitude,
                                          const Datum_t& datum) const
{
    const std::wstring& c = text.Text();
    // Guards the indexing below. Characters after the sixth are ignored.
    if (c.size() < 6)
        TextError(L"The position must have 6 characters.", __FILE__, __LINE__);
    Check(c[0], L'A', L'R', L"The first letter must be from A to R.");
    Check(c[1], L'A', L'R', L"The second letter must be from A to R.");
    Check(c[2], L'0', L'9', L"The third digit must be from 0 to 9.");
    Check(c[3], L'0', L'9', L"The fourth digit must be from 0 to 9.");
    Check(c[4], L'A', L'X', L"The fifth letter must be from A to X.");
    Check(c[5], L'A', L'X', L"The sixth letter must be from A to X.");
    // The added constants (1/48 and 1/24 degree) move the result to the subsquare's centre.
    const double lat =
        ((c[1] - L'A') + ((c[3] - L'0') + (c[5] - L'A') / 24.0) / 10.0 - 9.0) * 10.0 +
        0.020833333333333332;
    // Even indexes hold longitude, odd ones latitude. IO91WM gives longitude -0.1667 + 0.0417 =
    // -0.125 and latitude 51.5 + 0.0208 = 51.5208.
    const double lon =
        ((c[0] - L'A') + ((c[2] - L'0') + (c[4] - L'A') / 24.0) / 10.0 - 9.0) * 20.0 +
        0.041666666666666664;
    return PositionFromDatum({lat / gcDegreesPerRadian, lon / gcDegreesPerRadian}, altitude, datum);
}
} // namespace geo
