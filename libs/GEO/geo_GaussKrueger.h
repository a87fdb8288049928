#pragma once
// The Gauss-Krueger grid: "3 4428236 5000000", the zone (0 to 5, 3 degrees each, centred on
// multiples of 3 degrees east), then the easting and northing in whole metres. Transverse
// Mercator with scale 1 on the datum's spheroid (Potsdam belongs to it); longitudes outside
// the zones and positions south of the equator are refused with glo::OutOfRange_t.

#include "GEO/geo_Grid.h"
#include "GEO/geo_UtmBase.h"

namespace geo
{
class GaussKrueger_t : public Grid_t, private UtmBase_t
{
public:
    static constexpr double mcZoneWidth = 0.052359877559829834;
    static constexpr double mcK0 = 1.0;
    static constexpr double mcFalseEasting = 500000.0;

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    // The zone as an integer, the easting and the northing; text after them is ignored.
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eGaussKruegerGrid; }
    // From the WGS 84 position itself, on the datum's spheroid; glo::OutOfRange_t outside the
    // zones.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;

    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, int zone, double easting,
                             double northing) const;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid, int& zone,
                    unsigned int& easting, unsigned int& northing) const;
    // The zone of a longitude in radians, 0 to 5, else glo::OutOfRange_t.
    int Zone(double longitude) const;
    // Radians of the zone's central meridian; glo::OutOfRange_t outside 0 to 5.
    double Lon0(int zone) const;
};
} // namespace geo
