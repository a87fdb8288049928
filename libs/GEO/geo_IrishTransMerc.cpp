/*
 * Turns positions into a two-letter zone plus metres inside a 100 km square, and back. FromLatLon
 * and ToLatLon do the arithmetic with the transverse Mercator helpers TrueCoords and LatDeltaLon,
 * which work with longitudes relative to mcLon0. DescToPos parses and checks the text before it
 * calls ToLatLon. The square letter is a row-by-row index into mcGridLetters, and both directions
 * must keep the same layout.
 */
#include "GEO/geo_IrishTransMerc.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <sstream>

namespace geo
{
void IrishTransMerc_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                  std::wstring& zone, unsigned int& easting,
                                  unsigned int& northing) const
{
    int x = 0;
    int y = 0;
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - mcLon0)}, x, y);
    // The signs differ on purpose: the false easting is added, while mcFalseNorthing is the
    // distance taken off the northing. ToLatLon does the reverse of both.
    const int e = x + static_cast<int>(mcFalseEasting);
    const int n = y - static_cast<int>(mcFalseNorthing);
    const int size = static_cast<int>(mcGridSize);
    // This must precede the division below, since a negative or too large value would pick a wrong
    // letter or index. The outputs are untouched when it throws.
    if (e < 0 || n < 0 || e >= size * static_cast<int>(mcEastGridSize) ||
        n >= size * static_cast<int>(mcNorthGridSize))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // Rows count northwards, five letters each. With e = 312345 and n = 234567 the index is 2 * 5
    // + 3 = 13, and the remainders 12345 and 34567 become the easting and northing.
    zone = {L'I', mcGridLetters[static_cast<std::size_t>(n / size * 5 + e / size)]};
    easting = static_cast<unsigned int>(e % size);
    northing = static_cast<unsigned int>(n % size);
}

FloatPosition_t IrishTransMerc_t::ToLatLon(const Spheroid_t& spheroid, const std::wstring& zone,
                                           double easting, double northing) const
{
    // The length is tested first, so a short zone never has its second character read and ends in
    // the same error as an unknown letter.
    const auto index = zone.size() < 2 ? std::wstring_view::npos : mcGridLetters.find(zone[1]);
    if (index == std::wstring_view::npos)
        TextError(L"The second zone letter is invalid.", __FILE__, __LINE__);
    // Undoes the index: 13 gives column 3 and row 2, so 300000 m east and 200000 m north.
    const double east = static_cast<double>(index % mcEastGridSize * mcGridSize);
    const double north = static_cast<double>(index / mcEastGridSize * mcGridSize);
    FloatPosition_t position = LatDeltaLon(spheroid, mcK0, easting - mcFalseEasting + east,
                                           northing + mcFalseNorthing + north);
    position.lon = WrapLongitude(position.lon + mcLon0);
    return position;
}

DescriptorWithAlt_t IrishTransMerc_t::PosToDesc(const Position_t& position,
                                                const glo::Optional_t<double>& altitude,
                                                const Datum_t& datum) const
{
    return SquareText(*this, position, altitude, datum);
}

PositionWithAlt_t IrishTransMerc_t::DescToPos(const PosDescriptor_t& text,
                                              const glo::Optional_t<double>& altitude,
                                              const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    const std::wstring zone = ReadZoneWord(in, 2, L"The zone must be 2 characters.");
    if (zone[0] != L'I')
        TextError(L"The first zone letter must be \"I\".", __FILE__, __LINE__);
    const double easting =
        ReadMetres(in, L"Invalid or missing easting.", L"The easting must be positive.");
    // A value of 100000 or more would land in a neighbouring square and contradict the letter that
    // was given.
    if (easting >= mcGridSize)
        TextError(L"The easting must be less than 100000.", __FILE__, __LINE__);
    const double northing =
        ReadMetres(in, L"Invalid or missing northing.", L"The northing must be positive.");
    if (northing >= mcGridSize)
        TextError(L"The northing must be less than 100000.", __FILE__, __LINE__);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), zone, easting, northing), altitude, datum);
}

double IrishTransMerc_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    return PositionConvergence(position, mcLon0, datum.Spheroid());
}
} // namespace geo
