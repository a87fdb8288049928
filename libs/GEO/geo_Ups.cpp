/*
 * Maps the polar caps to a plane around each pole and writes a point as a letter and two numbers.
 * PosToDesc moves the position into the datum, checks the caps and calls FromLatLon; DescToPos
 * checks the letter and calls ToLatLon, which relies on that check. FromLatLon gets the distance
 * from the pole by a polynomial, while ToLatLon recovers the latitude by an arctangent and a short
 * series.
 */
#include "GEO/geo_Ups.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <cmath>
#include <sstream>

namespace geo
{
namespace
{
constexpr double scUpsHalfPi = 1.570796326794895;
constexpr double scFalseOrigin = 2000000.0;

// The bounds themselves pass: 84 and -80 are accepted, 83.9 throws.
void CheckCaps(double latitudeDegrees)
{
    if (latitudeDegrees > -80.0 && latitudeDegrees < 84.0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
}
} // namespace

void Ups_t::FromLatLon(const FloatPosition_t& position, wchar_t& letter, unsigned int& easting,
                       unsigned int& northing) const
{
    const bool south = position.lat < 0.0;
    // The angle from the nearer pole; at the pole it is 0, so r is 0 and both coordinates are
    // 2000000.
    const double a = south ? scUpsHalfPi + position.lat : scUpsHalfPi - position.lat;
    const double a2 = a * a;
    const double r =
        a * (6361536.988459 +
             a2 * (508600.09984 + a2 * (53122.087 + a2 * (5252.83 + a2 * (539.4 + a2 * 54.0)))));
    const double g = r * std::sin(position.lon);
    const double h = r * std::cos(position.lon);
    easting = static_cast<unsigned int>(std::lround(scFalseOrigin + g));
    // Longitude 0 points to smaller northings in the north and to larger ones in the south.
    northing =
        static_cast<unsigned int>(std::lround(south ? scFalseOrigin + h : scFalseOrigin - h));
    // An offset of exactly 0, as at the pole or on longitude 0, counts as the eastern half.
    if (g < 0.0)
        letter = south ? L'A' : L'Y';
    else
        letter = south ? L'B' : L'Z';
}

FloatPosition_t Ups_t::ToLatLon(wchar_t letter, double easting, double northing) const
{
    // For "Z 2392789 1607211" c and b are both 392789, so the longitude is 45 degrees.
    const double c = letter >= L'Y' ? scFalseOrigin - northing : northing - scFalseOrigin;
    const double b = easting - scFalseOrigin;
    FloatPosition_t position;
    // The arctangent alone stays within 90 degrees of 0, so half a turn is added when c is
    // negative: b = c = -1 gives 45 + 180 = 225 degrees. A c of 0 cannot be divided by and is
    // handled apart.
    if (c != 0.0)
        position.lon = std::atan2(b / c, 1.0) + (c < 0.0 ? gcPi : 0.0);
    else if (b != 0.0)
        position.lon = b > 0.0 ? scUpsHalfPi : -scUpsHalfPi;
    double p = scUpsHalfPi - 2.0 * std::atan(std::sqrt(b * b + c * c) / 12637640.0);
    // Negated before the series, whose sine terms are odd, so the south gets the mirrored
    // correction.
    if (letter <= L'B')
        p = -p;
    position.lat =
        p + 0.003370775881331682 * std::sin(2.0 * p) + 6.627690421917247e-6 * std::sin(4.0 * p);
    return position;
}

DescriptorWithAlt_t Ups_t::PosToDesc(const Position_t& position,
                                     const glo::Optional_t<double>& altitude,
                                     const Datum_t& datum) const
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    // Tested on the latitude in the target datum, and before FromLatLon, which has no check of its
    // own.
    CheckCaps(radians.lat * gcDegreesPerRadian);
    wchar_t letter = 0;
    unsigned int easting = 0;
    unsigned int northing = 0;
    FromLatLon(radians, letter, easting, northing);
    return {PosDescriptor_t(std::wstring(1, letter) + L" " + std::to_wstring(easting) + L" " +
                            std::to_wstring(northing)),
            converted};
}

PositionWithAlt_t Ups_t::DescToPos(const PosDescriptor_t& text,
                                   const glo::Optional_t<double>& altitude,
                                   const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    const std::wstring zone = ReadZoneWord(in, 1, L"The zone must be 1 character.");
    // Case matters: a small z is refused.
    if (zone != L"A" && zone != L"B" && zone != L"Y" && zone != L"Z")
        TextError(L"The zone letter must be A, B, Y or Z.", __FILE__, __LINE__);
    double easting = 0.0;
    double northing = 0.0;
    ReadEastingNorthing(in, easting, northing);
    return PositionFromDatum(ToLatLon(zone[0], easting, northing), altitude, datum);
}

double Ups_t::Convergence(const Position_t& position, const Datum_t&) const
{
    const double lat = position.Lat().Value() / gcSemicirclesPerDegree;
    // Here the WGS 84 latitude decides, as the datum is not used.
    CheckCaps(lat);
    const double lon = position.Lon().Value() / gcSemicirclesPerDegree;
    return lat < 0.0 ? -lon : lon;
}
} // namespace geo
