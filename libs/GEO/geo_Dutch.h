#pragma once
// The Dutch grid (RD): easting and northing in whole metres from polynomial series in the
// latitude and longitude offsets from Amersfoort; the series ignore the spheroid. Values below 0
// or of 10000000 or more are refused with glo::OutOfRange_t.

#include "GEO/geo_UtmBase.h"
#include "GEO/geo_Zoneless.h"

namespace geo
{
class Dutch_t : public Zoneless_t, private UtmBase_t
{
public:
    static constexpr double mcFalseEasting = 155000.0;
    static constexpr double mcFalseNorthing = 463000.0;
    // Degrees.
    static constexpr double mcLat0 = 52.156160556;
    static constexpr double mcLon0 = 5.387638889;

    Grids_t GridType() const override { return eDutchGrid; }
    // The transverse Mercator convergence about the origin's meridian, at the WGS 84 position.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    FloatPosition_t ToLatLon(const Spheroid_t& spheroid, double easting,
                             double northing) const override;
    void FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                    unsigned int& easting, unsigned int& northing) const override;
};
} // namespace geo
