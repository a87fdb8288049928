/*
 * Writes a position as UTM text, reads such text back, and supplies the labelled lines of the UTM
 * grid. The projection and the zone rules come from the base class; what is added here is the text
 * form and the choice of where lines fall. Drawing runs from GridLines into the base class, which
 * cuts the box into zone cells and comes back to the AddGridLines override for each of them.
 */
#include "GEO/geo_Utm.h"

#include "GEO/geo_GridText.h"

#include <sstream>

namespace geo
{
void Utm_t::AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing, int minEasting,
                         int maxEasting, int minNorthing, int maxNorthing, const Box_t& cell,
                         const Datum_t& datum, GridLines_t& lines) const
{
    const int step = static_cast<int>(spacing);
    const std::wstring zoneText = std::to_wstring(zone) + L" ";
    // Lines are counted from the false easting, so one falls on the central meridian. With
    // minEasting 432100 and step 1000, 67900 % 1000 = 900 gives 433000. East of 500000 the
    // remainder is zero or negative: 512300 starts at 512000, and points too far outside the cell
    // are dropped later.
    for (int e = minEasting + (static_cast<int>(mcFalseEasting) - minEasting) % step;
         e <= maxEasting; e += step)
        AddEastingLine(letter, zone, static_cast<unsigned int>(e),
                       static_cast<unsigned int>(minNorthing),
                       static_cast<unsigned int>(maxNorthing), zoneText + std::to_wstring(e), cell,
                       datum, lines);
    const auto bottom = static_cast<unsigned int>(minNorthing);
    // Starts at the first multiple strictly above the bottom: 4983437 with spacing 1000 gives
    // 4984000.
    for (unsigned int n = bottom - bottom % spacing + spacing;
         n <= static_cast<unsigned int>(maxNorthing); n += spacing)
        AddNorthingLine(letter, zone, n, static_cast<unsigned int>(minEasting),
                        static_cast<unsigned int>(maxEasting),
                        zoneText + letter + L" " + std::to_wstring(n), cell, datum, lines);
}

DescriptorWithAlt_t Utm_t::PosToDesc(const Position_t& position,
                                     const glo::Optional_t<double>& altitude,
                                     const Datum_t& datum) const
{
    // The parameter is const, so a copy goes through the datum change and is returned with the
    // text.
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    wchar_t letter = 0;
    unsigned int zone = 0;
    unsigned int easting = 0;
    unsigned int northing = 0;
    FromLatLon(radians, datum.Spheroid(), letter, zone, easting, northing);
    return {PosDescriptor_t(std::to_wstring(zone) + L" " + letter + L" " +
                            std::to_wstring(easting) + L" " + std::to_wstring(northing)),
            converted};
}

PositionWithAlt_t Utm_t::DescToPos(const PosDescriptor_t& text,
                                   const glo::Optional_t<double>& altitude,
                                   const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    int zone = 0;
    // Reading an int stops at the first character that is not a digit, which leaves the T of "10T"
    // for the next read.
    if (!(in >> zone))
        TextError(L"Invalid or missing zone number.", __FILE__, __LINE__);
    if (zone < 1 || zone > 60)
        TextError(L"The zone number must be from 1 to 60.", __FILE__, __LINE__);
    std::wstring letter;
    if (!(in >> letter))
        TextError(L"Invalid or missing zone letter.", __FILE__, __LINE__);
    // The word runs to the next blank, so "10 T578815" fails here: the letter needs a space after
    // it.
    if (letter.size() != 1)
        TextError(L"The zone letter must be 1 character.", __FILE__, __LINE__);
    if (letter[0] < L'C' || letter[0] > L'X')
        TextError(L"The zone letter must be from C to X.", __FILE__, __LINE__);
    double easting = 0.0;
    double northing = 0.0;
    ReadEastingNorthing(in, easting, northing);
    // ToLatLon uses the letter just to tell north from south; the zone number fixes the longitude.
    return PositionFromDatum(ToLatLon(datum.Spheroid(), letter[0], zone, easting, northing),
                             altitude, datum);
}

double Utm_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    const double lat = position.Lat().Value() / gcSemicirclesPerRadian;
    const double lon = position.Lon().Value() / gcSemicirclesPerRadian;
    // The band letter must be found first, because the zone exceptions in bands V and X depend on
    // it. ZoneLetter also throws here for latitudes outside the grid.
    return PositionConvergence(position, CentralMeridian(ZoneNumber(lon, ZoneLetter(lat))),
                               datum.Spheroid());
}

GridLines_t Utm_t::GridLines(const Box_t& box, const Semidiff_t& extent, const Datum_t& datum) const
{
    GridLines_t lines;
    // The spacing follows the extent, not the box, so the same extent gives the same spacing
    // wherever the box lies.
    AddGridLines(CalculateSpacing(extent), box, datum, lines);
    return lines;
}

const Utm_t& Utm()
{
    // Built on the first call, and just once even when several threads arrive together.
    static const Utm_t theUtm;
    return theUtm;
}
} // namespace geo
