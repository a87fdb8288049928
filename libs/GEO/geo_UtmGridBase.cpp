/*
 * Sorts positions into UTM bands and zones, converts them to and from zone coordinates, and cuts a
 * box into zone cells for drawing grid lines. The band letter is found before the zone, since the
 * zone exceptions depend on it. For drawing, a box is split at the equator and at the 180 degree
 * meridian, then walked band by band and column by column. The corners of a cell are projected to
 * get its range of eastings and northings, which goes to the derived grid's virtual AddGridLines;
 * that places and labels lines through AddEastingLine and AddNorthingLine. Results are appended to
 * the caller's list.
 */
#include "GEO/geo_UtmGridBase.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace geo
{
namespace
{
// Metres per semicircle of arc on the equator.
// The latitude just south of the equator where the southern half of a box starts.
constexpr std::int32_t scJustSouth = -107;
// Band heights in semicircles: 8 degrees, and 12 for band X.
constexpr std::int64_t scBandSemicircles = 95443717;
// Slightly less than 12 degrees, which is 143165576.5 semicircles at 2^31 to 180 degrees, so the
// top of band X stays below 84.
constexpr std::int64_t scBandXSemicircles = 143165575;
// Band numbers count steps of 8 degrees from the equator: 9 starts at 72 degrees and 7 at 56.
constexpr int scBandX = 9;
constexpr int scBandV = 7;
// Points per grid line, less one.
constexpr int scLineSteps = 30;

double Radians(double degrees)
{
    // Band and zone limits go through this one expression, so a latitude computed the same way
    // equals its limit to the last bit.
    return degrees * gcPi / 180.0;
}

FloatPosition_t ToRadians(const Semicircle_t& lat, const Semicircle_t& lon)
{
    return {lat.Value() / gcSemicirclesPerRadian, lon.Value() / gcSemicirclesPerRadian};
}

Position_t Corner(std::int64_t lat, std::int64_t lon)
{
    // The values must fit 32 bits again by now; AddGridLines clamps them to the box first.
    return Position_t(Semicircle_t(static_cast<std::int32_t>(lat)),
                      Semicircle_t(static_cast<std::int32_t>(lon)));
}

// A line of the points that lie within the cell's longitudes widened by the margin (radians),
// each point moved from the datum onto WGS 84; points that fail are left out.
void AddLine(const std::function<FloatPosition_t(int)>& point, double margin,
             const std::wstring& label, const Box_t& cell, const Datum_t& datum, GridLines_t& lines)
{
    // The test below needs west to be no greater than east, which is why boxes across the 180
    // degree meridian are split beforehand.
    const double west = cell.West().Value() / gcSemicirclesPerRadian - margin;
    const double east = cell.East().Value() / gcSemicirclesPerRadian + margin;
    Polyline_t line;
    for (int i = 0; i <= scLineSteps; ++i)
    {
        const FloatPosition_t p = point(i);
        if (p.lon < west || p.lon > east)
            continue;
        try
        {
            line.push_back(PositionFromDatum(p, glo::Optional_t<double>(), datum).Position());
        }
        catch (const glo::OutOfRange_t&)
        {
        }
    }
    // A line with no points left gets no entry, so no label stands without a line.
    if (!line.empty())
        lines.emplace_back(line, label);
}
} // namespace

wchar_t UtmGridBase_t::ZoneLetter(double latitude) const
{
    if (latitude > Radians(mcMaxLat) || latitude < Radians(mcMinLat))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    // Band X is 12 degrees high; without this return the formula below would give Y from 80
    // degrees on.
    if (latitude >= Radians(80.0))
        return L'X';
    // Bands of 8 degrees from C at -80, skipping I and O.
    int k = static_cast<int>(latitude / Radians(mcBandHeight) + 77.0);
    if (k > L'H')
    {
        ++k;
        if (k > L'N')
            ++k;
    }
    return static_cast<wchar_t>(k);
}

unsigned int UtmGridBase_t::ZoneNumber(double longitude, wchar_t letter) const
{
    // Longitude -180 gives 1, 0 gives 31 and 180 gives 61, which is refused, so longitudes must
    // lie from -180 up to but not including 180.
    const double z = std::trunc(longitude / Radians(mcZoneWidth) + 31.0);
    // Written as a negated range so that NaN is refused as well, before the cast to unsigned.
    if (!(z >= 1.0 && z <= 60.0))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    const auto zone = static_cast<unsigned int>(z);
    // In band V, zone 32 takes over the eastern half of zone 31: 4 degrees east computes as 31 and
    // becomes 32.
    if (letter == L'V' && zone == 31)
        return longitude >= Radians(3.0) ? 32 : 31;
    if (letter == L'X')
    {
        // Zones 32, 34 and 36 do not exist in band X; their neighbours widen to 9, 12 and 12
        // degrees.
        switch (zone)
        {
        case 32:
            return longitude < Radians(9.0) ? 31 : 33;
        // For example, 20 degrees east computes as 34 and goes to 33, while 21 goes to 35.
        case 34:
            return longitude < Radians(21.0) ? 33 : 35;
        case 36:
            return longitude < Radians(33.0) ? 35 : 37;
        default:
            break;
        }
    }
    return zone;
}

void UtmGridBase_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                               wchar_t& letter, unsigned int& zone, unsigned int& easting,
                               unsigned int& northing) const
{
    letter = ZoneLetter(position.lat);
    zone = ZoneNumber(position.lon, letter);
    int x = 0;
    int y = 0;
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - CentralMeridian(zone))},
               x, y);
    const int e = x + static_cast<int>(mcFalseEasting);
    // The false northing follows the sign of the northing, not the band.
    const int n = y < 0 ? y + static_cast<int>(mcFalseNorthing) : y;
    // Checked while still signed; a negative value cast to unsigned would pass for a huge
    // coordinate.
    if (e < 0 || n < 0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    easting = static_cast<unsigned int>(e);
    northing = static_cast<unsigned int>(n);
}

