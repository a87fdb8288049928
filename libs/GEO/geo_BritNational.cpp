/*
 * Converts positions to and from lettered grid squares by way of Transverse Mercator metres.
 * FromLatLon projects, moves to the false origin and splits the metres into a 500 km letter, a 100
 * km letter and a remainder; ToLatLon undoes these steps in reverse order. DescToPos parses the
 * text, lets ToLatLon do the conversion and then leaves the datum. Both directions share
 * GridLetters, so its order and the column and row offsets must change together.
 */
#include "GEO/geo_BritNational.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <sstream>

namespace geo
{
namespace
{
// The row and column of a square letter, or false when it is none.
bool FindSquare(wchar_t letter, int& row, int& column)
{
    // The table holds rows of five from the south: T has index 8, which is row 1, column 3.
    // Lower-case letters are not found.
    const auto index = BritNational_t::GridLetters.find(letter);
    if (index == std::wstring_view::npos)
        return false;
    row = static_cast<int>(index / BritNational_t::mcEastGridSize);
    column = static_cast<int>(index % BritNational_t::mcEastGridSize);
    return true;
}
} // namespace

void BritNational_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                std::wstring& zone, unsigned int& easting,
                                unsigned int& northing) const
{
    int x = 0;
    int y = 0;
    // The longitude is made relative to the central meridian and wrapped, so the difference stays
    // small across 180 degrees.
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - mcLon0)}, x, y);
    const int e = x + static_cast<int>(mcFalseEasting);
    const int n = y - static_cast<int>(mcFalseNorthing);
    // Must come before the casts below, where a negative value would turn into a huge unsigned
    // one. The limits leave two columns and three rows of 500 km squares, which are the letters S,
    // T, N, O, H and J.
    if (e < 0 || n < 0 || e > 999999 || n >= 1500000)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const auto east = static_cast<unsigned int>(e);
    const auto north = static_cast<unsigned int>(n);
    // The false origin lies in the 500 km square S, two columns from the west and one row
    // from the south.
    const unsigned int major = (north / mcMajorGridSize + 1) % mcNorthGridSize * mcEastGridSize +
                               (east / mcMajorGridSize + 2) % mcEastGridSize;
    const unsigned int e5 = east % mcMajorGridSize;
    const unsigned int n5 = north % mcMajorGridSize;
    // For 530000 m east and 180000 m north, the major index is 1 * 5 + 3 = 8, T. The rest is 30000
    // and 180000, so the minor index is 1 * 5 + 0 = 5, Q, leaving 30000 and 80000.
    const unsigned int minor = n5 / mcMinorGridSize * mcEastGridSize + e5 / mcMinorGridSize;
    zone = {GridLetters[major], GridLetters[minor]};
    easting = e5 % mcMinorGridSize;
    northing = n5 % mcMinorGridSize;
}

FloatPosition_t BritNational_t::ToLatLon(const Spheroid_t& spheroid, const std::wstring& zone,
                                         double easting, double northing) const
{
    if (easting >= mcMinorGridSize)
        TextError(L"The easting must be less than 100000.", __FILE__, __LINE__);
    if (northing >= mcMinorGridSize)
        TextError(L"The northing must be less than 100000.", __FILE__, __LINE__);
    int row = 0;
    int column = 0;
    // The length is tested first so that zone[0] is not read from an empty text.
    if (zone.size() < 1 || !FindSquare(zone[0], row, column))
        TextError(L"The first zone letter is invalid.", __FILE__, __LINE__);
    // Adding 3 and 4 modulo 5 undoes the offsets 2 and 1 of FromLatLon, so S, at column 2 and row
    // 1, gives 0 and 0.
    double east = (column + 3) % 5 * static_cast<double>(mcMajorGridSize);
    double north = (row + 4) % 5 * static_cast<double>(mcMajorGridSize);
    // Reuses row and column, so the first letter's metres must already be computed.
    if (zone.size() < 2 || !FindSquare(zone[1], row, column))
        TextError(L"The second zone letter is invalid.", __FILE__, __LINE__);
    east += column * static_cast<double>(mcMinorGridSize);
    north += row * static_cast<double>(mcMinorGridSize);
    // The false origin is taken off with the signs opposite to those in FromLatLon.
    FloatPosition_t position = LatDeltaLon(spheroid, mcK0, easting - mcFalseEasting + east,
                                           northing + mcFalseNorthing + north);
    position.lon = WrapLongitude(position.lon + mcLon0);
    return position;
}

DescriptorWithAlt_t BritNational_t::PosToDesc(const Position_t& position,
                                              const glo::Optional_t<double>& altitude,
                                              const Datum_t& datum) const
{
    return SquareText(*this, position, altitude, datum);
}

PositionWithAlt_t BritNational_t::DescToPos(const PosDescriptor_t& text,
                                            const glo::Optional_t<double>& altitude,
                                            const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    const std::wstring zone = ReadZoneWord(in, 2, L"The zone must be 2 characters.");
    // These six are the first letters FromLatLon can produce; ToLatLon itself accepts the whole
    // table.
    if (std::wstring_view(L"HJNOST").find(zone[0]) == std::wstring_view::npos)
        TextError(L"The first zone letter must be H, J, N, O, S or T.", __FILE__, __LINE__);
    double easting = 0.0;
    double northing = 0.0;
    ReadEastingNorthing(in, easting, northing);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), zone, easting, northing), altitude, datum);
}

double BritNational_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    return PositionConvergence(position, mcLon0, datum.Spheroid());
}
} // namespace geo
