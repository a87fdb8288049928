/*
 * Converts positions to and from zone, easting and northing text, using the transverse Mercator
 * routines of UtmBase_t around the central meridian of a zone. Formatting moves the position into
 * the datum first and picks the zone from the shifted longitude; parsing reads the three numbers,
 * projects back and then leaves the datum. Zone and Lon0 hold the range checks that the
 * conversions rely on.
 */
#include "GEO/geo_GaussKrueger.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <cmath>
#include <sstream>

namespace geo
{
namespace
{
constexpr int scGaussKruegerLastZone = 5;
} // namespace

// Rounds to the nearest central meridian: 13.4 degrees is 4.47 widths, hence zone 4, centred on 12
// degrees. Zone 0 starts just east of 1.5 degrees west and zone 5 ends just short of 16.5 degrees
// east, since halves round away from zero.
int GaussKrueger_t::Zone(double longitude) const
{
    const double zone = std::round(longitude / mcZoneWidth);
    // The negated test also refuses NaN, and it must precede the cast, which is undefined for
    // values an int can't hold.
    if (!(zone >= 0.0 && zone <= scGaussKruegerLastZone))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return static_cast<int>(zone);
}

double GaussKrueger_t::Lon0(int zone) const
{
    if (zone < 0 || zone > scGaussKruegerLastZone)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return zone * mcZoneWidth;
}

void GaussKrueger_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                int& zone, unsigned int& easting, unsigned int& northing) const
{
    zone = Zone(position.lon);
    int x = 0;
    int y = 0;
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - Lon0(zone))}, x, y);
    // x is signed, negative west of the central meridian: -20000 becomes 480000. Negative results
    // are refused before the casts, which would wrap them to huge unsigned values.
    const int e = x + static_cast<int>(mcFalseEasting);
    if (e < 0 || y < 0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    easting = static_cast<unsigned int>(e);
    northing = static_cast<unsigned int>(y);
}

FloatPosition_t GaussKrueger_t::ToLatLon(const Spheroid_t& spheroid, int zone, double easting,
                                         double northing) const
{
    FloatPosition_t position = LatDeltaLon(spheroid, mcK0, easting - mcFalseEasting, northing);
    // Lon0 also rejects a zone outside 0 to 5 for direct callers.
    position.lon = WrapLongitude(position.lon + Lon0(zone));
    return position;
}

DescriptorWithAlt_t GaussKrueger_t::PosToDesc(const Position_t& position,
                                              const glo::Optional_t<double>& altitude,
                                              const Datum_t& datum) const
{
    // A copy, so that the caller's altitude stays as it was while the height for the datum is
    // returned with the text.
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    int zone = 0;
    unsigned int easting = 0;
    unsigned int northing = 0;
    FromLatLon(radians, datum.Spheroid(), zone, easting, northing);
    return {PosDescriptor_t(std::to_wstring(zone) + L" " + std::to_wstring(easting) + L" " +
                            std::to_wstring(northing)),
            converted};
}

PositionWithAlt_t GaussKrueger_t::DescToPos(const PosDescriptor_t& text,
                                            const glo::Optional_t<double>& altitude,
                                            const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    int zone = 0;
    // A failed read can leave 0, which is a valid zone, so the stream state has to be tested.
    if (!(in >> zone))
        TextError(L"Invalid or missing zone.", __FILE__, __LINE__);
    // Checked here so that a bad zone in the text is reported with a reason, not by the empty-text
    // exception of Lon0.
    if (zone < 0 || zone > scGaussKruegerLastZone)
        TextError(L"The zone must be in the range 0 to 5.", __FILE__, __LINE__);
    double easting = 0.0;
    double northing = 0.0;
    ReadEastingNorthing(in, easting, northing);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), zone, easting, northing), altitude, datum);
}

double GaussKrueger_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    // Zone expects radians, so the stored semicircles are converted first.
    return PositionConvergence(
        position, Lon0(Zone(position.Lon().Value() / gcSemicirclesPerRadian)), datum.Spheroid());
}
} // namespace geo