FloatPosition_t UtmGridBase_t::ToLatLon(const Spheroid_t& spheroid, wchar_t letter, int zone,
                                        double easting, double northing) const
{
    // The letter decides whether the false northing is removed, so a northing of 6000000 is
    // 4000000 metres south of the equator with M but north of it with N.
    FloatPosition_t position = LatDeltaLon(spheroid, mcK0, easting - mcFalseEasting,
                                           letter > L'M' ? northing : northing - mcFalseNorthing);
    // Needed near the 180 degree meridian: 4 degrees east of zone 60's meridian at 177 is 181,
    // which becomes -179.
    position.lon = WrapLongitude(position.lon + CentralMeridian(static_cast<unsigned int>(zone)));
    return position;
}

void UtmGridBase_t::FromLatLonGivenZone(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                        unsigned int zone, int& easting, int& northing,
                                        bool south) const
{
    int x = 0;
    int y = 0;
    // The position may lie outside the given zone. Longitude -179 seen from zone 60 differs by
    // -356 degrees, which wraps to 4; unwrapped, the series would be useless.
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - CentralMeridian(zone))},
               x, y);
    easting = x + static_cast<int>(mcFalseEasting);
    // The south flag keeps the corners of a southern cell in one numbering, even where a corner
    // rounds to northing 0 at the equator.
    northing = y < 0 || south ? y + static_cast<int>(mcFalseNorthing) : y;
}

unsigned int UtmGridBase_t::CalculateSpacing(const Semidiff_t& extent)
{
    // Fractions of a metre are cut off. The result is the first step of the series that is not
    // below this distance.
    const auto d = static_cast<std::uint64_t>(extent.Value() * gcMetresPerSemicircle);
    if (d <= 25)
        return 25;
    // The steps are 2, 4 and 10 times r: 30 gives 50, 50 gives 100, 100 gives 250 and 251 gives
    // 500. The first two comparisons exclude equality, the last includes it.
    for (std::uint64_t r = 25;; r *= 10)
    {
        if (d < 2 * r)
            return static_cast<unsigned int>(2 * r);
        if (d < 4 * r)
            return static_cast<unsigned int>(4 * r);
        if (d <= 10 * r)
            return static_cast<unsigned int>(10 * r);
    }
}

