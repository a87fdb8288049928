#pragma once
// UTM zones and bands on transverse Mercator, and the drawing of UTM grid lines zone by zone
// and band by band; the common base of the UTM and MGRS grids. Angles are radians in the
// datum unless a parameter says otherwise.
//
// The band limits compare radians with 84 * pi / 180 and -80 * pi / 180, pi as the geodesy
// code writes it: latitude 84 exactly is band X. A stored position set to 84 degrees
// (Position_t::LatDegrees) lies a hair beyond, 84.0000000229 degrees, and is refused here while
// UPS and MGRS, which compare degrees, take it.

#include "GEO/geo_Box.h"
#include "GEO/geo_Grid.h"
#include "GEO/geo_UtmBase.h"

#include <cstdint>
#include <string>

namespace geo
{
class UtmGridBase_t : public UtmBase_t
{
public:
    static constexpr double mcK0 = 0.9996;
    static constexpr double mcZoneWidth = 6.0;
    static constexpr double mcBandHeight = 8.0;
    static constexpr double mcMaxLat = 84.0;
    static constexpr double mcMinLat = -80.0;
    static constexpr double mcFalseEasting = 500000.0;
    static constexpr double mcFalseNorthing = 10000000.0;
    // The largest grid-line spacing drawn, metres.
    static constexpr std::uint32_t mcMaxSpacingMeters = 890555;

    virtual ~UtmGridBase_t() = default;

    // The lines of one zone cell whose corners span the given eastings and northings.
    virtual void AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing,
                              int minEasting, int maxEasting, int minNorthing, int maxNorthing,
                              const Box_t& cell, const Datum_t& datum,
                              GridLines_t& lines) const = 0;

    // The band, C to X; throws glo::OutOfRange_t beyond 84 degrees north or 80 south.
    wchar_t ZoneLetter(double latitude) const;
    // The zone, 1 to 60, with the exceptions of bands V and X; throws glo::OutOfRange_t when
    // the longitude gives no zone.
    unsigned int ZoneNumber(double longitude, wchar_t letter) const;
    // UTM coordinates in the position's own zone; throws glo::OutOfRange_t outside the bands
    // or for a negative easting or northing.
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, wchar_t& letter,
                    unsigned int& zone, unsigned int& easting, unsigned int& northing) const;
    // Latitude and longitude of UTM coordinates; letters up to M are south of the equator.
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, wchar_t letter, int zone, double easting,
                             double northing) const;
    // Coordinates in a given zone, the false northing added when south or below the equator;
    // nothing is checked.
    void FromLatLonGivenZone(const FloatPosition_t& position, const Spheroid_t& spheroid,
                             unsigned int zone, int& easting, int& northing, bool south) const;
    // Metres between grid lines for the extent: 25, 50, 100, 250, 500, 1000, 2500, ...
    static unsigned int CalculateSpacing(const Semidiff_t& extent);

    // Every grid line over a WGS 84 box; none for a spacing above mcMaxSpacingMeters. Points
    // that fail are left out.
    void AddGridLines(unsigned int spacing, const Box_t& box, const Datum_t& datum,
                      GridLines_t& lines) const;
    // The lines of one zone cell of a band.
    void AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing, const Box_t& cell,
                      const Datum_t& datum, GridLines_t& lines) const;
    // One line of constant easting between two northings, or of constant northing between
    // two eastings, of at most 31 points; points outside the cell's longitudes (with a
    // margin) or outside the world are left out.
    void AddEastingLine(wchar_t letter, unsigned int zone, unsigned int easting,
                        unsigned int fromNorthing, unsigned int toNorthing,
                        const std::wstring& label, const Box_t& cell, const Datum_t& datum,
                        GridLines_t& lines) const;
    void AddNorthingLine(wchar_t letter, unsigned int zone, unsigned int northing,
                         unsigned int fromEasting, unsigned int toEasting,
                         const std::wstring& label, const Box_t& cell, const Datum_t& datum,
                         GridLines_t& lines) const;

protected:
    // Radians of the zone's central meridian.
    static double CentralMeridian(unsigned int zone);
};
} // namespace geo