void UtmGridBase_t::AddGridLines(unsigned int spacing, const Box_t& box, const Datum_t& datum,
                                 GridLines_t& lines) const
{
    // Of the steps CalculateSpacing gives, 500000 is the largest that passes; the next, 1000000,
    // draws nothing.
    if (spacing > mcMaxSpacingMeters)
        return;
    // Northings restart at the equator, so a box across it is drawn as two. The northern half has
    // its south edge at 0, so it does not meet this test again.
    if (box.North().Value() > 0 && box.South().Value() < 0)
    {
        AddGridLines(spacing, Box_t(box.NE(), Position_t(Semicircle_t(0), box.West())), datum,
                     lines);
        // The southern half starts 107 semicircles, about one metre, below the equator, so its
        // edge is plainly southern.
        AddGridLines(spacing, Box_t(Position_t(Semicircle_t(scJustSouth), box.East()), box.SW()),
                     datum, lines);
        return;
    }
    // An east edge below the west edge means the box crosses the 180 degree meridian. The column
    // loop and the longitude test in AddLine need west to east in rising order.
    if (box.East().Value() < box.West().Value())
    {
        AddGridLines(spacing,
                     Box_t(box.NE(), Position_t(box.South(), Semicircle_t(gcMinLon.Value() + 1))),
                     datum, lines);
        AddGridLines(spacing, Box_t(Position_t(box.North(), gcMaxLon), box.SW()), datum, lines);
        return;
    }

    const auto bandIndex = [](double degrees)
    {
        degrees = std::min(degrees, mcMaxLat);
        return degrees < mcMinLat ? -10.0 : degrees / mcBandHeight;
    };
    const std::int64_t north = box.North().Value();
    const std::int64_t south = box.South().Value();
    const std::int64_t east = box.East().Value();
    const std::int64_t west = box.West().Value();
    // Floor and ceiling give a half-open range of bands. A box from 45 to 50 north gives 5.6 and
    // 6.25, so bands 5 and 6, letters T and U.
    const int firstBand = static_cast<int>(std::floor(bandIndex(south / gcSemicirclesPerDegree)));
    // Latitude 84 divides to 10.5 and rounds up to 11; the cap stops the loop after band X.
    const int endBand = std::min(
        static_cast<int>(std::ceil(bandIndex(north / gcSemicirclesPerDegree))), scBandX + 1);
    // Columns count 6 degree steps from Greenwich, column 0 being zone 31. Longitude -123 gives
    // -20.5, so column -21, zone 10.
    const int firstColumn = static_cast<int>(std::floor(west / gcSemicirclesPerDegree / 6.0));
    const int endColumn = static_cast<int>(std::ceil(east / gcSemicirclesPerDegree / 6.0));

    for (int band = firstBand; band < endBand; ++band)
    {
        // GridLetter is 1-based with N at 13, so band 0 gives N and band -10 gives C.
        const wchar_t letter = GridLetter(static_cast<unsigned int>(band + 13));
        const auto bottom = static_cast<std::int64_t>(band * mcBandHeight * gcSemicirclesPerDegree);
        const std::int64_t southLimit = std::max(bottom, south);
        const std::int64_t northLimit =
            std::min(bottom + (band == scBandX ? scBandXSemicircles : scBandSemicircles), north);

        // A fresh copy for each band, because the exceptions below may extend it by a column for
        // their own band.
        int end = endColumn;
        for (int t = firstColumn; t < end; ++t)
        {
            double westDegrees = 6.0 * t;
            double eastDegrees = westDegrees + 6.0;
            int zone = t + 31;
            if (band == scBandX && t >= 0 && t <= 6)
            {
                // Zones 31, 33, 35 and 37 are 9, 12, 12 and 9 degrees wide; the missing even
                // zones give way to the zone before, and the next zone is drawn as well.
                static constexpr double edges[] = {0.0, 9.0, 9.0, 21.0, 21.0, 33.0, 33.0, 42.0};
                // A box from 7 to 11 degrees east starts and ends in column 1. That column is
                // drawn as zone 31 from 7 to 9, and the range grows so that column 2 draws zone 33
                // from 9 to 11.
                if (t % 2 == 1)
                {
                    // Must come before the continue below, or a box ending in an odd column would
                    // lose the zone to its east.
                    if (t == end - 1)
                        ++end;
                    // The even column before has already drawn this zone at its full width; an odd
                    // column draws just when the loop starts there.
                    if (t != firstColumn)
                        continue;
                    --zone;
                }
                // Integer division pairs the columns: 2 and 3 both use entries 2 and 3, 9 to 21
                // degrees.
                westDegrees = edges[t / 2 * 2];
                eastDegrees = edges[t / 2 * 2 + 1];
            }
            else if (band == scBandV && t == 0)
            {
                eastDegrees = 3.0;
                // Zone 32 begins at 3 degrees here, so a box from 2 to 5 east needs column 1 too,
                // although it ends in column 0.
                if (t == end - 1)
                    ++end;
            }
            else if (band == scBandV && t == 1)
                westDegrees = 3.0;

            // Built from the north-east and south-west corners, clamped to the box. The zone's own
            // east edge is pulled in by one semicircle so that neighbouring cells do not share a
            // meridian.
            const Box_t cell(
                Corner(northLimit,
                       std::min(static_cast<std::int64_t>(eastDegrees * gcSemicirclesPerDegree) - 1,
                                east)),
                Corner(southLimit,
                       std::max(static_cast<std::int64_t>(westDegrees * gcSemicirclesPerDegree),
                                west)));
            AddGridLines(letter, static_cast<unsigned int>(zone), spacing, cell, datum, lines);
        }
    }
}

void UtmGridBase_t::AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing,
                                 const Box_t& cell, const Datum_t& datum, GridLines_t& lines) const
{
    const bool south = letter < L'N';
    const Spheroid_t& spheroid = datum.Spheroid();
    int eastings[4] = {};
    int northings[4] = {};
    const FloatPosition_t corners[4] = {
        ToRadians(cell.North(), cell.West()), ToRadians(cell.South(), cell.West()),
        ToRadians(cell.North(), cell.East()), ToRadians(cell.South(), cell.East())};
    for (int i = 0; i < 4; ++i)
        FromLatLonGivenZone(corners[i], spheroid, zone, eastings[i], northings[i], south);
    // Corners 0 and 1 are the western ones, 1 and 3 the southern. Both of a side are compared
    // because meridians and parallels are curved on the grid.
    AddGridLines(letter, zone, spacing, std::min(eastings[0], eastings[1]),
                 std::max(eastings[2], eastings[3]), std::min(northings[1], northings[3]),
                 std::max(northings[0], northings[2]), cell, datum, lines);
}

void UtmGridBase_t::AddEastingLine(wchar_t letter, unsigned int zone, unsigned int easting,
                                   unsigned int fromNorthing, unsigned int toNorthing,
                                   const std::wstring& label, const Box_t& cell,
                                   const Datum_t& datum, GridLines_t& lines) const
{
    if (fromNorthing > toNorthing)
        return;
    // Converted to double before subtracting, so the step keeps its fraction and the last point
    // lands on toNorthing.
    const double step = (static_cast<double>(toNorthing) - fromNorthing) / scLineSteps;
    const double margin = cell.Width().Value() / gcSemicirclesPerRadian / scLineSteps;
    // The lambda captures by reference, which holds because AddLine has finished with it when it
    // returns.
    AddLine(
        [&](int i)
        {
            return ToLatLon(datum.Spheroid(), letter, static_cast<int>(zone), easting,
                            fromNorthing + i * step);
        },
        margin, label, cell, datum, lines);
}

void UtmGridBase_t::AddNorthingLine(wchar_t letter, unsigned int zone, unsigned int northing,
                                    unsigned int fromEasting, unsigned int toEasting,
                                    const std::wstring& label, const Box_t& cell,
                                    const Datum_t& datum, GridLines_t& lines) const
{
    // A negative easting cast to unsigned becomes a huge number and is turned away here.
    if (fromEasting > toEasting || fromEasting > 999999)
        return;
    // Whole metres, so the last point may fall up to 29 metres short: from 432100 to 578815 the
    // step is 4890 and the line ends at 578800.
    const unsigned int step = (toEasting - fromEasting) / scLineSteps;
    // Two thirtieths of the cell's width, about two sample gaps, so the line can reach past the
    // cell's edge.
    const double margin = 2.0 * cell.Width().Value() / gcSemicirclesPerRadian / scLineSteps;
    AddLine(
        [&](int i)
        {
            return ToLatLon(datum.Spheroid(), letter, static_cast<int>(zone),
                            fromEasting + static_cast<unsigned int>(i) * step, northing);
        },
        margin, label, cell, datum, lines);
}

double UtmGridBase_t::CentralMeridian(unsigned int zone)
{
    // Zone 1 gives -177, zone 31 gives 3 and zone 60 gives 177. Zones widened in bands V and X
    // keep their usual meridian.
    return Radians(6.0 * zone - 183.0);
}
} // namespace geo
